#!/bin/bash
# Checks that README.md and the pages of docs/ are true of the tree: every
# relative link leads to a file, and to a heading of it where it names one
# (the heading's anchor as GitHub makes it); every preset a command gives
# to cmake or ctest is in CMakePresets.json; every target given to
# --target exists; every script named by its path exists, and is
# executable where a command runs it directly. Prints each broken thing
# with its document and line, and fails if there is any.
#   check_documents.sh SOURCE_DIR [BUILD_DIR]
set -uo pipefail
source_dir=$(cd "$1" && pwd) || exit 1
build_dir=${2:-}
cd "$source_dir" || exit 1
shopt -s nullglob
documents=(README.md docs/*.md)
# No word of a document is taken as a file pattern.
set -f
broken=0
say() { echo "$1: $2" >&2; broken=1; }

# The lines of a document outside fenced code blocks, as "NUMBER:TEXT".
prose() { awk '/^ *```/ { fenced = !fenced; next } !fenced { print NR ":" $0 }' "$1"; }

# Each paragraph of prose joined into one line, as "FIRST LINE:TEXT", so
# that a link or a code span broken across lines is whole; and each line
# of the indented code blocks (every line of the paragraph indented by
# four or more, a line ending in \ going on in the next), as "LINE:TEXT".
paragraphs() {
    prose "$1" | awk -v want="$2" '
        function flush(   i, text, joined) {
            if (n && code && want == "code") {
                joined = ""
                for (i = 1; i <= n; i++) {
                    text = lines[i]; sub(/^ +/, "", text)
                    if (joined != "") text = joined " " text
                    if (text ~ /\\$/) { joined = substr(text, 1, length(text) - 1); continue }
                    joined = ""; print at[i] ":" text
                }
            } else if (n && !code && want == "prose") {
                text = lines[1]
                for (i = 2; i <= n; i++) text = text " " lines[i]
                print at[1] ":" text
            }
            n = 0; code = 1
        }
        BEGIN { code = 1 }
        { number = $0; sub(/:.*/, "", number); sub(/^[0-9]*:/, "") }
        /^[ \t]*$/ { flush(); next }
        { lines[++n] = $0; at[n] = number; if ($0 !~ /^    /) code = 0 }
        END { flush() }'
}
# Each match of an extended regular expression in a document's
# paragraphs, as "LINE:MATCH".
matches() {
    paragraphs "$1" prose | while IFS= read -r paragraph; do
        grep -oE -- "$2" <<< "${paragraph#*:}" | sed "s/^/${paragraph%%:*}:/"
    done
}

# The anchors of a document's headings: lower case, every character but
# letters, digits, blanks, hyphens and underscores dropped, blanks made
# hyphens; a repeated anchor gets -1, -2, ...
anchors() {
    prose "$1" | sed -n 's/^[0-9]*:#\{1,6\} \{1,\}//p' | sed 's/ *#* *$//' |
        LC_ALL=C tr '[:upper:]' '[:lower:]' | LC_ALL=C sed 's/[^a-z0-9 _-]//g; s/ /-/g' |
        awk '{ n = seen[$0]++; print (n ? $0 "-" n : $0) }'
}

