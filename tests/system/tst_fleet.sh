#!/bin/bash
# The organisation's fleet on a desktop without Qt 6: the package that carries its own Qt
# (scripts/bundle-deb.sh) and a site package made by its corvella-ini, through an apt
# repository of the organisation's own, in a new, minimal Debian 11 system (C library 2.31, no
# Qt 6; scripts/new-debian.sh --suite bullseye; root only, else skipped with 77). The package
# is packed from the build as it is (or taken as made elsewhere: --deb), then repacked as the
# next version for the upgrade. What is checked there is in tests/system/fleet-in-new-system.sh.
#   tst_fleet.sh BUILD_DIR
#   tst_fleet.sh --deb DEB     a package of another architecture too (scripts/arm64.sh's arm64
#                              one: its Debian 11 system is then arm64, under emulation)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" = 0 ] || { echo "skipped: a new system needs root"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
if [ "$1" = --deb ]; then
    deb=$work/$(basename "$2")
    cp "$2" "$deb"
else
    deb=$(CORVELLA_BUILD=$1 "$top/scripts/bundle-deb.sh" --built --into "$work" 2>"$work/pack.log" |
        tail -n1) || { cat "$work/pack.log" >&2; exit 1; }
    grep '^bundle' "$work/pack.log"
fi
arch=$(dpkg-deb -f "$deb" Architecture)
# The next version: the same files, its version in the control file and corvella-version.
version=$(dpkg-deb -f "$deb" Version)
next=${version%.*}.$((${version##*.} + 1))
dpkg-deb -R "$deb" "$work/next"
sed -i "s/^Version: .*/Version: $next/; s/^Provides: corvella (= .*)/Provides: corvella (= $next)/" \
    "$work/next/DEBIAN/control"
echo "$next" >"$work/next/usr/lib/corvella/corvella-version"
(cd "$work/next" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
next_deb=$work/$(basename "${deb/_${version}_/_${next}_}")
dpkg-deb -Zgzip -z1 --root-owner-group -b "$work/next" "$next_deb" >/dev/null
rm -rf "$work/next" "$work/bundle" "$work/bundle-deb" "$work"/*.tar.gz
echo "packed in $(($(date +%s) - start)) s: $(basename "$deb"), $(basename "$next_deb")"
"$top/scripts/new-debian.sh" --suite bullseye --arch "$arch" --put "$deb" --put "$next_deb" -- \
    tests/system/fleet-in-new-system.sh
echo "the fleet in a new Debian 11 system ($arch): $(($(date +%s) - start)) s in all"
