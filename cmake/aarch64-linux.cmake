# Cross build of static 64-bit ARM Linux programs with Debian's aarch64-linux-gnu-g++.
set(VARNELO_CROSS_PROCESSOR aarch64)
set(VARNELO_CROSS_TRIPLE aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
