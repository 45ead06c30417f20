#!/bin/sh
# The page is the same, byte for byte, from another build of the same
# tree at another path: the tree copied to a path with blanks in a folder
# only its owner may enter (as root's home is), the web build configured
# there with the generator, toolchain and build type of the one given
# into a directory of its own (with its own npm ci), the page made there
# and compared with the one the tests open. The copy is in TMPDIR.
#   reproducible.sh SOURCE_DIR WEB_BUILD
set -eu
source_dir=$1 build=$2
cache=$build/CMakeCache.txt
value() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/varnelo-page-again.XXXXXX")
home="$scratch/home dir"
copy="$home/var nelo"
again="$copy/build/web again"
mkdir -m 0700 "$home"
mkdir "$copy"
log=$scratch/log
# The sources as they stand, committed or not, without build output: what
# git knows of in a clone, everything but build/ elsewhere.
if git -C "$source_dir" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        tar --null --ignore-failed-read -T - -cf -) 2> "$log" | tar -C "$copy" -xf -
else
    tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
fi
# The toolchain file is the copy's own when it is one of the tree's.
toolchain=$(value CMAKE_TOOLCHAIN_FILE)
case $toolchain in
    "$source_dir"/*) toolchain=$copy/${toolchain#"$source_dir"/} ;;
esac
if ! { cmake -S "$copy" -B "$again" -G "$(value CMAKE_GENERATOR)" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
             -DCMAKE_BUILD_TYPE="$(value CMAKE_BUILD_TYPE)" -DVARNELO_TESTS="$(value VARNELO_TESTS)" &&
       cmake --build "$again" --target varnelo_page varnelo_2; } >> "$log" 2>&1; then
    cat "$log" >&2
    echo "the build in $again failed; it is left there" >&2
    exit 1
fi
if ! cmp "$build/varnelo.html" "$again/varnelo.html"; then
    echo "the page of $again differs from that of $build; both are left" >&2
    exit 1
fi
# The program for node made there runs as the one given, from a copy of
# its script alone, once the copy of the tree and its build are gone: a
# run as another user, who cannot enter the folder, takes such a copy.
cp "$again/varnelo_2/varnelo_2" "$scratch/varnelo_2"
rm -rf "$home"
run_in() {
    mkdir "$scratch/$1"
    status=0
    (cd "$scratch/$1" && printf '27\n' | "$2" > out 2>&1) || status=$?
    echo "status $status" >> "$scratch/$1/out"
}
run_in given "$build/varnelo_2/varnelo_2"
run_in again "$scratch/varnelo_2"
if ! cmp "$scratch/given/out" "$scratch/again/out" || ! cmp "$scratch/given/delioci.dat" "$scratch/again/delioci.dat"; then
    echo "the copy of varnelo_2 made in $again runs otherwise than that of $build; both runs are left in $scratch" >&2
    exit 1
fi
rm -rf "$scratch"
