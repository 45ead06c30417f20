#!/usr/bin/env bash
# Builds and runs every test: the Windows programs and the Linux programs
# for aarch64, riscv64 and s390x are cross-built; the end-to-end tests run
# against the Linux programs, the installed and packaged ones, under wine
# the Windows ones and under qemu-user those for the other processors,
# whose in-process tests run under qemu-user too, and under node the
# WebAssembly programs (emscripten); the whole suite again
# from a plain build as a packager makes it (Release, Unix Makefiles, no
# preset), and under the sanitizers of GCC and of clang; then each fuzz
# target for a while. Installs the Debian packages it needs first, when
# run as root; otherwise it names those that are missing and stops.
#   tests/run-all.sh [fuzz seconds, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${1:-60}

packages=(cmake ninja-build make g++ libgtest-dev googletest clang libclang-rt-14-dev dpkg-dev pkg-config
          g++-mingw-w64-i686 wine wine32:i386 util-linux mount coreutils
          git gzip zip unzip man-db groff-base lintian libimage-exiftool-perl rpm rpm2cpio cpio rpmlint
          wixl msitools
          g++-aarch64-linux-gnu g++-riscv64-linux-gnu g++-s390x-linux-gnu qemu-user
          emscripten nodejs chromium chromium-driver python3-selenium)
processors=(aarch64 riscv64 s390x)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q '^install ok installed$'; }

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" != 0 ]; then
        echo "These Debian packages are needed and missing: ${missing[*]}" >&2
        echo "Install them as root (wine32 needs: dpkg --add-architecture i386), or run this script as root." >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    dpkg --add-architecture i386
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
# The page is built with npm (npm ci of web/package-lock.json), which some
# builds of nodejs carry and Debian has as a package of its own.
if ! command -v npm > /dev/null; then
    if [ "$(id -u)" != 0 ]; then
        echo "npm is needed and missing: install Debian's npm as root, or run this script as root." >&2
        exit 1
    fi
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
fi

# As many tests at a time as the machine has cores (nproc: those this
# script may use), for every ctest run below; the presets fix no number.
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

cmake --workflow --preset windows
for processor in "${processors[@]}"; do
    cmake --preset "$processor"
    cmake --build --preset "$processor"
done
# The in-process tests under emulation take minutes, mostly on one core
# each: they run beside the rest, each into its own log, shown at the end;
# each in a process group of its own, ended with the script if it stops early.
emulated=()
trap 'for pid in "${emulated[@]}"; do kill -- "-$pid" 2>/dev/null || true; done' EXIT
for processor in "${processors[@]}"; do
    setsid ctest --preset "$processor" > "build/$processor/emulated-tests.log" 2>&1 &
    emulated+=($!)
done
cmake --workflow --preset wine
# The whole suite again from the build a packager makes by hand: no
# preset, Unix Makefiles, Release (whose flags ask for no debug information).
cmake -S . -B build/plain -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release
cmake --build build/plain --parallel "$CTEST_PARALLEL_LEVEL"
ctest --test-dir build/plain --parallel "$CTEST_PARALLEL_LEVEL" --output-on-failure
cmake --workflow --preset qemu
# The WebAssembly programs, and the end-to-end tests against them under node;
# the page of the web build in headless Chromium against the native programs.
cmake --workflow --preset web
cmake --workflow --preset node
ctest --preset browser
cmake --workflow --preset asan
cmake --workflow --preset clang-asan
tests/fuzz/run.sh "$fuzz_seconds"

failed=0
for i in "${!processors[@]}"; do
    status=0
    wait "${emulated[$i]}" || status=$?
    echo "== in-process tests of the ${processors[$i]} build under qemu-${processors[$i]} (exit status $status)"
    cat "build/${processors[$i]}/emulated-tests.log"
    [ "$status" = 0 ] || failed=1
done
exit "$failed"
