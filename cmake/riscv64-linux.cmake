# Cross build of static 64-bit RISC-V Linux programs with Debian's riscv64-linux-gnu-g++.
set(VARNELO_CROSS_PROCESSOR riscv64)
set(VARNELO_CROSS_TRIPLE riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
