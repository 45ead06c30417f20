#!/bin/sh
# The RPM checker on the packages, with the project's settings and filters
# (cmake/rpm/; for static programs those of rpmlintrc-static as well): no
# error or warning may remain, no filter may be unused (rpmlint reports one
# as an error), and every filter has a comment right above it that gives
# its reason.
#   rpmlint.sh DIRECTORY CONFIG_DIR static|shared   (where the packages are; cmake/rpm)
set -eu
directory=$1
config=$2
linking=$3
if ! command -v rpmlint > /dev/null; then
    echo "rpmlint is missing: install the Debian package rpmlint (tests/run-all.sh does)" >&2
    exit 1
fi
report=$(mktemp)
filters=$(mktemp)
trap 'rm -f "$report" "$filters"' EXIT
cat "$config/rpmlintrc" > "$filters"
if [ "$linking" = static ]; then
    printf '\n' >> "$filters"
    cat "$config/rpmlintrc-static" >> "$filters"
fi
unreasoned=$(awk '/^addFilter\(/ && previous !~ /^#/ { print } NF { previous = $0 }' "$filters")
if [ -n "$unreasoned" ]; then
    echo "filters without a comment giving the reason:" >&2
    echo "$unreasoned" >&2
    exit 1
fi
# The packages as the arguments, so that blanks in their path stay.
set -- "$directory"/*.rpm
[ -f "$1" ] || { echo "no RPM in $directory" >&2; exit 1; }
status=0
rpmlint -c "$config/rpmlint.toml" -r "$filters" "$@" > "$report" 2>&1 || status=$?
cat "$report"
if [ "$status" != 0 ] || grep -q ': [EW]: ' "$report"; then
    echo "rpmlint reports errors or warnings that no filter covers (status $status)" >&2
    exit 1
fi
grep -q ' 0 errors, 0 warnings' "$report"
