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

# Each stage says how long it took, and the list of them ends the run, so
# that the figures of docs/testing.md can be kept up to date.
timings=()
stage() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    timings+=("$(printf '%6d s  %s' $((SECONDS - start)) "$name")")
    echo "== $name: $((SECONDS - start)) s"
}
show_timings() {
    echo "== time of each stage, $SECONDS s in all:"
    printf '%s\n' "${timings[@]}"
}
. tools/debian-packages.sh
stage "installing what is missing" install_missing "the tests" "${packages[@]}"
# The page is built with npm (npm ci of web/package-lock.json), which some
# builds of nodejs carry and Debian has as a package of its own.
command -v npm > /dev/null || install_missing "the page's build" npm

# As many tests at a time as the machine has cores (nproc: those this
# script may use), for every ctest run below; the presets fix no number.
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

packager_build() {
    cmake -S . -B build/plain -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release
    cmake --build build/plain --parallel "$CTEST_PARALLEL_LEVEL"
    ctest --test-dir build/plain --parallel "$CTEST_PARALLEL_LEVEL" --output-on-failure
}
cross_builds() {
    for processor in "${processors[@]}"; do
        cmake --preset "$processor"
        cmake --build --preset "$processor"
    done
}

stage "the Windows programs (build)" cmake --workflow --preset windows
stage "the other processors' programs (build)" cross_builds
# The in-process tests under emulation take minutes, mostly on one core
# each: they run beside the rest, each into its own log, shown at the end;
# each in a process group of its own, ended with the script if it stops early.
emulated=()
trap 'for pid in "${emulated[@]}"; do kill -- "-$pid" 2>/dev/null || true; done' EXIT
for processor in "${processors[@]}"; do
    setsid bash -c 'start=$SECONDS; ctest --preset "$1"; status=$?
                    echo $((SECONDS - start)) > "build/$1/emulated-tests.seconds"; exit $status' \
        sh "$processor" > "build/$processor/emulated-tests.log" 2>&1 &
    emulated+=($!)
done
stage "the default build, its suite and wine's (wine)" cmake --workflow --preset wine
# The whole suite again from the build a packager makes by hand: no
# preset, Unix Makefiles, Release (whose flags ask for no debug information).
stage "the packager's build and its suite (plain)" packager_build
stage "the end-to-end suites under qemu-user (qemu)" cmake --workflow --preset qemu
# The WebAssembly programs, and the end-to-end tests against them under node;
# the page of the web build in headless Chromium against the native programs.
stage "the WebAssembly programs and the page (web)" cmake --workflow --preset web
stage "the suites under node (node)" cmake --workflow --preset node
stage "the page in Chromium (browser)" ctest --preset browser
stage "GCC's sanitizers (asan)" cmake --workflow --preset asan
stage "clang's sanitizers (clang-asan)" cmake --workflow --preset clang-asan
stage "the fuzz targets" tests/fuzz/run.sh "$fuzz_seconds"

failed=0
for i in "${!processors[@]}"; do
    status=0
    wait "${emulated[$i]}" || status=$?
    echo "== in-process tests of the ${processors[$i]} build under qemu-${processors[$i]} (exit status $status)"
    cat "build/${processors[$i]}/emulated-tests.log"
    [ "$status" = 0 ] || failed=1
    timings+=("$(printf '%6d s  %s' "$(cat "build/${processors[$i]}/emulated-tests.seconds" 2>/dev/null || echo 0)" \
        "the ${processors[$i]} build's in-process tests under qemu-user (beside the stages from wine on)")")
done
show_timings
exit "$failed"
