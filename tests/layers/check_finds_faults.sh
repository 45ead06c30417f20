#!/bin/bash
# The layers check fails on each kind of break it looks for, naming the
# file, line and rule, and passes a tree that has none. It is run on a
# small tree written here (rules of five layers, a library of six rooms,
# two programs, a test that includes what it likes, a page that shows the
# rules): once as it is, and once more with each break made in it. Its
# exit status, standard output and standard error are compared whole each
# time.
#   check_finds_faults.sh CHECK WORK_DIR
set -uo pipefail
check=$(realpath "$1") || exit 1
work=$2
rm -rf "$work"
mkdir -p "$work" || exit 1
failed=0

# Writes file $1 of the tree, with the lines that follow.
put() {
    local file=$1
    shift
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$@" > "$file"
}

# Writes the tree into folder $1. A line added to a source is its line
# 3 in textio/units/units.cpp, textio/format/format.h, textio/base/base.h,
# app/main.cpp and tool/main.cpp, 4 in textio/reading/reading.h and 9 in
# textio/statements/statements.cpp.
write_tree() {
    (
        cd "$1" || exit 1
        put textio/layers.txt \
            '# The rooms of a small tree, from the top down.' \
            '' \
            'program app: include' \
            'program tool: include' \
            '' \
            'include:' \
            'statements: include format  reading units' \
            '' \
            'format: units' \
            'reading: units base' \
            '' \
            '# The units take the unit designations of the interface.' \
            'units: base include/designations.h' \
            '' \
            'base:'
        # Only the first indented block under the heading is the table.
        put docs/architecture.md \
            '# Architecture' \
            '' \
            '## The layers' \
            '' \
            'The rules:' \
            '' \
            '    program app:  include' \
            '    program tool: include' \
            '' \
            '    include:' \
            '    statements: include format reading units' \
            '' \
            '    format:  units' \
            '    reading: units base' \
            '' \
            '    units: base include/designations.h' \
            '' \
            '    base:' \
            '' \
            'Then the rest.' \
            '' \
            '    base: units' \
            '' \
            '## After' \
            '' \
            '    format: base'
        put textio/include/api.h '#pragma once' '// The interface.' '#include "designations.h"'
        put textio/include/designations.h '#pragma once'
        put textio/statements/statements.h '#pragma once' '#include "api.h"'
        put textio/statements/statements.cpp \
            '#include "statements/statements.h"' \
            '' \
            '#include <string>' \
            '' \
            '#include "format/format.h"' \
            '#include "reading/reading.h"' \
            '// #include "app.h" is no include' \
            '  #  include "units/units.h"'
        put textio/format/format.h '#pragma once' '#include "units/units.h"'
        put textio/reading/reading.h '#pragma once' '#include "../units/units.h"' '#include <base/base.h>'
        put textio/units/units.h '#pragma once' '#include "base/base.h"' '#include "designations.h"'
        put textio/units/units.cpp '#include "units.h"' '#include <cstdint>'
        put textio/base/base.h '#pragma once' '#include <cstdint>'
        put textio/CMakeLists.txt 'add_library(library units/units.cpp)'
        put app/main.cpp '#include "api.h"' '#include "app.h"'
        put app/app.h '#pragma once'
        put tool/main.cpp '#include <api.h>' '#include "tool.h"'
        put tool/tool.h '#pragma once'
        put tests/units_test.cpp '#include "units/units.h"' '#include "../app/app.h"'
    ) || exit 1
}

# The changes a case makes to the tree, from its top: a line added to the
# end of a file (made if it is not there), and a line of a file that holds
# FROM alone after its indentation made TO (its lines each indented as it
# was).
add() { mkdir -p "$(dirname "$1")" && printf '%s\n' "$2" >> "$1"; }
swap() {
    FROM=$2 TO=$3 awk '
        BEGIN { from = ENVIRON["FROM"]; n = split(ENVIRON["TO"], to, "\n") }
        {
            indent = $0; sub(/[^ ].*/, "", indent)
            if (!done && substr($0, length(indent) + 1) == from) {
                for (i = 1; i <= n; i++) print (to[i] == "" ? "" : indent to[i])
                done = 1
                next
            }
            print
        }
        END { exit !done }' "$1" > "$1.new" && mv "$1.new" "$1"
}

# Runs the check on a tree with CHANGE made in it (none for the tree as it
# is) and compares what it does with what is expected: exit status 0 and
# nothing on standard error, or 1 and the REPORT, a line each.
#   expect NAME CHANGE STATUS REPORT
cases=0
expect() {
    local name=$1 change=$2 status=$3 report=$4 tree=$work/$((++cases)) got
    mkdir -p "$tree"
    write_tree "$tree"
    if [ -n "$change" ] && ! (cd "$tree" && eval "$change"); then
        echo "$name: the change cannot be made: $change"
        failed=1
        return
    fi
    bash "$check" "$tree" > "$tree.out" 2> "$tree.err"
    got=$?
    if [ -n "$report" ]; then printf '%s\n' "$report" > "$tree.expected"; else : > "$tree.expected"; fi
    if [ "$got" != "$status" ] || [ -s "$tree.out" ] || ! cmp -s "$tree.expected" "$tree.err"; then
        echo "$name: exit status $got, not $status; its standard output, then its standard error against the expected:"
        cat "$tree.out"
        diff -u --label expected --label got "$tree.expected" "$tree.err"
        failed=1
    fi
}

units_rule='textio/layers.txt:13: units: base include/designations.h'
expect "a tree with nothing broken" '' 0 ''

# Includes that go up.
expect "an include of a room above" 'add textio/units/units.cpp "#include \"statements/statements.h\""' \
    1 "textio/units/units.cpp:3: \"statements/statements.h\" goes up a layer, from units to statements ($units_rule)"
