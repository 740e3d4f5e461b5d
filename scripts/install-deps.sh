#!/bin/bash
# Installs the Debian packages that building and running Corvella need, and with "tests"
# also what its tests need. Idempotent: packages already present are not fetched again.
# With "bundle", what the self-contained folder carries beyond that (scripts/bundle.sh).
#   scripts/install-deps.sh [tests|bundle]
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-declarative-dev qt6-webengine-dev libxcb1-dev
    # the site rule (public suffix list) and the check of a deployment's trusted certificates
    libpsl-dev publicsuffix libssl-dev
    # passwords in the desktop's keyring
    libsecret-1-dev
    # spelling: an English dictionary and the engine's tool that converts dictionaries
    hunspell-en-us qt6-webengine-dev-tools
    # translations: the tools that compile the program's catalogues, and Qt's own catalogues
    qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools qt6-translations-l10n
    # a desktop for runs without a display: X server, window manager, tray host, X tools
    xvfb xauth openbox trayer xdotool x11-utils imagemagick
    # Chinese text in captions, status panels, boxes and menus
    fonts-wqy-microhei
    # the demo page's server
    python3
)
if [ "${1:-}" = tests ] || [ "${1:-}" = bundle ]; then
    packages+=(
        # what the self-contained folder carries: the SVG icon engine, the plugins for Wayland
        # and for fcitx5, a C compiler's static C library for its launchers
        libqt6svg6 qt6-wayland fcitx5-frontend-qt6 libc6-dev file
    )
fi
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
        # reading what a page of the program shows, through the engine's debugging protocol
        qt6-websockets-dev
        # a user's own certificate database (NSS), for client certificates
        libnss3-tools
        # checking the desktop entries corvella-ini installs, and starting their actions as
        # the desktop's menus do (GLib's launcher)
        desktop-file-utils libglib2.0-dev
        # reading the engine's cookie files after an exit
        libqt6sql6-sqlite
        # the sessions the language tests run the program in
        locales
        # fuzzing
        clang libclang-rt-dev
        # the checks in a new, minimal Debian system (the demo command, the installed package),
        # which clone the project into it
        debootstrap git
        # making the .deb (cpack reads its libraries' dependencies with dpkg-shlibdeps)
        dpkg-dev file
        # the checks of a site package
        lintian
        # the accessibility bus the screen-reader tests read the program's tree on
        at-spi2-core
        # Chinese typed through an input method
        ibus ibus-libpinyin
        # the Windows domain's sign-in: a Kerberos realm of the test's own, a server that asks
        # for Negotiate
        krb5-kdc krb5-admin-server krb5-user python3-gssapi
        # passwords: a real Secret Service, and its command-line tool
        gnome-keyring libsecret-tools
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

# The language tests start the program in Chinese, English and German sessions, as on a
# desktop where those locales are generated.
if [ "${1:-}" = tests ]; then
    wanted=(zh_CN.UTF-8 zh_TW.UTF-8 zh_HK.UTF-8 en_US.UTF-8 de_DE.UTF-8)
    have=$(locale -a 2>/dev/null | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
    missing=()
    for l in "${wanted[@]}"; do
        low=$(tr 'A-Z' 'a-z' <<<"$l" | sed 's/utf-8/utf8/')
        grep -qx "$low" <<<"$have" || missing+=("$l")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        sudo=""
        [ "$(id -u)" = 0 ] || sudo="sudo"
        for l in "${missing[@]}"; do
            $sudo sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
            grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
        done
        $sudo locale-gen >/dev/null
    fi
fi
