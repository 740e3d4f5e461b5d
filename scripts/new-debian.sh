#!/bin/bash
# Runs a command in a new, minimal Debian system (12, or another suite with --suite: bullseye
# for Debian 11, trixie for Debian 13): a copy of a base system made with
# debootstrap (variant minbase) from the archive this machine uses, with a fresh clone of this
# repository's committed HEAD in /root/project. What a newcomer's machine has, and nothing this
# machine installed. Needs root (chroot, mounts).
#   scripts/new-debian.sh [--suite SUITE] [--arch A] [--put FILE]... [--take PATH DEST]... -- COMMAND...
# --suite makes a system of another Debian release (bullseye, trixie); --arch one of another
# architecture (arm64), whose programs run under emulation (qemu-user-static, registered with
# the kernel's binfmt_misc here). --put copies FILE into /root/in/ of the new system before
# the command; --take copies PATH (inside the new system, relative to /root/project; a file or
# a folder) to DEST here after it, whatever its exit code. The command runs in /root/project
# with a clean environment; its exit code is this script's. The base system is made once and
# kept in $CORVELLA_DEBIAN_BASE (default /var/tmp/corvella-debian-base, with -SUITE for
# another suite and -ARCH for another architecture); every run starts from a copy of it,
# removed afterwards.
set -euo pipefail
puts=()
takes=()
suite=bookworm
arch=$(dpkg --print-architecture)
native=$arch
while [ $# -gt 0 ]; do
    case $1 in
    --suite) suite=$2; shift 2 ;;
    --arch) arch=$2; shift 2 ;;
    --put) puts+=("$2"); shift 2 ;;
    --take) takes+=("$2" "$3"); shift 3 ;;
    --) shift; break ;;
    *) echo "new-debian: unknown option $1" >&2; exit 2 ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: new-debian.sh [--suite SUITE] [--arch A] [--put FILE]... [--take PATH DEST]... -- COMMAND..." >&2; exit 2; }
[ "$(id -u)" = 0 ] || { echo "new-debian: needs root (chroot and mounts)" >&2; exit 77; }
top=$(cd "$(dirname "$0")/.." && pwd)
base=/var/tmp/corvella-debian-base
[ "$suite" = bookworm ] || base=$base-$suite
[ "$arch" = "$native" ] || base=$base-$arch
base=${CORVELLA_DEBIAN_BASE:-$base}

mirror() {
    local m
    m=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
    [ -n "$m" ] || m=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null)
    echo "${m:-http://deb.debian.org/debian}"
}

# Programs of another architecture run through qemu's user emulator, which the kernel starts
# for them (binfmt_misc). Registered with the "F" flag, the emulator is opened here once, so
# the new system needs no copy of it.
emulation() {
    local qemu
    case $arch in
    arm64) qemu=aarch64 ;;
    *) qemu=$arch ;;
    esac
    local conf=/usr/lib/binfmt.d/qemu-$qemu.conf
    [ -f "$conf" ] ||
        { echo "new-debian: no emulator for $arch (apt install qemu-user-static)" >&2; exit 1; }
    [ -e /proc/sys/fs/binfmt_misc/register ] ||
        mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    [ -e "/proc/sys/fs/binfmt_misc/qemu-$qemu" ] ||
        cat "$conf" >/proc/sys/fs/binfmt_misc/register
}
[ "$arch" = "$native" ] || emulation

# The base, once; two runs that start together make it once.
exec 9>"$base.lock"
flock 9
if [ ! -x "$base/bin/bash" ]; then
    command -v debootstrap >/dev/null ||
        { echo "new-debian: debootstrap is missing (scripts/install-deps.sh tests)" >&2; exit 1; }
    echo "new-debian: making the base system in $base (once)" >&2
    rm -rf "$base.part"
    if ! debootstrap --arch="$arch" --variant=minbase "$suite" "$base.part" "$(mirror)" \
        >"$base.log" 2>&1; then
        echo "new-debian: debootstrap failed, see $base.log" >&2
        exit 1
    fi
    # The same archive as this machine, with the suite's updates and security updates.
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed "s/bookworm/$suite/g" /etc/apt/sources.list.d/debian.sources \
            >"$base.part/etc/apt/sources.list.d/debian.sources"
        rm -f "$base.part/etc/apt/sources.list"
    elif [ -f /etc/apt/sources.list ]; then
        sed "s/bookworm/$suite/g" /etc/apt/sources.list >"$base.part/etc/apt/sources.list"
    fi
    mv "$base.part" "$base"
fi
flock -u 9

