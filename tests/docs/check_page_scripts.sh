#!/bin/bash
# Holds docs/architecture.md to the list of the page's scripts
# (web/page_scripts.txt): the web/ entry of its layout names each script
# of the list, in the list's order, and no other script of web/; and every
# script of web/ is in the list but inline.js, which makes the page of
# them. Prints what differs, and fails if anything does.
#   check_page_scripts.sh SOURCE_DIR
set -uo pipefail
cd "$1" || exit 1
list=web/page_scripts.txt
document=docs/architecture.md
broken=0

listed=$(sed 's/#.*//' "$list" | awk 'NF { print $1 }')
# The web/ entry of the layout: from its line to the next entry as deep.
entry=$(awk '/^    web\/ / { take = 1; print; next }
             take && /^    [^ ]/ { exit }
             take { print }' "$document")
[ -n "$entry" ] || { echo "$document: no web/ entry in the layout" >&2; exit 1; }
named=$(grep -oE '[a-z_]+\.js\b' <<< "$entry" | grep -vxF inline.js | awk '!seen[$0]++')
if [ "$named" != "$listed" ]; then
    echo "$document: the web/ entry names the page's scripts otherwise than $list has them" >&2
    diff <(echo "$listed") <(echo "$named") | sed -n 's/^< /  listed, not so named: /p; s/^> /  named, not so listed: /p' >&2
    broken=1
fi
for script in web/*.js; do
    name=${script#web/}
    [ "$name" = inline.js ] && continue
    grep -qxF -- "$name" <<< "$listed" || { echo "$list: $script is not in the list" >&2; broken=1; }
done
while IFS= read -r name; do
    [ -f "web/$name" ] || { echo "$list: $name is not in web/" >&2; broken=1; }
done <<< "$listed"
exit $broken
