# The program on Windows: where the Qt and MinGW runtime DLLs that it loads lie, for the tests
# under wine and for the zip that a Windows user unpacks.
get_target_property(sa_qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT sa_qt_core)
  get_target_property(sa_qt_core Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(SA_QT_BIN "${sa_qt_core}" DIRECTORY)
get_filename_component(SA_QT_PREFIX "${SA_QT_BIN}" DIRECTORY)

set(SA_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "The compiler does not know where ${dll} lies")
  endif()
  get_filename_component(path "${path}" REALPATH)
  list(APPEND SA_RUNTIME_DLLS "${path}")
endforeach()

if(CMAKE_CROSSCOMPILING_EMULATOR)
  # Under wine, the programs find the DLLs where they lie.
  set(sa_dll_dirs "${SA_QT_BIN}")
  foreach(dll IN LISTS SA_RUNTIME_DLLS)
    get_filename_component(dir "${dll}" DIRECTORY)
    list(APPEND sa_dll_dirs "${dir}")
  endforeach()
  list(REMOVE_DUPLICATES sa_dll_dirs)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 SA_WINE_RUN)
  foreach(dir IN LISTS sa_dll_dirs)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR --dll-dir "${dir}")
  endforeach()
endif()