expect "an include of a room above, from a .hpp header" \
    'add textio/units/units.hpp "#pragma once" && add textio/units/units.hpp "#include \"statements/statements.h\""' \
    1 "textio/units/units.hpp:2: \"statements/statements.h\" goes up a layer, from units to statements ($units_rule)"
expect "an include of a header of the room above that the rule does not name" \
    'add textio/units/units.cpp "#include \"api.h\""' \
    1 "textio/units/units.cpp:3: \"api.h\" goes up a layer, from units to include ($units_rule)"
expect "an include of a program's header from the library" \
    'add textio/statements/statements.cpp "#include \"app.h\""' \
    1 'textio/statements/statements.cpp:9: "app.h" goes up a layer, from statements to app (textio/layers.txt:7: statements: include format reading units)'

# Includes that go across.
expect "an include of a room on the same layer" 'add textio/reading/reading.h "#include \"format/format.h\""' \
    1 'textio/reading/reading.h:4: "format/format.h" goes across, from reading to format on its own layer (textio/layers.txt:10: reading: units base)'
expect "an include of a room on the same layer, by a path from beside it" \
    'add textio/format/format.h "#include \"../reading/reading.h\""' \
    1 'textio/format/format.h:3: "../reading/reading.h" goes across, from format to reading on its own layer (textio/layers.txt:9: format: units)'
expect "an include of a room below that the rule does not name" 'add textio/format/format.h "#include <base/base.h>"' \
    1 'textio/format/format.h:3: <base/base.h> goes across, from format down to base, which its rule does not name (textio/layers.txt:9: format: units)'
expect "an include of one program's header by another" 'add app/main.cpp "#include \"../tool/tool.h\""' \
    1 'app/main.cpp:3: "../tool/tool.h" goes across, from app to tool on its own layer (textio/layers.txt:3: program app: include)'

# A program's include of a library internal.
expect "a program including a header inside the library" 'add app/main.cpp "#include \"units/units.h\""' \
    1 'app/main.cpp:3: "units/units.h" is inside the library, in units: a program includes only its own files and the public headers its rule names (textio/layers.txt:3: program app: include)'
expect "a program including a header inside the library, in angle brackets" \
    'add tool/main.cpp "#include <statements/statements.h>"' \
    1 'tool/main.cpp:3: <statements/statements.h> is inside the library, in statements: a program includes only its own files and the public headers its rule names (textio/layers.txt:4: program tool: include)'

# What is outside the rooms.
expect "an include of no file of the tree" 'add textio/units/units.cpp "#include \"units/gone.h\""' \
    1 'textio/units/units.cpp:3: "units/gone.h" is no file of the tree'
expect "a folder of the library that is no room" 'add textio/extra/extra.h "#pragma once"' \
    1 'textio/extra: a folder of the library that is no room of textio/layers.txt'
expect "a .hpp header of the library in no room" 'add textio/config.hpp "#pragma once"' \
    1 'textio/config.hpp: a source of the library in no room of textio/layers.txt'
expect "a source of the library in no room, and an include of it" \
    'add textio/config.h "#pragma once" && add textio/base/base.h "#include \"config.h\""' \
    1 'textio/config.h: a source of the library in no room of textio/layers.txt
textio/base/base.h:3: "config.h" is textio/config.h, in no room of textio/layers.txt'

# The rules themselves.
expect "a rule that is not one" 'add textio/layers.txt "units -> base"' \
    1 'textio/layers.txt:16: not a rule: units -> base'
expect "a room with a second rule" 'swap textio/layers.txt "format: units" "format: units
format: base"' \
    1 'textio/layers.txt:10: the room format has a rule already, at line 9'
expect "a room with no folder" 'swap textio/layers.txt base: "base:
spare:" && swap docs/architecture.md base: "base:
spare:"' \
    1 'textio/layers.txt:16: the room spare has no folder textio/spare/'
expect "a rule naming no room" 'swap textio/layers.txt "reading: units base" "reading: units base nowhere" &&
        swap docs/architecture.md "reading: units base" "reading: units base nowhere"' \
    1 'textio/layers.txt:10: reading may include nowhere, and nowhere is no room'
expect "a rule naming no header of a room" \
    'swap textio/layers.txt "units: base include/designations.h" "units: base include/gone.h" &&
        swap docs/architecture.md "units: base include/designations.h" "units: base include/gone.h"' \
    1 'textio/layers.txt:13: units may include include/gone.h, which is no file of include
textio/units/units.h:3: "designations.h" goes up a layer, from units to include (textio/layers.txt:13: units: base include/gone.h)'

# The table of the page.
expect "a table whose rule is not the rules'" 'swap docs/architecture.md "format:  units" "format: units base"' \
    1 'docs/architecture.md:13: the table of the layers is not the rules of textio/layers.txt: they have "format: units" here'
expect "a table with a layer split in two" 'swap docs/architecture.md "format:  units" "format: units
"' \
    1 'docs/architecture.md:14: the table of the layers is not the rules of textio/layers.txt: they have "reading: units base" here'
expect "a table that ends before the rules" 'swap docs/architecture.md base: ""' \
    1 'docs/architecture.md:17: the table of the layers is not the rules of textio/layers.txt: they have a new layer here'
expect "a table that goes on after the rules" 'swap docs/architecture.md base: "base:
spare:"' \
    1 'docs/architecture.md:19: the table of the layers is not the rules of textio/layers.txt: they have no more here'
expect "a page without the heading of the table" 'swap docs/architecture.md "## The layers" "## Layers"' \
    1 'docs/architecture.md: no table of the layers under its heading "The layers"'

[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
