#!/bin/sh
# Renders the program icon into the image set the program is built with.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -e
here=$(dirname "$0")
for size in 16 32 48 64 72 96 128; do
    rsvg-convert -w "$size" -h "$size" "$here/corvella-icon.svg" -o "$here/../ui/icons/$size.png"
done
