#!/bin/bash
# Installs the Debian packages that building and running Corvella need, and with "tests"
# also what its tests need. Idempotent: packages already present are not fetched again.
#   scripts/install-deps.sh [tests]
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-declarative-dev qt6-webengine-dev libxcb1-dev
    # a desktop for runs without a display: X server, window manager, tray host, X tools
    xvfb xauth openbox trayer xdotool x11-utils imagemagick
    # Chinese text in captions, status panels, boxes and menus
    fonts-wqy-microhei
    # the demo page's server
    python3
)
if [ "${1:-}" = tests ]; then
    packages+=(
        # screen resources (Xft.dpi) for the scaling tests
        x11-xserver-utils
        # a Wayland session: GNOME's compositor, XWayland, Qt's Wayland plugin
        mutter xwayland qt6-wayland
        # a real StatusNotifierItem host: Xfce's panel and its status tray
        xfce4-panel xfconf
        # PDF text for printing; a certificate for HTTPS; a private session bus
        poppler-utils openssl dbus-daemon
        # checking the desktop entries corvella-ini installs
        desktop-file-utils
        # fuzzing
        clang libclang-rt-14-dev
    )
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" = 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi
