# WebAssembly programs with Debian's emscripten (package emscripten): its
# own CMake toolchain, which makes em++ the compiler, .js the executables'
# suffix and node the emulator.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emcc's JavaScript optimiser, run when a program is linked, loads acorn
# from Debian's node-acorn, which lies in /usr/share/nodejs: Debian's node
# looks there by itself, a node from elsewhere only when told.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
