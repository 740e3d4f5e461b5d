#!/bin/bash
# The packages as a user installs them, each in a new, minimal Debian 12 system
# (scripts/new-debian.sh; root only, else skipped with 77): the .deb with apt, its packaged
# folder and two site folders that follow it through an upgrade to a rebuilt package of
# another version and its removal; the portable archive with only the packages the README
# names for it; and a site packaged for every user, started by two users under the
# organisation's policies. What is checked there is in tests/system/in-new-system.sh.
#   tst_installed.sh BUILD_DIR
set -euo pipefail
build=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" = 0 ] || { echo "skipped: a new system needs root"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Packed apart from tst_package's, which may pack in the build folder at the same time.
(cd "$build" && cpack -G "DEB;TGZ" -B "$work/packages" >/dev/null 2>&1)
deb=$(ls "$work"/packages/corvella_*_amd64.deb)
tgz=$(ls "$work"/packages/corvella-*-Linux.tar.gz)
# The rebuilt package: the same program under another version.
dpkg-deb -R "$deb" "$work/next"
sed -i 's/^Version: .*/Version: 1.0.1/' "$work/next/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/next" "$work/corvella_1.0.1_amd64.deb" >/dev/null

"$top/scripts/new-debian.sh" --put "$deb" --put "$work/corvella_1.0.1_amd64.deb" -- \
    tests/system/in-new-system.sh deb
"$top/scripts/new-debian.sh" --put "$tgz" -- tests/system/in-new-system.sh portable
"$top/scripts/new-debian.sh" --put "$deb" --put "$work/corvella_1.0.1_amd64.deb" -- \
    tests/system/in-new-system.sh sitepackage
