# Cross build of 32-bit Windows console programs with Debian's mingw-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/required_program.cmake)
varnelo_require_program(VARNELO_MINGW_CXX NAMES i686-w64-mingw32-g++ PACKAGES g++-mingw-w64-i686
                        FOR "The Windows build")
varnelo_require_program(VARNELO_MINGW_RC NAMES i686-w64-mingw32-windres PACKAGES g++-mingw-w64-i686
                        FOR "The Windows build")
set(CMAKE_CXX_COMPILER ${VARNELO_MINGW_CXX})
set(CMAKE_RC_COMPILER ${VARNELO_MINGW_RC})
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Double arithmetic in SSE2 (53-bit, a trap at the faulting instruction);
# one executable each, needing no DLL beyond the system's own.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
