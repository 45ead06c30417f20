#!/bin/sh
# Reads the version resource back from each Windows program (exiftool,
# Debian package libimage-exiftool-perl) and compares it with the
# project's version: the numeric version and the texts a Windows user
# sees in the file's properties.
#   version_resource.sh VERSION PROGRAM.exe...
set -eu
version=$1
shift
if ! command -v exiftool > /dev/null; then
    echo "exiftool is missing: install the Debian package libimage-exiftool-perl (tests/run-all.sh does)" >&2
    exit 1
fi
# The numeric version has four parts; project(VERSION) gives three.
numeric=$(echo "$version.0.0.0" | cut -d. -f1-4)
status=0
for exe; do
    name=$(basename "$exe")
    check() {
        actual=$(exiftool -s -s -s "-$1" "$exe")
        if [ "$actual" != "$2" ]; then
            echo "$name: $1 is '$actual', expected '$2'" >&2
            status=1
        fi
    }
    check FileVersionNumber "$numeric"
    check ProductVersionNumber "$numeric"
    check FileVersion "$version"
    check ProductVersion "$version"
    check ProductName varnelo
    check OriginalFileName "$name"
    check InternalName "${name%.exe}"
    description=$(exiftool -s -s -s -FileDescription "$exe")
    [ -n "$description" ] || { echo "$name: no FileDescription" >&2; status=1; }
    echo "$name: $version, $description"
done
exit $status
