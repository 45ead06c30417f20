#!/bin/sh
# The page is the same, byte for byte, from another build of the same
# tree: the web build configured again into a directory of its
# own (another path, with the generator, toolchain and build type of the
# one given, and its own npm ci), the page made there and compared with
# the one the tests open.
#   reproducible.sh SOURCE_DIR WEB_BUILD SCRATCH_DIR
set -eu
source_dir=$1 build=$2 scratch=$3
cache=$build/CMakeCache.txt
value() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
rm -rf "$scratch"
log=$scratch.log
if ! { cmake -S "$source_dir" -B "$scratch" -G "$(value CMAKE_GENERATOR)" \
             -DCMAKE_TOOLCHAIN_FILE="$(value CMAKE_TOOLCHAIN_FILE)" \
             -DCMAKE_BUILD_TYPE="$(value CMAKE_BUILD_TYPE)" -DVARNELO_TESTS="$(value VARNELO_TESTS)" &&
       cmake --build "$scratch" --target varnelo_page; } > "$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
if ! cmp "$build/varnelo.html" "$scratch/varnelo.html"; then
    echo "the page of $scratch differs from that of $build" >&2
    exit 1
fi
rm -rf "$scratch" "$log"
