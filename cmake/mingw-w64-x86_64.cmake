# Cross build for 64-bit Windows with Debian's mingw-w64 compilers; the programs run under Wine.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DDOCHOST_GUI=OFF
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DOCHOST_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
