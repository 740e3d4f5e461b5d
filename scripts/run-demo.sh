#!/bin/bash
# Sets up everything and starts Corvella on the bundled demo: dat.ini, skin and a local page.
# With a display it simply starts the program. Without one it runs it under Xvfb with a
# window manager and a tray host, waits for the page, saves a screenshot to
# docs/screenshot.png, ends the program and prints the screenshot's path.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
# Only the program, configured without the tests and benchmarks (run-tests.sh builds those,
# with the packages they need).
CORVELLA_TESTS=OFF "$top/scripts/build.sh" corvella
# shellcheck source=desktop-env.sh
. "$top/scripts/desktop-env.sh"
corvella_quiet_env

# The program reads dat.ini beside itself and the skin from its working directory.
run=$(mktemp -d)
cp "$top/build/corvella" "$top/build/corvella-program.so" "$top/demo/dat.ini" \
    "$top/demo/System4-BLACK2.skn" "$run/"
python3 -m http.server 8765 --bind 127.0.0.1 --directory "$top/demo/site" >/dev/null 2>&1 &
server=$!
cleanup() { kill "$server" 2>/dev/null || true; corvella_stop_desktop; rm -rf "$run"; }
trap cleanup EXIT

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    cd "$run" && ./corvella
    exit $?
fi

corvella_start_desktop 91
trap cleanup EXIT
cd "$run"
./corvella &
program=$!
for _ in $(seq 100); do
    xdotool search --name 'Corvella ' >/dev/null 2>&1 && break
    sleep 0.2
done
sleep 4 # the page loads and paints
mkdir -p "$top/docs"
import -window root -crop 1000x720+150+150 +repage "$top/docs/screenshot.png"
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
echo "$top/docs/screenshot.png"
