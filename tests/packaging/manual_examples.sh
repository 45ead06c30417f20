#!/bin/sh
# The example session of each manual page is what the program really
# shows and writes: the page's example, without the shell's lines and
# the typed input, is the program's standard output and then its file,
# for the same input (line ends aside, which the page does not show).
#   manual_examples.sh MAN_SOURCE_DIR VARNELO_1 VARNELO_2
set -eu
pages=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
check() {
    program=$1 executable=$2 file=$3 input=$4
    mkdir "$work/$program"
    (cd "$work/$program" && printf '%s' "$input" | "$executable" > out)
    cat "$work/$program/out" "$work/$program/$file" | tr -d '\r' > "$work/$program.actual"
    printf '%s' "$input" > "$work/$program.typed"
    sed -n '/^\.SH EXAMPLES/,/^\.SH/p' "$pages/$program.1.in" | sed -n '/^\.EX/,/^\.EE/p' |
        grep -v '^\.EX$\|^\.EE$\|^\$ ' | grep -vxF -f "$work/$program.typed" > "$work/$program.shown" || true
    if ! cmp -s "$work/$program.shown" "$work/$program.actual"; then
        echo "the example of $program.1 is not what the program shows and writes:" >&2
        diff "$work/$program.shown" "$work/$program.actual" >&2 || true
        status=1
    fi
}
check varnelo_1 "$2" izlaz.dat '1 2 3
3 2 1
'
check varnelo_2 "$3" delioci.dat '27
'
exit $status
