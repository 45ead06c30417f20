#!/bin/bash
# Holds every #include of the library (textio/) and of the programs to the
# layers of textio/layers.txt: what a source includes is a file of its own
# room or of one that its room's rule names. Prints each include that
# breaks them with its file and line, what it names and the rule it
# breaks: one that goes up a layer, one that goes across to a room its
# rule does not name, a program's of a header inside the library. Prints
# too an include in quotes that names no file of the tree (an include in
# angle brackets that names none is the system's), a source of the library
# in no room, a rule that names what is not there, and a table of the
# layers in docs/architecture.md that is not the rules'. Fails if there is
# any.
#   check_layers.sh SOURCE_DIR
set -uo pipefail
top=$(cd "$1" && pwd -P) || exit 1
cd "$top" || exit 1
rules=textio/layers.txt
document=docs/architecture.md
# No path is taken as a file pattern.
set -f
broken=0
say() { echo "$1: $2" >&2; broken=1; }
[ -f "$rules" ] || { say "$rules" "there are no rules"; exit 1; }

# --- the rules ---
# Each room's layer (0 at the top), what it may include (" room room/file "),
# the line of its rule and the rule as written, with single blanks; the
# programs; the rules as docs/architecture.md shows them, a blank line
# between layers.
declare -A layer_of=() may=() rule_at=() rule_text=() program=()
rooms=()
table=()
layer=0 layer_open=0 number=0
rule_pattern='^[[:space:]]*(program[[:space:]]+)?([a-z0-9_]+):(.*)$'
while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    [[ $line =~ ^[[:space:]]*# ]] && continue
    if [[ $line =~ ^[[:space:]]*$ ]]; then
        if [ "$layer_open" = 1 ]; then
            layer=$((layer + 1)) layer_open=0
            table+=("")
        fi
        continue
    fi
    if [[ ! $line =~ $rule_pattern ]]; then
        say "$rules:$number" "not a rule: $line"
        continue
    fi
    kind=${BASH_REMATCH[1]:+program } name=${BASH_REMATCH[2]}
    read -ra entries <<< "${BASH_REMATCH[3]}"
    if [ -n "${layer_of[$name]+set}" ]; then
        say "$rules:$number" "the room $name has a rule already, at line ${rule_at[$name]}"
        continue
    fi
    rooms+=("$name")
    layer_of[$name]=$layer rule_at[$name]=$number may[$name]=" ${entries[*]} "
    [ -n "$kind" ] && program[$name]=1
    rule_text[$name]="$kind$name:${entries[*]:+ ${entries[*]}}"
    table+=("${rule_text[$name]}")
    layer_open=1
done < "$rules"
[ "${#table[@]}" -gt 0 ] && [ -z "${table[-1]}" ] && unset 'table[-1]'

# The folder of a room: a program's at the top of the tree, the others in
# textio/.
folder_of() { if [ -n "${program[$1]+set}" ]; then echo "$1"; else echo "textio/$1"; fi; }
program_folders=()
for name in "${rooms[@]}"; do
    [ -d "$(folder_of "$name")" ] || say "$rules:${rule_at[$name]}" "the room $name has no folder $(folder_of "$name")/"
    [ -n "${program[$name]+set}" ] && program_folders+=("$name")
    for entry in ${may[$name]}; do
        room=${entry%%/*}
        if [ -z "${layer_of[$room]+set}" ]; then
            say "$rules:${rule_at[$name]}" "$name may include $entry, and $room is no room"
        elif [[ $entry == */* ]] && [ ! -f "$(folder_of "$room")/${entry#*/}" ]; then
            say "$rules:${rule_at[$name]}" "$name may include $entry, which is no file of $room"
        fi
    done
done

# --- the sources ---
sources_in() {
    find "$@" -type f \( -name '*.h' -o -name '*.hh' -o -name '*.hpp' -o -name '*.c' -o -name '*.cc' \
        -o -name '*.cpp' -o -name '*.cxx' -o -name '*.inc' -o -name '*.ipp' \) 2> /dev/null | LC_ALL=C sort
}
checked=()
while IFS= read -r folder; do
    name=${folder#textio/}
    if [ -n "${layer_of[$name]+set}" ] && [ -z "${program[$name]+set}" ]; then
        mapfile -t -O "${#checked[@]}" checked < <(sources_in "$folder")
    elif [ -n "$(sources_in "$folder")" ]; then
        say "$folder" "a folder of the library that is no room of $rules"
    fi
done < <(find textio -mindepth 1 -maxdepth 1 -type d | LC_ALL=C sort)
while IFS= read -r file; do
    say "$file" "a source of the library in no room of $rules"
done < <(find textio -maxdepth 1 -type f | LC_ALL=C sort | grep -E '\.(h|hh|hpp|c|cc|cpp|cxx|inc|ipp)$')
for name in "${program_folders[@]}"; do
    mapfile -t -O "${#checked[@]}" checked < <(sources_in "$name")
done

# A path from the top of the tree with its . and .. taken out, in
# normal_path; fails for one that leaves the tree.
normalise() {
    local IFS=/ part
    local -a parts=()
    for part in $1; do
        case $part in
            '' | .) ;;
            ..) [ "${#parts[@]}" -gt 0 ] || return 1; unset 'parts[-1]' ;;
            *) parts+=("$part") ;;
        esac
    done
    normal_path="${parts[*]}"
}

