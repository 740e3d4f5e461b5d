# Sourced by the system checks: the seccomp modes of a user's renderers, the engine's
# processes its zygote forked (a QtWebEngineProcess whose parent is another one), as one line
# of numbers ("2 2": filtered, in their sandbox).
#   renderer_seccomp_modes USER
renderer_seccomp_modes() {
    local p parent modes=""
    for p in $(pgrep -u "$1" -f QtWebEngineProcess); do
        parent=$(awk '/^PPid:/ {print $2}' "/proc/$p/status" 2>/dev/null || true)
        [ -n "$parent" ] && grep -q QtWebEngineProcess "/proc/$parent/cmdline" 2>/dev/null ||
            continue
        modes="$modes $(awk '/^Seccomp:/ {print $2}' "/proc/$p/status")"
    done
    echo "${modes# }"
}
