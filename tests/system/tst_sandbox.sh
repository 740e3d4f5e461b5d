#!/bin/bash
# The engine's sandbox is on when the program runs as a normal user: the page's renderer runs
# with seccomp filtering ("Seccomp: 2"), the program itself never switches the sandbox off,
# and the engine starts no zygote for unsandboxed children (it runs none). Where the kernel
# refuses the user namespaces the sandbox needs (REFUSE_USERNS runs the program so), the
# program shows one box that says why, in the user's language, writes it on standard error and
# ends with exit code 1, and no window of the page shows. Making the user needs root (CI runs
# as root); elsewhere the test is skipped (77). With CORVELLA_SANDBOX_BOX_SHOT set, the box's
# desktop is saved there (PNG).
#   tst_sandbox.sh PROGRAM REFUSE_USERNS
set -euo pipefail
program=$1
refuse=$2
here=$(cd "$(dirname "$0")" && pwd)
[ "$(id -u)" = 0 ] || { echo "skipped: making a user for the test needs root"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# Nothing in the program asks for the sandbox to be off (the engine's libraries know how).
if grep -a -q -e 'no-sandbox' -e 'DISABLE_SANDBOX' "$program"; then
    fail "the program itself switches the sandbox off"
fi

user=corvella-sandbox
id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
work=$(mktemp -d)
chmod 755 "$work"
mkdir -p "$work/home" "$work/runtime" "$work/site"
chown "$user" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cp "$program" "$work/site/corvella"
cp "$(dirname "$program")/corvella-program.so" "$work/site/"
cp "$refuse" "$work/site/refuse-userns"
printf '[config]\r\ntitle=%s\r\n' "$(printf Sandboxed | base64)" >"$work/site/dat.ini"
chmod -R a+rX "$work/site"

# shellcheck source=../../scripts/desktop-env.sh
. "$here/../../scripts/desktop-env.sh"
corvella_start_desktop 430
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; corvella_stop_desktop; rm -rf "$work"' EXIT

# Starts the program as the user, QTWEBENGINE_DISABLE_SANDBOX unset (env -i), with LANG $1,
# through the command that follows, if any.
as_user() {
    local lang=$1
    shift
    runuser -u "$user" -- "$@" env -i DISPLAY="$DISPLAY" HOME="$work/home" \
        XDG_RUNTIME_DIR="$work/runtime" LANG="$lang" PATH=/usr/bin:/bin \
        QT_LOGGING_RULES=qt.webenginecontext.info=false \
        bash -c "cd '$work/site' && exec ./corvella"
}
viewable() {
    local w
    for w in $(xdotool search --name "$1" 2>/dev/null); do
        xwininfo -id "$w" 2>/dev/null | grep -q IsViewable && { echo "$w"; return 0; }
    done
    return 1
}

# A kernel that refuses user namespaces: the box, in the user's language, naming the cause.
as_user zh_CN.UTF-8 "$work/site/refuse-userns" >"$work/refused" 2>&1 &
pid=$!
box=""
for _ in $(seq 300); do
    box=$(viewable '^Corvella$') && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$box" ] || { cat "$work/refused" >&2; fail "no box where user namespaces are refused"; }
if viewable '^Sandboxed$' >/dev/null; then fail "the page's window showed beside the box"; fi
[ -z "${CORVELLA_SANDBOX_BOX_SHOT:-}" ] || import -window root "$CORVELLA_SANDBOX_BOX_SHOT"
xdotool windowfocus --sync "$box"
# The box can close on the key's press: the release then finds no window.
xdotool key --window "$box" Return 2>/dev/null || true
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the box did not end the program"
status=0
wait "$pid" || status=$?
pid=""
echo "refused: exit code $status; $(grep -c . "$work/refused") lines on standard error"
[ "$status" = 1 ] || { cat "$work/refused" >&2; fail "exit code $status where user namespaces are refused"; }
grep -q '^corvella: \[Corvella\] 浏览器引擎无法启动其沙箱' "$work/refused" ||
    { cat "$work/refused" >&2; fail "the box is not on standard error"; }
grep -q '系统拒绝为本程序创建用户命名空间' "$work/refused" ||
    { cat "$work/refused" >&2; fail "the box does not name the cause"; }

# The same user without the filter: the page, its renderers in their sandbox.
as_user C.UTF-8 >"$work/output" 2>&1 &
pid=$!
window=""
for _ in $(seq 300); do
    window=$(xdotool search --name '^Sandboxed$' 2>/dev/null | tail -1 || true)
    [ -n "$window" ] && xwininfo -id "$window" | grep -q IsViewable && break
    window=""
    sleep 0.1
done
[ -n "$window" ] || { cat "$work/output" >&2; fail "no window"; }
sleep 2

# shellcheck source=renderers.sh
. "$(dirname "$0")/renderers.sh"
seccomp=$(renderer_seccomp_modes "$user")
echo "renderer seccomp modes: $seccomp"
# No zygote for unsandboxed children: the engine runs those inside the program.
for p in $(pgrep -u "$user" -f QtWebEngineProcess); do
    if tr '\0' ' ' <"/proc/$p/cmdline" | grep -q -e '--no-zygote-sandbox'; then
        fail "the engine started a zygote for unsandboxed children ($(tr '\0' ' ' <"/proc/$p/cmdline"))"
    fi
done
grep -qw 2 <<<"$seccomp" || { cat "$work/output" >&2; fail "no renderer with seccomp filtering"; }
if grep -q -i 'sandbox' "$work/output"; then
    cat "$work/output" >&2
    fail "the engine said something about its sandbox"
fi
echo "sandbox checks passed"
