#!/bin/sh
# Builds the packages twice from the same sources, each time from a copy
# of them at a path of its own (two different paths, so that a build path
# that leaks into a package shows), and compares each package of the two
# builds byte for byte. No path of a build, of its sources or its build
# directory, may be in any byte of what its packages hold, unpacked and
# uncompressed. A preset's build lies in a folder inside its copy's tree
# (build/PRESET), which no program or static library may name either. On
# a difference it names the differing member and what differs about it.
#   reproducible.sh SOURCE_DIR WORK_DIR deb|rpm|zip|msi|packager
# deb and rpm build the default preset in each copy's tree, zip and msi the
# windows preset. packager builds as a packager does, out of the tree and
# without a preset: cmake -S SOURCES -B BUILD -DCMAKE_BUILD_TYPE=Release,
# then cpack in BUILD. Each copy lies at a path with blanks in it, inside
# a folder that only its owner may enter (as root's home folder is). The
# first, a plain copy as from a tarball, is built by Ninja without the
# tests; the second, a repository as a clone is, by Makefiles with them,
# as that command makes it, and the tests whose verdict depends on where
# the build lies run there: the packages made, installed and unpacked,
# the programs and the example program run from there, and the documents'
# check. Both the .deb and the RPM files are compared.
set -eu
source=$1
work=$2
way=$3
rm -rf "$work"
mkdir -p "$work"
# Both builds carry the time of the commit the sources are at.
SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
jobs=$(nproc)

case "$way" in
deb | rpm) kinds=$way preset=default ;;
zip | msi) kinds=$way preset=windows ;;
packager) kinds="deb rpm" preset= ;;
*) echo "reproducible.sh: no way '$way' (deb, rpm, zip, msi or packager)" >&2; exit 2 ;;
esac

# Copies the sources as they are in the work tree, tracked and new files
# without what git ignores (build directories), to $1; with a second
# argument, as a repository of their own, as a fresh clone is.
copy_sources() {
    mkdir -p "$1"
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
        tar --null -T - -cf -) | tar -xf - -C "$1"
    if [ $# -gt 1 ]; then
        (cd "$1" && git init -q && git add -A &&
            git -c user.name=packager -c user.email=packager@localhost commit -qm "the sources under test")
    fi
}

