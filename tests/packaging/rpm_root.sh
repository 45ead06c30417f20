#!/bin/sh
# The RPM packages as a Fedora or openSUSE user gets them: made by CPack,
# installed with rpm into a scratch root (install), for the tests that run
# the programs and build on the library from there; then erased again
# (remove), leaving nothing of theirs behind.
#   rpm_root.sh install BUILD_DIR OUT_DIR VERSION [static|shared]
#   rpm_root.sh remove OUT_DIR
set -eu
# Debian's rpm keeps its database in the home folder; a system's is here.
rpm_in() { rpm --root "$root" --dbpath /var/lib/rpm "$@" 2> "$out/rpm.stderr" || { cat "$out/rpm.stderr" >&2; return 1; }; }
# Every file left in the root but the database.
files_left() { (cd "$root" && find . -path ./var/lib/rpm -prune -o ! -type d -print); }

if [ "$1" = remove ]; then
    out=$2
    root=$out/root
    rpm_in -e varnelo textio-devel
    if [ -n "$(rpm_in -qa)" ]; then
        echo "still installed after rpm -e: $(rpm_in -qa)" >&2
        exit 1
    fi
    left=$(files_left)
    if [ -n "$left" ]; then
        echo "rpm -e left these files:" >&2
        echo "$left" >&2
        exit 1
    fi
    for folder in usr/include/textio usr/lib64/cmake/textio usr/share/doc/varnelo usr/share/doc/textio-devel \
        usr/share/licenses/varnelo usr/share/licenses/textio-devel; do
        if [ -e "$root/$folder" ]; then echo "rpm -e left /$folder" >&2; exit 1; fi
    done
    exit 0
fi

build=$2
out=$3
version=$4
linking=${5:-static}
root=$out/root
rm -rf "$out"
mkdir -p "$root"
# rpmbuild takes no blank in the path of the folder CPack packs in, and
# CPack refuses one: the RPMs are made in a scratch folder, wherever the
# build lies.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G RPM -B "$scratch" > "$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; exit 1; }
mkdir -p "$out/package"
mv "$scratch"/*.rpm "$out/package"
programs=$(ls "$out"/package/varnelo-"$version"-1.*.rpm)
library=$(ls "$out"/package/textio-devel-"$version"-1.*.rpm)
# The fields a user sees with rpm -qi: the project's version, a summary,
# a longer description, the licence and the URL.
field() { rpm -qp --qf "%{$2}" "$1" 2> /dev/null; }
for package in "$programs" "$library"; do
    [ "$(field "$package" VERSION)" = "$version" ]
    [ -n "$(field "$package" SUMMARY)" ] && [ -n "$(field "$package" LICENSE)" ]
    field "$package" URL | grep -q '^https://'
    [ "$(field "$package" DESCRIPTION | wc -l)" -gt 2 ]
    # Static programs require nothing but what rpm itself provides, others
    # the C library at least; the library pkg-config, for its textio.pc.
    requires=$(rpm -qpR "$package" 2> /dev/null | grep -v '^rpmlib(' || true)
    if [ "$package" = "$library" ]; then
        [ "$requires" = /usr/bin/pkg-config ] || { echo "textio-devel requires $requires" >&2; exit 1; }
        rpm -qp --provides "$package" 2> /dev/null | grep -q "^pkgconfig(textio) = $version\$"
    elif [ "$linking" = static ]; then
        [ -z "$requires" ] || { echo "$(basename "$package") requires $requires" >&2; exit 1; }
    else
        echo "$requires" | grep -q 'libc\.so'
    fi
    # The licence marked as such in /usr/share/licenses/NAME, as Fedora keeps it.
    name=$(field "$package" NAME)
    [ "$(rpm -qpL "$package" 2> /dev/null)" = "/usr/share/licenses/$name/COPYING" ]
    # The changelog's latest entry is this version's first release.
    rpm -qp --changelog "$package" 2> /dev/null | head -n 1 | grep -q " - $version-1\$" ||
        { echo "the latest changelog entry of $name is not $version-1" >&2; exit 1; }
    # Every file carries SOURCE_DATE_EPOCH or, without it, the commit's time.
    source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
    when=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}
    if rpm -qp --qf '[%{FILEMTIMES} %{FILENAMES}\n]' "$package" 2> /dev/null | grep -v "^$when "; then
        echo "files above of $name do not carry the time $when" >&2
        exit 1
    fi
done
[ "$(rpm -qpd "$programs" 2> /dev/null | sort | tr '\n' ' ')" = \
  "/usr/share/doc/varnelo/README.md /usr/share/man/man1/varnelo_1.1.gz /usr/share/man/man1/varnelo_2.1.gz " ]
[ "$(rpm -qpd "$library" 2> /dev/null)" = /usr/share/doc/textio-devel/library.md ]

rpm_in --initdb
# The scratch root has none of the libraries or tools they may require:
# the programs run with this machine's.
rpm_in -i --nodeps "$programs" "$library"
[ "$(rpm_in -qa | sort | tr '\n' ' ')" = "textio-devel-$version-1.x86_64 varnelo-$version-1.x86_64 " ]
for file in bin/varnelo_1 bin/varnelo_2 share/man/man1/varnelo_1.1.gz share/man/man1/varnelo_2.1.gz \
    include/textio/textio.h lib64/libtextio.a lib64/cmake/textio/textio-config.cmake lib64/pkgconfig/textio.pc; do
    test -f "$root/usr/$file" || { echo "rpm -i did not install /usr/$file" >&2; exit 1; }
done
