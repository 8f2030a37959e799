# What the cross builds for 64- and 32-bit Windows share; included by mingw-w64-x86_64.cmake
# and mingw-w64-i686.cmake once they have set DOCHOST_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR.
# Tests run through wine as ctest starts them; the caller chooses WINEPREFIX (see
# scripts/test-windows.sh).
set(CMAKE_SYSTEM_NAME Windows)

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
