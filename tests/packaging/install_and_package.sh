#!/bin/sh
# Installs the build into a prefix, makes its package and unpacks the
# package into a scratch root, for the tests that run the programs from
# there.
#   install_and_package.sh BUILD_DIR OUT_DIR deb|zip VERSION [static|shared]
set -eu
build=$1
out=$2
kind=$3
version=$4
linking=${5:-static}
rm -rf "$out"
mkdir -p "$out"
if [ "$kind" = deb ]; then
    cmake --install "$build" --prefix "$out/prefix" > /dev/null
    test -x "$out/prefix/bin/varnelo_1"
    test -x "$out/prefix/bin/varnelo_2"
    test -f "$out/prefix/share/doc/varnelo/README.md"
    (cd "$build" && cpack -G DEB -B "$out/package" > /dev/null)
    deb=$(ls "$out"/package/varnelo_*.deb)
    # Its fields: the version of the project, a maintainer, a summary and a
    # longer description; static programs need no library, others name
    # the C library at least.
    field() { dpkg-deb --field "$deb" "$1"; }
    [ "$(field Package)" = varnelo ]
    [ "$(field Version)" = "$version" ]
    field Maintainer | grep -q '^[^<]* <[^>]*@[^>]*>$'
    [ "$(field Description | wc -l)" -gt 2 ]
    if [ "$linking" = static ]; then [ -z "$(field Depends)" ]; else field Depends | grep -q libc6; fi
    dpkg -x "$deb" "$out/root"
    test -x "$out/root/usr/bin/varnelo_2"
    test -f "$out/root/usr/share/doc/varnelo/README.md"
else
    (cd "$build" && cpack -G ZIP -B "$out/package" > /dev/null)
    zip=$(ls "$out"/package/varnelo-"$version"-win32.zip)
    mkdir -p "$out/root"
    (cd "$out/root" && cmake -E tar xf "$zip")
    for file in varnelo_1.exe varnelo_2.exe README.txt; do
        test -f "$out"/root/varnelo-*-win32/$file
    done
fi
