#!/bin/sh
# The RPM checker on the packages, with the project's settings and filters
# (cmake/rpm/): no error or warning may remain, no filter may be unused
# (rpmlint reports one as an error), and every filter has a comment right
# above it that gives its reason.
#   rpmlint.sh DIRECTORY CONFIG_DIR   (where the packages are; cmake/rpm)
set -eu
packages=$(ls "$1"/*.rpm)
config=$2
if ! command -v rpmlint > /dev/null; then
    echo "rpmlint is missing: install the Debian package rpmlint (tests/run-all.sh does)" >&2
    exit 1
fi
unreasoned=$(awk '/^addFilter\(/ && previous !~ /^#/ { print } NF { previous = $0 }' "$config/rpmlintrc")
if [ -n "$unreasoned" ]; then
    echo "filters without a comment giving the reason:" >&2
    echo "$unreasoned" >&2
    exit 1
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
# shellcheck disable=SC2086
rpmlint -c "$config/rpmlint.toml" -r "$config/rpmlintrc" $packages > "$report" 2>&1 || status=$?
cat "$report"
if [ "$status" != 0 ] || grep -q ': [EW]: ' "$report"; then
    echo "rpmlint reports errors or warnings that no filter covers (status $status)" >&2
    exit 1
fi
grep -q ' 0 errors, 0 warnings' "$report"
