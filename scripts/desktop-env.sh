# Sourced by the run and test scripts: a desktop for the program when there is no display.
# Starts Xvfb, a window manager (openbox) and a tray host (trayer), and stops them on exit.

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
    local n=${1:-97}
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    local display=":$n"
    # -noreset: the server would otherwise restart when its first client (the probe) leaves.
    Xvfb "$display" -noreset -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    CORVELLA_DESKTOP_PIDS="$!"
    export DISPLAY="$display"
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.1
    done
    openbox --sm-disable >/dev/null 2>&1 &
    CORVELLA_DESKTOP_PIDS="$CORVELLA_DESKTOP_PIDS $!"
    trayer --edge bottom --align right --widthtype pixel --width 120 \
        --heighttype pixel --height 32 >/dev/null 2>&1 &
    CORVELLA_DESKTOP_PIDS="$CORVELLA_DESKTOP_PIDS $!"
    sleep 1
    trap corvella_stop_desktop EXIT
}

corvella_stop_desktop() {
    # shellcheck disable=SC2086
    kill $CORVELLA_DESKTOP_PIDS 2>/dev/null || true
}
