# Shell functions of the benchmarks (sourced): a program's whole process tree, and what it
# takes. Each takes one or more process ids.
tree_pids() { # the processes and all their descendants
    local pids=$* frontier=$* next p
    while [ -n "$frontier" ]; do
        next=""
        for p in $frontier; do next="$next $(pgrep -P "$p" || true)"; done
        frontier=$(echo $next)
        pids="$pids $frontier"
    done
    echo $pids
}
tree_memory() { # summed PSS and RSS in kB
    local pss=0 rss=0 a b p
    for p in $(tree_pids "$@"); do
        [ -r /proc/$p/smaps_rollup ] || continue
        read -r a b < <(awk '/^Pss:/{p=$2} /^Rss:/{r=$2} END{print p+0, r+0}' /proc/$p/smaps_rollup)
        pss=$((pss + a)); rss=$((rss + b))
    done
    echo "$pss $rss"
}
tree_cpu_ticks() { # user and system time in clock ticks
    local t=0 p
    for p in $(tree_pids "$@"); do
        [ -r /proc/$p/stat ] || continue
        t=$((t + $(awk '{print $14 + $15}' /proc/$p/stat)))
    done
    echo $t
}
