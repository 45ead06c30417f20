#!/bin/sh
# Debian's checker on each package: no error or warning may remain, no
# override may be unused, and every override carries a comment that
# gives its reason (lintian shows it as N: lines before the O: line).
#   lintian.sh DIRECTORY   (where the packages are)
set -eu
if ! command -v lintian > /dev/null; then
    echo "lintian is missing: install the Debian package lintian (tests/run-all.sh does)" >&2
    exit 1
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
# lintian says it would rather not run as root, which the tests do in CI.
quiet() { grep -v '^running with root privileges is not recommended!$' || true; }
# The folder's path may hold blanks: the packages are never split into words.
for deb in "$1"/*.deb; do
    [ -f "$deb" ] || { echo "no .deb in $1" >&2; exit 1; }
    echo "== $(basename "$deb")"
    status=0
    lintian --fail-on error,warning --display-info "$deb" > "$report" 2>&1 || status=$?
    quiet < "$report"
    if [ "$status" != 0 ] || grep -q '^[EW]: ' "$report"; then
        echo "lintian reports errors or warnings on $(basename "$deb") that no override covers (status $status)" >&2
        exit 1
    fi
    if grep -q 'unused-override\|mismatched-override' "$report"; then
        echo "an override of $(basename "$deb") no longer matches what lintian finds" >&2
        exit 1
    fi
    lintian --show-overrides "$deb" 2>&1 | quiet > "$report"
    unreasoned=$(awk '/^O: / && previous !~ /^N: / { print } { previous = $0 }' "$report")
    if [ -n "$unreasoned" ]; then
        echo "overrides of $(basename "$deb") without a comment giving the reason:" >&2
        echo "$unreasoned" >&2
        exit 1
    fi
    grep '^O: ' "$report" || true
done