# Makes the packages of each kind from the build in $1 and moves them to
# $2. (Called in a list, where set -e does not act: each step says when
# it fails.)
make_packages() {
    mkdir -p "$2" || return 1
    for kind in $kinds; do
        case "$kind" in
        deb) (cd "$1" && cpack -G DEB) && mv "$1"/*.deb "$2" || return 1 ;;
        rpm | zip)
            # rpmbuild takes no blank in the path of the folder CPack packs
            # in, and CPack refuses one: the RPMs are made in a scratch
            # folder (and the ZIP too, which CPack makes beside a checksum).
            scratch=$(mktemp -d) || return 1
            status=0
            if [ "$kind" = rpm ]; then generator=RPM; else generator=ZIP; fi
            (cd "$1" && cpack -G "$generator" -B "$scratch") && mv "$scratch"/*."$kind" "$2" || status=1
            rm -rf "$scratch"
            [ "$status" = 0 ] || return 1
            ;;
        msi) cmake --build "$1" --target msi && mv "$1"/varnelo-*-win32.msi "$2" || return 1 ;;
        esac
    done
}

# Builds the copy $1 with the preset, packages to $1.package.
preset_build() {
    copy_sources "$1"
    log=$1.log
    # The tests are left out of the Linux build (the windows preset has none).
    options=
    [ "$preset" = default ] && options=-DVARNELO_TESTS=OFF
    (cd "$1" && cmake --preset "$preset" $options > "$log" 2>&1 &&
        cmake --build --preset "$preset" >> "$log" 2>&1 &&
        make_packages "build/$preset" "$1.package" >> "$log" 2>&1) ||
        { cat "$log" >&2; exit 1; }
}

# Builds as a packager, in the folder $1: the sources in "$1/varnelo
# sources" (a repository of their own when $4 says so, else a plain copy,
# as from a tarball), the build in "$1/build" by generator $2, with the
# further options $3 (one word or none); packages to $1.package.
packager_build() {
    log=$1.log
    sources="$1/varnelo sources"
    if [ "$4" = repository ]; then copy_sources "$sources" repository; else copy_sources "$sources"; fi
    # $3 unquoted: none or one word.
    (cmake -S "$sources" -B "$1/build" -G "$2" -DCMAKE_BUILD_TYPE=Release $3 > "$log" 2>&1 &&
        cmake --build "$1/build" --parallel "$jobs" >> "$log" 2>&1 &&
        make_packages "$1/build" "$1.package" >> "$log" 2>&1) ||
        { cat "$log" >&2; exit 1; }
}

if [ -n "$preset" ]; then
    first=$work/first
    second=$work/a-second-and-longer-directory
    preset_build "$first"
    preset_build "$second"
else
    # The folder of the builds, as a home folder that none but its owner
    # may enter, in TMPDIR (or /tmp).
    home=$(mktemp -d -t varnelo-packager.XXXXXX)
    trap 'rm -rf "$home"' EXIT
    chmod 700 "$home"
    first="$home/first build"
    second="$home/a second and longer build"
    packager_build "$first" Ninja -DVARNELO_TESTS=OFF copy
    packager_build "$second" "Unix Makefiles" "" repository
fi

# Unpacks one package into a directory: each member of a Debian package's
# ar archive as it is and, for its tar members, their files as well. Each
# program and static library gets beside it the listing of its build ID
# and the names of its compilation units and their folders, and each
# static library the listing of its members (owner, mode, size, time).
unpack() {
    mkdir -p "$2"
    case "$1" in
    *.deb)
        (cd "$2" && ar x "$1" && for tarball in *.tar*; do
            mkdir "$tarball.files" && tar -xf "$tarball" -C "$tarball.files"
            tar -tvf "$tarball" > "$tarball.listing"
        done)
        ;;
    *.rpm)
        # The header's fields as rpm shows them, the payload's listing and files.
        (cd "$2" && rpm -qp --xml "$1" > header.listing 2> /dev/null && mkdir payload.files &&
            rpm2cpio "$1" > payload.cpio && (cd payload.files && cpio -idm --quiet < ../payload.cpio) &&
            cpio -itv --quiet < payload.cpio > payload.listing)
        ;;
    *.zip)
        # The listing without its first line, which names the file listed.
        (cd "$2" && unzip -q "$1" -d files && unzip -Zl "$1" | tail -n +2 > listing)
        ;;
    *.msi)
        # Each table as msiinfo exports it, the summary information, and
        # the files of the cabinet.
        (cd "$2" && mkdir tables.files && for table in $(msiinfo tables "$1"); do
            msiinfo export "$1" "$table" > "tables.files/$table"
        done && msiinfo suminfo "$1" > summary.listing && msiextract -C payload.files "$1" > /dev/null)
        ;;
    esac
    elf=$(printf '\177ELF')
    find "$2" -type f ! -name '*.listing' | while IFS= read -r file; do
        magic=$(head -c 7 "$file" | tr -d '\0')
        case "$magic" in
        "$elf"* | '!<arch>')
            readelf -n "$file" 2> /dev/null | grep 'Build ID' > "$file.build.listing" || true
            readelf --debug-dump=info "$file" 2> /dev/null | awk '
                /DW_TAG_compile_unit/ { unit = 1; next }
                /Abbrev Number/ { unit = 0 }
                unit && /DW_AT_(name|comp_dir)/ { sub(/.*\): /, ""); print }' >> "$file.build.listing"
            ;;
        esac
        if [ "$magic" = '!<arch>' ]; then
            TZ=UTC ar tv "$file" > "$file.members.listing"
        fi
    done
}

# What a package holds that names the path $3 of its build: each file of
# the package $1 unpacked in $2 (but the archives it was unpacked from),
# decompressed if compressed.
holding() {
    (cd "$2" && find . -type f | sort | while IFS= read -r file; do
        case "$file" in
        ./*/*) ;;
        ./*.tar | ./*.tar.gz | ./*.tar.xz | ./*.tar.zst | ./payload.cpio) continue ;;
        esac
        case "$file" in
        *.gz) gzip -dc "$file" ;;
        *) cat "$file" ;;
        esac | grep -q -a -F -e "$3" && echo "  $(basename "$1"): $(printf %s "${file#./}" | sed "s,\.files/,: ,")"
    done) || true
}

# What a package holds that names the text $3 in its programs and static
# libraries: each of them of the package $1 unpacked in $2, and the names
# of its compilation units and their folders (the listing beside it).
binaries_holding() {
    (cd "$2" && find . -type f -name '*.build.listing' | sort | while IFS= read -r listing; do
        file=${listing%.build.listing}
        cat "$file" "$listing" | grep -q -a -F -e "$3" &&
            echo "  $(basename "$1"): $(printf %s "${file#./}" | sed "s,\.files/,: ,")"
    done) || true
}

# Archive members that carry an owner, a mode or a time of their build.
undeterministic() {
    (cd "$1" && find . -name '*.members.listing' | sort | while IFS= read -r listing; do
        grep -v '^rw-r--r-- 0/0 .* Jan  1 00:00 1970 ' "$listing" |
            sed "s,^,  $(printf %s "${listing#./}" | sed 's,\.files/,: ,; s,\.members\.listing$,,'): ," || true
    done)
}

# Names what differs between a package of the first build and the same
# package of the second, unpacked.
compare() {
    name=$(basename "$1")
    echo "$name differs between the two builds:" >&2
    (cd "$work/first.unpacked/$name" && find . -type f | sort) > "$work/members"
    while IFS= read -r member; do
        if ! cmp -s "$work/first.unpacked/$name/$member" "$work/second.unpacked/$name/$member"; then
            echo "  member $(printf %s "${member#./}" | sed "s,\.files/,: ,") differs" >&2
            case "$member" in
            *.listing | */listing)
                diff "$work/first.unpacked/$name/$member" "$work/second.unpacked/$name/$member" >&2 || true
                ;;
            esac
        fi
    done < "$work/members"
    (cd "$work/second.unpacked/$name" && find . -type f | sort) | diff "$work/members" - >&2 || true
}

