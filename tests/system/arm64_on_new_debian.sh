#!/bin/bash
# The arm64 .deb in a new, minimal arm64 Debian 12 system under emulation, as root: installed
# with apt (or the arm64 self-contained folder, unpacked there without Qt), started on the
# demo's settings under Xvfb with a window manager and a tray host.
# The window must show the demo page (its blue header and light body in a screenshot) and the
# tray its icon. Too slow for CI (see the README's arm64 section for the times).
#   tests/system/arm64_on_new_debian.sh [DEB | BUNDLE.tar.gz]
# Without DEB, scripts/arm64.sh makes it first. The screenshot, the program's log and this
# check's own output are kept in build/arm64/check/.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" = 0 ] || { echo "arm64: needs root (a new system under emulation)" >&2; exit 77; }
deb=${1:-}
[ -n "$deb" ] || deb=$("$top/scripts/arm64.sh" | tee /dev/stderr | tail -n 1)
[ -f "$deb" ] || { echo "FAIL: no package $deb" >&2; exit 1; }
what="the arm64 package"
case $deb in *-bundle.tar.gz) what="the arm64 self-contained folder" ;; esac
keep=$top/build/arm64/check
rm -rf "$keep"
mkdir -p "$keep"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

start=$(date +%s)
rc=0
"$top/scripts/new-debian.sh" --arch arm64 --put "$deb" --take /root/out "$work/out" -- \
    tests/system/in-new-system.sh demo 2>&1 | tee "$keep/check.log" || rc=${PIPESTATUS[0]}
echo "$what in a new arm64 Debian 12 system: exit code $rc after $(($(date +%s) - start)) s" |
    tee -a "$keep/check.log"
[ -d "$work/out" ] && cp -r "$work/out/." "$keep/"
echo "kept in $keep: $(find "$keep" -mindepth 1 -maxdepth 1 -printf '%f ')"
[ "$rc" = 0 ] || { echo "FAIL: the arm64 program did not show the demo page" >&2; exit 1; }
echo "$what shows its window, the page and the tray icon under emulation"
