#!/usr/bin/env bash
# Builds and runs every test: the Windows programs are cross-built; the
# end-to-end tests run against the Linux programs, the installed and
# packaged ones and, under wine, the Windows ones; the whole suite again
# under the sanitizers of GCC and of clang; then each fuzz target for a
# while. Installs the Debian packages it needs first, when run as root;
# otherwise it names those that are missing and stops.
#   tests/run-all.sh [fuzz seconds, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${1:-60}

packages=(cmake ninja-build g++ libgtest-dev clang libclang-rt-14-dev dpkg-dev
          g++-mingw-w64-i686 wine wine32:i386 util-linux mount coreutils
          git gzip zip unzip man-db groff-base lintian libimage-exiftool-perl)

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

cmake --workflow --preset windows
cmake --workflow --preset wine
cmake --workflow --preset asan
cmake --workflow --preset clang-asan
tests/fuzz/run.sh "$fuzz_seconds"
