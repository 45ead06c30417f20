#!/bin/bash
# Each preset, configured where a tool it needs is not, stops at configure
# time with a message that names the tool and the Debian package to
# install, and configures nothing more. The tool is made absent by naming
# a path where there is none in its variable, as a tool missing from PATH
# leaves it.
#   tests/configure/missing_tools.sh SOURCE_DIR WORK_DIR
set -uo pipefail
source=$1
work=$2
mkdir -p "$work"
absent=$work/absent   # never made

# preset | variable | tool | package the message names
rows='
windows | VARNELO_MINGW_CXX            | i686-w64-mingw32-g++      | g++-mingw-w64-i686
windows | VARNELO_MINGW_RC             | i686-w64-mingw32-windres  | g++-mingw-w64-i686
aarch64 | VARNELO_CROSS_CXX            | aarch64-linux-gnu-g++     | g++-aarch64-linux-gnu
riscv64 | VARNELO_CROSS_CXX            | riscv64-linux-gnu-g++     | g++-riscv64-linux-gnu
s390x   | VARNELO_CROSS_CXX            | s390x-linux-gnu-g++       | g++-s390x-linux-gnu
riscv64 | VARNELO_CROSS_EMULATOR       | qemu-riscv64              | qemu-user
web     | VARNELO_EMSCRIPTEN_TOOLCHAIN | emscripten                | emscripten
web     | VARNELO_WEB_NODE             | node                      | nodejs
web     | VARNELO_NPM                  | npm                       | npm
wine    | WINE                         | wine                      | wine wine32:i386
wine    | WIXL                         | wixl                      | wixl
wine    | MSIBUILD                     | msibuild                  | msitools
qemu    | QEMU_AARCH64                 | qemu-aarch64              | qemu-user
node    | VARNELO_NODE                 | node                      | nodejs
node    | VARNELO_NPM                  | npm                       | npm
node    | VARNELO_BROWSER_CHROMIUM     | chromium                  | chromium
node    | VARNELO_BROWSER_CHROMEDRIVER | chromedriver              | chromium-driver
node    | VARNELO_BROWSER_PYTHON       | VARNELO_BROWSER_PYTHON    | python3-selenium
'
failed=0
while IFS='|' read -r preset variable tool packages; do
    read -r preset <<< "$preset"
    [ -n "$preset" ] || continue
    read -r variable <<< "$variable"
    read -r tool <<< "$tool"
    read -r packages <<< "$packages"
    build=$work/$preset-$variable
    rm -rf "$build"
    log=$build.log
    (cd "$source" && cmake --preset "$preset" -B "$build" -D"$variable=$absent/$tool") > "$log" 2>&1
    status=$?
    # The message as one line: CMake breaks it across lines.
    message=$(tr -s ' \n' '  ' < "$log")
    problem=""
    if [ "$status" = 0 ]; then problem="configured all the same"
    elif grep -q "Generating done" "$log"; then problem="generated a build all the same"
    elif [[ $message != *"$tool"* ]]; then problem="does not name $tool"
    elif [[ $message != *"apt-get install $packages"* ]]; then problem="does not say: apt-get install $packages"
    fi
    if [ -n "$problem" ]; then
        echo "preset $preset without $tool ($variable): the configuration $problem:" >&2
        cat "$log" >&2
        failed=1
    fi
done <<< "$rows"
exit "$failed"
