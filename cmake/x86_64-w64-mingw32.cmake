# Debian's MinGW-w64 for 64-bit Windows, with posix threads. The runtime is linked in statically,
# so that the programs run under wine (or on Windows) without MinGW's DLLs beside them; with
# SA_MINGW_SHARED_RUNTIME on, the programs use its DLLs instead, as the Qt DLLs they load do, so
# that one runtime serves the whole process.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
if(NOT SA_MINGW_SHARED_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
# No folder of this machine in the programs: wherever the compiler writes a path (__FILE__, debug
# information), the source folder is written as "." and the build folder as "build" (the last
# map that fits applies, and the build folder may lie in the source).
get_filename_component(sa_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(sa_prefix_maps "-ffile-prefix-map=${sa_source_dir}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
set(CMAKE_C_FLAGS_INIT "${sa_prefix_maps}")
set(CMAKE_CXX_FLAGS_INIT "${sa_prefix_maps}")
# Tests and test discovery run under wine, through a script that hands Qt its settings.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
