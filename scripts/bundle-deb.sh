#!/bin/bash
# Makes the corvella package that carries its own Qt: corvella-bundled_VERSION_ARCH.deb, the
# self-contained folder (scripts/bundle.sh) installed where the package on the system's Qt puts
# the program, for systems without Qt 6 and with an older C library (Debian 11, and the
# desktops built like it). It provides "corvella" of its version and takes the place of the
# package on the system's Qt (Conflicts, Replaces), so site packages made by
# "corvella-ini package" (Depends: corvella) install on either. It holds:
#   /usr/lib/corvella/          the folder: the launchers corvella and corvella-ini, lib/,
#                               libexec/, plugins/, resources/, translations/, the skin, the
#                               sample settings, corvella-version, and corvella-launch
#   /usr/bin/corvella-ini       a link to the folder's corvella-ini
#   /usr/share/applications/corvella.desktop, /usr/share/icons/hicolor/*/apps/corvella.png
#   /usr/share/corvella/apparmor/corvella   the AppArmor profile (postinst and postrm as the
#                               package on the system's Qt has them)
#   /usr/share/doc/corvella-bundled/   copyright (with the copyright file of every Debian
#                               package the folder took a file from, in bundled/), changelog
# It depends only on what the folder leaves to the system (the fontconfig settings, which
# bring a font); the rest of that is recommended. Builds the folder first, as bundle.sh does,
# with its options; prints the package's path as its last line.
#   scripts/bundle-deb.sh [--built] [--into DIR]
# DEBFULLNAME and DEBEMAIL name the maintainer (the organisation that builds it), as dch
# takes them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELLA_BUILD:-$top/build}
into=$build
bundle_args=()
while [ $# -gt 0 ]; do
    case $1 in
    --built) bundle_args+=(--built); shift ;;
    --into) into=$2; bundle_args+=(--into "$2"); shift 2 ;;
    *) echo "bundle-deb: unknown option $1" >&2; exit 2 ;;
    esac
done
command -v dpkg-deb >/dev/null || { echo "bundle-deb: dpkg-deb is missing" >&2; exit 1; }

folder=$("$top/scripts/bundle.sh" "${bundle_args[@]}" --folder-only | tail -n1)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
name=corvella-bundled
# As dch names the maintainer.
email=${DEBEMAIL:-${EMAIL:-$(id -un)@$(cat /etc/mailname 2>/dev/null || hostname --fqdn 2>/dev/null ||
    hostname)}}
maintainer="${DEBFULLNAME:-${NAME:-Corvella maintainers}} <$email>"
stage=$into/bundle-deb
rm -rf "$stage"
program=$stage/usr/lib/corvella
mkdir -p "$program" "$stage/usr/bin" "$stage/DEBIAN"

