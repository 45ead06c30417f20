#!/usr/bin/env bash
# Looks for holes in the tests: applies each one-line fault of a list to a
# scratch copy of the sources, rebuilds, runs the suite and names the
# faults that no test noticed. A tool for finding holes, run by hand; not
# part of CI.
#   tests/faults/run.sh [fault list, default tests/faults/faults.txt] [scratch dir]
#
# A fault list is a series of blocks separated by blank lines; # starts a
# comment line:
#   file:   path of the source, from the top of the tree (a block without
#           one changes the file of the block before)
#   after:  optional; the change is looked for from the first line holding this text
#   change: the text to change, on one line
#   to:     what it becomes (may be empty)
#   only:   optional; "windows" for a fault of what only the Windows build
#           makes, which the scratch build here has not: it is named as
#           one to try by hand, not applied; "web" for one of what only
#           the web build makes (the WebAssembly platform, the page): it is
#           tried against the web build of the copy, by the tests under
#           node and in the browser, which are set up at the first such fault
# The first line at or after `after` that holds `change` gets its first
# occurrence replaced. A fault whose text is not found, or that does not
# build, is said so and counts as no finding.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
list=$(realpath "${1:-$top/tests/faults/faults.txt}")
scratch=$(realpath -m "${2:-$top/build/faults}")
source_copy=$scratch/src
build=$scratch/build
log=$scratch/log
jobs=$(nproc)

mkdir -p "$scratch" "$log"
rm -rf "$source_copy"
mkdir -p "$source_copy"
# The committed tree plus what is not committed yet, without build output.
(cd "$top" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$source_copy")
# A repository of its own, as a fresh clone is: the packaging tests take
# the sources and the time of the commit from it.
(cd "$source_copy" && git init -q && git add -A &&
    git -c user.name=faults -c user.email=faults@localhost commit -qm "the sources under test") ||
    { echo "cannot make the copy a repository" >&2; exit 1; }

cmake -S "$source_copy" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log/configure" 2>&1 ||
    { echo "configure failed: $log/configure" >&2; exit 1; }
cmake --build "$build" >"$log/build" 2>&1 || { echo "the unchanged tree does not build: $log/build" >&2; exit 1; }
(cd "$build" && ctest -j"$jobs" >"$log/unchanged" 2>&1 </dev/null) ||
    { echo "the unchanged tree fails its tests: $log/unchanged" >&2; exit 1; }

# Applies one fault to the file; fails when its text is not found.
apply() {
    local file=$1 after=$2 change=$3 to=$4
    # Through the environment, so that awk takes every backslash as it is.
    AFTER=$after CHANGE=$change TO=$to awk '
        BEGIN { after = ENVIRON["AFTER"]; change = ENVIRON["CHANGE"]; to = ENVIRON["TO"]
                armed = (after == ""); done = 0 }
        {
            if (!armed && index($0, after) > 0) armed = 1
            if (armed && !done) {
                at = index($0, change)
                if (at > 0) {
                    $0 = substr($0, 1, at - 1) to substr($0, at + length(change))
                    done = 1
                }
            }
            print
        }
        END { exit done ? 0 : 1 }' "$file" >"$file.faulty" && mv "$file.faulty" "$file"
}

# The web build of the copy (the web preset's, in the copy's build/web)
# and the build for this machine that runs the tests under node and in
# the browser against it; made at the first fault of the web build.
web_build=$source_copy/build/web
web_tests=$scratch/web-tests
web_ready=''
set_up_web() {
    [ -n "$web_ready" ] && return "$web_ready"
    web_ready=1
    (cd "$source_copy" && cmake --preset web >"$log/web-configure" 2>&1) &&
        cmake --build "$web_build" >"$log/web-build" 2>&1 &&
        cmake -S "$source_copy" -B "$web_tests" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DVARNELO_WEB_BUILD="$web_build" >"$log/web-tests-configure" 2>&1 &&
        cmake --build "$web_tests" >"$log/web-tests-build" 2>&1 &&
        (cd "$web_tests" && ctest -j"$jobs" -R '^(node|browser)_' >"$log/web-unchanged" 2>&1 </dev/null) &&
        web_ready=0
    [ "$web_ready" = 0 ] || echo "the web build of the unchanged tree fails: see $log/web-*" >&2
    return "$web_ready"
}

# Builds the copy as it now is, for the fault's kind of build.
build_fault() {
    if [ "$1" = web ]; then
        cmake --build "$web_build" && cmake --build "$web_tests"
    else
        cmake --build "$build"
    fi
}

# Runs the suite that sees the fault's kind of build; fails on a finding.
test_fault() {
    if [ "$1" = web ]; then
        (cd "$web_tests" && ctest -j"$jobs" --stop-on-failure -R '^(node|browser)_' </dev/null)
    else
        (cd "$build" && ctest -j"$jobs" --stop-on-failure </dev/null)
    fi
}

survivors=()
try() {
    local file=$1 after=$2 change=$3 to=$4 kind=$5
    local name="$file: '$change' -> '$to'"
    local target=$source_copy/$file
    if [ "$kind" = web ] && ! set_up_web; then
        echo "no web      $name"
        return
    fi
    cp "$target" "$target.original"
    if ! apply "$target" "$after" "$change" "$to"; then
        rm -f "$target.faulty"
        echo "not found   $name"
    elif ! build_fault "$kind" >"$log/fault-build" 2>&1; then
        echo "no build    $name"
    # A fault that leaves a program waiting for input that never comes is
    # caught by the bound on every run, however long the suite takes here.
    elif test_fault "$kind" >"$log/fault-test" 2>&1; then
        echo "SURVIVED    $name"
        survivors+=("$name")
    else
        echo "caught      $name"
    fi
    mv "$target.original" "$target"
    touch "$target"  # the next build takes the original again
}

file='' after='' change='' to='' only='' have_change=0
flush() {
    if [ "$have_change" = 1 ] && [ -n "$only" ] && [ "$only" != web ]; then
        echo "by hand     $file: '$change' -> '$to' (only the $only build)"
    elif [ "$have_change" = 1 ]; then
        try "$file" "$after" "$change" "$to" "$only"
    fi
    after='' change='' to='' only='' have_change=0
}
# The list is read on its own descriptor: the builds and the tests get no
# standard input, so that nothing they start can eat lines of it.
while IFS= read -r -u 3 line || [ -n "$line" ]; do
    case "$line" in
        '#'*) ;;
        '') flush ;;
        file:*) file=${line#file:}; file=${file# } ;;
        after:*) after=${line#after:}; after=${after# } ;;
        change:*) change=${line#change:}; change=${change# }; have_change=1 ;;
        to:*) to=${line#to:}; to=${to# } ;;
        only:*) only=${line#only:}; only=${only# } ;;
        *) echo "not understood: $line" >&2 ;;
    esac
done 3<"$list" </dev/null
flush
cmake --build "$build" >/dev/null 2>&1
[ "$web_ready" = 0 ] && build_fault web >/dev/null 2>&1

echo
if [ ${#survivors[@]} -eq 0 ]; then
    echo "Every fault was noticed."
else
    echo "Not noticed by any test:"
    printf '  %s\n' "${survivors[@]}"
fi
