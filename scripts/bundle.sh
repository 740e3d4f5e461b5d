#!/bin/bash
# Makes the self-contained folder: the program with Qt 6, the engine and every library they
# load, down to the C library and its dynamic loader, so that it runs on a Linux without Qt
# and with an older C library, from wherever it is unpacked. Builds into build/ first (or
# $CORVELLA_BUILD) and packs build/corvella-VERSION-ARCH-bundle.tar.gz, whose path is the last
# line it prints. The archive holds one folder, corvella-VERSION/:
#   corvella, corvella-ini     launchers (packaging/bundle-launcher.c): each starts lib/'s
#                              program of its name through lib/'s loader
#   lib/                       the programs, their libraries, the loader, qt.conf, the C
#                              library's converters (gconv), the spelling dictionaries
#   libexec/QtWebEngineProcess the engine's process, a launcher too
#   plugins/ resources/ translations/   Qt's plugins, the engine's resources, the catalogues
#   corvella-version           the program's version, which "corvella-ini list" reports
# The folder is itself a deployment with no dat.ini: "corvella-ini new corvella-VERSION/dat.ini
# ..." sets it up, "corvella-ini site DIR ..." makes sites that follow it.
# --built packs the build as it is, without installing or building; --into DIR packs into DIR
# instead of the build folder; --folder-only makes the folder (DIR/bundle/corvella-VERSION,
# its path the last line printed) and no archive.
#   scripts/bundle.sh [--built] [--into DIR] [--folder-only]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELLA_BUILD:-$top/build}
built=0
folder_only=0
into=$build
while [ $# -gt 0 ]; do
    case $1 in
    --built) built=1; shift ;;
    --into) into=$2; shift 2 ;;
    --folder-only) folder_only=1; shift ;;
    *) echo "bundle: unknown option $1" >&2; exit 2 ;;
    esac
done
if [ $built = 0 ]; then
    "$top/scripts/install-deps.sh" bundle >&2
    "$top/scripts/build.sh" corvella corvella-ini >&2
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
case $arch in
amd64) loader=ld-linux-x86-64.so.2 ;;
arm64) loader=ld-linux-aarch64.so.1 ;;
*) echo "bundle: no loader known for $arch" >&2; exit 1 ;;
esac
system=/usr/lib/$multiarch
qt_plugins=$system/qt6/plugins
name=corvella-$version
stage=$into/bundle
folder=$stage/$name
rm -rf "$stage"
mkdir -p "$folder"/{lib,libexec,plugins,resources,translations}
lib=$folder/lib

# The programs, stripped as Debian's packages strip theirs: what they export stays.
for file in corvella corvella-program.so corvella-ini; do
    strip --strip-unneeded --remove-section=.comment --remove-section=.note \
        -o "$lib/$file" "$build/$file"
done
cp "/usr/lib/qt6/libexec/QtWebEngineProcess" "$lib/"
cp "$top/demo/System4-BLACK2.skn" "$folder/"
cp "$top/demo/dat.ini" "$folder/dat.ini.sample"
# The program's version beside its launcher, for the tools' inventory of deployments.
echo "$version" >"$folder/corvella-version"
if [ -d "$build/qtwebengine_dictionaries" ]; then
    cp -r "$build/qtwebengine_dictionaries" "$lib/"
fi

# Qt's plugins that a desktop needs: X (and its GL), Wayland, input methods, image formats,
# the SVG icons, TLS, the network's state; the themes of GTK and of desktop portals are left
# to the host's own Qt, as they would bring GTK.
for group in platforms/libqxcb.so platforms/libqwayland-generic.so platforms/libqwayland-egl.so \
    platforms/libqoffscreen.so xcbglintegrations platforminputcontexts imageformats \
    iconengines tls networkinformation wayland-decoration-client \
    wayland-graphics-integration-client wayland-shell-integration; do
    [ -e "$qt_plugins/$group" ] || continue
    mkdir -p "$folder/plugins/$(dirname "$group")"
    cp -r "$qt_plugins/$group" "$folder/plugins/$(dirname "$group")/"
done
# Those a desktop cannot do without, which come in packages of their own (install-deps.sh
# bundle): without them the folder would be made, and fail only on the user's desktop.
for plugin in platforms/libqxcb.so platforminputcontexts/libibusplatforminputcontextplugin.so \
    platforminputcontexts/libfcitx5platforminputcontextplugin.so iconengines/libqsvgicon.so \
    tls/libqopensslbackend.so; do
    [ -e "$folder/plugins/$plugin" ] ||
        { echo "bundle: Qt's plugin $plugin is missing (scripts/install-deps.sh bundle)" >&2; exit 1; }
