# Debian's MinGW-w64 for 64-bit Windows, with posix threads: the toolchain that Qt for MinGW is
# built with (scripts/build-qt-mingw.sh, which ships this file with Qt's source as it is) and
# that the program's own toolchain file builds on. Libraries, headers and packages come from
# the target's folders only; programs (Qt's moc and rcc) from this machine. Each folder given
# as -DCMAKE_FIND_ROOT_PATH is searched beside the compiler's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# The target's folder, as the compiler knows it: the one that holds MinGW's own runtime library.
execute_process(COMMAND "${CMAKE_C_COMPILER}" -print-file-name=libmingw32.a
  OUTPUT_VARIABLE sa_mingw_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT IS_ABSOLUTE "${sa_mingw_runtime}")
  message(FATAL_ERROR "${CMAKE_C_COMPILER} does not know where libmingw32.a lies")
endif()
get_filename_component(sa_mingw_runtime "${sa_mingw_runtime}" REALPATH)
get_filename_component(sa_mingw_root "${sa_mingw_runtime}/../.." ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH "${sa_mingw_root}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
