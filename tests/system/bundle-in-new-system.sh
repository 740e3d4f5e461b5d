#!/bin/bash
# Runs inside a new, minimal Debian 11 system (scripts/new-debian.sh --suite bullseye: an older
# C library, no Qt 6 at all), as root, with the self-contained archive in /root/in. Only a
# desktop is installed besides: X, a window manager, a tray host, D-Bus, the system's input
# method, keyring and a font with Chinese. Unpacked to a folder of an unusual name, there:
#   - the window shows the page, drawn with the system's fonts; a second start hands over;
#   - Chinese typed through the system's ibus, and through its fcitx5, reaches the page's field;
#   - 退出 from the tray menu ends the program with exit code 0, with an XEmbed tray and with a
#     StatusNotifierItem host;
#   - "corvella-ini site" makes a site that runs the folder's program and library;
#   - a password kept in the system's gnome-keyring is filled at the site's next start, once
#     the user clicks into its password field;
#   - the path the launcher names to the loader is checked as a start's path is;
#   - run as a normal user, the engine's renderer runs in its sandbox.
#   bundle-in-new-system.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
project=$(pwd)
# shellcheck source=new-system.sh
. tests/system/new-system.sh

apt update
apt install --no-install-recommends xvfb xauth openbox trayer dbus ibus ibus-libpinyin \
    fcitx5 fcitx5-chinese-addons gnome-keyring fonts-wqy-microhei \
    xdotool x11-utils imagemagick python3 python3-dbus python3-gi libsecret-tools procps
if ls /usr/lib/*/libQt6Core.so* >/dev/null 2>&1; then fail "this system has Qt 6"; fi
echo "system: Debian $(cat /etc/debian_version), $(ldd --version | head -n1)"

# Unpacked where no program is usually kept, under a name with a space.
place="/opt/my programs"
mkdir -p "$place"
tar xzf /root/in/corvella-*-bundle.tar.gz -C "$place"
folder=$(ls -d "$place"/corvella-*)
echo "unpacked: $folder ($(du -sm "$folder" | cut -f1) MB)"

# shellcheck source=../../scripts/desktop-env.sh
. scripts/desktop-env.sh
corvella_quiet_env
corvella_start_desktop 50
work=$(mktemp -d)
chmod 755 "$work"
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
pids=("${bus##*$'\n'}")
trap 'kill "${pids[@]}" 2>/dev/null || true; corvella_stop_desktop' EXIT

# The pages: each says on the server that the engine ran its script; the field reports what
# it holds, the sign-in form what its fields hold.
site=$work/pages
mkdir -p "$site"
cat >"$site/page.html" <<'EOF'
<!DOCTYPE html><meta charset="utf-8"><title>page</title>
<body style="margin:0;background:#2e8b57"><h1 style="margin:0;height:120px;background:#ffd700">
中文页面</h1><input id="field" autofocus>
<script>fetch("/seen-page");
field.addEventListener("input", () => fetch("/typed?" + encodeURIComponent(field.value)));
addEventListener("pointermove", () => fetch("/pointer"));</script>
EOF
cat >"$site/signin.html" <<'EOF'
<!DOCTYPE html><meta charset="utf-8"><title>signin</title>
<form style="padding: 0 0 400px" onsubmit="event.preventDefault(); fetch('/sent')">
<input id="user" name="user" autofocus>
<input id="pw" type="password" name="pw"
 style="position: absolute; left: 100px; top: 140px; width: 300px; height: 60px">
<button>Sign in</button></form>
<script>fetch("/seen-signin");
const report = () => fetch("/fields?" + encodeURIComponent(user.value + "|" + pw.value));
user.addEventListener("input", report); pw.addEventListener("input", report);
addEventListener("pointermove", () => fetch("/pointer"));</script>
EOF
# On a free port: the new system shares this machine's network.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$site" >"$work/log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do grep -q "Serving HTTP" "$work/log" && break; sleep 0.1; done
port=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\).*/\1/p' "$work/log")
[ -n "$port" ] || { cat "$work/log" >&2; fail "the pages' server did not start"; }
requested() { grep -c "GET $1" "$work/log" || true; }
# Waits for a condition (a command), at most $1 tenths of a second.
wait_for() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do "$@" && return 0; sleep 0.1; done
    return 1
}
has_request() { grep -q "GET $1" "$work/log"; }

