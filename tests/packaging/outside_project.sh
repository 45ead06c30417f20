#!/bin/sh
# Builds an example program (examples/NAME) as a project of its own,
# outside this one, against an installed library found by its CMake
# package or by pkg-config, with the compiler and flags the library was
# built with; then runs it on each case of a table, a folder each (input,
# stdout, stderr, NAME.dat, status), and compares every byte and the exit
# status.
#   outside_project.sh EXAMPLE_DIR PREFIX cmake|pkg-config WORK_DIR CASES_DIR CXX CXXFLAGS LDFLAGS [CMAKE_ARG...]
set -eu
example=$1
prefix=$2
way=$3
work=$4
cases=$5
program=$(basename "$example")
rm -rf "$work"
mkdir -p "$work"
cxx=$6
cxxflags=$7
ldflags=$8
shift 8
set -- -S "$example" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="$cxxflags -Wall -Wextra -Werror" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@"
if [ "$way" = cmake ]; then
    # Found where find_package looks under a prefix, nothing else named.
    set -- "$@" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
else
    # Found by pkg-config, the folder of textio.pc on its path.
    pc=$(find "$prefix" -name textio.pc)
    [ -n "$pc" ] || { echo "no textio.pc under $prefix" >&2; exit 1; }
    PKG_CONFIG_PATH=$(dirname "$pc")
    export PKG_CONFIG_PATH
    set -- "$@" -D"$(echo "$program" | tr a-z A-Z)"_WITH_PKG_CONFIG=ON
fi
cmake "$@" > "$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" > "$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }

failed=0
for case in "$cases"/*/; do
    name=$(basename "$case")
    run=$work/run/$name
    mkdir -p "$run"
    status=0
    (cd "$run" && timeout 10 "$work/build/$program" < "$case/input" > stdout 2> stderr) || status=$?
    echo "$status" > "$run/status"
    for file in stdout stderr "$program.dat" status; do
        if ! cmp -s "$case/$file" "$run/$file"; then
            echo "$name: $file differs (expected, then what the program gave):" >&2
            od -c "$case/$file" >&2
            od -c "$run/$file" >&2 || true
            failed=1
        fi
    done
done
exit "$failed"
