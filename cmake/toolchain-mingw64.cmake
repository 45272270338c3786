# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the posix-threads
# flavour, which std::thread and std::mutex need) against Qt 6 for Windows. The
# programs run under wine through cmake/wine-run, each build folder with its own
# wine prefix.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)
set(CMAKE_AR ${mingw_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw_triple}-gcc-ranlib-posix CACHE FILEPATH "")

# Qt for Windows: $ORNA_QT_WINDOWS, or the copy scripts/windows-qt keeps in the
# user's cache (made on the first configure). Every find below the root path only
# looks inside these roots, so Qt's folder is one of them; a prefix given as a
# cache variable would be searched under the mingw root and never found.
set(ORNA_QT_WINDOWS "$ENV{ORNA_QT_WINDOWS}")
if(NOT ORNA_QT_WINDOWS)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(ORNA_QT_WINDOWS "$ENV{XDG_CACHE_HOME}/orna-editor/qt6-mingw-6.4.2")
  else()
    set(ORNA_QT_WINDOWS "$ENV{HOME}/.cache/orna-editor/qt6-mingw-6.4.2")
  endif()
endif()
if(NOT EXISTS "${ORNA_QT_WINDOWS}/lib/cmake/Qt6/Qt6Config.cmake")
  execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-qt"
                  OUTPUT_VARIABLE ORNA_QT_WINDOWS OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE qt_status)
  if(NOT qt_status EQUAL 0)
    message(FATAL_ERROR "No Qt for Windows: scripts/windows-qt failed")
  endif()
endif()
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${ORNA_QT_WINDOWS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's runtime DLLs (libstdc++, libgcc, winpthread, ssp), the same ones
# Qt's DLLs load: a program linked with -static would carry a second libstdc++
# beside them. They ship beside the programs; under wine the tests find them and
# Qt's through WINEPATH.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE runtime_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(ORNA_MINGW_RUNTIME_DIR "${runtime_dll}" DIRECTORY)
set(ORNA_MINGW_THREADS_DIR /usr/${mingw_triple}/lib)

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env "ORNA_WINE_DLL_DIRS=${ORNA_QT_WINDOWS}/bin:${ORNA_MINGW_RUNTIME_DIR}:${ORNA_MINGW_THREADS_DIR}"
      "${CMAKE_CURRENT_LIST_DIR}/wine-run" "${CMAKE_BINARY_DIR}/wineprefix")
endif()
