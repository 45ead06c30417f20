#!/bin/sh
# The Windows installer under wine, in a prefix of its own: installed
# silently, the divisor program run by its name alone from a new console
# in a scratch folder, so that the system PATH is what finds it, every
# byte of its output, its file and its status compared; removed again,
# after which the folder is gone and the PATH is as before. Then a
# package of a higher version installed over the first leaves one
# product, the newer, with the folder once on the PATH, and its removal
# again leaves nothing. Every wine command is bounded in time; the
# prefix's server is stopped at the end.
#   msi_install.sh WINDOWS_BUILD SOURCE_DIR WORK_DIR VERSION WIXL MSIBUILD MSIINFO MSIEXTRACT PERL
set -eu
build=$1
source=$2
work=$3
version=$4
wixl=$5
msibuild=$6
msiinfo=$7
msiextract=$8
perl=$9
rm -rf "$work"
mkdir -p "$work/prefix" "$work/scratch"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
trap 'wineserver -k 2> /dev/null || true' EXIT
# printf, not echo: the PATH's backslashes are shown as they are.
fail() { printf '%s\n' "$*" >&2; exit 1; }
bounded() {
    seconds=$1
    shift
    status=0
    timeout -k 5 "$seconds" "$@" || status=$?
    [ "$status" != 124 ] && [ "$status" != 137 ] || fail "$* did not end within $seconds seconds"
    return "$status"
}

# The package as README.md has it made, and one of a higher version made
# the same way from the same build.
cmake --build "$build" --target msi > "$work/msi.log" 2>&1 || { cat "$work/msi.log" >&2; exit 1; }
first=$build/varnelo-$version-win32.msi
newer_version=$(echo "$version" | awk -F. '{ printf "%d.%d.%d", $1, $2, $3 + 1 }')
newer=$work/varnelo-$newer_version-win32.msi
cmake -DBUILD_DIR="$build" -DSOURCE_DIR="$source" -DVERSION="$newer_version" -DOUTPUT="$newer" \
    -DWIXL="$wixl" -DMSIBUILD="$msibuild" -DMSIINFO="$msiinfo" -DPERL="$perl" \
    -P "$source/cmake/package_msi.cmake" > "$work/newer.log" 2>&1 || { cat "$work/newer.log" >&2; exit 1; }

# The prefix made as tests/windows/setup_wine.sh makes one.
bounded 300 wineboot -i < /dev/null > /dev/null 2>&1
bounded 300 wineserver -w

environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
system_path() {
    bounded 60 wine reg query "$environment" /v PATH < /dev/null | tr -d '\r' |
        sed -n 's/^ *PATH  *REG_[A-Z_]*SZ  *//p'
}
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The DisplayName and DisplayVersion of every product wine has installed.
products() {
    bounded 60 wine reg query "$uninstall_key" /s < /dev/null | tr -d '\r' |
        sed -n 's/^ *\(DisplayName\|DisplayVersion\)  *REG_SZ  *\(.*\)$/\1=\2/p'
}
folder='C:\Program Files\varnelo\'
installed=$WINEPREFIX/drive_c/Program\ Files/varnelo
path_before=$(system_path)
[ -n "$path_before" ] || fail "the fresh prefix has no system PATH"
products_before=$(products)

# msiexec, installing (/i) or removing (/x) a package without a window.
msiexec() {
    status=0
    bounded 120 wine msiexec "$1" "$2" /qn < /dev/null > "$work/msiexec.out" 2>&1 || status=$?
    [ "$status" = 0 ] || { cat "$work/msiexec.out" >&2; fail "msiexec $1 $(basename "$2") ended with status $status"; }
}
install() { msiexec /i "$1"; }
uninstall() { msiexec /x "$1"; }

# What the package holds is what is installed: both programs and the
# README.txt of the ZIP, nothing else, the folder once on the PATH.
check_installed() {
    mkdir "$work/extracted.$2"
    "$msiextract" -C "$work/extracted.$2" "$1" > /dev/null
    diff -r "$work/extracted.$2/Program Files/varnelo" "$installed" >&2 ||
        fail "what is installed in $folder differs from the package $(basename "$1")"
    (cd "$installed" && ls) > "$work/files"
    printf 'README.txt\nvarnelo_1.exe\nvarnelo_2.exe\n' | diff - "$work/files" >&2 ||
        fail "$folder holds other files than the programs and README.txt"
    cmp "$build/README.txt" "$installed/README.txt" || fail "the installed README.txt is not the ZIP's"
    path=$(system_path)
    [ "$path" = "$folder;$path_before" ] ||
        fail "the system PATH after installation is '$path', not the folder and then '$path_before'"
}

# Both gone again: no folder, the PATH as it was, no product.
check_removed() {
    [ ! -e "$installed" ] || { ls -la "$installed" >&2; fail "$folder is left after $1"; }
    path=$(system_path)
    [ "$path" = "$path_before" ] || fail "the system PATH after $1 is '$path', not '$path_before' as before"
    [ "$(products)" = "$products_before" ] || { products >&2; fail "a product is left after $1"; }
}

install "$first"
check_installed "$first" first

# A new console, in a folder without the programs, finds the program by
# its name through the PATH alone.
expected_out=$(printf 'uneti celobrojnu vrednost ciji se delioci deljivi sa tri traze\r\nsvi delioci deljivi sa 3 su u fajlu "delioci.dat"\r\nX')
expected_file=$(printf '%12s\r\n%12s\r\n%12s\r\nX' 3 9 27)
status=0
(cd "$work/scratch" && printf '27\n' | bounded 60 wine cmd /c varnelo_2 > ../out 2> ../err) || status=$?
out=$(cat "$work/out"; echo X)
err=$(cat "$work/err"; echo X)
file=$(cat "$work/scratch/delioci.dat" 2> /dev/null; echo X)
ran=true
[ "$status" = 0 ] || { echo "varnelo_2 through the PATH ended with status $status, not 0" >&2; ran=false; }
[ "$out" = "$expected_out" ] || { echo "its standard output:" >&2; od -c "$work/out" >&2; ran=false; }
[ "$err" = X ] || { echo "its standard error:" >&2; od -c "$work/err" >&2; ran=false; }
[ "$file" = "$expected_file" ] || { echo "its delioci.dat:" >&2; od -c "$work/scratch/delioci.dat" >&2; ran=false; }
$ran || fail "varnelo_2, run by name from a new console, did not give what it gives for 27"
(cd "$work/scratch" && ls) > "$work/files"
echo delioci.dat | diff - "$work/files" >&2 || fail "the run left other files than delioci.dat"

uninstall "$first"
check_removed "the removal of $(basename "$first")"

# The upgrade: the newer package replaces the older one.
install "$first"
install "$newer"
check_installed "$newer" newer
printf 'DisplayName=varnelo\nDisplayVersion=%s\n' "$newer_version" > "$work/expected_products"
products | grep -v -x -F "$products_before" > "$work/products" || true
diff "$work/expected_products" "$work/products" >&2 ||
    fail "after the upgrade to $newer_version wine lists other products than the newer varnelo alone"
uninstall "$newer"
check_removed "the removal of the upgrade"
echo "installed, run through the PATH, upgraded and removed again"