# The file of the tree that an include names, in target ("" for none):
# in quotes, first beside the source that includes it; then, as the build
# looks for it, from the library's include root, the public headers and
# the programs' folders.
resolve() {
    local file=$1 quoted=$2 path=$3 root
    target=
    if [ "$quoted" = 1 ] && normalise "$(dirname "$file")/$path" && [ -f "$normal_path" ]; then
        target=$normal_path
        return
    fi
    for root in textio textio/include "${program_folders[@]}"; do
        if normalise "$root/$path" && [ -f "$normal_path" ]; then
            target=$normal_path
            return
        fi
    done
}

# The room a path of the tree is in, in room ("" for none), and its name
# in the rules, in key (room/file).
room_of() {
    local path=$1 name
    room='' key=''
    case $path in
        textio/*/*)
            name=${path#textio/}
            name=${name%%/*}
            [ -n "${layer_of[$name]+set}" ] && [ -z "${program[$name]+set}" ] && room=$name key=${path#textio/}
            ;;
        */*)
            name=${path%%/*}
            [ -n "${program[$name]+set}" ] && room=$name key=$path
            ;;
    esac
}

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]*)[">]'
for file in "${checked[@]}"; do
    room_of "$file"
    from=$room
    rule="$rules:${rule_at[$from]}: ${rule_text[$from]}"
    while IFS= read -r found; do
        at=${found%%:*}
        [[ ${found#*:} =~ $include_pattern ]] || continue
        path=${BASH_REMATCH[2]}
        quoted=0 written="<$path>"
        [ "${BASH_REMATCH[1]}" = '"' ] && quoted=1 written="\"$path\""
        resolve "$file" "$quoted" "$path"
        if [ -z "$target" ]; then
            [ "$quoted" = 1 ] && say "$file:$at" "$written is no file of the tree"
            continue
        fi
        room_of "$target"
        if [ -z "$room" ]; then
            say "$file:$at" "$written is $target, in no room of $rules"
        elif [ "$room" = "$from" ] || [[ ${may[$from]} == *" $room "* || ${may[$from]} == *" $key "* ]]; then
            :
        elif [ -n "${program[$from]+set}" ] && [ -z "${program[$room]+set}" ]; then
            say "$file:$at" "$written is inside the library, in $room: a program includes only its own files and the public headers its rule names ($rule)"
        elif [ "${layer_of[$room]}" -lt "${layer_of[$from]}" ]; then
            say "$file:$at" "$written goes up a layer, from $from to $room ($rule)"
        elif [ "${layer_of[$room]}" = "${layer_of[$from]}" ]; then
            say "$file:$at" "$written goes across, from $from to $room on its own layer ($rule)"
        else
            say "$file:$at" "$written goes across, from $from down to $room, which its rule does not name ($rule)"
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
done

# --- the table in docs/architecture.md ---
# The first indented block under its heading "The layers", a line each as
# "LINE:TEXT", with single blanks.
mapfile -t shown < <(
    awk '/^## / { if (inside) exit; inside = ($0 == "## The layers"); next }
         !inside { next }
         /^    / { started = 1; for (i = 0; i < blanks; i++) print held[i]; blanks = 0; print NR ":" $0; next }
         /^[ \t]*$/ { if (started) held[blanks++] = NR ":"; next }
         started { exit }' "$document" 2> /dev/null | sed 's/:  */:/; s/  */ /g; s/ $//')
if [ "${#shown[@]}" = 0 ]; then
    say "$document" "no table of the layers under its heading \"The layers\""
else
    # The first line where the two part, and what the rules have there.
    for ((i = 0; i < ${#shown[@]} || i < ${#table[@]}; i++)); do
        if [ "$i" -lt "${#shown[@]}" ] && [ "$i" -lt "${#table[@]}" ] && [ "${shown[i]#*:}" = "${table[i]}" ]; then
            continue
        fi
        if [ "$i" -ge "${#table[@]}" ]; then
            rules_have='no more'
        elif [ -z "${table[i]}" ]; then
            rules_have='a new layer'
        else
            rules_have="\"${table[i]}\""
        fi
        if [ "$i" -lt "${#shown[@]}" ]; then at=${shown[i]%%:*}; else at=$((${shown[-1]%%:*} + 1)); fi
        say "$document:$at" "the table of the layers is not the rules of $rules: they have $rules_have here"
        break
    done
fi

exit $broken
