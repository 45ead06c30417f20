#!/bin/sh
# The page is the same, byte for byte, from another build of the same
# tree: the web preset configured again into a directory of its own
# (another path, its own npm ci), the page made there and compared with
# the one the tests open.
#   reproducible.sh SOURCE_DIR WEB_BUILD SCRATCH_DIR
set -eu
source_dir=$1 page=$2/varnelo.html scratch=$3
rm -rf "$scratch"
cd "$source_dir"
cmake --preset web -B "$scratch" > "$scratch.log" 2>&1 || { cat "$scratch.log" >&2; exit 1; }
cmake --build "$scratch" --target varnelo_page >> "$scratch.log" 2>&1 || { cat "$scratch.log" >&2; exit 1; }
if ! cmp "$page" "$scratch/varnelo.html"; then
    echo "the page of $scratch differs from $page" >&2
    exit 1
fi
rm -rf "$scratch" "$scratch.log"
