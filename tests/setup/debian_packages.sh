#!/usr/bin/env bash
# What install_missing (tools/debian-packages.sh) does as root and as
# another user, with every package it is given installed and with one
# missing: its exit status, every byte it writes to standard output and
# standard error, and each call it makes of apt-get and dpkg, which a
# PATH of its own records instead of running them (the packages are
# looked up with the real dpkg-query). Root is root, or, for a user who is
# not, root of a user namespace of its own (unshare -r); the other user is
# nobody (setpriv), or the user who runs the test when that is not root.
#   debian_packages.sh SOURCE_DIR WORK_DIR
set -uo pipefail
source_dir=$1
work=$2
rm -rf "$work"
mkdir -p "$work" || exit 1
# Reached by the other user too, who may not enter the tree.
chmod 755 "$work"
cp "$source_dir/tools/debian-packages.sh" "$work/" || exit 1
mkdir "$work/bin"
for tool in apt-get dpkg; do
    printf '#!/bin/sh\necho "%s $*" >> "$CALLS"\n' "$tool" > "$work/bin/$tool"
    chmod 755 "$work/bin/$tool"
done
failed=0

# Packages every Debian system has installed, and one that none has.
installed="bash coreutils dpkg"
missing=varnelo-no-such-package

# Runs install_missing "the tests" PACKAGES... as WHO (root or other) and
# compares what it did with what is expected: the exit status, standard
# output, standard error and the calls of apt-get and dpkg, in order.
#   expect NAME WHO PACKAGES STATUS OUT ERR CALLS
cases=0
expect() {
    local name=$1 who=$2 packages=$3 status=$4 out=$5 err=$6 calls=$7 case=$work/$((++cases)) got
    mkdir "$case" && chmod 777 "$case"
    : > "$case/calls" && chmod 666 "$case/calls"
    local command=(env -i "PATH=$work/bin:/usr/bin:/bin" "CALLS=$case/calls"
        bash -c '. "$1" && shift && install_missing "the tests" "$@"' bash "$work/debian-packages.sh")
    local as=()
    if [ "$who" = root ] && [ "$(id -u)" != 0 ]; then as=(unshare -r); fi
    if [ "$who" = other ] && [ "$(id -u)" = 0 ]; then as=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
    # shellcheck disable=SC2086 # the packages are words
    (cd "$case" && "${as[@]}" "${command[@]}" $packages > "$case/out" 2> "$case/err" < /dev/null)
    got=$?
    local wrong=()
    [ "$got" = "$status" ] || wrong+=("exit status $got, not $status")
    printf '%s' "$out" | cmp -s - "$case/out" || wrong+=("standard output")
    printf '%s' "$err" | cmp -s - "$case/err" || wrong+=("standard error")
    printf '%s' "$calls" | cmp -s - "$case/calls" || wrong+=("the calls of apt-get and dpkg")
    if [ ${#wrong[@]} -gt 0 ]; then
        echo "$name (as $who, packages: $packages): wrong: $(printf '%s; ' "${wrong[@]}")"
        echo "--- standard output, expected then got:"; printf '%s' "$out"; echo "---"; cat "$case/out"
        echo "--- standard error, expected then got:"; printf '%s' "$err"; echo "---"; cat "$case/err"
        echo "--- calls, expected then got:"; printf '%s' "$calls"; echo "---"; cat "$case/calls"
        failed=1
    fi
}

expect "nothing missing" root "$installed" 0 '' '' ''
expect "nothing missing" other "$installed" 0 '' '' ''
expect "one missing" root "$installed $missing" 0 '' '' \
    "apt-get update
apt-get install -y --no-install-recommends $missing
"
expect "one missing" other "$installed $missing" 1 '' \
    "Missing Debian packages for the tests: $missing
Install them as root (apt-get install $missing), or run this script as root.
" ''
expect "one of another architecture missing" root "bash $missing:i386" 0 '' '' \
    "dpkg --add-architecture i386
apt-get update
apt-get install -y --no-install-recommends $missing:i386
"

[ "$failed" = 0 ] && rm -rf "$work"
exit $failed
