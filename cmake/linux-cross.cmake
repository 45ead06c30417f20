# Shared part of the toolchain files for Linux on other processors, with
# Debian's cross compilers (g++-TRIPLE). The programs are linked statically
# (VARNELO_STATIC), so they run under qemu-user as they are; the tests
# built for the target run under the same emulator with the cross
# compiler's libraries. The including file sets VARNELO_CROSS_PROCESSOR
# and VARNELO_CROSS_TRIPLE.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${VARNELO_CROSS_PROCESSOR})
include(${CMAKE_CURRENT_LIST_DIR}/required_program.cmake)
varnelo_require_program(VARNELO_CROSS_CXX NAMES ${VARNELO_CROSS_TRIPLE}-g++ PACKAGES g++-${VARNELO_CROSS_TRIPLE}
                        FOR "The ${VARNELO_CROSS_PROCESSOR} build")
set(CMAKE_CXX_COMPILER ${VARNELO_CROSS_CXX})
set(CMAKE_FIND_ROOT_PATH /usr/${VARNELO_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The tests, which the build lists by running them, need the emulator.
if(NOT DEFINED VARNELO_TESTS OR VARNELO_TESTS)
  varnelo_require_program(VARNELO_CROSS_EMULATOR NAMES qemu-${VARNELO_CROSS_PROCESSOR} PACKAGES qemu-user
                          FOR "The tests of the ${VARNELO_CROSS_PROCESSOR} build")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${VARNELO_CROSS_PROCESSOR} -L /usr/${VARNELO_CROSS_TRIPLE})
