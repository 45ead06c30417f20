#!/usr/bin/env bash
# Runs a command as a small, busy machine would: on the first two cores
# only, each shared with a busy loop, so that the command has two cores at
# about half speed. What the command starts inherits the two cores, nproc
# there says 2, and ctest runs two tests at a time.
#   tests/on-two-cores.sh COMMAND [ARGUMENT...]
# For example: tests/on-two-cores.sh ctest --preset asan
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGUMENT...]" >&2; exit 2; }

loops=()
stop_loops() { for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null; done; }
trap stop_loops EXIT
for core in 0 1; do
    taskset -c "$core" sh -c 'while :; do :; done' &
    loops+=($!)
done

export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-2}
start=$(date +%s)
taskset -c 0,1 "$@"
status=$?
echo "== $* on two busy cores: exit status $status after $(($(date +%s) - start)) s" >&2
exit "$status"