failed=0
if [ "$(ls "$first.package")" != "$(ls "$second.package")" ]; then
    echo "the two builds made different packages:" >&2
    ls "$first.package" "$second.package" >&2
    failed=1
fi
for package in "$first.package"/*; do
    name=$(basename "$package")
    other=$second.package/$name
    unpack "$package" "$work/first.unpacked/$name"
    unpack "$other" "$work/second.unpacked/$name"
    if cmp -s "$package" "$other"; then
        echo "$name: the two builds are byte for byte the same"
    else
        compare "$package" "$other"
        failed=1
    fi
    for build in first second; do
        if [ "$build" = first ]; then path=$first; else path=$second; fi
        leaks=$(holding "$package" "$work/$build.unpacked/$name" "$path")
        if [ -n "$leaks" ]; then
            echo "the $build build's path $path is in these files of $name:" >&2
            echo "$leaks" >&2
            failed=1
        fi
        # A preset builds in a folder inside the tree, build/PRESET: no
        # program or library may name it, as the path of its compilation
        # units' folder or of a source.
        if [ -n "$preset" ]; then
            inside=$(binaries_holding "$package" "$work/$build.unpacked/$name" "build/$preset")
            if [ -n "$inside" ]; then
                echo "the $build build's folder build/$preset, inside its tree, is in these files of $name:" >&2
                echo "$inside" >&2
                failed=1
            fi
        fi
        loose=$(undeterministic "$work/$build.unpacked/$name")
        if [ -n "$loose" ]; then
            echo "members of static libraries of the $build build's $name with an owner, mode or time of the build:" >&2
            echo "$loose" >&2
            failed=1
        fi
    done
done

# The tests whose verdict depends on where the build lies, from the
# packager's build with the tests.
if [ -z "$preset" ]; then
    (cd "$second/build" && ctest --parallel "$jobs" --output-on-failure \
        -R '^(package_|installed_|outside_project_|manual_|documents)' -E 'reproducible') > "$work/tests.log" 2>&1 ||
        { cat "$work/tests.log" >&2; echo "the tests above fail in the packager's build under $home" >&2; failed=1; }
    tail -n 3 "$work/tests.log"
fi
exit "$failed"
