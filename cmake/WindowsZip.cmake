# Makes the zip for Windows users (cmake -P): the program, the Qt and MinGW runtime DLLs it
# loads, the plugins Qt loads for it, and the licence texts that go with them.
#   -DPROGRAM= -DQT_PREFIX= -DRUNTIME_DLLS= (a list) -DSOURCE_DIR= -DOBJDUMP= -DSTRIP= -DZIP=
#   -DNAME=
cmake_minimum_required(VERSION 3.25)
set(stage "${ZIP}.d/${NAME}")
file(REMOVE_RECURSE "${ZIP}.d")
file(MAKE_DIRECTORY "${stage}")

# The plugins, by folder: the window's platform and its style.
set(plugins platforms/qwindows.dll styles/qwindowsvistastyle.dll)
set(binaries "${PROGRAM}")
foreach(plugin IN LISTS plugins)
  get_filename_component(folder "${plugin}" DIRECTORY)
  file(COPY "${QT_PREFIX}/plugins/${plugin}" DESTINATION "${stage}/${folder}")
  list(APPEND binaries "${QT_PREFIX}/plugins/${plugin}")
endforeach()
file(COPY "${PROGRAM}" DESTINATION "${stage}")

# Every DLL these load, and those load in turn, that is Qt's or MinGW's; the rest is Windows'.
set(known)
foreach(dll IN LISTS RUNTIME_DLLS)
  get_filename_component(name "${dll}" NAME)
  string(TOLOWER "${name}" name)
  set(where_${name} "${dll}")
endforeach()
file(GLOB qt_dlls "${QT_PREFIX}/bin/*.dll")
foreach(dll IN LISTS qt_dlls)
  get_filename_component(name "${dll}" NAME)
  string(TOLOWER "${name}" name)
  set(where_${name} "${dll}")
endforeach()
while(binaries)
  list(POP_FRONT binaries binary)
  execute_process(COMMAND "${OBJDUMP}" -p "${binary}" OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "DLL Name: " "" name "${import}")
    string(TOLOWER "${name}" name)
    if(DEFINED where_${name} AND NOT name IN_LIST known)
      list(APPEND known "${name}")
      file(COPY "${where_${name}}" DESTINATION "${stage}")
      list(APPEND binaries "${where_${name}}")
    endif()
  endforeach()
endwhile()

# Without their symbols, which only a debugger reads: the zip is a third of the size.
file(GLOB_RECURSE stripped "${stage}/*.dll" "${stage}/*.exe")
execute_process(COMMAND "${STRIP}" --strip-unneeded ${stripped} COMMAND_ERROR_IS_FATAL ANY)

file(COPY "${SOURCE_DIR}/LICENSE" DESTINATION "${stage}")
set(licenses "${stage}/licenses")
file(MAKE_DIRECTORY "${licenses}")
file(COPY_FILE /usr/share/common-licenses/LGPL-3 "${licenses}/LGPL-3.txt")
file(COPY_FILE /usr/share/common-licenses/GPL-3 "${licenses}/GPL-3.txt")
file(COPY_FILE "${QT_PREFIX}/SOURCE.txt" "${licenses}/Qt-source.txt")
file(COPY_FILE /usr/share/doc/libqt6core6/copyright "${licenses}/qt6-base.copyright.txt")
file(COPY_FILE /usr/share/doc/gcc-mingw-w64-base/copyright
     "${licenses}/gcc-mingw-w64.copyright.txt")
file(COPY_FILE /usr/share/doc/mingw-w64-common/copyright "${licenses}/mingw-w64.copyright.txt")
file(WRITE "${licenses}/README.txt"
"Spatial Averaging is under the MIT License (LICENSE, beside the program).

It comes with libraries that are not its own:
- Qt 6 (Qt6*.dll and the plugin folders), under the GNU LGPL version 3 (LGPL-3.txt, which
  builds on GPL-3.txt). Qt-source.txt says which source it was built from and how: Debian's
  qt6-base source package of the version named there (apt-get source qt6-base=VERSION on
  Debian 12, or Debian's archive of old versions). The copyright and licence notices of Qt and of the
  libraries inside it are in qt6-base.copyright.txt. You may replace the Qt DLLs with your own
  build of the same Qt version.
- The GCC runtime (libstdc++-6.dll, libgcc_s_seh-1.dll), under the GNU GPL version 3 with the
  GCC Runtime Library Exception: gcc-mingw-w64.copyright.txt and GPL-3.txt.
- The MinGW-w64 winpthreads library (libwinpthread-1.dll), under the MIT and BSD licences
  in mingw-w64.copyright.txt.
")

file(REMOVE "${ZIP}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${ZIP}" --format=zip "${NAME}"
  WORKING_DIRECTORY "${ZIP}.d" COMMAND_ERROR_IS_FATAL ANY)
