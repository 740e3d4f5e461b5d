#!/bin/bash
# Checks the layers (docs/layers.md) from the includes of every file of the code folders,
# against their list, cmake/LayerList.cmake (a row a layer: its folder, its library, whether it
# is window-free, the layers it links), which the build makes the libraries from:
# - a folder includes from a layer only when its row links that layer, and its row links a
#   layer only when one of its files includes from it (the links are the includes);
# - a window-free folder includes no window code (no widget header, no windowed layer);
# - only platform/desktop/ includes X11, xcb or POSIX signal headers;
# - in platform/start/ and platform/desktop/, a file's suffix says what it needs: a file
#   without one includes no platform header (X11, xcb, POSIX, the session bus); an *_x11.cpp
#   includes X11 or xcb, a *_dbus.cpp Qt's bus module, a *_posix.cpp or *_linux.cpp a POSIX
#   header; no other suffix (platform/start/ has only the POSIX ones);
# - only platform/start/ProcessEnvironment.cpp changes the process environment;
# - docs/layers.md draws the rows, and README.md's layout names them, in the list's order.
# Prints each include that breaks a rule and exits 1 when there is one.
# Usage: check-includes.sh [SOURCE_DIR]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"

status=0
report() {
    echo "$1"
    status=1
}

# The rows, lowest first: layers (folders), and by folder its name, kind and links (folders).
list=cmake/LayerList.cmake
layers=()
declare -A nameOf kindOf linksOf folderOf rankOf
while read -r folder name kind links; do
    rankOf[$folder]=${#layers[@]}
    layers+=("$folder")
    nameOf[$folder]=$name
    kindOf[$folder]=$kind
    folderOf[$name]=$folder
    linksOf[$folder]=""
    for link in $links; do
        [[ -n ${folderOf[$link]:-} ]] || report "$list: $name links $link, which no row before it declares"
        linksOf[$folder]+=" ${folderOf[$link]:-$link}"
    done
done < <(sed -n 's/^layer([[:space:]]*\([^)]*\))[[:space:]]*$/\1/p' "$list")
((${#layers[@]} > 0)) || report "$list: no rows read"
# The layer a path belongs to (the longest layer folder it is in), or nothing.
layer_of() {
    local layer found=""
    for layer in "${layers[@]}"; do
        if [[ $1 == "$layer"/* ]] && ((${#layer} > ${#found})); then found=$layer; fi
    done
    echo "$found"
}
links() { [[ " ${linksOf[$1]} " == *" $2 "* ]]; }

declare -A uses
while read -r file; do
    folder=$(layer_of "$file")
    if [[ -z $folder ]]; then
        report "$file: in no layer (a folder of code is a row of $list)"
        continue
    fi
    while IFS=: read -r line text; do
        if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            header=${BASH_REMATCH[1]}
            target=$(layer_of "$header")
            [[ -n $target && $target != "$folder" ]] || continue
            uses[$folder $target]=1
            if ((rankOf[$target] > rankOf[$folder])); then
                report "$file:$line: includes $header, from a layer above $folder/"
            elif ! links "$folder" "$target"; then
                report "$file:$line: includes $header, but corvella_${nameOf[$folder]} does not link corvella_${nameOf[$target]} (its row in $list)"
            elif [[ ${kindOf[$folder]} == window-free && ${kindOf[$target]} != window-free ]]; then
                report "$file:$line: includes $header: $folder/ is window-free"
            fi
        elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            header=${BASH_REMATCH[1]}
            if [[ $folder != platform/desktop ]] &&
                [[ $header =~ ^(xcb/|X11/|csignal$|signal\.h$|sys/signal\.h$) ]]; then
                report "$file:$line: includes <$header> (desktop-specific: platform/desktop/ only)"
            fi
            if [[ ${kindOf[$folder]} == window-free ]] && [[ $header =~ ^(QtWidgets/|QWidget$|QDialog$|QApplication$|QMainWindow$|QMessageBox$|QtWebEngineWidgets/|QWebEngineView$) ]]; then
                report "$file:$line: includes <$header>: $folder/ is window-free"
            fi
        fi
    done < <(grep -n '#[[:space:]]*include' "$file" || true)
done < <(find platform settings ui app tools \( -name '*.cpp' -o -name '*.h' \) | sort)
# A link no file of the folder uses.
for folder in "${layers[@]}"; do
    for target in ${linksOf[$folder]}; do
        [[ -n ${uses[$folder $target]:-} ]] ||
            report "$list: corvella_${nameOf[$folder]} links corvella_${nameOf[$target]}, but no file of $folder/ includes from $target/"
    done
done

# The pictures of the list: docs/layers.md's diagram (its first block: a line a layer, its
# folder and library first, the window-free ones below the line that says so) and README.md's
# layout (a bullet each for the layers not inside another), both highest first.
expected=()
for ((i = ${#layers[@]} - 1; i >= 0; i--)); do expected+=("${layers[$i]}"); done
drawn=()
below=""
while IFS= read -r text; do
    if [[ $text == *"window-free below"* ]]; then
        below=1
    elif [[ $text =~ ^[[:space:]]*([a-z][a-z/]*)/[[:space:]]+(corvella_[a-z_]+) ]]; then
        folder=${BASH_REMATCH[1]}
        drawn+=("$folder")
        if [[ -z ${nameOf[$folder]:-} ]]; then
            report "docs/layers.md: draws $folder/, which is no row of $list"
            continue
        fi
        [[ ${BASH_REMATCH[2]} == "corvella_${nameOf[$folder]}" ]] ||
            report "docs/layers.md: draws $folder/ as ${BASH_REMATCH[2]}, its row names corvella_${nameOf[$folder]}"
        if [[ ${kindOf[$folder]} == window-free && -z $below ]] ||
            [[ ${kindOf[$folder]} != window-free && -n $below ]]; then
            report "docs/layers.md: draws $folder/ on the wrong side of the window-free line"
        fi
    fi
done < <(awk '/^```/ { block++; next } block == 1' docs/layers.md)
[[ ${drawn[*]} == "${expected[*]}" ]] ||
    report "docs/layers.md: the diagram draws (${drawn[*]}), the list holds, highest first, (${expected[*]})"
outer=()
for folder in "${expected[@]}"; do
    [[ $folder == */* && -n $(layer_of "${folder%/*}/") ]] || outer+=("$folder")
done
named=()
while IFS= read -r text; do
    [[ $text =~ ^-\ \`([a-z][a-z/]*)/\` ]] && named+=("${BASH_REMATCH[1]}")
done < <(sed -n '/^## Layout/,/^## /p' README.md)
[[ ${named[*]} == "${outer[*]}" ]] ||
    report "README.md: the layout names (${named[*]}), the list holds, highest first, (${outer[*]})"
# What a desktop file includes, by kind: x11, dbus, posix (Linux-only headers count as POSIX).
platform_kind() {
    case $1 in
    \"platform/desktop/X11.h\" | \<xcb/* | \<X11/*) echo x11 ;;
    \<QDBus* | \<QtDBus/*) echo dbus ;;
    \<unistd.h\> | \<fcntl.h\> | \<dlfcn.h\> | \<csignal\> | \<signal.h\> | \<sys/*) echo posix ;;
    esac
}
for file in platform/start/*.cpp platform/desktop/*.cpp; do
    [[ -e $file ]] || continue
    name=$(basename "$file" .cpp)
    suffix=""
    [[ $name == *_* ]] && suffix=${name##*_}
    kinds=$( (grep -o '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]*[>"]' "$file" || true) |
        sed 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*//' |
        while read -r included; do platform_kind "$included"; done | sort -u | tr '\n' ' ')
    case $suffix in
    "")
        [[ -z $kinds ]] || report "$file: includes platform headers ($kinds) but has no suffix that says so"
        ;;
    x11 | dbus)
        [[ $file == platform/desktop/* ]] || report "$file: _$suffix belongs in platform/desktop/"
        [[ " $kinds" == *" $suffix "* ]] || report "$file: named _$suffix but includes no $suffix header"
        ;;
    posix | linux)
        [[ " $kinds" == *" posix "* ]] || report "$file: named _$suffix but includes no POSIX header"
        ;;
    *)
        report "$file: unknown platform suffix _$suffix (docs/layers.md lists them)"
        ;;
    esac
done
# The process environment has one owner (platform/start/ProcessEnvironment): no other code of
# the program writes it.
while IFS=: read -r file line _; do
    [[ $file == platform/start/ProcessEnvironment.cpp ]] ||
        report "$file:$line: changes the environment (ProcessEnvironment::Set does, before the first thread)"
done < <(grep -rnE '\b(qputenv|qunsetenv|setenv|unsetenv|putenv)\(' --include='*.cpp' --include='*.h' \
    platform settings ui app tools || true)

exit $status
