#!/bin/bash
# Builds the packages, checks what they hold, and starts the program from an unpacked copy of
# the portable archive on a private desktop.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$build"
cpack -G "DEB;TGZ" >/dev/null 2>&1
deb=$(ls "$build"/corvella_*_amd64.deb)
tgz=$(ls "$build"/corvella-*-Linux.tar.gz)

# The .deb: program folder, tool, desktop entry, icons, declared dependencies.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/lib/corvella/corvella ./usr/lib/corvella/corvella-program.so \
    ./usr/lib/corvella/System4-BLACK2.skn \
    ./usr/lib/corvella/dat.ini.sample ./usr/lib/corvella/corvella-launch ./usr/bin/corvella-ini \
    ./usr/share/applications/corvella.desktop \
    ./usr/lib/corvella/qtwebengine_dictionaries/en-US.bdic \
    ./usr/share/corvella/apparmor/corvella; do
    grep -qx "$f" <<<"$contents" || fail "$f missing from the .deb"
done
for size in 16 32 48 64 72 96 128; do
    grep -qx "./usr/share/icons/hicolor/${size}x${size}/apps/corvella.png" <<<"$contents" ||
        fail "icon $size missing from the .deb"
done
depends=$(dpkg-deb -f "$deb" Depends)
grep -q libqt6webenginewidgets6 <<<"$depends" || fail "no WebEngine dependency: $depends"
# Loaded when first called, so no linker finds them: the package must name them itself.
for library in libsecret-1-0 libssl3; do
    grep -q "$library" <<<"$depends" || fail "no $library dependency: $depends"
done
dpkg-deb -x "$deb" "$work/deb"
desktop="$work/deb/usr/share/applications/corvella.desktop"
grep -qx 'Path=/usr/lib/corvella' "$desktop" || fail "desktop entry without working directory"
grep -qx 'Exec=/usr/lib/corvella/corvella' "$desktop" || fail "desktop entry Exec"
grep -qx 'StartupWMClass=corvella-corvella-[0-9a-f]\{8\}' "$desktop" || fail "desktop entry class"
# The AppArmor profile allows the installed program user namespaces, and the postinst puts it
# where AppArmor reads it; the package's removal takes it away again.
grep -qx 'profile corvella /usr/lib/corvella/corvella flags=(unconfined) {' \
    "$work/deb/usr/share/corvella/apparmor/corvella" || fail "no AppArmor profile for the program"
grep -qx '  userns,' "$work/deb/usr/share/corvella/apparmor/corvella" || fail "profile without userns"
dpkg-deb -e "$deb" "$work/control"
grep -q '/etc/apparmor.d/corvella' "$work/control/postinst" || fail "the postinst installs no profile"
grep -q '/etc/apparmor.d/corvella' "$work/control/postrm" || fail "the postrm keeps the profile"

# The portable archive, unpacked and configured with its own tool, starts from any directory.
tar xzf "$tgz" -C "$work"
folder=$(ls -d "$work"/corvella-*-Linux)/lib/corvella
[ -s "$folder/qtwebengine_dictionaries/en-US.bdic" ] || fail "no spelling dictionary in the archive"
"$folder/../../bin/corvella-ini" new "$folder/dat.ini" title="便携版" width=640 height=480 u=
# check exits 1 here: the empty address is reported as a problem.
report=$("$folder/../../bin/corvella-ini" check "$folder/dat.ini" || true)
grep -q 'title: "便携版"' <<<"$report" || fail "the tool does not read back what it wrote"

export HOME="$work/home" LANG=C.UTF-8
mkdir -p "$HOME"
cd /
"$here/../support/with-desktop.sh" bash -c '
    "$1/corvella-launch" & pid=$!
    for _ in $(seq 100); do
        w=$(xdotool search --name "^便携版$" 2>/dev/null | tail -1)
        [ -n "$w" ] && xwininfo -id "$w" | grep -q IsViewable && break
        sleep 0.2
    done
    [ -n "$w" ] || { echo "FAIL: no window" >&2; kill $pid; exit 1; }
    sleep 1
    # The launcher runs the program in its folder, so the skin there is used: no WM frame.
    extents=$(xprop -id "$w" _NET_FRAME_EXTENTS)
    kill $pid; wait $pid 2>/dev/null || true
    case "$extents" in *"0, 0, 0, 0"*) ;; *) echo "FAIL: not skinned: $extents" >&2; exit 1;; esac
' _ "$folder"
echo "package checks passed"
