#!/bin/sh
# Builds a package twice from the same sources, each time from a copy of
# them in a directory of its own (two different paths, so that a build
# path that leaks into a program shows), and compares the two packages
# byte for byte. On a difference it names the differing member and what
# differs about it.
#   reproducible.sh SOURCE_DIR WORK_DIR deb|zip
set -eu
source=$1
work=$2
kind=$3
rm -rf "$work"
mkdir -p "$work"
# Both builds carry the time of the commit the sources are at.
SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
export SOURCE_DATE_EPOCH

build() {
    copy=$1
    mkdir -p "$copy"
    # The sources as they are in the work tree: tracked and new files,
    # without what git ignores (build directories).
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf -) | tar -xf - -C "$copy"
    if [ "$kind" = deb ]; then
        (cd "$copy" && cmake --preset default -DVARNELO_TESTS=OFF > "$copy.log" 2>&1 &&
            cmake --build --preset default >> "$copy.log" 2>&1 &&
            cd build/default && cpack -G DEB -B "$copy.package" >> "$copy.log" 2>&1) ||
            { cat "$copy.log" >&2; exit 1; }
        ls "$copy.package"/varnelo_*.deb
    else
        (cd "$copy" && cmake --preset windows > "$copy.log" 2>&1 &&
            cmake --build --preset windows >> "$copy.log" 2>&1 &&
            cd build/windows && cpack -G ZIP -B "$copy.package" >> "$copy.log" 2>&1) ||
            { cat "$copy.log" >&2; exit 1; }
        ls "$copy.package"/varnelo-*-win32.zip
    fi
}

first=$(build "$work/first")
second=$(build "$work/a-second-and-longer-directory")
if cmp -s "$first" "$second"; then
    echo "$(basename "$first"): the two builds are byte for byte the same"
    exit 0
fi

# Unpacks one package into a directory: each member of a Debian package's
# ar archive as it is and, for its tar members, their files as well.
unpack() {
    mkdir -p "$2"
    if [ "$kind" = deb ]; then
        (cd "$2" && ar x "$1" && for tarball in *.tar*; do
            mkdir "$tarball.files" && tar -xf "$tarball" -C "$tarball.files"
            tar -tvf "$tarball" > "$tarball.listing"
        done)
    else
        (cd "$2" && unzip -q "$1" -d files && unzip -Zl "$1" > listing)
    fi
}
unpack "$first" "$work/first.unpacked"
unpack "$second" "$work/second.unpacked"
echo "$(basename "$first") differs between the two builds:" >&2
(cd "$work/first.unpacked" && find . -type f | sort) > "$work/members"
while read -r member; do
    if ! cmp -s "$work/first.unpacked/$member" "$work/second.unpacked/$member"; then
        echo "  member $(printf %s "${member#./}" | sed "s,\.files/,: ,") differs" >&2
        case "$member" in
        *.listing | */listing) diff "$work/first.unpacked/$member" "$work/second.unpacked/$member" >&2 || true ;;
        esac
    fi
done < "$work/members"
(cd "$work/second.unpacked" && find . -type f | sort) | diff "$work/members" - >&2 || true
exit 1
