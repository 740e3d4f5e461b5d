#!/bin/bash
# The self-contained folder (scripts/bundle.sh) in a new, minimal Debian 11 system, which has
# an older C library and no Qt 6 (scripts/new-debian.sh --suite bullseye; root only, else
# skipped with 77). What is checked there is in tests/system/bundle-in-new-system.sh.
#   tst_bundle.sh BUILD_DIR
set -euo pipefail
build=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" = 0 ] || { echo "skipped: a new system needs root"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
# Packed apart from the build folder, from the build as it is.
archive=$(CORVELLA_BUILD=$build "$top/scripts/bundle.sh" --built --into "$work" 2>"$work/bundle.log" |
    tail -n1) || { cat "$work/bundle.log" >&2; exit 1; }
grep '^bundle:' "$work/bundle.log"
echo "packed in $(($(date +%s) - start)) s: $(basename "$archive")"
"$top/scripts/new-debian.sh" --suite bullseye --put "$archive" -- \
    tests/system/bundle-in-new-system.sh
echo "the self-contained folder in a new Debian 11 system: $(($(date +%s) - start)) s in all"
