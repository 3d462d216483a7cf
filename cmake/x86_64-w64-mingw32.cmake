# The program for 64-bit Windows, with Debian's MinGW-w64 as mingw-toolchain.cmake sets it up.
# The runtime is linked in statically, so that the programs run under wine (or on Windows)
# without MinGW's DLLs beside them; with SA_MINGW_SHARED_RUNTIME on, the programs use its DLLs
# instead, as the Qt DLLs they load do, so that one runtime serves the whole process. Qt's and
# GoogleTest's folders for Windows go in as -DCMAKE_FIND_ROOT_PATH.
include("${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake")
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
