#!/bin/bash
# Sets up everything and runs the whole test suite: installs the packages, builds, starts a
# desktop (Xvfb, openbox, trayer) and runs CTest. Tests that need a desktop in another state
# (no tray host, a restarted window manager) start their own.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
# shellcheck source=desktop-env.sh
. "$top/scripts/desktop-env.sh"
corvella_quiet_env
corvella_start_desktop 92
cd "$top/build"
ctest --output-on-failure --timeout 600 "$@"