# Starts a program ($1) from another folder and waits for its window ($2) and its page ($3).
# Its exit code goes to $work/rc-$3. Sets PID and WINDOW.
start() {
    local program=$1 title=$2 page=$3 seen
    seen=$(requested "/seen-$page ")
    rm -f "$work/rc-$page"
    said=$work/out-$page
    (cd / && "$program" >"$work/out-$page" 2>&1; echo $? >"$work/rc-$page") &
    WINDOW=
    for _ in $(seq 300); do
        WINDOW=$(xdotool search --name "^$title\$" 2>/dev/null | tail -n1 || true)
        [ -n "$WINDOW" ] && xwininfo -id "$WINDOW" | grep -q IsViewable &&
            [ "$(requested "/seen-$page ")" -gt "$seen" ] && break
        WINDOW=
        sleep 0.1
    done
    if [ -z "$WINDOW" ]; then
        echo "the pages' server said:" >&2
        cat "$work/log" >&2
        import -window root "$project/failed.png" || true
        fail "$program: no window \"$title\" with its page (the screen: failed.png)"
    fi
    PID=$(xdotool getwindowpid "$WINDOW")
}
exit_code_of() { # the page's program: its exit code, once it has ended
    wait_for 150 test -s "$work/rc-$1" || fail "the program of $1 did not end"
    cat "$work/rc-$1"
}
# The program's tray icon: a window of the program's of a tray cell's size.
tray_icon() {
    local w
    for w in $(xdotool search --classname '^corvella$' 2>/dev/null); do
        read -r width height < <(xwininfo -id "$w" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
        [ "$width" -le 40 ] && [ "$height" -le 40 ] && xwininfo -id "$w" | grep -q IsViewable &&
            { echo "$w"; return 0; }
    done
    return 1
}
# The program's menu once shown: a small viewable window of the program's, neither $1 nor $2.
shown_menu() {
    local w height
    for w in $(xdotool search --classname '^corvella$' 2>/dev/null); do
        [ "$w" = "$1" ] || [ "$w" = "${2:-}" ] && continue
        height=$(xwininfo -id "$w" | awk '/Height:/ {print $2}')
        [ "$height" -gt 10 ] && [ "$height" -lt 80 ] && xwininfo -id "$w" | grep -q IsViewable &&
            { echo "$w"; return 0; }
    done
    return 1
}
# 退出, the menu's one item, once the menu shows; then the program's exit code must be 0.
quit_from_menu() {
    local menu=
    for _ in $(seq 100); do menu=$(shown_menu "$WINDOW" "${1:-}") && break; sleep 0.1; done
    [ -n "$menu" ] || fail "no tray menu"
    xdotool mousemove --window "$menu" 15 10 click 1
    local rc
    rc=$(exit_code_of "$2")
    [ "$rc" = 0 ] || { cat "$work/out-$2" >&2; fail "退出 ended the program with exit code $rc"; }
}
# Pixels of exactly one colour in a screenshot.
pixels() {
    convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

"$folder/corvella-ini" new "$folder/dat.ini" title="Bundled" u=http://127.0.0.1:$port/page.html

# The system's input method, as a user's session starts it (it names its bus by the machine's
# id, which an installed system has and a new one made by debootstrap may lack).
[ -s /etc/machine-id ] || dbus-uuidgen >/etc/machine-id
ibus-daemon --daemonize=no --replace --panel=disable --xim >"$work/ibus.log" 2>&1 &
ibus=$!
pids+=("$ibus")
# (Debian 11's "ibus engine NAME" ends with 1 even when it set the engine: ask which it is.)
engine_set() { ibus engine libpinyin >/dev/null 2>&1; [ "$(ibus engine 2>/dev/null)" = libpinyin ]; }
wait_for 100 engine_set || { cat "$work/ibus.log" >&2; fail "ibus did not start"; }
export QT_IM_MODULE=ibus

# 1. The window, its page, the system's fonts, ibus, the XEmbed tray.
start "$folder/corvella" Bundled page
echo "window $WINDOW: process $PID runs $(readlink "/proc/$PID/exe")"
[ "$(readlink "/proc/$PID/exe")" = "$folder/lib/ld-linux-x86-64.so.2" ] ||
    fail "the program does not run on the folder's loader"
# The files a process maps (their paths may hold spaces).
mapped() { sed -n 's|^[^/]*\(/.*\)$|\1|p' "/proc/$1/maps" 2>/dev/null | sort -u; }
# Every library the program maps is the folder's, save the host's GL drivers.
echo "libraries of the folder's mapped: $(mapped "$PID" | grep '\.so' | grep -c -F "$folder/")"
outside=$(mapped "$PID" | grep '\.so' |
    grep -v -F "$folder/" | grep -v -E '/(libGLX_mesa|libEGL_mesa|libglapi|.*_dri)\.so' || true)
echo "libraries of the system's mapped: ${outside:-none}"
for library in $outside; do
    case $library in
    */libc.so* | */libstdc++* | */libQt6* | */libX11.so* | */libxcb.so*)
        fail "the program mapped the system's $library" ;;
    esac
done
# The program and the engine's processes draw with the system's fonts, found through the
# system's fontconfig files.
fonts=$(for p in "$PID" $(pgrep -f "$folder/libexec/QtWebEngineProcess"); do
    mapped "$p" | grep '^/usr/share/fonts/'
done | sort -u | tr '\n' ' ')
echo "the system's fonts mapped: ${fonts:-none}"
grep -q wqy <<<"$fonts" || fail "the Chinese is not drawn with the system's font"
sleep 1 # the page's first paint after its load; the screenshot is taken once
import -window root "$work/shot.png"
body=$(pixels "$work/shot.png" '#2e8b57')
header=$(pixels "$work/shot.png" '#ffd700')
echo "screenshot: $body pixels of the page's body (#2e8b57), $header of its header (#ffd700)"
[ "$body" -ge 100000 ] && [ "$header" -ge 40000 ] || fail "the screenshot does not show the page"

xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
before=$(requested /pointer)
wait_for 100 bash -c "xdotool mousemove --window $WINDOW 300 300 mousemove --window $WINDOW 301 305;
    [ \$(grep -c 'GET /pointer' '$work/log') -gt $before ]" || fail "the page takes no input"
xdotool type --delay 60 nihao
xdotool key space
typed=/typed?%E4%BD%A0%E5%A5%BD
wait_for 100 has_request "$typed " || {
    grep "GET /typed" "$work/log" >&2 || true
    fail "你好 typed through ibus did not reach the page's field"
}
echo "typed through ibus: $(grep -o 'GET /typed[^ ]*' "$work/log" | tail -n1)"
# The later starts type Latin letters without an input method.
unset QT_IM_MODULE
kill "$ibus" 2>/dev/null || true # it may have ended with its X helper

# A second start hands over to the running program (the same deployment, told from what the
# launcher named) and ends with 0, opening no window of its own.
windows=$(xdotool search --name '^Bundled$' | wc -l)
rc=0
(cd / && timeout 60 "$folder/corvella") >"$work/out-second" 2>&1 || rc=$?
[ "$rc" = 0 ] || { cat "$work/out-second" >&2; fail "a second start ended with $rc"; }
[ "$(xdotool search --name '^Bundled$' | wc -l)" = "$windows" ] && kill -0 "$PID" ||
    fail "a second start did not hand over to the running program"
echo "a second start handed over to process $PID and ended with 0"

icon=
for _ in $(seq 100); do icon=$(tray_icon) && break; sleep 0.1; done
[ -n "$icon" ] || fail "no icon in the XEmbed tray"
xdotool mousemove --window "$icon" 10 10 click 3
quit_from_menu "$icon" page
echo "XEmbed tray: 退出 ended the program with exit code 0"

# 2. The same with a StatusNotifierItem host: the item registers; its menu quits.
/usr/bin/python3 "$project/tests/system/status_notifier_watcher.py" "$work/items" &
pids+=($!)
wait_for 50 test -e "$work/items" || fail "no StatusNotifierItem watcher"
start "$folder/corvella" Bundled page
wait_for 100 test -s "$work/items" || fail "no StatusNotifierItem registered"
item=$(head -n1 "$work/items")
dbus-send --session --print-reply --dest="$item" /StatusNotifierItem \
    org.kde.StatusNotifierItem.ContextMenu int32:700 int32:500 >/dev/null
quit_from_menu "" page
echo "StatusNotifierItem $item: 退出 ended the program with exit code 0"
kill "${pids[-1]}"
unset 'pids[-1]'

# 3. fcitx5, with pinyin as its input method (switched on with Ctrl+Space).
mkdir -p /root/.config/fcitx5
cat >/root/.config/fcitx5/profile <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
EOF
fcitx5 --replace -d >"$work/fcitx5.log" 2>&1
fcitx5_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q true
}
wait_for 100 fcitx5_up || { cat "$work/fcitx5.log" >&2; fail "fcitx5 did not start"; }
# It went to the background: its process is the bus name's.
fcitx5=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.fcitx.Fcitx5 |
    awk '/uint32/ {print $2}')
