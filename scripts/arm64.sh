#!/bin/bash
# Makes the arm64 .deb (the system's Qt) on this machine, whatever its own architecture: in a
# new, minimal arm64 Debian 12 system (scripts/new-debian.sh --arch arm64) whose programs run
# under emulation (qemu-user-static). There it installs the build's packages with
# scripts/install-deps.sh, builds the program as scripts/build.sh does and packages it with
# cpack, as a packager on an arm64 machine would; with scripts/bundle.sh in the repository it
# makes the self-contained folder's archive for arm64 too, and with scripts/bundle-deb.sh the
# package that carries its own Qt. Needs root. Prints how long each step took, then the
# archive's and the package's paths (when made) and, as its last line, the .deb's path.
# Emulated rather than cross-compiled: the build is the one an arm64 machine makes, cpack reads
# the arm64 libraries' dependencies there, and the self-contained folder gathers the arm64
# libraries that system loads.
#   scripts/arm64.sh [FOLDER]      where the packages go (default: build/arm64)
# The build's log is kept beside them (build.log). CMAKE_BUILD_PARALLEL_LEVEL is passed on to
# the build inside, DEBFULLNAME and DEBEMAIL to bundle-deb.sh.
#   scripts/arm64.sh inside        (run by the above inside the arm64 system: the steps)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# Runs a step, its output to the log, and says how long it took.
step() {
    local name=$1 start rc=0
    shift
    start=$(date +%s)
    "$@" >>/root/out/build.log 2>&1 || rc=$?
    echo "arm64: $name: $(($(date +%s) - start)) s"
    if [ "$rc" != 0 ]; then
        tail -n 40 /root/out/build.log >&2
        echo "arm64: $name failed (exit code $rc)" >&2
        exit "$rc"
    fi
}

if [ "${1:-}" = inside ]; then
    cd "$top"
    mkdir -p /root/out
    echo "arm64: building on $(uname -m), $(. /etc/os-release && echo "$PRETTY_NAME")"
    step "the build's packages (scripts/install-deps.sh)" scripts/install-deps.sh
    # cpack reads the libraries' dependencies with dpkg-shlibdeps.
    step "the packaging tools" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends dpkg-dev file
    step "build (scripts/build.sh)" env CORVELLA_TESTS=OFF scripts/build.sh
    step "package (cpack -G DEB)" sh -c 'cd build && cpack -G DEB'
    cp build/corvella_*_arm64.deb /root/out/
    if [ -x scripts/bundle.sh ]; then
        # The build above, packed as it is (without --built the script would build again,
        # tests included).
        step "the self-contained folder's packages" scripts/install-deps.sh bundle
        step "self-contained folder (scripts/bundle.sh)" sh -c 'scripts/bundle.sh --built >/root/out/bundle.out'
        cp "$(tail -n 1 /root/out/bundle.out)" /root/out/
        if [ -x scripts/bundle-deb.sh ]; then
            # The package that carries its own Qt, from the same build.
            step "the package that carries its own Qt (scripts/bundle-deb.sh)" \
                sh -c 'scripts/bundle-deb.sh --built >/root/out/bundle-deb.out'
            cp "$(tail -n 1 /root/out/bundle-deb.out)" /root/out/
        fi
    fi
    exit 0
fi

[ "$(id -u)" = 0 ] || { echo "arm64: needs root (a new system under emulation)" >&2; exit 77; }
out=${1:-$top/build/arm64}
missing=()
for p in qemu-user-static debootstrap; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
start=$(date +%s)
rc=0
"$top/scripts/new-debian.sh" --arch arm64 --take /root/out "$work/out" -- \
    env CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
    DEBFULLNAME="${DEBFULLNAME:-}" DEBEMAIL="${DEBEMAIL:-}" \
    scripts/arm64.sh inside || rc=$?
echo "arm64: all steps, the new system included: $(($(date +%s) - start)) s"
mkdir -p "$out"
rm -f "$out"/corvella_*_arm64.deb "$out"/corvella-bundled_*_arm64.deb "$out"/corvella-*-bundle.tar.gz \
    "$out/build.log"
[ -d "$work/out" ] && cp -r "$work/out/." "$out/"
[ "$rc" = 0 ] || { echo "arm64: failed, the build's log is $out/build.log" >&2; exit "$rc"; }
rm -f "$out/bundle.out" "$out/bundle-deb.out"
bundle=$(find "$out" -maxdepth 1 -name 'corvella-*-bundle.tar.gz' | head -n 1)
[ -z "$bundle" ] || echo "$bundle"
bundled=$(find "$out" -maxdepth 1 -name 'corvella-bundled_*_arm64.deb' | head -n 1)
[ -z "$bundled" ] || echo "$bundled"
deb=$(find "$out" -maxdepth 1 -name 'corvella_*_arm64.deb' | head -n 1)
[ -n "$deb" ] || { echo "arm64: no .deb was made" >&2; exit 1; }
echo "$deb"
