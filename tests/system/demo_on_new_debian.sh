#!/bin/bash
# The README's demo command as a newcomer runs it: in a new, minimal Debian 12 system, on a
# fresh clone, as root. It must install all it needs, build, and save a screenshot that shows
# the program's window with the demo page: the page's blue header and its light body, which a
# blank screen, an error page or a missing window have not.
#   tests/system/demo_on_new_debian.sh [SCREENSHOT]     (where to keep the screenshot; default: a
#                                                 temporary file, removed)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot=${1:-$work/screenshot.png}
rm -f "$shot"

start=$(date +%s)
rc=0
"$top/scripts/new-debian.sh" --take docs/screenshot.png "$shot" -- scripts/run-demo.sh ||
    rc=$?
echo "demo command in a new Debian 12 system: exit code $rc after $(($(date +%s) - start)) s"
[ "$rc" = 0 ] || { echo "FAIL: the demo command failed" >&2; exit 1; }
[ -s "$shot" ] || { echo "FAIL: the demo command saved no screenshot" >&2; exit 1; }

# Pixels of exactly one colour in the screenshot.
pixels() {
    convert "$shot" -alpha off -fill black +opaque "$1" -fill white -opaque "$1" \
        -format '%[fx:round(mean*w*h)]' info:
}
header=$(pixels '#1f4f82')
body=$(pixels '#f3f5f8')
echo "screenshot: $header pixels of the page's header (#1f4f82), $body of its body (#f3f5f8)"
# The page is about 830 × 530 pixels of the screenshot: its header about 80,000 of them.
[ "$header" -ge 40000 ] && [ "$body" -ge 100000 ] ||
    { echo "FAIL: the screenshot does not show the demo page" >&2; exit 1; }
echo "the demo command works in a new Debian 12 system"
