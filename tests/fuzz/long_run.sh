#!/usr/bin/env bash
# The long runs: each target for a number of executions (default 10^7),
# shared among parallel workers, each from the seed corpus into a corpus
# of its own. Prints each target's executions, time and findings.
#   [TARGETS="read format varnelo_1 varnelo_2"] tests/fuzz/long_run.sh [executions] [workers]
set -euo pipefail
cd "$(dirname "$0")/../.."
executions=${1:-10000000}
workers=${2:-$(nproc)}
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz --target fuzz_read fuzz_format fuzz_varnelo_1 fuzz_varnelo_2 > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in ${TARGETS:-read format varnelo_1 varnelo_2}; do
    start=$(date +%s)
    for w in $(seq "$workers"); do
        mkdir -p "$work/$target-$w"
        cp tests/fuzz/corpus/$target/* "$work/$target-$w/"
        (cd "$work" && "$OLDPWD/build/fuzz/tests/fuzz/fuzz_$target" -runs=$((executions / workers)) -timeout=10 \
            -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$target-$w-" "$target-$w" \
            > "$target-$w.log" 2>&1) &
    done
    wait || true
    seconds=$(( $(date +%s) - start ))
    runs=$(cat "$work"/$target-*.log | grep -h "stat::number_of_executed_units" | awk '{s += $2} END {print s}')
    findings=$(ls "$work" | grep -c "^$target-.*-crash-\|^$target-.*-timeout-\|^$target-.*-oom-" || true)
    echo "fuzz_$target: $runs executions in $seconds s, $workers workers, $findings findings"
    if [ "$findings" != 0 ]; then
        status=1
        grep -h -m1 "^finding:" "$work"/$target-*.log || true
        mkdir -p build/fuzz/findings && cp "$work"/$target-*-crash-* "$work"/$target-*-timeout-* build/fuzz/findings/ 2>/dev/null || true
    fi
done
exit $status
