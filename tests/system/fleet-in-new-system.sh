#!/bin/bash
# Runs inside a new, minimal Debian 11 system (scripts/new-debian.sh --suite bullseye: C library
# 2.31, no Qt 6), as root, with the package that carries its own Qt in /root/in, at two
# versions (corvella-bundled_*.deb). The organisation's fleet there,
# through an apt repository of its own:
#   - the bundled package installs through apt with what it depends on and recommends, and
#     brings no Qt 6 of the system's; its corvella-ini runs from the PATH;
#   - a site made and packaged with that corvella-ini ("corvella-ini package") installs on it
#     through the same repository;
#   - two normal users start the site from its menu entry's Exec line at the same time, with
#     the engine's sandbox (their renderers in seccomp mode 2), under the organisation's
#     managed proxy, which the site's own "direct" does not undo (emulated, where no sandbox
#     can start, unmanaged: the program runs no page without it under management);
#   - its AppArmor profile attaches to the file the site's start executes;
#   - "corvella-ini list --json" reports the packaged site, its program and its engine;
#   - the bundled package upgraded through the repository reaches the site at its next start;
#   - the packages removed, both users' storage stays.
#   fleet-in-new-system.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
# shellcheck source=new-system.sh
. tests/system/new-system.sh
qt6() { ls /usr/lib/*/libQt6Core.so* >/dev/null 2>&1; }

apt update
# What the check itself uses: a desktop, X tools to find the windows, Python for the pages'
# proxy, apt-ftparchive for the repository.
apt install --no-install-recommends xvfb xauth openbox trayer xdotool x11-utils x11-xserver-utils \
    python3 procps apt-utils
! qt6 || fail "this system has Qt 6"
echo "system: Debian $(cat /etc/debian_version), $(ldd --version | head -n1)"

# The organisation's repository, with the first version of the program.
repo=/srv/corp-apt
mkdir -p "$repo"
mapfile -t debs < <(printf '%s\n' /root/in/corvella-bundled_*.deb | sort -V)
[ ${#debs[@]} = 2 ] || fail "/root/in holds ${#debs[@]} bundled packages, not two versions"
first=${debs[0]} next=${debs[1]}
first_version=$(dpkg-deb -f "$first" Version) next_version=$(dpkg-deb -f "$next" Version)
cp "$first" "$repo/"
publish() {
    (cd "$repo" && apt-ftparchive packages . >Packages)
    apt update
}
echo "deb [trusted=yes] file:$repo ./" >/etc/apt/sources.list.d/corp.list
publish
apt install corvella-bundled
echo "installed: $(dpkg-query -W -f='${Package} ${Version} ${Architecture}, provides ${Provides}' corvella-bundled)"
echo "it depends on: $(dpkg-query -W -f='${Depends}; recommends: ${Recommends}' corvella-bundled)"
! qt6 || fail "the package brought the system's Qt 6"
[ "$(command -v corvella-ini)" = /usr/bin/corvella-ini ] || fail "no corvella-ini on the PATH"
[ -x /usr/lib/corvella/corvella ] && [ -f /usr/share/applications/corvella.desktop ] ||
    fail "the program or its menu entry is not where the package on the system's Qt puts them"

# The organisation's proxy: it answers every page itself and notes each request it is asked.
work=$(mktemp -d)
chmod 755 "$work"
cat >"$work/proxy.py" <<'PY'
import http.server, sys
class Proxy(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(sys.argv[2], "a") as log:
            log.write(self.requestline + "\n")
        page = b'<!DOCTYPE html><title>Portal</title><script>fetch("/seen-portal")</script><h1>Portal</h1>'
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        self.wfile.write(page)
    def log_message(self, *args):
        pass
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Proxy).serve_forever()
PY
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 "$work/proxy.py" "$port" "$work/proxy.log" &
proxy=$!
# shellcheck source=../../scripts/desktop-env.sh
. scripts/desktop-env.sh
# shellcheck source=renderers.sh
. tests/system/renderers.sh
corvella_quiet_env
corvella_start_desktop 50
trap 'kill $proxy 2>/dev/null; corvella_stop_desktop' EXIT

# The site, made and packaged with the installed tool from the PATH, into the repository.
corvella-ini site /root/sites/portal title=Portal u=http://portal.corp.test/portal.html \
    proxy=direct >/dev/null
[ "$(readlink /root/sites/portal/corvella)" = /usr/lib/corvella/corvella ] ||
    fail "the site links to $(readlink /root/sites/portal/corvella)"
# The package's AppArmor profile attaches to the file the site's start executes, which the
# kernel attaches by (the launcher: the loader it starts keeps the profile).
attachment=$(sed -n 's/^profile corvella \([^ ]*\) flags=(unconfined) {$/\1/p' \
    /usr/share/corvella/apparmor/corvella 2>/dev/null || true)
[ -n "$attachment" ] && [ "$attachment" = "$(readlink -f /root/sites/portal/corvella)" ] ||
    fail "the AppArmor profile attaches to '$attachment', the site starts $(readlink -f /root/sites/portal/corvella)"
site_deb=$(corvella-ini package /root/sites/portal --output "$repo" | tail -n1)
echo "site package: $(basename "$site_deb"), Depends: $(dpkg-deb -f "$site_deb" Depends)"
publish
apt install corvella-site-portal
app=$(basename "$(ls /usr/share/applications/corvella-portal-*.desktop)" .desktop)
exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$app.desktop" | tr -d '"')
[ -x "$exec_line" ] || fail "the menu entry's Exec line $exec_line"
echo "menu entry: $app, Exec=$exec_line"

# The organisation's policy: its proxy, managed.
mkdir -p /etc/corvella/managed
printf 'proxy=http://127.0.0.1:%s\n' "$port" >/etc/corvella/managed/10-corp.ini
corvella-ini check /usr/lib/corvella-sites/portal >"$work/check" 2>&1 || true
grep "proxy:" "$work/check"
grep -q 'proxy: "http://127.0.0.1:'"$port"'" (managed' "$work/check" || fail "check: the proxy is not managed"
# Emulated, the engine's sandbox cannot start (new-debian.sh), and under the organisation's
# management the program runs no page without it (a user's QTWEBENGINE_DISABLE_SANDBOX is
# left out): there the users' starts run unmanaged, the page from the same server at the
# site's own address (port 80; the host named in this system's /etc/hosts, as the engine's
# switches cannot hold a rule with spaces).
managed='["proxy"]' request='GET http://portal.corp.test/portal.html '
if [ -n "${CORVELLA_NEW_SYSTEM_EMULATED:-}" ]; then
    rm /etc/corvella/managed/10-corp.ini
    managed='[]' request='GET /portal.html '
    echo "127.0.0.1 portal.corp.test" >>/etc/hosts
    python3 "$work/proxy.py" 80 "$work/proxy.log" &
    direct=$!
    trap 'kill $proxy $direct 2>/dev/null; corvella_stop_desktop' EXIT
    echo "emulated: no sandbox can start, so the users' starts run without the managed proxy"
fi

# Two new users start it from the menu entry at the same time, with the engine's sandbox.
add_users ana ben
xhost +local: >/dev/null
windows() { xdotool search --name '^Portal$' 2>/dev/null || true; }
seen() { cat "$work/proxy.log" 2>/dev/null | grep -c 'seen-portal' || true; }
# Waits until the users' windows ($1 of them) show the page, asked through the proxy ($2 times).
wait_for_windows() {
    for _ in $(seq 300); do
        [ "$(seen)" -ge "$2" ] && [ "$(windows | wc -l)" -ge "$1" ] && return 0
        sleep 0.2
    done
    cat "$work"/*.out >&2
    fail "$1 window(s) with the page through the managed proxy"
}
# The pid of a user's window, and the program's library as that process mapped it.
window_pid() {
    local w
    for w in $(windows); do
        pid=$(xdotool getwindowpid "$w")
        [ "$(stat -c %U "/proc/$pid")" = "$1" ] && { echo "$pid"; return 0; }
    done
    return 1
}
mapped_library() {
    awk '$6 ~ /corvella-program\.so$/ {print $4 " " $5 " " $6; exit}' "/proc/$1/maps"
}
# Ends the users' programs, and waits until they have ended.
stop_all() {
    local pids=() pid
    for user in ana ben; do
        pid=$(window_pid "$user") && pids+=("$pid")
    done
    kill "${pids[@]}"
    for pid in "${pids[@]}"; do
        for _ in $(seq 300); do [ -e "/proc/$pid" ] || break; sleep 0.1; done
        [ ! -e "/proc/$pid" ] || fail "the site's process $pid did not end"
    done
}
for user in ana ben; do
    (cd /usr/lib/corvella-sites/portal && run_as "$user" "$exec_line") >"$work/$user.out" 2>&1 &
done
wait_for_windows 2 2
grep -q "$request" "$work/proxy.log" || fail "the page was not asked for as $request"
for user in ana ben; do
    said=$work/$user.out
    pid=$(window_pid "$user") || fail "$user has no window of their own"
    read -r _ inode path <<<"$(mapped_library "$pid")"
    [ "$path" = /usr/lib/corvella/lib/corvella-program.so ] || fail "$user's site mapped $path"
    [ -z "${CORVELLA_NEW_SYSTEM_CHROOT:-}" ] || { echo "sandbox not checked: a chroot"; continue; }
    # Emulated (an arm64 system here), the emulator can make no sandbox (new-debian.sh).
    [ -z "${CORVELLA_NEW_SYSTEM_EMULATED:-}" ] ||
        { echo "$user: pid $pid, library $path; sandbox not checked: emulated"; continue; }
    modes=$(renderer_seccomp_modes "$user")
    grep -qw 2 <<<"$modes" || fail "$user's renderers are not sandboxed ($modes)"
    echo "$user: pid $pid runs $(readlink "/proc/$pid/exe"), library $path (inode $inode), renderers' seccomp modes: $modes"
done
said=
before=$(mapped_library "$(window_pid ana)")
run_as ana corvella-ini list --json >"$work/list.json"
python3 - "$work/list.json" "$app" "$first_version" "$managed" <<'PY'
import json, sys
entries = {e["name"]: e for e in json.load(open(sys.argv[1]))}
site = entries[sys.argv[2]]
assert site["packaged"] and site["folder"] == "/usr/lib/corvella-sites/portal", site
assert site["running"] and site["program"] == "/usr/lib/corvella/corvella", site
assert site["programVersion"] == sys.argv[3], site
assert site["engineVersion"].startswith("6."), site
assert site["managed"] == json.loads(sys.argv[4]), site
print("list --json:", json.dumps(site))
PY
stop_all

# A newer bundled package through the repository: the site runs it at its next start.
cp "$next" "$repo/"
publish
apt upgrade
version=$(dpkg-query -W -f='${Version}' corvella-bundled)
[ "$version" = "$next_version" ] || fail "the upgrade did not install ($version)"
(cd /usr/lib/corvella-sites/portal && run_as ana "$exec_line") >"$work/ana2.out" 2>&1 &
wait_for_windows 1 3
after=$(mapped_library "$(window_pid ana)")
read -r _ inode _ <<<"$after"
[ "$inode" = "$(stat -c %i /usr/lib/corvella/lib/corvella-program.so)" ] && [ "$after" != "$before" ] ||
    fail "the upgraded program did not reach the site ($before, then $after)"
run_as ana corvella-ini list --json >"$work/list.json"
python3 - "$work/list.json" "$app" "$version" <<'PY'
import json, sys
site = {e["name"]: e for e in json.load(open(sys.argv[1]))}[sys.argv[2]]
assert site["running"] and site["programVersion"] == sys.argv[3], site
PY
echo "upgraded corvella-bundled $version: the site maps $after"
stop_all

# The packages removed: the program, the site and its menu entry go, every user's storage stays.
apt remove corvella-bundled
! dpkg -s corvella-site-portal 2>/dev/null | grep -q '^Status: install ok installed' ||
    fail "the site's package stayed without its program"
[ ! -e /usr/lib/corvella ] && [ ! -e /usr/share/corvella ] &&
    [ ! -e "/usr/share/applications/$app.desktop" ] && [ ! -e /usr/bin/corvella-ini ] || fail "the packages left files behind"
for user in ana ben; do
    [ -d "/home/$user/.local/share/corvella/$app/QtWebEngine" ] && [ "$(stat -c %U "/home/$user/.local/share/corvella/$app")" = "$user" ] ||
        fail "$user's storage went with the packages"
done
echo "removed: program, site and menu entry gone, both users' storage kept"
echo "checks passed"
