#!/usr/bin/env bash
# Builds one program and runs it here, at this terminal: installs what a
# fresh Debian machine lacks for the build first (as root; otherwise it
# names what to install), then builds the default preset's program alone.
#   ./run.sh varnelo_1|varnelo_2
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
case ${1:-} in
varnelo_1 | varnelo_2) program=$1 ;;
*) echo "usage: $0 varnelo_1|varnelo_2" >&2; exit 2 ;;
esac

. "$top/tools/debian-packages.sh"
# The build: CMake, Ninja, the compiler, and GoogleTest, which the default
# preset's configuration looks for.
install_missing "building $program" cmake ninja-build g++ binutils gzip libgtest-dev googletest >&2

# What the build says goes to standard error: standard output is the program's.
(cd "$top" && cmake --preset default && cmake --build --preset default --target "$program") >&2 ||
    { echo "the build of $program failed" >&2; exit 1; }
exec "$top/build/default/$program/$program"
