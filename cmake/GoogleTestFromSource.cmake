# GoogleTest and GoogleMock compiled from the sources in ORNA_GOOGLETEST_SOURCE_DIR
# (for the cross build, Debian's `googletest` package in /usr/src/googletest), for
# a target that has no prebuilt libraries to link. Gives the same GTest:: targets
# as find_package(GTest).
if(NOT EXISTS ${ORNA_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${ORNA_GOOGLETEST_SOURCE_DIR}")
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)  # MSVC: the same C runtime as our programs
add_subdirectory(${ORNA_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

foreach(lib gtest gtest_main gmock gmock_main)
  # Third-party code: our warning flags (and -Werror) stay out of it.
  set_property(TARGET ${lib} PROPERTY COMPILE_OPTIONS "")
  if(NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()
