#!/bin/bash
# Checks the layers (docs/layers.md) from the includes of every file of the code folders:
# - a folder includes only from itself and the folders below it, and a window-free one only
#   from window-free ones, with no widget header;
# - only platform/desktop/ includes X11, xcb or POSIX signal headers;
# - in platform/start/ and platform/desktop/, a file's suffix says what it needs: a file
#   without one includes no platform header (X11, xcb, POSIX, the session bus); an *_x11.cpp
#   includes X11 or xcb, a *_dbus.cpp Qt's bus module, a *_posix.cpp or *_linux.cpp a POSIX
#   header; no other suffix (platform/start/ has only the POSIX ones);
# - only platform/start/ProcessEnvironment.cpp changes the process environment.
# Prints each include that breaks a rule and exits 1 when there is one.
# Usage: check-includes.sh [SOURCE_DIR]
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"

# The layers, lowest first (each folder is one CMake library, which the build also holds to
# these rules: a library sees only its own headers and those of the layers it links). tools/
# stands beside the window code: the window-free ones only.
layers=(platform/literals platform/start platform/core platform/network platform/keyring settings
        platform/browser/logic platform/browser/engine platform/desktop platform/forms
        platform/browser/windows platform/browser/page platform/browser/services platform/browser
        platform/components platform/skin ui app)
windowFree=(platform/literals platform/start platform/core platform/network platform/keyring settings
            platform/browser/logic platform/browser/engine tools)
rank_of() {
    local i
    for i in "${!layers[@]}"; do
        if [[ $1 == "${layers[$i]}" ]]; then echo "$i"; return; fi
    done
    echo -1
}
# The layer a path belongs to (the longest layer folder it is in), or nothing.
layer_of() {
    local layer found=""
    for layer in "${layers[@]}" tools; do
        if [[ $1 == "$layer"/* ]] && ((${#layer} > ${#found})); then found=$layer; fi
    done
    echo "$found"
}
is_window_free() {
    local layer
    for layer in "${windowFree[@]}"; do [[ $1 == "$layer" ]] && return 0; done
    return 1
}

status=0
report() {
    echo "$1"
    status=1
}

while read -r file; do
    folder=$(layer_of "$file")
    if [[ -z $folder ]]; then
        report "$file: in no layer (docs/layers.md lists them)"
        continue
    fi
    while IFS=: read -r line text; do
        if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            included=${BASH_REMATCH[1]}
            target=$(layer_of "$included")
            [[ -n $target ]] || continue
            if [[ $folder == tools ]]; then
                is_window_free "$target" ||
                    report "$file:$line: includes $included (tools/ uses the window-free layers only)"
            elif [[ $target == tools ]] ||
                (($(rank_of "$target") > $(rank_of "$folder"))); then
                report "$file:$line: includes $included, from a layer above $folder/"
            elif is_window_free "$folder" && ! is_window_free "$target"; then
                report "$file:$line: includes $included: $folder/ is window-free"
            fi
        elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
            included=${BASH_REMATCH[1]}
            if [[ $folder != platform/desktop ]] &&
                [[ $included =~ ^(xcb/|X11/|csignal$|signal\.h$|sys/signal\.h$) ]]; then
                report "$file:$line: includes <$included> (desktop-specific: platform/desktop/ only)"
            fi
            if is_window_free "$folder" && [[ $included =~ ^(QtWidgets/|QWidget$|QDialog$|QApplication$|QMainWindow$|QMessageBox$|QtWebEngineWidgets/|QWebEngineView$) ]]; then
                report "$file:$line: includes <$included>: $folder/ is window-free"
            fi
        fi
    done < <(grep -n '#[[:space:]]*include' "$file" || true)
done < <(find platform settings ui app tools -name '*.cpp' -o -name '*.h' | sort)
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