# --- links ---
for document in "${documents[@]}"; do
    folder=$(dirname "$document")
    while IFS= read -r found; do
        line=${found%%:*}
        target=${found#*:}
        target=${target#](}
        target=${target%)}
        target=${target%% *}                    # a title after the target
        case $target in
            http://* | https://* | mailto:*) continue ;;
        esac
        path=${target%%#*}
        anchor=
        [[ $target == *"#"* ]] && anchor=${target#*#}
        if [ -z "$path" ]; then
            file=$document
        else
            file=$folder/$path
        fi
        if [ ! -e "$file" ]; then
            say "$document:$line" "the link $target leads to no file ($file)"
            continue
        fi
        if [ -n "$anchor" ]; then
            if [[ $file != *.md ]]; then
                say "$document:$line" "the link $target names a heading in a file that is not a page"
            elif ! grep -qxF -- "$anchor" <<< "$(anchors "$file")"; then
                say "$document:$line" "the link $target names no heading of $file"
            fi
        fi
    done < <(matches "$document" '\]\([^)]*\)')
done

# --- commands ---
presets=$(cmake --list-presets=all 2> /dev/null) || { say CMakePresets.json "cmake cannot read the presets"; presets=; }
# The presets of one kind (configure, build, test, workflow).
presets_of() {
    printf '%s\n' "$presets" |
        awk -v kind="$1" '/^Available / { take = ($2 == kind) } take && /^ *"/ { print }' |
        sed 's/^ *"\([^"]*\)".*/\1/'
}
targets=$( {
    if [ -n "$build_dir" ] && [ -d "$build_dir" ]; then
        # Ninja lists "NAME: RULE", a Makefile "... NAME", and not help itself.
        cmake --build "$build_dir" --target help 2> /dev/null |
            sed -n 's/^\([^ :]*\): .*/\1/p; s/^\.\.\. \([^ ]*\).*/\1/p'
        echo help
    fi
    git ls-files -z --cached --others --exclude-standard -- '*CMakeLists.txt' '*.cmake' 2> /dev/null |
        xargs -0 -r sed -n 's/^ *\(add_executable\|add_custom_target\|add_library\|textio_test\)( *\([A-Za-z0-9_.+-]*\).*/\2/p'
} | sort -u)

# A script named by its path, from the top of the tree: it exists, and is
# executable when the command runs it directly.
check_path() {
    local where=$1 path=$2 run=$3
    if [ ! -e "$path" ]; then
        say "$where" "$path is not in the tree"
    elif [ "$run" = run ] && [ ! -x "$path" ]; then
        say "$where" "$path is run directly but is not executable"
    fi
}

# One command: its presets, its targets, the scripts it names.
# A list is looked up from a string, never through a pipe: grep -q ends at
# the first match, and what writes the rest into the pipe would then fail
# the whole pipeline (pipefail) now and then, as if nothing had matched.
check_command() {
    local where=$1 command=${2%% #*} word previous= before= kind segment first rest
    for word in $command; do
        if [ "$previous" = --preset ]; then
            case "$before" in
                --workflow) kind=workflow ;;
                --build) kind=build ;;
                ctest) kind=test ;;
                *) kind=configure ;;
            esac
            grep -qxF -- "$word" <<< "$(presets_of "$kind")" || say "$where" "no $kind preset $word in CMakePresets.json"
        elif [ "$previous" = --target ]; then
            grep -qxF -- "$word" <<< "$targets" || say "$where" "no target $word in the build"
        fi
        [ "$word" = --preset ] && before=$previous
        previous=$word
    done
    # Each piece of a chain; its first word is what it runs.
    while IFS= read -r segment; do
        read -r first rest <<< "$segment"
        case $first in
            sh | bash) read -r first _ <<< "$rest"; kind=named ;;
            *) kind=run ;;
        esac
        case $first in
            tests/* | bench/* | .ci/* | examples/* | cmake/* | docs/*) check_path "$where" "$first" "$kind" ;;
        esac
    done < <(printf '%s\n' "$command" | sed 's/&&/\n/g; s/||/\n/g; s/[;|()]/\n/g')
}

for document in "${documents[@]}"; do
    # Command lines: the lines of the indented code blocks.
    while IFS= read -r found; do
        check_command "$document:${found%%:*}" "${found#*:}"
    done < <(paragraphs "$document" code)
    # Code spans in the prose: a command when it has more than one word,
    # else only a name (a script named by its path must exist).
    while IFS= read -r found; do
        where="$document:${found%%:*}"
        span=${found#*:}
        span=${span#\`}
        span=${span%\`}
        case $span in
            *' '*) check_command "$where" "$span" ;;
            tests/*.sh | bench/*.sh | .ci/* | tests/run-all.sh) check_path "$where" "$span" named ;;
        esac
    done < <(matches "$document" '`[^`]+`')
done

exit $broken
