# Shared part of the toolchain files for Linux on other processors, with
# Debian's cross compilers (g++-TRIPLE). The programs are linked statically
# (VARNELO_STATIC), so they run under qemu-user as they are; the tests
# built for the target run under the same emulator with the cross
# compiler's libraries. The including file sets VARNELO_CROSS_PROCESSOR
# and VARNELO_CROSS_TRIPLE.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${VARNELO_CROSS_PROCESSOR})
set(CMAKE_CXX_COMPILER ${VARNELO_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${VARNELO_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${VARNELO_CROSS_PROCESSOR} -L /usr/${VARNELO_CROSS_TRIPLE})
