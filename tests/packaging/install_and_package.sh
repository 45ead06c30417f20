#!/bin/sh
# Installs the build into a prefix, makes its packages and unpacks them
# into a scratch root, for the tests that run the programs, and build on
# the library, from there.
#   install_and_package.sh BUILD_DIR OUT_DIR deb|zip VERSION [static|shared]
set -eu
build=$1
out=$2
kind=$3
version=$4
linking=${5:-static}
rm -rf "$out"
mkdir -p "$out"
# Both pages are in MANPATH's section 1 and man shows them.
manual_pages() {
    for program in varnelo_1 varnelo_2; do
        test -f "$1/man1/$program.1.gz"
        MANPATH=$1 MANWIDTH=80 man "$program" 2> /dev/null | grep -q "^ *$program  *- " ||
            { echo "man does not show the page of $program from $1" >&2; exit 1; }
    done
}
if [ "$kind" = deb ]; then
    cmake --install "$build" --prefix "$out/prefix" > /dev/null
    test -x "$out/prefix/bin/varnelo_1"
    test -x "$out/prefix/bin/varnelo_2"
    test -f "$out/prefix/share/doc/varnelo/README.md"
    test -f "$out/prefix/include/textio/textio.h"
    test -f "$out/prefix/share/doc/libtextio-dev/library.md"
    # A manual page for each program, found by man as a user would look it up.
    manual_pages "$out/prefix/share/man"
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
    # The library's own package, unpacked into the same root: the header,
    # the archive, the CMake package and textio.pc where Debian keeps them,
    # its own copyright and changelog, and the page on writing a program on it.
    dev=$(ls "$out"/package/libtextio-dev_*.deb)
    [ "$(dpkg-deb --field "$dev" Version)" = "$version" ]
    [ "$(dpkg-deb --field "$dev" Section)" = libdevel ]
    [ -z "$(dpkg-deb --field "$dev" Depends)" ]
    dpkg -x "$dev" "$out/root"
    multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    for file in include/textio/textio.h include/textio/textio_units.h include/textio/textio.hpp lib/$multiarch/libtextio.a \
        lib/$multiarch/cmake/textio/textio-config.cmake lib/$multiarch/pkgconfig/textio.pc \
        share/doc/libtextio-dev/copyright share/doc/libtextio-dev/changelog.gz share/doc/libtextio-dev/library.md; do
        test -f "$out/root/usr/$file" || { echo "libtextio-dev has no /usr/$file" >&2; exit 1; }
    done
    test -x "$out/root/usr/bin/varnelo_2"
    test -f "$out/root/usr/share/doc/varnelo/README.md"
    manual_pages "$out/root/usr/share/man"
    # The copyright file in Debian's machine-readable form; the changelog's
    # latest entry is the package's version.
    head -n 1 "$out/root/usr/share/doc/varnelo/copyright" |
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
    latest=$(gzip -dc "$out/root/usr/share/doc/varnelo/changelog.gz" | head -n 1 | sed 's/^varnelo (\([^)]*\)).*/\1/')
    if [ "$latest" != "$version" ]; then
        echo "the changelog's latest entry is $latest, the project's version $version" >&2
        exit 1
    fi
    # Every member carries SOURCE_DATE_EPOCH or, without it, the commit's time.
    source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
    when=$(date -u -d "@${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}" '+%Y-%m-%d %H:%M')
    for package in "$deb" "$dev"; do
        if dpkg-deb --fsys-tarfile "$package" | TZ=UTC tar -tv | grep -v " $when "; then
            echo "members above of $(basename "$package") do not carry the time $when" >&2
            exit 1
        fi
    done
else
    (cd "$build" && cpack -G ZIP -B "$out/package" > /dev/null)
    zip=$(ls "$out"/package/varnelo-"$version"-win32.zip)
    mkdir -p "$out/root"
    (cd "$out/root" && cmake -E tar xf "$zip")
    # Everything in the one folder that README.md names.
    for file in varnelo_1.exe varnelo_2.exe README.txt; do
        test -f "$out/root/varnelo-$version-win32/$file"
    done
    # The text ends every line with CR LF, as a Windows reader expects.
    if LC_ALL=C grep -n -v "$(printf '\r')\$" "$out/root/varnelo-$version-win32/README.txt"; then
        echo "README.txt: the lines above do not end with CR LF" >&2
        exit 1
    fi
fi