root=$(mktemp -d /var/tmp/corvella-debian.XXXXXX)
cleanup() {
    # Whatever the command left running in the new system ends with it.
    local p namespace
    namespace=$(cat "$root/run/new-debian-namespace" 2>/dev/null || true)
    for p in /proc/[0-9]*; do
        if [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] ||
            { [ -n "$namespace" ] && [ "$(readlink "$p/ns/mnt" 2>/dev/null)" = "$namespace" ]; }; then
            kill -KILL "${p#/proc/}" 2>/dev/null
        fi
    done
    sleep 0.5
    local m
    for m in dev/shm dev/pts dev sys proc ""; do
        umount -R "$root/$m" 2>/dev/null || umount -l "$root/$m" 2>/dev/null || true
    done
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
cp -a "$base/." "$root/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# Mounts made here reach nothing of this machine's (slaves, never shared back). The system's
# root is a mount of its own, made the root of a mount namespace for the command (below).
mount --bind "$root" "$root"
mount --make-private "$root"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --make-rslave "$root/sys"
mount --bind /dev "$root/dev"
mount --make-slave "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
# The security suite as the archive serves it now, for this architecture: a mirror may carry a
# suite's security updates for some architectures only, which would fail every "apt update" of
# the command (no index: 404) or every install that takes one of its updates (an index, but
# not the packages: 404). apt of the new system asks for the index (its lists stay for the
# command), then for the updates of this system's own packages built for its architecture,
# the first an "apt upgrade" or an install that needs one of them fetches: where only the
# suite's index fails, or none of those updates is served, the system goes without the suite,
# and says so.
without_security() {
    local sources=$root/etc/apt/sources.list.d/debian.sources
    echo "new-debian: the archive does not serve $suite-security for $arch ($1):" \
        "this system goes without its security updates" >&2
    awk -v RS= -v ORS='\n\n' '!/\nSuites:[^\n]*-security/' "$sources" >"$sources.new"
    mv "$sources.new" "$sources"
}
security_served() {
    local sources=$root/etc/apt/sources.list.d/debian.sources log=$root/var/tmp/new-debian-apt.log
    [ -f "$sources" ] && grep -q '^Suites:.*-security' "$sources" || return 0
    local in_root=(chroot "$root" /usr/bin/env -i LANG=C PATH=/usr/sbin:/usr/bin:/sbin:/bin)
    if ! "${in_root[@]}" apt-get update -q >"$log" 2>&1; then
        local failed why
        failed=$(grep -E '^(Err|E):' "$log" || true)
        if [ -n "$failed" ] && ! grep -v -- '-security' <<<"$failed" | grep -q .; then
            # apt names why under the address it could not fetch ("404  Not Found").
            why=$(grep -A1 '^Err:.*-security' "$log" | sed -n 's/^ \+//p' | head -n1)
            without_security "its index: ${why:-refused}"
        fi
        rm -f "$log"
        return 0
    fi
    rm -f "$log"
    local address updates
    address=$(awk -v RS= '/\nSuites:[^\n]*-security/' "$sources" | sed -n 's/^URIs: *//p' | head -n1)
    [ -n "$address" ] || return 0
    # This architecture's own (the suite's packages for all architectures are another matter).
    updates=$("${in_root[@]}" apt-get -qq --print-uris upgrade 2>/dev/null |
        sed -n "s|^'\(${address%/}/[^']*_${arch}\.deb\)'.*|\1|p")
    [ -n "$updates" ] || return 0
    # Asked as apt would (HEAD), until one is served.
    # shellcheck disable=SC2086
    python3 - $updates <<'PY' && return 0
import sys, urllib.request
def served(address):
    try:
        urllib.request.urlopen(urllib.request.Request(address, method="HEAD"), timeout=30)
        return True
    except Exception:
        return False
sys.exit(0 if any(served(a) for a in sys.argv[1:]) else 1)
PY
    without_security "none of the $(wc -l <<<"$updates") $arch updates of this system's packages"
}
security_served
git clone -q "$top" "$root/root/project"
mkdir -p "$root/root/in"
for f in "${puts[@]}"; do cp "$f" "$root/root/in/"; done

echo "new-debian: $(git -C "$top" log --oneline -1) in a new Debian system ($suite, $arch): $*" >&2
start=$(date +%s)
rc=0
# The new system is the root of a mount namespace of its own rather than a chroot, in which
# the kernel would refuse user namespaces (the browser engine's sandbox for a normal user).
# Its processes are told by that namespace (cleanup). Where this machine is itself a chroot
# (its root no mount point, so no namespace can take another root), the new system is a
# chroot too, and says so in CORVELLA_NEW_SYSTEM_CHROOT=1: checks of the sandbox skip there.
# Emulated (another architecture), the system runs where qemu's user emulator lacks two things
# of the kernel's: it refuses clone with new namespaces, so the engine's sandbox cannot start
# (CORVELLA_NEW_SYSTEM_EMULATED=1 tells the checks), and clone with CLONE_PIDFD, which Qt
# programs use to start any process where the kernel answers for pidfds (without-pidfds.py
# tells them the kernel has none).
emulated=()
if [ "$arch" != "$native" ]; then
    emulated=(python3 "$top/scripts/without-pidfds.py")
    echo "new-debian: emulated: no user namespaces, no pidfds" >&2
fi
if ! mountpoint -q /; then
    echo "new-debian: this machine is a chroot: so is the new system (no user namespaces)" >&2
    "${emulated[@]}" chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 CORVELLA_NEW_SYSTEM_CHROOT=1 \
        ${emulated:+CORVELLA_NEW_SYSTEM_EMULATED=1} \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -c 'cd /root/project && "$@"' new-debian "$@" || rc=$?
else
    "${emulated[@]}" unshare --mount --propagation private -- /bin/bash -c '
        set -e
        emulated=$2
        readlink /proc/self/ns/mnt >"$1/run/new-debian-namespace"
        cd "$1"
        mkdir -p .old-root
        pivot_root . .old-root
        umount -l /.old-root
        rmdir /.old-root
        shift 2
        exec /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 ${emulated:+CORVELLA_NEW_SYSTEM_EMULATED=1} \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            /bin/bash -c "cd /root/project && \"\$@\"" new-debian "$@"' enter "$root" "${emulated:+1}" "$@" || rc=$?
fi
echo "new-debian: exit code $rc after $(($(date +%s) - start)) s" >&2
set -- "${takes[@]}"
while [ $# -gt 0 ]; do
    case $1 in /*) from=$root$1 ;; *) from=$root/root/project/$1 ;; esac
    cp -r "$from" "$2" 2>/dev/null || echo "new-debian: $1 was not made" >&2
    shift 2
done
exit $rc
