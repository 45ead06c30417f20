#!/bin/sh
# The library as the web build installs it, into a scratch prefix made
# anew: the WebAssembly archive, the headers, the CMake package with the
# page function and the page's files, the terminal emulator with its
# licence, and no node_modules folder. Then the example program
# (examples/total) built outside this project against it, as
# outside_project.sh does it for WebAssembly (emcmake, no network), and
# run on each case of tests/packaging/total_cases. The prefix's path holds
# a blank, as a user's folder may: each script the program links is one
# word of the link however its path is spelt.
#   outside_project_web.sh SOURCE_DIR WEB_BUILD WORK_DIR
set -eu
source_dir=$1
web_build=$2
work=$3
prefix="$work/the prefix"
rm -rf "$work"
mkdir -p "$work"
cmake --install "$web_build" --prefix "$prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }
failed=0
for file in lib/libtextio.a lib/cmake/textio/textio-config.cmake; do
    [ -s "$prefix/$file" ] || { echo "the install has no $file" >&2; failed=1; }
done
for header in "$source_dir"/textio/include/*; do
    cmp -s "$header" "$prefix/include/textio/${header##*/}" ||
        { echo "the install's include/textio/${header##*/} is not the tree's header" >&2; failed=1; }
done
if ! grep -q "xterm.js authors" "$prefix/share/textio/web/xterm/LICENSE" 2> /dev/null; then
    echo "the terminal emulator's licence is not installed with it" >&2
    failed=1
fi
found=$(find "$prefix" -name node_modules)
[ -z "$found" ] || { echo "the install holds node_modules: $found" >&2; failed=1; }
[ "$failed" = 0 ] || exit 1
exec sh "$source_dir/tests/packaging/outside_project.sh" "$source_dir/examples/total" "$prefix" emcmake "$work/outside" \
    "$source_dir/tests/packaging/total_cases" "" "" ""
