# Sourced by the scripts that set up a fresh clone: installs the Debian
# packages a route needs when any is missing. As root it installs them
# with apt-get (updating the package lists first, as a fresh machine has
# none); otherwise it names them, and how to install them, and fails.
#   install_missing WHAT PACKAGE...
# WHAT says what they are for ("the tests"), in the message to a user who
# is not root.

package_installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q '^install ok installed$'; }

install_missing() {
    local what=$1 package missing=()
    shift
    for package in "$@"; do
        package_installed "$package" || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    if [ "$(id -u)" != 0 ]; then
        echo "Missing Debian packages for $what: ${missing[*]}" >&2
        echo "Install them as root (apt-get install ${missing[*]}), or run this script as root." >&2
        [[ " ${missing[*]}" == *:i386* ]] && echo "(The :i386 ones need: dpkg --add-architecture i386.)" >&2
        return 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    [[ " ${missing[*]}" == *:i386* ]] && dpkg --add-architecture i386
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
}
