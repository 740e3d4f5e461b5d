#!/bin/bash
# Configures and builds into build/ (or $CORVELLA_BUILD): the targets named, or everything.
# CORVELLA_TESTS=OFF configures the program without its tests and benchmarks, which need
# packages the program does not (scripts/install-deps.sh tests).
#   scripts/build.sh [target...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELLA_BUILD:-$top/build}
# Unity build: the sources of each library compiled in batches, about a third less time.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON \
    -DCORVELLA_TESTS="${CORVELLA_TESTS:-ON}" >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$build" "${targets[@]}"
