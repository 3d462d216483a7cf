# Makes the zip for Windows users (cmake -P): the program, the Qt and MinGW runtime DLLs it
# loads, the plugins Qt loads for it, README.txt, the licence texts that go with them and how its
# Qt was built, every text with Windows' line ends; and beside the zip the corresponding source
# of its Qt, as scripts/build-qt-mingw.sh made it.
#   -DPROGRAM= -DQT_PREFIX= -DRUNTIME_DLLS= (a list) -DSOURCE_DIR= -DOBJDUMP= -DSTRIP= -DZIP=
#   -DNAME= -DVERSION= -DQT_SOURCE_ARCHIVE=
cmake_minimum_required(VERSION 3.25)
set(stage "${ZIP}.d/${NAME}")
file(REMOVE_RECURSE "${ZIP}.d")
file(MAKE_DIRECTORY "${stage}")

# The plugins, by folder: the window's platform and its style, which Qt 6.4 builds as
# qwindowsvistastyle and Qt 6.7 on as qmodernwindowsstyle (the Vista style and Windows 11's).
set(plugins platforms/qwindows.dll)
foreach(style qwindowsvistastyle qmodernwindowsstyle)
  if(EXISTS "${QT_PREFIX}/plugins/styles/${style}.dll")
    list(APPEND plugins styles/${style}.dll)
  endif()
endforeach()
if(NOT plugins MATCHES "styles/")
  message(FATAL_ERROR "${QT_PREFIX}/plugins/styles holds no Windows style plugin")
endif()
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

# A text for Windows: every line ends with CR LF.
function(write_text path text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${path}" "${text}")
endfunction()
function(copy_text from to)
  file(READ "${from}" text)
  write_text("${to}" "${text}")
endfunction()

get_filename_component(source_archive "${QT_SOURCE_ARCHIVE}" NAME)
file(COPY_FILE "${QT_PREFIX}/source.tar.xz" "${QT_SOURCE_ARCHIVE}" ONLY_IF_DIFFERENT)
file(READ "${QT_PREFIX}/BUILD.txt" qt_build)
string(REGEX MATCH "\nBuilt with: ([^\n]*)" built_with "${qt_build}")
set(built_with "${CMAKE_MATCH_1}")
if(NOT built_with)
  message(FATAL_ERROR "${QT_PREFIX}/BUILD.txt does not say what Qt was built with")
endif()
string(REGEX MATCH "\nSource: Debian's source package qt6-base ([^, \n]+)" qt_source "${qt_build}")
set(qt_source_version "${CMAKE_MATCH_1}")
if(NOT qt_source_version)
  message(FATAL_ERROR "${QT_PREFIX}/BUILD.txt does not name the version of qt6-base")
endif()

# How this Qt was built, for whoever has the zip alone: the script and the toolchain file, as
# the source archive holds them (BUILD.txt names them as lying beside it).
set(recipe "${ZIP}.d/recipe")
file(ARCHIVE_EXTRACT INPUT "${QT_PREFIX}/source.tar.xz" DESTINATION "${recipe}"
  PATTERNS "*-source/build-qt-mingw.sh" "*-source/mingw-toolchain.cmake")
file(GLOB recipe_files "${recipe}/*-source/*")
list(LENGTH recipe_files recipe_count)
if(NOT recipe_count EQUAL 2)
  message(FATAL_ERROR "${QT_PREFIX}/source.tar.xz lacks build-qt-mingw.sh or mingw-toolchain.cmake")
endif()

set(SOURCE_ARCHIVE "${source_archive}")
set(QT_SOURCE_VERSION "${qt_source_version}")
file(READ "${SOURCE_DIR}/app/README-Windows.txt.in" readme)
string(CONFIGURE "${readme}" readme @ONLY)
write_text("${stage}/README.txt" "${readme}")
copy_text("${SOURCE_DIR}/LICENSE" "${stage}/LICENSE")

set(licenses "${stage}/licenses")
file(MAKE_DIRECTORY "${licenses}")
copy_text(/usr/share/common-licenses/LGPL-3 "${licenses}/LGPL-3.txt")
copy_text(/usr/share/common-licenses/GPL-3 "${licenses}/GPL-3.txt")
copy_text("${QT_PREFIX}/BUILD.txt" "${licenses}/Qt-build.txt")
# As they are in the source archive, byte for byte: they run on Debian.
file(COPY ${recipe_files} DESTINATION "${licenses}")
set(copyrights
  qt6-base /usr/share/doc/qt6-base-dev/copyright
  gcc-mingw-w64 /usr/share/doc/gcc-mingw-w64-base/copyright
  mingw-w64 /usr/share/doc/mingw-w64-common/copyright)
# The licence texts that Debian's copyright files name by the folder Debian keeps them in.
set(common)
while(copyrights)
  list(POP_FRONT copyrights name file)
  copy_text("${file}" "${licenses}/${name}.copyright.txt")
  file(READ "${file}" text)
  string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+_-]*[A-Za-z0-9+_-]" named
         "${text}")
  list(APPEND common ${named})
endwhile()
list(REMOVE_DUPLICATES common)
list(SORT common)
set(common_list "")
foreach(path IN LISTS common)
  get_filename_component(license "${path}" NAME)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "A copyright file names ${path}, which this system lacks")
  endif()
  copy_text("${path}" "${licenses}/common-licenses/${license}.txt")
  string(APPEND common_list "  ${path}: common-licenses\\${license}.txt\n")
endforeach()

write_text("${licenses}/README.txt"
"Spatial Averaging is under the MIT License (LICENSE, beside the program).

It comes with libraries that are not its own:
- Qt 6 (Qt6*.dll and the plugin folders platforms and styles), under the GNU LGPL version 3
  (LGPL-3.txt, which builds on GPL-3.txt). The copyright and licence notices of Qt and of the
  libraries inside it are in qt6-base.copyright.txt. Its corresponding source:
  - Debian's source package qt6-base, version ${qt_source_version}, with Debian's patches
    applied (dpkg-source -x applies them). Debian keeps every version it published at
    snapshot.debian.org; on Debian, apt-get source qt6-base=${qt_source_version} fetches it.
  - How it was built, here beside this file: Qt-build.txt (the compiler, the configure line and
    the compiler flags), build-qt-mingw.sh (the script that fetched, patched, configured and
    built it) and mingw-toolchain.cmake (the toolchain file of the configure line), the last
    two as the archive below holds them.
  - Both together in one archive, ${source_archive},
    published beside this zip. Whoever passes this zip on is to pass that archive on with it,
    or to offer it.
  You may replace the Qt DLLs with your own build of the same Qt version. For the program and
  the runtime DLLs here to work with it, build it as this one was built:
    ${built_with}
- The GCC runtime (libstdc++-6.dll, libgcc_s_seh-1.dll), under the GNU GPL version 3 with the
  GCC Runtime Library Exception: gcc-mingw-w64.copyright.txt and GPL-3.txt.
- The MinGW-w64 winpthreads library (libwinpthread-1.dll), under the MIT and BSD licences
  in mingw-w64.copyright.txt.

The copyright files name licence texts by the folder that Debian keeps them in; here they are in
the folder common-licenses:
${common_list}")

file(REMOVE "${ZIP}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${ZIP}" --format=zip "${NAME}"
  WORKING_DIRECTORY "${ZIP}.d" COMMAND_ERROR_IS_FATAL ANY)
