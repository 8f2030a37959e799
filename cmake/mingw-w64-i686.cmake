# Cross build for 32-bit Windows with Debian's mingw-w64 compilers; the programs run under
# Wine's 32-bit loader (Debian's wine32:i386).
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DDOCHOST_GUI=OFF
set(CMAKE_SYSTEM_PROCESSOR i686)
set(DOCHOST_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