# The folder, as the package on the system's Qt lays out /usr/lib/corvella.
cp -a "$folder/." "$program/"
install -m 0755 "$top/packaging/corvella-launch" "$program/corvella-launch"
ln -s ../lib/corvella/corvella-ini "$stage/usr/bin/corvella-ini"
install -D -m 0644 "$build/corvella.desktop" "$stage/usr/share/applications/corvella.desktop"
for icon in "$top"/ui/icons/*.png; do
    size=$(basename "$icon" .png)
    install -D -m 0644 "$icon" "$stage/usr/share/icons/hicolor/${size}x$size/apps/corvella.png"
done

# The copyright: the program's own, and that of every Debian package the folder took a file
# from (its libraries, plugins and resources, the engine's process, the dictionaries' sources).
doc=$stage/usr/share/doc/$name
mkdir -p "$doc/bundled"
patterns=()
while read -r file; do
    case $file in
    lib/corvella | lib/corvella-ini | lib/corvella-program.so | lib/qt.conf) ;;
    lib/gconv/*) patterns+=("*/$multiarch/gconv/${file#lib/gconv/}") ;;
    lib/qtwebengine_dictionaries/*) ;;
    lib/QtWebEngineProcess) patterns+=("/usr/lib/qt6/libexec/QtWebEngineProcess") ;;
    lib/*) patterns+=("*/$multiarch/${file#lib/}") ;;
    plugins/*) patterns+=("*/$multiarch/qt6/$file") ;;
    resources/*) patterns+=("/usr/share/qt6/$file") ;;
    esac
done < <(cd "$program" && find lib plugins resources -type f | sort)
for dic in "$program"/lib/qtwebengine_dictionaries/*.bdic; do
    [ -e "$dic" ] || continue
    patterns+=("/usr/share/hunspell/$(basename "$dic" .bdic | tr - _).dic")
done
packages=$({ dpkg -S "${patterns[@]}" 2>/dev/null || true; } | sed 's/: .*//; s/, /\n/g' | sed 's/:.*//' | sort -u)
[ -n "$packages" ] || { echo "bundle-deb: no package owns the folder's files" >&2; exit 1; }
for package in $packages; do
    from=/usr/share/doc/${package%:*}/copyright
    [ -f "$from" ] || { echo "bundle-deb: $package has no $from" >&2; exit 1; }
    install -m 0644 "$from" "$doc/bundled/${package%:*}"
done
cat >"$doc/copyright" <<EOF
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: corvella
Comment: The program with Qt 6, its browser engine and every library they load, down to the
 C library, taken from the packages of $(. /etc/os-release && echo "$PRETTY_NAME") ($arch).
 The copyright file of each of those packages is in /usr/share/doc/$name/bundled/:
 $(echo "$packages" | tr '\n' ' ' | fold -s -w 90 | sed '2,$s/^/ /')

Files: *
Copyright: $(date -u +%Y) Corvella maintainers
License: other
 Corvella, as its makers distribute it. The files taken from Debian's packages
 keep their own licences: see /usr/share/doc/$name/bundled/.
EOF
gzip -9n -c >"$doc/changelog.gz" <<EOF
$name ($version) unstable; urgency=medium

  * The self-contained folder of corvella $version, packed by bundle-deb.sh.

 -- $maintainer  $(date -u -R)
EOF
# The tool's manual page: its own help, as it prints it.
mkdir -p "$stage/usr/share/man/man1"
{
    echo ".TH CORVELLA-INI 1 \"$(date -u +%Y-%m-%d)\" \"corvella $version\" \"User Commands\""
    echo ".SH NAME"
    echo "corvella-ini \\- writes and checks Corvella's settings, sites and site packages"
    echo ".SH DESCRIPTION"
    echo ".nf"
    "$folder/corvella-ini" --help | sed 's/\\/\\e/g; s/^[.'"'"']/\\\&&/'
    echo ".fi"
} | gzip -9n >"$stage/usr/share/man/man1/corvella-ini.1.gz"
# The AppArmor profile that lets the program make the engine's sandbox where AppArmor restricts
# user namespaces, and the maintainer scripts that install it, as the package on the system's
# Qt has them. The profile names the launcher, the file a start runs and the kernel attaches it
# by; the loader the launcher starts, and the engine's processes, keep it.
install -D -m 0644 "$build/apparmor/corvella" "$stage/usr/share/corvella/apparmor/corvella"
install -m 0755 "$top/packaging/postinst" "$top/packaging/postrm" "$stage/DEBIAN/"
install -D -m 0644 "$top/packaging/corvella-bundled.lintian-overrides" \
    "$stage/usr/share/lintian/overrides/$name"

size=$(du -sk --apparent-size "$stage/usr" | cut -f1)
cat >"$stage/DEBIAN/control" <<EOF
Package: $name
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $size
Depends: fontconfig-config
Recommends: fonts-wqy-microhei, ca-certificates, libegl-mesa0, libglx-mesa0
Suggests: gnome-keyring, ibus | fcitx5
Conflicts: corvella
Replaces: corvella
Provides: corvella (= $version)
Section: web
Priority: optional
Description: One configured web page in a desktop window of its own (own Qt)
 Corvella shows one configured web page as an application of its own, with
 its status bar and tray icon. This package carries Qt 6, the browser engine
 and every library they load, down to the C library, for systems without
 Qt 6 or with an older C library. It takes the place of the corvella
 package built on the system's Qt, and site packages install on either.
EOF
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
find "$stage" -type d -exec chmod 0755 {} +
deb=$into/${name}_${version}_$arch.deb
dpkg-deb --root-owner-group --build "$stage" "$deb" >/dev/null
echo "bundle-deb: $(du -m "$deb" | cut -f1) MB packed, $((size / 1024)) MB installed," \
    "$(echo "$packages" | wc -l) Debian packages' files" >&2
echo "$deb"
