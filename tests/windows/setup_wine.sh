#!/bin/sh
# Prepares wine for the tests (or, given "stop", stops its servers): a prefix for the current user and, when
# running as root, one owned by an unprivileged user for the read-only
# file cases; starts a persistent server so that each run is quick.
set -eu
prefix=$1
unprivileged=$2
export WINEDEBUG=-all
as_unprivileged() { setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$unprivileged" WINEPREFIX="$unprivileged" "$@"; }
if [ "${3:-}" = stop ]; then
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    [ "$(id -u)" != 0 ] || as_unprivileged wineserver -k 2>/dev/null || true
    exit 0
fi
mkdir -p "$prefix"
# The prefix is made, and everything wine does in its background after
# that is waited for, before the server that the tests use is started.
WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
WINEPREFIX="$prefix" wineboot -i < /dev/null > /dev/null 2>&1
WINEPREFIX="$prefix" wineserver -w
WINEPREFIX="$prefix" wineserver -p < /dev/null > /dev/null 2>&1
if [ "$(id -u)" = 0 ]; then
    mkdir -p "$unprivileged"
    chown 65534:65534 "$unprivileged"
    as_unprivileged wineserver -k 2>/dev/null || true
    as_unprivileged wineboot -i < /dev/null > /dev/null 2>&1
    as_unprivileged wineserver -w
    as_unprivileged wineserver -p < /dev/null > /dev/null 2>&1
fi
# One run settles the prefix, so that no test sees its first-run messages.
WINEPREFIX="$prefix" wine cmd /c exit 0 > /dev/null 2>&1 || true
