#!/bin/sh
# Packages made where git is not installed, without SOURCE_DATE_EPOCH:
# CPack makes them, and warns that git is not installed and how to give
# the packages a time without it, not that the sources are no git clone.
#   without_git.sh CPACK BUILD_DIR WORK_DIR
set -eu
cpack=$1
build=$2
work=$3
rm -rf "$work"
mkdir -p "$work/bin"
# Every program on the PATH but git.
saved_ifs=$IFS
IFS=:
for folder in $PATH; do
    [ -d "$folder" ] && ln -s "$folder"/* "$work/bin" 2> /dev/null || true
done
IFS=$saved_ifs
rm -f "$work/bin/git"
status=0
(cd "$build" && env -u SOURCE_DATE_EPOCH PATH="$work/bin" "$cpack" -G DEB -B "$work/package") > "$work/cpack.log" 2>&1 ||
    status=$?
# CMake breaks a warning's lines where it likes: the words as one line.
said=$(tr '\n' ' ' < "$work/cpack.log" | tr -s ' ')
failed=0
if [ "$status" != 0 ] || ! ls "$work/package"/*.deb > /dev/null 2>&1; then
    echo "cpack made no packages without git (status $status)" >&2
    failed=1
fi
for words in "SOURCE_DATE_EPOCH is not set, and git, which gives the time of the commit, is not installed." \
    "Install git, or set SOURCE_DATE_EPOCH to the time the packages are to carry"; do
    case "$said" in
    *"$words"*) ;;
    *) echo "cpack does not say: $words" >&2; failed=1 ;;
    esac
done
case "$said" in
*"git clone"* | *"no commit"*)
    echo "cpack speaks of a clone or a commit where git is missing" >&2
    failed=1
    ;;
esac
[ "$failed" = 0 ] || cat "$work/cpack.log" >&2
exit "$failed"
