# WebAssembly programs with Debian's emscripten (package emscripten): its
# own CMake toolchain, which makes em++ the compiler, .js the executables'
# suffix and node the emulator.
set(VARNELO_EMSCRIPTEN_TOOLCHAIN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake CACHE FILEPATH
    "Emscripten's CMake toolchain file")
if(NOT EXISTS ${VARNELO_EMSCRIPTEN_TOOLCHAIN})
  message(FATAL_ERROR "The WebAssembly build cannot go without emscripten's toolchain, and there is none at "
                      "${VARNELO_EMSCRIPTEN_TOOLCHAIN}. Install Debian's emscripten: apt-get install emscripten")
endif()
include(${VARNELO_EMSCRIPTEN_TOOLCHAIN})
# emcc runs on node, as the programs do.
include(${CMAKE_CURRENT_LIST_DIR}/required_program.cmake)
varnelo_require_program(VARNELO_WEB_NODE NAMES node nodejs PACKAGES nodejs NO_CMAKE_FIND_ROOT_PATH
                        FOR "The WebAssembly build")

# emcc's JavaScript optimiser, run when a program is linked, loads acorn
# from Debian's node-acorn, which lies in /usr/share/nodejs: Debian's node
# looks there by itself, a node from elsewhere only when told.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
