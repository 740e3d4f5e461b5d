#!/bin/bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each for a bounded time from the seed corpus in fuzz/corpus/, as many side by side as
# there are processors. New inputs go to a scratch folder, so the kept corpus only changes by
# hand.
#   scripts/fuzz.sh [seconds per target, default 60]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${CORVELLA_FUZZ_BUILD:-$top/build-fuzz}
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCORVELLA_LOGIC_ONLY=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" >/dev/null
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
targets=(base64 ini strtoint codepage skinfile settings_edit hosts proxy values certificates unread zoom)
# One target for each processor at a time; each runs its time whatever runs beside it.
fuzz() {
    local target=$1 seeds=$top/fuzz/corpus/${1/skinfile/skin}
    mkdir -p "$scratch/$target"
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$scratch/$target-" "$scratch/$target" "$seeds" \
        >"$scratch/$target.log" 2>&1 && touch "$scratch/$target.passed"
}
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
    fuzz "$target" &
done
wait
status=0
for target in "${targets[@]}"; do
    if [ -e "$scratch/$target.passed" ]; then
        runs=$(grep -m1 'stat::number_of_executed_units' "$scratch/$target.log" | awk '{print $2}')
        echo "fuzz_$target: ${runs:-?} executions in ${seconds}s, no findings"
    else
        echo "fuzz_$target: FINDING"
        tail -n 30 "$scratch/$target.log"
        cp "$scratch/$target-"* "$top/fuzz/" 2>/dev/null || true
        status=1
    fi
done
exit $status
