#!/bin/bash
# Runs inside a new, minimal Debian 12 system (scripts/new-debian.sh), as root, with the
# packages in /root/in: what a user gets from them.
#   in-new-system.sh deb       the .deb installed with apt (its Depends and Recommends): the
#                              packaged folder, two site folders that follow it, an upgrade
#                              to a rebuilt package of another version, and the package gone
#   in-new-system.sh portable  the portable archive on a system with only the packages the
#                              README names for it
#   in-new-system.sh sitepackage  a site packaged with corvella-ini package for every user:
#                              two users start it from its menu entry under the
#                              organisation's policies, an upgrade of corvella reaches it,
#                              its removal leaves the users' storage
#   in-new-system.sh demo      the .deb (of any architecture: an arm64 one under emulation
#                              too) installed with apt, or the self-contained folder unpacked
#                              when /root/in holds one, its folder given the demo's settings:
#                              the window, the demo page in it and the tray icon; the
#                              program's log and a screenshot left in /root/out
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=new-system.sh
. tests/system/new-system.sh

apt update
# What the check itself uses: a desktop with a tray host (the user has one), X tools to find
# the windows, and Python for the pages' server.
apt install --no-install-recommends xvfb xauth openbox trayer xdotool x11-utils python3 \
    x11-xserver-utils procps
# shellcheck source=../../scripts/desktop-env.sh
. scripts/desktop-env.sh
# shellcheck source=renderers.sh
. tests/system/renderers.sh
corvella_quiet_env
corvella_start_desktop 50

# The pages: each says on the server that the engine ran its script.
site=$(mktemp -d)
for name in packaged mail crm portable; do
    printf '<!DOCTYPE html><title>%s</title><script>fetch("/seen-%s")</script><h1>%s</h1>\n' \
        "$name" "$name" "$name" >"$site/$name.html"
done
# A port nothing listens on: the new systems share this machine's loopback, and a check
# running beside this one in another new system has servers of its own there.
free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
port=$(free_port)
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >"$site/log" 2>&1 &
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
    corvella-ini new /usr/lib/corvella/dat.ini title="Packaged" u=http://127.0.0.1:$port/packaged.html
    start /usr/lib/corvella/corvella Packaged packaged
    echo "packaged: window $WINDOW, class$(xprop -id "$WINDOW" WM_CLASS | cut -d= -f2)"
    stop "$PID"

    # Two sites that follow the installed program.
    corvella-ini site /root/sites/mail title="Mail" u=http://127.0.0.1:$port/mail.html >/dev/null
    corvella-ini site /root/sites/crm title="CRM" u=http://127.0.0.1:$port/crm.html >/dev/null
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
        u=http://127.0.0.1:$port/portable.html
    start "$folder/corvella-launch" Portable portable
    echo "portable: window $WINDOW from $folder with: $packages"
    stop "$PID"
    ;;
sitepackage)
    apt install /root/in/corvella_1.0.0_amd64.deb
    # The organisation's proxy: it answers every page itself and notes each request it is
    # asked, whole. The site's host is the engine's to resolve (to this machine).
    cat >"$site/proxy.py" <<'PY'
