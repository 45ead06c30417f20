#!/usr/bin/env bash
# Runs a command as a small, busy machine would: on two cores only, each
# shared with a busy loop, so that the command has two cores at about half
# speed. What the command starts inherits the two cores, nproc there says
# 2, and ctest runs two tests at a time. The cores are the first two
# unless --cores names two others (those nothing else is running on).
#   tests/on-two-cores.sh [--cores A,B] COMMAND [ARGUMENT...]
# For example: tests/on-two-cores.sh --cores 4,5 ctest --preset asan
set -uo pipefail
cores=0,1
if [ "${1:-}" = --cores ]; then
    cores=${2:-}
    shift 2 || true
fi
[[ $cores =~ ^[0-9]+,[0-9]+$ ]] || { echo "usage: $0 [--cores A,B] COMMAND [ARGUMENT...]" >&2; exit 2; }
[ $# -gt 0 ] || { echo "usage: $0 [--cores A,B] COMMAND [ARGUMENT...]" >&2; exit 2; }

loops=()
stop_loops() { for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null; done; }
trap stop_loops EXIT
for core in ${cores/,/ }; do
    taskset -c "$core" sh -c 'while :; do :; done' &
    loops+=($!)
done

export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-2}
start=$(date +%s)
taskset -c "$cores" "$@"
status=$?
echo "== $* on two busy cores ($cores): exit status $status after $(($(date +%s) - start)) s" >&2
exit "$status"