done
# The engine's resources and locales, Qt's own catalogues.
cp -r /usr/share/qt6/resources/. "$folder/resources/"
cp -r /usr/share/qt6/translations/qtwebengine_locales "$folder/translations/"
cp /usr/share/qt6/translations/*.qm "$folder/translations/" 2>/dev/null || true

# Libraries loaded only when first needed, which no ldd lists: the keyring's, the certificate
# check's and TLS's (OpenSSL), the engine's certificate store (NSS's modules) and its domain
# sign-in (Kerberos) and its devices (udev), X's cursors.
for late in libsecret-1.so.0 libssl.so.3 libcrypto.so.3 libsoftokn3.so libfreebl3.so \
    libfreeblpriv3.so libnssckbi.so libnssdbm3.so libgssapi_krb5.so.2 libXcursor.so.1 \
    libudev.so.1; do
    cp -L "$system/$late" "$lib/"
done
# The C library's converters of code pages (dat.ini's texts), read through GCONV_PATH, which
# the launchers set.
cp -r "$system/gconv" "$lib/gconv"

# Every library those files load, down to the C library and the loader: the closure of ldd.
elf_files() {
    find "$lib" "$folder/plugins" -type f \( -name '*.so*' -o -perm -u+x \) -print0 |
        xargs -0 file -L --no-pad | sed -n 's/: *ELF .*//p'
}
declare -A seen=()
while :; do
    added=0
    while read -r path; do
        [ -n "$path" ] || continue
        base=$(basename "$path")
        [ -n "${seen[$base]:-}" ] && continue
        seen[$base]=1
        [ -e "$lib/$base" ] && continue
        # Under the name the system gives the file (libQt6WebEngineCore.so.6.4.2), with the
        # name it is loaded by as a link to it: the versions stay readable ("corvella-ini
        # list" tells the engine's from it).
        real=$(basename "$(readlink -f "$path")")
        if [ "${real#"$base".}" != "$real" ]; then
            cp -L "$path" "$lib/$real"
            ln -s "$real" "$lib/$base"
        else
            cp -L "$path" "$lib/$base"
        fi
        added=1
    done < <(elf_files | xargs -d '\n' ldd 2>/dev/null | awk '
        /not found/ { print "missing " $1 > "/dev/stderr"; next }
        $2 == "=>" && $3 ~ /^\// { print $3; next }
        $1 ~ /^\// && $1 !~ /:$/ { print $1 }')
    [ $added = 1 ] || break
done
# The loader by the name the launchers start it.
[ -e "$lib/$loader" ] || cp -L "/lib/$multiarch/$loader" "$lib/$loader"
# The host's GL drivers stay the host's (they fit its kernel and its GPU): the vendor-neutral
# dispatch libraries come with the folder, a driver does not.
rm -f "$lib"/libGLX_mesa.so.* "$lib"/libEGL_mesa.so.* "$lib"/libgallium* "$lib"/*_dri.so

# Where Qt finds the rest: qt.conf beside the process's executable, which is lib/'s loader.
cat >"$lib/qt.conf" <<'EOF'
[Paths]
Prefix=..
Libraries=lib
LibraryExecutables=libexec
Plugins=plugins
Data=.
Translations=translations
EOF

# The launchers, linked statically (they run before the folder's C library can).
cc=${CC:-gcc}
"$cc" -std=c11 -O2 -Wall -Wextra -static -DLIBS='"lib"' -DLOADER="\"$loader\"" \
    -o "$folder/corvella" "$top/packaging/bundle-launcher.c"
strip "$folder/corvella"
cp "$folder/corvella" "$folder/corvella-ini"
"$cc" -std=c11 -O2 -Wall -Wextra -static -DLIBS='"../lib"' -DLOADER="\"$loader\"" \
    -o "$folder/libexec/QtWebEngineProcess" "$top/packaging/bundle-launcher.c"
strip "$folder/libexec/QtWebEngineProcess"

chmod -R u+rwX,go+rX,go-w "$folder"
if [ $folder_only = 1 ]; then
    echo "bundle: $(du -sm "$folder" | cut -f1) MB," \
        "$(find "$lib" -maxdepth 1 -type f -name '*.so*' | wc -l) libraries" >&2
    echo "$folder"
    exit 0
fi
archive=$into/$name-$arch-bundle.tar.gz
tar -C "$stage" -czf "$archive" --owner=0 --group=0 "$name"
echo "bundle: $(du -sm "$folder" | cut -f1) MB unpacked, $(du -m "$archive" | cut -f1) MB packed," \
    "$(find "$lib" -maxdepth 1 -type f -name '*.so*' | wc -l) libraries" >&2
echo "$archive"
