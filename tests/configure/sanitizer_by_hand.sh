#!/bin/sh
# A sanitizer build configured by hand, with nothing but the compiler
# flags, links its programs (shared) and they run; asking for static
# linking as well stops at configure time with a message that says what
# to set.
#   tests/configure/sanitizer_by_hand.sh SOURCE_DIR WORK_DIR CXX_COMPILER
set -eu
source=$1
work=$2
compiler=$3
flags=-fsanitize=address,undefined
mkdir -p "$work"

cmake -S "$source" -B "$work/shared" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" \
    -DVARNELO_TESTS=OFF >"$work/shared.log" 2>&1 || { cat "$work/shared.log"; exit 1; }
cmake --build "$work/shared" --target varnelo_1 varnelo_2 >>"$work/shared.log" 2>&1 || { cat "$work/shared.log"; exit 1; }

run=$(mktemp -d)
trap 'rm -rf "$run"' EXIT
cd "$run"
printf '27\n' | "$work/shared/varnelo_2/varnelo_2" >out 2>err
printf 'uneti celobrojnu vrednost ciji se delioci deljivi sa tri traze\r\nsvi delioci deljivi sa 3 su u fajlu "delioci.dat"\r\n' >out.expected
printf '           3\r\n           9\r\n          27\r\n' >file.expected
cmp out out.expected && cmp delioci.dat file.expected && [ ! -s err ] || { echo "the sanitizer build ran wrongly" >&2; cat err; exit 1; }

if cmake -S "$source" -B "$work/static" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" \
    -DVARNELO_TESTS=OFF -DVARNELO_STATIC=ON >"$work/static.log" 2>&1; then
    echo "a static sanitizer build was configured" >&2
    exit 1
fi
grep -q -- "-DVARNELO_STATIC=OFF" "$work/static.log" || { cat "$work/static.log"; exit 1; }
