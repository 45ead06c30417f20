#!/bin/bash
# The documents check fails on each kind of broken thing it looks for,
# naming the document and line, and passes a tree that has none. It is run
# on a small tree written here (a README.md and a page of docs/ that link
# to each other, presets, targets, a script that is executable and one
# that is not), with the build of this tree for the targets a build has:
# once as it is, and once more with each broken line added to one of its
# documents. Its exit status, standard output and standard error are
# compared whole each time.
#   check_finds_faults.sh CHECK WORK_DIR BUILD_DIR
set -uo pipefail
check=$(realpath "$1") || exit 1
work=$2
build=$(realpath "$3") || exit 1
rm -rf "$work"
mkdir -p "$work" || exit 1
failed=0

# The targets the tree names: known, which its CMake file makes;
# varnelo_2, which the build has; and help, which every build has. The
# check takes the targets of a tree's CMake files from git; without git,
# known is left out.
targets='--target varnelo_2'
if command -v git > /dev/null; then
    targets="--target known $targets"
else
    echo "git is not installed: the targets of the tree's CMake files are not checked"
fi

# Writes the tree into folder $1. The broken lines added to README.md start
# at its line 18, those added to docs/page.md at its line 12.
write_tree() {
    local tree=$1
    mkdir -p "$tree/docs" "$tree/tests"
    cat > "$tree/README.md" << EOF
# A tree to check

## Building it

The page is [docs/page.md](docs/page.md "The page"), a part of it is
[its part](docs/page.md#a-part-of-it), this part is [here](#building-it),
and [the rest](https://example.org/missing.md) is elsewhere.

    cmake --preset default && cmake --build --preset default
    ctest --preset default # the tests
    cmake --workflow \\
        --preset default
    cmake --build build $targets && cmake --build build --target help
    tests/run.sh && sh tests/helper.sh

\`tests/run.sh\` runs it, and \`sh tests/helper.sh\` helps.
EOF
    # What a fenced block shows is not checked.
    cat > "$tree/docs/page.md" << 'EOF'
# The page

## A part of it

Back to [the top](../README.md#a-tree-to-check).

```
[nothing](nowhere.md) and `tests/nowhere.sh`
    cmake --preset nowhere
```
EOF
    cat > "$tree/CMakePresets.json" << 'EOF'
{
  "version": 6,
  "configurePresets": [
    { "name": "default", "binaryDir": "${sourceDir}/build" },
    { "name": "plain", "binaryDir": "${sourceDir}/build" }
  ],
  "buildPresets": [{ "name": "default", "configurePreset": "default" }],
  "testPresets": [{ "name": "default", "configurePreset": "default" }],
  "workflowPresets": [
    {
      "name": "default",
      "steps": [
        { "type": "configure", "name": "default" },
        { "type": "build", "name": "default" },
        { "type": "test", "name": "default" }
      ]
    }
  ]
}
EOF
    echo 'add_custom_target(known)' > "$tree/CMakeLists.txt"
    printf '#!/bin/sh\n' > "$tree/tests/run.sh"
    printf '#!/bin/sh\n' > "$tree/tests/helper.sh"
    chmod 755 "$tree/tests/run.sh"
    chmod 644 "$tree/tests/helper.sh"
    if command -v git > /dev/null; then git init -q "$tree" || exit 1; fi
}

# Runs the check on a tree with LINES added to DOCUMENT (none for the tree
# as it is) and compares what it does with what is expected: exit status
# 0 and nothing on standard error, or 1 and the REPORT, a line each.
#   expect NAME DOCUMENT LINES STATUS REPORT
cases=0
expect() {
    local name=$1 document=$2 lines=$3 status=$4 report=$5 tree=$work/$((++cases)) got
    write_tree "$tree"
    [ -n "$lines" ] && printf '\n%s\n' "$lines" >> "$tree/$document"
    bash "$check" "$tree" "$build" > "$tree.out" 2> "$tree.err"
    got=$?
    if [ -n "$report" ]; then printf '%s\n' "$report" > "$tree.expected"; else : > "$tree.expected"; fi
    if [ "$got" != "$status" ] || [ -s "$tree.out" ] || ! cmp -s "$tree.expected" "$tree.err"; then
        echo "$name: exit status $got, not $status; its standard output, then its standard error against the expected:"
        cat "$tree.out"
        diff -u --label expected --label got "$tree.expected" "$tree.err"
        failed=1
    fi
}

expect "a tree with nothing broken" README.md '' 0 ''
expect "a link to no file, its text across two lines" README.md 'Here is [a page that is
not there](docs/missing.md).' \
    1 'README.md:18: the link docs/missing.md leads to no file (./docs/missing.md)'
expect "a link to no heading of another page" README.md '[No part](docs/page.md#no-such-part) of the page.' \
    1 'README.md:18: the link docs/page.md#no-such-part names no heading of ./docs/page.md'
expect "a link from docs/ to no heading of the README" docs/page.md 'Back to [the end](../README.md#the-end).' \
    1 'docs/page.md:12: the link ../README.md#the-end names no heading of docs/../README.md'
expect "a link to a heading of what is not a page" README.md 'The [start](tests/run.sh#start) of a script.' \
    1 'README.md:18: the link tests/run.sh#start names a heading in a file that is not a page'
expect "a script that is not executable, run directly" README.md '    tests/helper.sh' \
    1 'README.md:18: tests/helper.sh is run directly but is not executable'
expect "a command running a script that is not in the tree" README.md '    cmake --preset default && tests/gone.sh' \
    1 'README.md:18: tests/gone.sh is not in the tree'
expect "a script named in a code span that is not in the tree" README.md 'Then `tests/gone.sh` is gone.' \
    1 'README.md:18: tests/gone.sh is not in the tree'
expect "no configure preset of the name" README.md '    cmake --preset nosuch' \
    1 'README.md:18: no configure preset nosuch in CMakePresets.json'
expect "a configure preset given to ctest, in a code span" README.md 'Run `ctest --preset plain`.' \
    1 'README.md:18: no test preset plain in CMakePresets.json'
expect "a configure preset given to a build" README.md '    cmake --build --preset plain' \
    1 'README.md:18: no build preset plain in CMakePresets.json'
expect "a configure preset given to a workflow, on a line continued" README.md '    cmake --workflow \
        --preset plain' \
    1 'README.md:19: no workflow preset plain in CMakePresets.json'
expect "a target that neither the tree nor the build makes" README.md '    cmake --build build --target nosuch' \
    1 'README.md:18: no target nosuch in the build'

[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
