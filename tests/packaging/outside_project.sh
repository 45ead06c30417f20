#!/bin/sh
# Builds an example program (examples/NAME) as a project of its own,
# outside this one, against an installed library found by its CMake
# package or by pkg-config, with the compiler and flags the library was
# built with; then runs it on each case of a table, a folder each (input,
# stdout, stderr, NAME.dat, status), and compares every byte and the exit
# status.
#   outside_project.sh EXAMPLE_DIR PREFIX cmake|pkg-config|emcmake WORK_DIR CASES_DIR CXX CXXFLAGS LDFLAGS [CMAKE_ARG...]
# emcmake: for WebAssembly, by emscripten's CMake and its compiler (CXX,
# CXXFLAGS and LDFLAGS are not taken: give them empty) against the
# library installed from the web build, found by its CMake package, with
# no network (in a network namespace of its own); the program run is its
# script for node.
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
configure=cmake
build="cmake --build"
if [ "$way" = emcmake ]; then
    # emscripten's toolchain looks for packages under its roots alone: the
    # prefix is made one. Its JavaScript optimiser loads acorn from
    # Debian's node-acorn, where a node not Debian's looks only when told
    # (cmake/web.cmake).
    set -- -S "$example" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF "$@"
    NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    export NODE_PATH
    configure="unshare -rn emcmake cmake"
    build="unshare -rn cmake --build"
else
    set -- -S "$example" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
        -DCMAKE_CXX_FLAGS="$cxxflags -Wall -Wextra -Werror" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@"
fi
if [ "$way" = cmake ]; then
    # Found where find_package looks under a prefix, nothing else named.
    set -- "$@" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
elif [ "$way" = pkg-config ]; then
    # Found by pkg-config, the folder of textio.pc on its path.
    pc=$(find "$prefix" -name textio.pc)
    [ -n "$pc" ] || { echo "no textio.pc under $prefix" >&2; exit 1; }
    PKG_CONFIG_PATH=$(dirname "$pc")
    export PKG_CONFIG_PATH
    set -- "$@" -D"$(echo "$program" | tr a-z A-Z)"_WITH_PKG_CONFIG=ON
fi
$configure "$@" > "$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 1; }
$build "$work/build" > "$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }

failed=0
for case in "$cases"/*/; do
    name=$(basename "$case")
    run=$work/run/$name
    mkdir -p "$run"
    status=0
    (cd "$run" && timeout 60 "$work/build/$program" < "$case/input" > stdout 2> stderr) || status=$?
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
