#!/bin/bash
# Runs inside a new, minimal Debian 12 system (scripts/new-debian.sh), as root, with the
# packages in /root/in: what a user gets from them.
#   in-new-system.sh deb       the .deb installed with apt (its Depends and Recommends): the
#                              packaged folder, two site folders that follow it, an upgrade
#                              to a rebuilt package of another version, and the package gone
#   in-new-system.sh portable  the portable archive on a system with only the packages the
#                              README names for it
set -euo pipefail
cd "$(dirname "$0")/../.."
fail() { echo "FAIL: $*" >&2; exit 1; }
apt() { env DEBIAN_FRONTEND=noninteractive apt-get "$@" -y -qq >/dev/null; }

apt update
# What the check itself uses: a desktop with a tray host (the user has one), X tools to find
# the windows, and Python for the pages' server.
apt install --no-install-recommends xvfb xauth openbox trayer xdotool x11-utils python3
# shellcheck source=../../scripts/desktop-env.sh
. scripts/desktop-env.sh
corvella_quiet_env
corvella_start_desktop 50

# The pages: each says on the server that the engine ran its script.
site=$(mktemp -d)
for name in packaged mail crm portable; do
    printf '<!DOCTYPE html><title>%s</title><script>fetch("/seen-%s")</script><h1>%s</h1>\n' \
        "$name" "$name" "$name" >"$site/$name.html"
done
python3 -m http.server 8777 --bind 127.0.0.1 --directory "$site" >"$site/log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; corvella_stop_desktop' EXIT

# Starts a program in its folder and waits for its window (titled $2) and for its page ($3)
# to ask the server for /seen-$3. Sets PID and WINDOW.
start() {
    local program=$1 title=$2 page=$3
    (cd "$(dirname "$program")" && exec "$program") >"$site/$page.out" 2>&1 &
    PID=$!
    WINDOW=
    for _ in $(seq 150); do
        WINDOW=$(xdotool search --name "^$title\$" 2>/dev/null | tail -1 || true)
        [ -n "$WINDOW" ] && xwininfo -id "$WINDOW" | grep -q IsViewable &&
            grep -q "GET /seen-$page " "$site/log" && return 0
        sleep 0.2
    done
    cat "$site/$page.out" >&2
    fail "$program: no window \"$title\" with its page"
}
stop() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 100); do [ -e "/proc/$1" ] || return 0; sleep 0.1; done
    fail "pid $1 did not end"
}
# The device and inode of the program's library as the process mapped it.
mapped_library() {
    awk '$6 ~ /corvella-program\.so$/ {print $4 " " $5 " " $6; exit}' "/proc/$1/maps"
}
inode_of() { stat -c '%i' "$1"; }

case ${1:-} in
deb)
    apt install /root/in/corvella_1.0.0_amd64.deb
    echo "installed: $(dpkg-query -W -f='${Package} ${Version}' corvella)"
    # The packaged folder, set up with the installed tool.
    corvella-ini new /usr/lib/corvella/dat.ini title="Packaged" u=http://127.0.0.1:8777/packaged.html
    start /usr/lib/corvella/corvella Packaged packaged
    echo "packaged: window $WINDOW, class$(xprop -id "$WINDOW" WM_CLASS | cut -d= -f2)"
    stop "$PID"

    # Two sites that follow the installed program.
    corvella-ini site /root/sites/mail title="Mail" u=http://127.0.0.1:8777/mail.html >/dev/null
    corvella-ini site /root/sites/crm title="CRM" u=http://127.0.0.1:8777/crm.html >/dev/null
    [ "$(readlink /root/sites/mail/corvella)" = /usr/lib/corvella/corvella ] ||
        fail "the site does not link to the installed program"
    run_sites() {
        local classes=() pid name title inode path
        for name in mail crm; do
            title=Mail
            [ $name = crm ] && title=CRM
            start /root/sites/$name/corvella $title $name
            pid=$PID
            [ "$(readlink "/proc/$pid/exe")" = /usr/lib/corvella/corvella ] ||
                fail "$name runs $(readlink "/proc/$pid/exe")"
            read -r _ inode path <<<"$(mapped_library "$pid")"
            [ "$path" = /usr/lib/corvella/corvella-program.so ] || fail "$name mapped $path"
            [ "$inode" = "$(inode_of /usr/lib/corvella/corvella-program.so)" ] ||
                fail "$name mapped inode $inode, not the installed library's"
            classes+=("$(xprop -id "$WINDOW" WM_CLASS | sed 's/.*, "\(.*\)"/\1/')")
            echo "$name: pid $pid runs $(readlink "/proc/$pid/exe"), library inode $inode, class ${classes[-1]}"
            stop "$pid"
        done
        [ "${classes[0]}" != "${classes[1]}" ] || fail "both sites have the class ${classes[0]}"
        for class in "${classes[@]}"; do
            [ -d "/root/.local/share/corvella/$class/QtWebEngine/browser" ] ||
                fail "no storage of its own for $class"
        done
    }
    run_sites
    before=$(inode_of /usr/lib/corvella/corvella-program.so)
    corvella-ini list

    # A rebuilt package of another version: at their next start, both sites run it.
    apt install /root/in/corvella_1.0.1_amd64.deb
    echo "upgraded: $(dpkg-query -W -f='${Package} ${Version}' corvella)"
    [ "$(dpkg-query -W -f='${Version}' corvella)" = 1.0.1 ] || fail "the upgrade did not install"
    [ "$(inode_of /usr/lib/corvella/corvella-program.so)" != "$before" ] ||
        fail "the upgrade left the library's file as it was"
    run_sites

    # The program gone: the site says so in one line and ends with 1.
    apt remove corvella
    rc=0
    /root/sites/mail/corvella-launch 2>"$site/gone" || rc=$?
    echo "program gone: exit code $rc: $(cat "$site/gone")"
    [ "$rc" = 1 ] && [ "$(wc -l <"$site/gone")" = 1 ] && grep -q "is gone" "$site/gone" ||
        fail "a site whose program is gone"
    ;;
portable)
    # The README's list for the portable archive, and nothing else of the program's.
    packages=$(sed -n 's/^ *apt install --no-install-recommends \(.*\)  # the portable archive$/\1/p' README.md)
    [ -n "$packages" ] || fail "the README names no packages for the portable archive"
    # shellcheck disable=SC2086
    apt install --no-install-recommends $packages
    mkdir -p /root/portable
    tar xzf /root/in/corvella-1.0.0-Linux.tar.gz -C /root/portable
    folder=$(ls -d /root/portable/corvella-*-Linux)/lib/corvella
    "$folder/../../bin/corvella-ini" new "$folder/dat.ini" title="Portable" \
        u=http://127.0.0.1:8777/portable.html
    start "$folder/corvella-launch" Portable portable
    echo "portable: window $WINDOW from $folder with: $packages"
    stop "$PID"
    ;;
*)
    sed -n '2,9p' "$0" >&2
    exit 2
    ;;
esac
echo "checks passed"
