# Sourced by the run and test scripts: a desktop for the program when there is no display.
# Starts Xvfb, a window manager (openbox) and a tray host (trayer) through
# scripts/test-desktop, and stops them on exit.

corvella_quiet_env() {
    export QT_LOGGING_RULES='qt.webenginecontext.info=false'
    if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
        XDG_RUNTIME_DIR=$(mktemp -d)
        chmod 700 "$XDG_RUNTIME_DIR"
        export XDG_RUNTIME_DIR
    fi
    # The browser engine's sandbox cannot run as root; only then is it switched off.
    if [ "$(id -u)" = 0 ]; then
        export QTWEBENGINE_DISABLE_SANDBOX=1
    fi
}

corvella_start_desktop() {
    local desktop here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    CORVELLA_TEST_DESKTOP=$here/test-desktop
    desktop=$("$CORVELLA_TEST_DESKTOP" xserver "${1:-97}")
    export DISPLAY=${desktop% *}
    CORVELLA_DESKTOP_PIDS=${desktop#* }
    trap corvella_stop_desktop EXIT
    CORVELLA_DESKTOP_PIDS="$("$CORVELLA_TEST_DESKTOP" wm) $CORVELLA_DESKTOP_PIDS"
    CORVELLA_DESKTOP_PIDS="$("$CORVELLA_TEST_DESKTOP" tray) $CORVELLA_DESKTOP_PIDS"
}

corvella_stop_desktop() {
    # shellcheck disable=SC2086
    [ -z "${CORVELLA_DESKTOP_PIDS:-}" ] || "$CORVELLA_TEST_DESKTOP" stop $CORVELLA_DESKTOP_PIDS
}
