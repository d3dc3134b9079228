# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model, which std::thread needs), and running what is built with wine.
# Programs are linked statically, so that they start under wine without the
# compiler's DLLs on a search path.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# CTest, and the test discovery after each build, start the programs through
# wine when it is installed, in a wine prefix of the build folder's own that
# is made on first use and kept; wine's own messages are off, and it is kept
# from offering to install Mono and Gecko, which console programs never need.
find_program(PARVELA_WINE wine)
if(PARVELA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${CMAKE_COMMAND};-E;env;WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;${PARVELA_WINE}")
endif()
