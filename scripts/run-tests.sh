#!/bin/bash
# Sets up everything and runs the whole test suite: installs the packages, builds, starts a
# desktop (Xvfb, openbox, trayer) and runs CTest, three tests side by side unless
# CORVELLA_TEST_JOBS says otherwise (each desktop test starts a desktop, session bus and runtime
# folder of its own). Arguments go to CTest.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" tests
"$top/scripts/build.sh"
# shellcheck source=desktop-env.sh
. "$top/scripts/desktop-env.sh"
corvella_quiet_env
corvella_start_desktop 92

# The window-free logic again, built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the tests of window code that watch lifetimes in a build of
# everything under the same sanitizers. They build and run beside the desktop suite as the
# system's idle work (SCHED_IDLE): the desktop tests wait on windows and pages much of the
# time, and these take the processor time they leave, giving it up at once when a test wakes.
sanitized() {
    CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DCORVELLA_LOGIC_ONLY=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$top/build-fuzz"
    (cd "$top/build-fuzz" && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure)
    # Without the unity build (as a distribution's packaging builds): each file must include
    # what it uses, which batches of files compiled together can hide. So the program, its
    # libraries and corvella-ini are built here file by file, and a missing include fails the
    # suite (the lifetime test alone needs most of them already).
    CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-asan" -G Ninja -DCORVELLA_SANITIZE=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=OFF >/dev/null
    cmake --build "$top/build-asan" --target corvella corvella_program corvella-ini tst_skinlife
    (cd "$top/build-asan" && ctest --output-on-failure -R '^tst_skinlife$')
}
sanitizedLog=$top/build/sanitized.log
(
    chrt --idle -p 0 "$BASHPID"
    sanitized
) >"$sanitizedLog" 2>&1 &
sanitizedRun=$!

suite=0
(cd "$top/build" && ctest --output-on-failure --timeout 600 -j "${CORVELLA_TEST_JOBS:-3}" "$@") ||
    suite=$?

sanitizers=0
wait "$sanitizedRun" || sanitizers=$?
echo "The sanitized builds and their tests:"
cat "$sanitizedLog"
# Each fuzz target for a few seconds from its seed corpus, with the whole machine.
"$top/scripts/fuzz.sh" "${CORVELLA_FUZZ_SECONDS:-5}"
[ "$suite" = 0 ] && [ "$sanitizers" = 0 ]
