# Cross build of static big-endian 64-bit s390x Linux programs with Debian's s390x-linux-gnu-g++.
set(VARNELO_CROSS_PROCESSOR s390x)
set(VARNELO_CROSS_TRIPLE s390x-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