pids+=("$fcitx5")
export QT_IM_MODULE=fcitx
start "$folder/corvella" Bundled page
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
before=$(requested "$typed ")
typed_more() { [ "$(requested "$typed ")" -gt "$before" ]; }
for _ in $(seq 5); do
    xdotool key ctrl+space
    xdotool type --delay 60 nihao
    xdotool key space
    wait_for 30 typed_more && break
    # Switched off rather than on, or typed before the field had the keyboard: clear, again.
    xdotool key ctrl+a BackSpace
done
typed_more || {
    grep "GET /typed" "$work/log" | tail -n5 >&2 || true
    cat "$work/fcitx5.log" >&2
    fail "你好 typed through fcitx5 did not reach the page's field"
}
echo "typed through fcitx5: $(grep -o 'GET /typed[^ ]*' "$work/log" | tail -n1)"
kill "$PID"
exit_code_of page >/dev/null
unset QT_IM_MODULE
kill "$fcitx5"

# 4. A site of the folder's program, and a password kept in the system's keyring.
echo -n unlock | gnome-keyring-daemon --unlock --components=secrets >"$work/keyring" 2>&1
"$folder/corvella-ini" site /root/sites/mail title="Mail" u=http://127.0.0.1:$port/signin.html
[ "$(readlink /root/sites/mail/corvella)" = "$folder/corvella" ] ||
    fail "the site links to $(readlink /root/sites/mail/corvella)"
