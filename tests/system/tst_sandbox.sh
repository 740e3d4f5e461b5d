#!/bin/bash
# The engine's sandbox is on when the program runs as a normal user: the page's renderer runs
# with seccomp filtering ("Seccomp: 2"), the program itself never switches the sandbox off,
# and the engine starts no zygote for unsandboxed children (it runs none). Making the user
# needs root (CI runs as root); elsewhere the test is skipped (77).
#   tst_sandbox.sh PROGRAM
set -euo pipefail
program=$1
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
printf '[config]\r\ntitle=%s\r\n' "$(printf Sandboxed | base64)" >"$work/site/dat.ini"
chmod -R a+rX "$work/site"

# shellcheck source=../../scripts/desktop-env.sh
. "$here/../../scripts/desktop-env.sh"
corvella_start_desktop 430
trap 'kill "$pid" 2>/dev/null || true; corvella_stop_desktop; rm -rf "$work"' EXIT

runuser -u "$user" -- env -i DISPLAY="$DISPLAY" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    LANG=C.UTF-8 PATH=/usr/bin:/bin QT_LOGGING_RULES=qt.webenginecontext.info=false \
    bash -c "cd '$work/site' && exec ./corvella" >"$work/output" 2>&1 &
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
