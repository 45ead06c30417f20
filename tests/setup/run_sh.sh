#!/usr/bin/env bash
# run.sh from a clone at a path with blanks in it: a copy of the tree (what
# is committed and what is not, without build output) at such a path, in
# which run.sh builds varnelo_2 and runs it. Its standard output, its
# exit status and the file it leaves must be those of this build's
# varnelo_2 on the same input; what the build says goes to standard error.
#   run_sh.sh SOURCE_DIR WORK_DIR VARNELO_2
set -uo pipefail
source_dir=$1
work=$2
reference=$(realpath "$3") || exit 1
rm -rf "$work"
clone="$work/a clone with blanks"
mkdir -p "$clone" "$work/reference" || exit 1
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf -) | tar -xf - -C "$clone" || exit 1

input='27
'
(cd "$work/reference" && printf '%s' "$input" | "$reference" > out 2> err)
expected_status=$?
failed=0
# Runs run.sh in the folder $2 as the command $3, and compares what it did
# with what the program does.
#   expect NAME FOLDER COMMAND
expect() {
    local name=$1 folder=$2 command=$3 status
    mkdir -p "$folder"
    printf '%s' "$input" | (cd "$folder" && "$command" varnelo_2) > "$work/out" 2> "$work/err"
    status=$?
    local wrong=0
    [ "$status" = "$expected_status" ] || { echo "$name: run.sh exited with $status, not $expected_status"; wrong=1; }
    cmp -s "$work/reference/out" "$work/out" || { echo "$name: its standard output is not the program's"; wrong=1; }
    cmp -s "$work/reference/delioci.dat" "$folder/delioci.dat" ||
        { echo "$name: the delioci.dat it left is not the program's"; wrong=1; }
    if [ "$wrong" != 0 ]; then
        echo "--- what run.sh said on standard error:"
        cat "$work/err"
        failed=1
    fi
}

# The first builds the program in the clone, the second finds it built.
expect "by its path, from another folder" "$work/another folder" "$clone/run.sh"
expect "from the clone's own folder" "$clone" ./run.sh

[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
