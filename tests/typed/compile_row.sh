#!/usr/bin/env bash
# Builds one row of a table of statements against the typed interface
# (compile_rows.txt) and checks that it compiles, or that it fails with
# messages that match the row's patterns; shows the compiler's messages
# when it does not.
#   compile_row.sh ROWS NAME WORK_DIR INCLUDE_DIR COMPILER [FLAG...]
# The row is compiled for its syntax and meaning only (-fsyntax-only):
# that is where the typed interface refuses what it refuses.
set -uo pipefail
rows=$1 name=$2 work=$3 include=$4 compiler=$5
shift 5
# Plain quotes in the messages, whatever the locale of the test run.
export LC_ALL=C

line=$(grep -E "^$name +\| " "$rows")
if [ "$(printf '%s\n' "$line" | grep -c .)" != 1 ]; then
    echo "no single row named $name in $rows" >&2
    exit 1
fi
rest=${line#* | }
expected=${rest%% | *}
code=${rest#* | }

mkdir -p "$work"
source=$work/$name.cpp
{
    echo '#include <cstdint>'
    echo '#include <string>'
    echo '#include <string_view>'
    echo
    echo '#include "textio.hpp"'
    echo
    echo 'void statements() {'
    printf '    %s\n' "$code"
    echo '}'
} >"$source"
command=("$compiler" "$@" -fsyntax-only -I "$include" "$source")
messages=$("${command[@]}" 2>&1)
status=$?

show() {
    echo "row $name: $1" >&2
    echo "  $code" >&2
    echo "command: ${command[*]}" >&2
    echo "--- the compiler's messages (status $status) ---" >&2
    printf '%s\n' "$messages" >&2
    exit 1
}

if [ "$expected" = compiles ]; then
    [ "$status" = 0 ] || show "does not compile"
    exit 0
fi
[ "$status" != 0 ] || show "compiles, but should fail with: $expected"
patterns=$expected
while [ -n "$patterns" ]; do
    pattern=${patterns%% && *}
    [ "$pattern" = "$patterns" ] && patterns='' || patterns=${patterns#* && }
    # From a here-string, not a pipe: grep -q stops at its first match, and
    # a writer into a pipe would then fail, and with it the pipeline.
    grep -Eq -- "$pattern" <<<"$messages" || show "fails, but no message matches: $pattern"
done
