# Cross build for 64-bit Windows with Debian's mingw-w64 compilers; the programs run under Wine.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DDOCHOST_GUI=OFF
# Tests run through wine as ctest starts them; the caller chooses WINEPREFIX (see
# scripts/test-windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DOCHOST_MINGW_TRIPLE x86_64-w64-mingw32)
# The -posix compilers: GoogleTest needs std::thread and std::mutex, which the -win32 thread
# model lacks.
set(CMAKE_C_COMPILER ${DOCHOST_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DOCHOST_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DOCHOST_MINGW_TRIPLE}-windres)

# Headers and libraries come from the mingw-w64 tree only, never from the build machine's
# /usr/include; programs (wine) come from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${DOCHOST_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ run-time and the thread library go into each executable, so Wine needs no mingw DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(DOCHOST_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DOCHOST_WINE})
