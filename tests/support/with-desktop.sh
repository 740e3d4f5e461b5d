#!/bin/bash
# Runs a command on a private desktop: Xvfb, openbox and trayer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../scripts/desktop-env.sh
. "$here/../../scripts/desktop-env.sh"
corvella_quiet_env
corvella_start_desktop 400
"$@"
