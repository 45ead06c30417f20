#!/bin/sh
# Builds the packages of one kind twice from the same sources, each time
# from a copy of them in a directory of its own (two different paths, so
# that a build path that leaks into a program shows), and compares each
# package of the two builds byte for byte. On a difference it names the
# differing member and what differs about it.
#   reproducible.sh SOURCE_DIR WORK_DIR deb|rpm|zip|msi
set -eu
source=$1
work=$2
kind=$3
rm -rf "$work"
mkdir -p "$work"
# Both builds carry the time of the commit the sources are at.
SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
export SOURCE_DATE_EPOCH

# The build each kind is made from, and its packages: the Linux build
# packed by CPack, the Windows build packed by CPack (the ZIP) or by the
# installer's own target.
case "$kind" in
deb) preset=default options=-DVARNELO_TESTS=OFF generator=DEB packages='*.deb' ;;
rpm) preset=default options=-DVARNELO_TESTS=OFF generator=RPM packages='*.rpm' ;;
zip) preset=windows options= generator=ZIP packages='varnelo-*-win32.zip' ;;
msi) preset=windows options= generator= packages='varnelo-*-win32.msi' ;;
*) echo "reproducible.sh: no packages of kind '$kind' (deb, rpm, zip or msi)" >&2; exit 2 ;;
esac

# Makes the packages of the build in the current directory into folder $1.
make_packages() {
    if [ -n "$generator" ]; then
        (cd "build/$preset" && cpack -G "$generator" -B "$1")
    else
        cmake --build --preset "$preset" --target msi && mkdir -p "$1" && mv build/$preset/$packages "$1"
    fi
}

build() {
    copy=$1
    mkdir -p "$copy"
    # The sources as they are in the work tree: tracked and new files,
    # without what git ignores (build directories).
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf -) | tar -xf - -C "$copy"
    # $options unquoted: none or one word.
    (cd "$copy" && cmake --preset "$preset" $options > "$copy.log" 2>&1 &&
        cmake --build --preset "$preset" >> "$copy.log" 2>&1 &&
        make_packages "$copy.package" >> "$copy.log" 2>&1) ||
        { cat "$copy.log" >&2; exit 1; }
    ls "$copy.package"/$packages
}

# Unpacks one package into a directory: each member of a Debian package's
# ar archive as it is and, for its tar members, their files as well.
unpack() {
    mkdir -p "$2"
    if [ "$kind" = deb ]; then
        (cd "$2" && ar x "$1" && for tarball in *.tar*; do
            mkdir "$tarball.files" && tar -xf "$tarball" -C "$tarball.files"
            tar -tvf "$tarball" > "$tarball.listing"
        done)
    elif [ "$kind" = rpm ]; then
        # The header's fields as rpm shows them, the payload's listing and files.
        (cd "$2" && rpm -qp --xml "$1" > header.listing 2> /dev/null && mkdir payload.files &&
            rpm2cpio "$1" > payload.cpio && (cd payload.files && cpio -idm --quiet < ../payload.cpio) &&
            cpio -itv --quiet < payload.cpio > payload.listing)
    elif [ "$kind" = zip ]; then
        (cd "$2" && unzip -q "$1" -d files && unzip -Zl "$1" > listing)
    else
        # Each table as msiinfo exports it, the summary information, and
        # the files of the cabinet.
        (cd "$2" && mkdir tables.files && for table in $(msiinfo tables "$1"); do
            msiinfo export "$1" "$table" > "tables.files/$table"
        done && msiinfo suminfo "$1" > summary.listing && msiextract -C payload.files "$1" > /dev/null)
    fi
}

# Names what differs between a package of the first build and the same
# package of the second.
compare() {
    name=$(basename "$1")
    unpack "$1" "$work/first.unpacked/$name"
    unpack "$2" "$work/second.unpacked/$name"
    echo "$name differs between the two builds:" >&2
    (cd "$work/first.unpacked/$name" && find . -type f | sort) > "$work/members"
    while read -r member; do
        if ! cmp -s "$work/first.unpacked/$name/$member" "$work/second.unpacked/$name/$member"; then
            echo "  member $(printf %s "${member#./}" | sed "s,\.files/,: ,") differs" >&2
            case "$member" in
            *.listing | */listing) diff "$work/first.unpacked/$name/$member" "$work/second.unpacked/$name/$member" >&2 || true ;;
            esac
        fi
    done < "$work/members"
    (cd "$work/second.unpacked/$name" && find . -type f | sort) | diff "$work/members" - >&2 || true
}

first=$(build "$work/first")
build "$work/a-second-and-longer-directory" > /dev/null
failed=0
for package in $first; do
    other=$work/a-second-and-longer-directory.package/$(basename "$package")
    if cmp -s "$package" "$other"; then
        echo "$(basename "$package"): the two builds are byte for byte the same"
    else
        compare "$package" "$other"
        failed=1
    fi
done
exit "$failed"
