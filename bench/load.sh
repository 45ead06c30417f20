#!/usr/bin/env bash
# Feeds the programs very large standard input and reports, for each case,
# the wall time and peak memory (from /usr/bin/time -v) and whether the
# values read were the right ones. Usage: bench/load.sh [build directory]
set -euo pipefail
build=${1:-build/default}
v1=$(realpath "$build/varnelo_1/varnelo_1")
v2=$(realpath "$build/varnelo_2/varnelo_2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

blanks_line=$(printf '%*s' 63 '')
measure() {  # name, program, expected file, input generator...
    local name=$1 program=$2 file=$3 expected=$4
    shift 4
    rm -f izlaz.dat delioci.dat
    "$@" | /usr/bin/time -v "$program" > out.txt 2> time.txt || true
    local wall rss verdict
    wall=$(grep 'Elapsed (wall clock)' time.txt | awk '{print $NF}')
    rss=$(grep 'Maximum resident set size' time.txt | awk '{print $NF}')
    if [ "$(od -An -c "$file" | tr -d ' \n')" = "$expected" ]; then verdict=right; else verdict=WRONG; fi
    printf '%-44s %10s %10s KiB  %s\n' "$name" "$wall" "$rss" "$verdict"
}

gigabyte_of_blanks() { yes "$blanks_line" | head -c 1073741824; printf '27\n'; }
long_line() { head -c 100000000 /dev/zero | tr '\0' ' '; printf '27\n'; }
short_input() { printf '27\n'; }
million_empty_lines() { printf '1 2 3\n'; yes '' | head -n 1000000; printf '3 2 1\n'; }

records27='3\r\n9\r\n27\r\n'
verdict='sumesujednake\r\n6.0=6.0\r\n'
printf '%-44s %10s %10s      %s\n' case wall 'peak RSS' values
measure "divisors, 27 alone" "$v2" delioci.dat "$records27" short_input
measure "divisors, 1 GiB of blanks and lines first" "$v2" delioci.dat "$records27" gigabyte_of_blanks
measure "divisors, one line of 100 million blanks" "$v2" delioci.dat "$records27" long_line
measure "sums, a million empty lines between" "$v1" izlaz.dat "$verdict" million_empty_lines