import http.server, sys
class Proxy(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(sys.argv[2], "a") as log:
            log.write(self.requestline + "\n")
        page = (b'<!DOCTYPE html><title>Portal</title><form><input name=u>'
                b'<input type=password name=p></form><script>fetch("/seen-portal?dpr=" +'
                b' devicePixelRatio).then(() => { location = "http://elsewhere.test/away";'
                b' setTimeout(() => fetch("/still-here"), 1000) })</script><h1>Portal</h1>')
        if "/portal.html" not in self.path:
            page = b"<!DOCTYPE html><title>Away</title>"
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        self.wfile.write(page)
    def log_message(self, *args):
        pass
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Proxy).serve_forever()
PY
    proxy_port=$(free_port)
    python3 "$site/proxy.py" "$proxy_port" "$site/proxy.log" &
    proxy=$!
    trap 'kill $server $proxy 2>/dev/null; corvella_stop_desktop' EXIT
    # The site as its administrator wraps it: its own proxy (direct), zoom and passwords.
    corvella-ini site /root/sites/portal title=Portal u=http://portal.corp.test/portal.html \
        proxy=direct zoom=120 passwords=1 >/dev/null
    deb=$(corvella-ini package /root/sites/portal --output /root | tail -n1)
    echo "site package: $deb"
    apt install "$deb"
    app=$(basename "$(ls /usr/share/applications/corvella-portal-*.desktop)" .desktop)
    exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$app.desktop" | tr -d '"')
    [ -x "$exec_line" ] || fail "the menu entry's Exec line $exec_line"
    # The organisation's policies: a managed proxy and no kept passwords, a recommended zoom
    # the site overrides, and a file others may write, which counts for nothing.
    mkdir -p /etc/corvella/managed /etc/corvella/recommended
    printf 'passwords=0\nproxy=http://127.0.0.1:%s\naddresses=*.corp.test\n' "$proxy_port" \
        >/etc/corvella/managed/10-corp.ini
    printf 'zoom=150\n' >/etc/corvella/recommended/10-corp.ini
    printf 'agent=Loose/1\n' >/etc/corvella/managed/20-loose.ini
    chmod o+w /etc/corvella/managed/20-loose.ini
    corvella-ini check /usr/lib/corvella-sites/portal 2>&1 | tee "$site/check"
    grep -q 'passwords: "0" (managed' "$site/check" || fail "check: passwords not managed"
    grep -q 'zoom: "120" (deployment)' "$site/check" || fail "check: the site's own zoom"
    grep -q '20-loose.ini; left out' "$site/check" || fail "check: the loose policy file"

    # Two new users start it from the menu entry, at the same time, each on the desktop.
    add_users ana ben
    xhost +local: >/dev/null
    pids=()
    for user in ana ben; do
        (cd /usr/lib/corvella-sites/portal && run_as "$user" "$exec_line") >"$site/$user.out" 2>&1 &
        pids+=($!)
    done
    for i in $(seq 200); do
        seen=$(grep -c 'seen-portal' "$site/proxy.log" 2>/dev/null || true)
        [ "${seen:-0}" -ge 2 ] &&
            [ "$(xdotool search --name '^Portal$' 2>/dev/null | wc -l)" -ge 2 ] && break
        [ "$i" = 200 ] && { cat "$site"/*.out >&2; fail "two windows with the page through the proxy"; }
        sleep 0.2
    done
    cat "$site/proxy.log"
    grep -q 'GET http://portal.corp.test/portal.html ' "$site/proxy.log" ||
        fail "the page did not come through the managed proxy"
    grep -q 'seen-portal?dpr=1\.2' "$site/proxy.log" || fail "the site's own zoom (120) does not hold"
    # The page's move to a host the organisation does not list stays out of the window.
    for _ in $(seq 100); do
        [ "$(grep -c 'still-here' "$site/proxy.log" || true)" -ge 2 ] && break
        sleep 0.2
    done
    grep -q 'still-here' "$site/proxy.log" || fail "the page left for elsewhere.test"
    ! grep -q 'elsewhere.test' "$site/proxy.log" || fail "the window went to elsewhere.test"
    run_as ana corvella-ini list --json >"$site/list.json"
    python3 - "$site/list.json" "$app" <<'PY'
import json, sys
entries = {e["name"]: e for e in json.load(open(sys.argv[1]))}
site = entries[sys.argv[2]]
assert site["packaged"] and site["folder"] == "/usr/lib/corvella-sites/portal", site
assert site["running"] and site["programVersion"] == "1.0.0", site
assert site["managed"] == ["proxy", "passwords", "addresses"], site
assert site["launcher"].startswith("/usr/share/applications/"), site
print("list --json:", json.dumps(site))
PY
    for user in ana ben; do
        grep 'corvella' "$site/$user.out" | head -5
        grep -q 'the organisation manages passwords: "0"' "$site/$user.out" ||
            fail "$user: passwords are not managed"
        grep -q '20-loose.ini; left out' "$site/$user.out" || fail "$user: the loose file counted"
        [ -d "/home/$user/.local/share/corvella/$app/QtWebEngine" ] ||
            fail "$user has no storage of their own for $app"
        [ "$(stat -c %U "/home/$user/.local/share/corvella/$app")" = "$user" ] ||
            fail "$user's storage belongs to another"
    done
    # Their renderers run sandboxed (seccomp filtering, mode 2).
    for user in ana ben; do
        [ -z "${CORVELLA_NEW_SYSTEM_CHROOT:-}" ] || { echo "sandbox not checked: a chroot"; break; }
        modes=$(renderer_seccomp_modes "$user")
        grep -qw 2 <<<"$modes" || fail "$user's renderers are not sandboxed ($modes)"
    done
    echo "two users: pids ${pids[*]}, each with storage in their home, through the proxy, sandboxed"
    before=$(mapped_library "$(pgrep -u ana -x corvella | head -1)")
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for user in ana ben; do pkill -u "$user" -x corvella || true; done
    for _ in $(seq 100); do pgrep -x corvella >/dev/null || break; sleep 0.1; done

    # A newer corvella reaches the site at its next start.
    apt install /root/in/corvella_1.0.1_amd64.deb
    (cd /usr/lib/corvella-sites/portal && run_as ana "$exec_line") >"$site/ana2.out" 2>&1 &
    for _ in $(seq 150); do pgrep -u ana -x corvella >/dev/null && break; sleep 0.2; done
    pid=$(pgrep -u ana -x corvella | head -1)
    for _ in $(seq 100); do [ -n "$(mapped_library "$pid")" ] && break; sleep 0.1; done
    after=$(mapped_library "$pid")
    read -r _ inode _ <<<"$after"
    [ "$inode" = "$(inode_of /usr/lib/corvella/corvella-program.so)" ] && [ "$after" != "$before" ] ||
        fail "the upgraded program did not reach the site ($before, then $after)"
    echo "upgraded corvella $(dpkg-query -W -f='${Version}' corvella): the site maps $after"
    pkill -u ana -x corvella || true
    for _ in $(seq 100); do pgrep -x corvella >/dev/null || break; sleep 0.1; done

    # The site's package removed: no menu entry, every user's storage stays.
    apt remove corvella-site-portal
    [ ! -e "/usr/share/applications/$app.desktop" ] || fail "the menu entry stayed"
    [ ! -e /usr/lib/corvella-sites/portal ] || fail "the site's folder stayed"
    for user in ana ben; do
        [ -d "/home/$user/.local/share/corvella/$app" ] || fail "$user's storage went with it"
    done
    echo "removed: menu entry gone, both users' storage kept"
    ;;
demo)
    # The .deb installed with apt, or the self-contained folder unpacked (no Qt installed).
    bundle=$(ls /root/in/corvella-*-bundle.tar.gz 2>/dev/null | head -n 1 || true)
    if [ -n "$bundle" ]; then
        mkdir -p /root/apps
        tar xzf "$bundle" -C /root/apps
        folder=$(ls -d /root/apps/corvella-*)
        ini=$folder/corvella-ini
        # The fonts are the system's (the folder carries none): one with Chinese, as the
        # demo's caption and page have it.
        apt install --no-install-recommends fonts-wqy-microhei
        echo "unpacked: $(basename "$bundle") on $(uname -m) into $folder"
    else
        apt install /root/in/corvella_*.deb
        folder=/usr/lib/corvella
        ini=corvella-ini
        echo "installed: $(dpkg-query -W -f='${Package} ${Version} ${Architecture}' corvella) on $(uname -m)"
    fi
    apt install --no-install-recommends imagemagick
    mkdir -p /root/out
    shot=/root/out/screenshot.png
    cp demo/dat.ini "$folder/dat.ini"
    demo_port=$(free_port)
    "$ini" set "$folder/dat.ini" u="http://127.0.0.1:$demo_port/index.html"
    python3 -m http.server "$demo_port" --bind 127.0.0.1 --directory demo/site >"$site/demo.log" 2>&1 &
    demo_server=$!
    trap 'kill $server $demo_server 2>/dev/null; corvella_stop_desktop' EXIT
    # Pixels of exactly one colour in the screenshot.
    pixels() {
        convert "$shot" -alpha off -fill black +opaque "$1" -fill white -opaque "$1" \
            -format '%[fx:round(mean*w*h)]' info:
    }
    # The tray icon: a window of the program's class in a cell of the tray's height.
    tray_icon() {
        local w
        for w in $(xdotool search --classname '^corvella$' 2>/dev/null); do
            xwininfo -id "$w" | awk '/Width:/ {x = $2} /Height:/ {y = $2} /IsViewable/ {v = 1}
                END {exit !(v && x > 0 && x <= 40 && y > 0 && y <= 40)}' && echo "$w" && return
        done
    }
    begun=$(date +%s)
    # The log says how the engine draws as well (its compositing and GL).
    (cd "$folder" && QT_LOGGING_RULES='qt.webenginecontext.info=true' exec ./corvella) \
        >/root/out/corvella.log 2>&1 &
    PID=$!
    # Emulated, the engine takes minutes rather than a second: waited for up to ten.
    window='' icon='' requested='' header=0 body=0
    for _ in $(seq 1200); do
        [ -e "/proc/$PID" ] || { cat /root/out/corvella.log >&2; fail "the program ended"; }
        [ -n "$window" ] || { window=$(xdotool search --name '^Corvella ' 2>/dev/null | tail -1 || true)
            [ -z "$window" ] || echo "window $window after $(($(date +%s) - begun)) s"; }
        [ -n "$icon" ] || { icon=$(tray_icon || true)
            [ -z "$icon" ] || echo "tray icon $icon after $(($(date +%s) - begun)) s"; }
        [ -n "$requested" ] || ! grep -q 'GET /index.html ' "$site/demo.log" || {
            requested=1; echo "page requested after $(($(date +%s) - begun)) s"; }
        if [ -n "$window" ] && [ -n "$icon" ] && [ -n "$requested" ] &&
            xwininfo -id "$window" | grep -q IsViewable; then
            import -window root "$shot"
            header=$(pixels '#1f4f82')
            body=$(pixels '#f3f5f8')
            # The page is about 830 × 530 pixels of the screen: its header about 80,000.
            [ "$header" -ge 40000 ] && [ "$body" -ge 100000 ] && break
        fi
        sleep 0.5
    done
    echo "screenshot after $(($(date +%s) - begun)) s: $header pixels of the page's header (#1f4f82), $body of its body (#f3f5f8)"
    [ -n "$window" ] || fail "no window"
    [ -n "$icon" ] || fail "no tray icon"
    [ "$header" -ge 40000 ] && [ "$body" -ge 100000 ] || fail "the screenshot does not show the demo page"
    echo "window: $(xdotool getwindowname "$window"),$(xprop -id "$window" WM_CLASS | cut -d= -f2);" \
        "$(xwininfo -id "$window" | awk '/Width:/ {x = $2} /Height:/ {y = $2} END {print x "x" y}')"
    echo "tray icon: $(xwininfo -id "$icon" | awk '/Width:/ {x = $2} /Height:/ {y = $2} END {print x "x" y}')"
    # Emulated, the process is the emulator's: the library it mapped says what runs.
    library=$(mapped_library "$PID" | awk '{print $3}')
    [ -n "$library" ] || fail "the program's library is not mapped"
    machine=$(od -An -j18 -N2 -tu2 "$library" | tr -d ' ')
    echo "program library: $library, ELF machine $machine ($(case $machine in 183) echo aarch64 ;;
        62) echo x86-64 ;; *) echo other ;; esac))"
    stop "$PID"
    ;;
*)
    sed -n '2,18p' "$0" >&2
    exit 2
    ;;
esac
echo "checks passed"