start /root/sites/mail/corvella-launch Mail signin
library=$(mapped "$PID" | grep 'corvella-program\.so$' || true)
[ "$library" = "$folder/lib/corvella-program.so" ] || fail "the site mapped $library"
echo "site: window $WINDOW, class$(xprop -id "$WINDOW" WM_CLASS | cut -d= -f2), library $library"
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
before=$(requested /pointer)
wait_for 100 bash -c "xdotool mousemove --window $WINDOW 300 300 mousemove --window $WINDOW 301 305;
    [ \$(grep -c 'GET /pointer' '$work/log') -gt $before ]" || fail "the sign-in page takes no input"
password=Kept-4711
xdotool type --delay 40 alice
xdotool key Tab
xdotool type --delay 40 "$password"
xdotool key Return
wait_for 100 has_request "/sent " || fail "the sign-in was not sent"
box=
for _ in $(seq 100); do
    box=$(xdotool search --name '^Save password$' 2>/dev/null | tail -n1 || true)
    [ -n "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || { cat "$work/keyring" >&2; fail "no box to save the password"; }
xdotool windowactivate --sync "$box" key Return keyup Return
origin=http://127.0.0.1:$port
wait_for 100 bash -c "secret-tool search --all origin $origin 2>&1 | grep -q 'secret = $password'" ||
    fail "the keyring kept no password for $origin"
secret-tool search --all origin "$origin" 2>&1 | grep -E '^(label|attribute\.(user|deployment))'
kill "$PID"
[ "$(exit_code_of signin)" = 0 ] || fail "the site did not end with exit code 0"
# The fields as the user typed them were reported once already.
filled="/fields?alice%7C$password"
typed=$(requested "$filled ")
start /root/sites/mail/corvella-launch Mail signin
# The password reaches the page on the user's own act on its field: a click into it (the field
# is 60 px high from 140 px down, whatever the window's caption takes above the page; the first
# click of a new window may go to its activation, so click until it is filled).
xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
wait_for 150 bash -c "xdotool mousemove --window $WINDOW 250 185 click 1;
    sleep 0.2; [ \$(grep -c 'GET $filled ' '$work/log') -gt $typed ]" ||
    fail "the kept password was not filled at the next start"
echo "next start: the form was filled ($(grep -o 'GET /fields[^ ]*' "$work/log" | tail -n1))"
kill "$PID"
exit_code_of signin >/dev/null

# 5. What the loader is told is checked like the path a start came by: a path that does not
# lead to the folder's launcher, and a site folder that others may change, are refused.
mkdir -p /root/elsewhere
printf '#!/bin/sh\n' >/root/elsewhere/corvella
chmod 755 /root/elsewhere/corvella
refused() { # COMMAND... : ends with 1 before any window, saying $expected
    local rc=0
    "$@" >"$work/refused" 2>&1 || rc=$?
    [ "$rc" = 1 ] && grep -q "$expected" "$work/refused" ||
        { cat "$work/refused" >&2; fail "$* ended with $rc"; }
    echo "refused: $(grep "$expected" "$work/refused")"
}
expected="no longer leads to this program"
refused "$folder/lib/ld-linux-x86-64.so.2" --library-path "$folder/lib" \
    --argv0 /root/elsewhere/corvella "$folder/lib/corvella"
chmod g+w /root/sites/mail
expected="others may write to it"
refused /root/sites/mail/corvella
chmod g-w /root/sites/mail

# 6. A normal user: the engine's renderer runs in its sandbox (not where the new system is a
# chroot, which gives no user namespaces: new-debian.sh says so).
if [ -n "${CORVELLA_NEW_SYSTEM_CHROOT:-}" ]; then
    echo "sandbox not checked: the new system is a chroot"
    echo "checks passed"
    exit 0
fi
user=corvella-user
useradd --create-home "$user"
mkdir -p "$work/runtime"
chown "$user" "$work/runtime"
chmod 700 "$work/runtime"
runuser -u "$user" -- env -i DISPLAY="$DISPLAY" HOME="/home/$user" XDG_RUNTIME_DIR="$work/runtime" \
    LANG=C.UTF-8 PATH=/usr/bin:/bin QT_LOGGING_RULES=qt.webenginecontext.info=false \
    "$folder/corvella" >"$work/out-user" 2>&1 &
seen=$(requested "/seen-page ")
WINDOW=
for _ in $(seq 300); do
    WINDOW=$(xdotool search --name '^Bundled$' 2>/dev/null | tail -n1 || true)
    [ -n "$WINDOW" ] && [ "$(requested "/seen-page ")" -gt "$seen" ] && break
    WINDOW=
    sleep 0.1
done
[ -n "$WINDOW" ] || { cat "$work/out-user" >&2; fail "no window for a normal user"; }
# shellcheck source=renderers.sh
. tests/system/renderers.sh
seccomp=$(renderer_seccomp_modes "$user")
echo "normal user: renderer seccomp modes: $seccomp"
kill "$(xdotool getwindowpid "$WINDOW")"
grep -qw 2 <<<"$seccomp" || { cat "$work/out-user" >&2; fail "no renderer in the sandbox"; }
if grep -q -i sandbox "$work/out-user"; then
    cat "$work/out-user" >&2
    fail "the engine said something about its sandbox"
fi
echo "checks passed"
