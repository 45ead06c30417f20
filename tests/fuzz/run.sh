#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for the given number of
# seconds (default 60), starting from the seed corpus in the repository.
# Any crash, sanitizer report, timeout or finding fails.
#   tests/fuzz/run.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz --target fuzz_read fuzz_format fuzz_varnelo_1 fuzz_varnelo_2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in read format varnelo_1 varnelo_2; do
    mkdir -p "$work/$target"
    cp tests/fuzz/corpus/$target/* "$work/$target/"
    echo "fuzz_$target: $seconds s"
    # -timeout catches an input that hangs, not a slow one: it is far above
    # what the largest input (a record of 16 MiB, built in full) takes on
    # two busy cores under the sanitizers.
    if ! (cd "$work" && "$OLDPWD/build/fuzz/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=60 \
            -rss_limit_mb=2048 -print_final_stats=1 "$target" > "$target.log" 2>&1); then
        grep -m1 "^finding:" "$work/$target.log" || true
        tail -n 60 "$work/$target.log"
        echo "fuzz_$target found a failure" >&2
        exit 1
    fi
    grep -E "^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added)" "$work/$target.log"
done
