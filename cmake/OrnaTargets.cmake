# The layers are kept by the include path: a room's headers are reachable, as
# "room/header.h", only through the folder <build>/include/<room>, which holds the
# room as a link and which only the room's own libraries publish. A target thus
# includes a header of another room only when it links a library of that room,
# directly or through its dependencies, and a room below cannot include one above.

# orna_room_headers(TARGET [ROOM])
#   Publishes the headers of ROOM (default: the folder of the calling
#   CMakeLists.txt) with TARGET.
function(orna_room_headers target)
  if(ARGN)
    set(room ${ARGN})
  else()
    file(RELATIVE_PATH room ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(stage ${PROJECT_BINARY_DIR}/include/${room})
  get_property(staged GLOBAL PROPERTY ORNA_STAGED_ROOMS)
  if(NOT room IN_LIST staged)
    # Made afresh at each configure run, so that a moved source tree is followed.
    file(REMOVE_RECURSE ${stage})
    file(MAKE_DIRECTORY ${stage})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${room} ${stage}/${room} SYMBOLIC)
    set_property(GLOBAL APPEND PROPERTY ORNA_STAGED_ROOMS ${room})
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${stage})
  else()
    target_include_directories(${target} PUBLIC ${stage})
  endif()
  set_property(TARGET ${target} PROPERTY ORNA_ROOM ${room})
  set_property(GLOBAL APPEND PROPERTY ORNA_ROOM_TARGETS ${target})
endfunction()

# orna_library(NAME SOURCES ... [DEPS ...] [QT])
#   A static library of one folder, publishing that folder's headers. Logic
#   libraries must not use Qt; the QT flag marks a view or platform library, which
#   links Qt Widgets and SerialPort.
function(orna_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  orna_room_headers(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_QT)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Widgets Qt6::SerialPort Qt6::PrintSupport)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# orna_test(NAME SOURCES ... [DEPS ...] [LABELS ...] [QT] [LINUX_ONLY])
#   A GoogleTest executable whose cases CTest lists one by one. GUI tests (QT)
#   run under the offscreen platform. LINUX_ONLY marks a test that needs a
#   pseudo-terminal, a Unix user or other POSIX machinery: it carries the label
#   linux-only, and elsewhere it stays a target (so that dependencies on it
#   resolve) that is neither built by default nor run.
function(orna_test name)
  cmake_parse_arguments(ARG "QT;LINUX_ONLY" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # The test support and fixtures; the rooms' headers come with what the test links.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Every message box a test's scripted port records is checked against the string table.
  target_compile_definitions(${name} PRIVATE ORNA_CHECK_BOX_TEXTS ORNA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # gtest_discover_tests hands the properties on as a flat list, so each property
  # carries a single value: the build folder in ENVIRONMENT, the Qt platform in
  # ENVIRONMENT_MODIFICATION.
  set(qt_env)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE Qt6::Test)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    set(qt_env ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen")
  endif()
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  if(ARG_LINUX_ONLY)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
      set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
      return()
    endif()
    list(APPEND ARG_LABELS linux-only)
  endif()
  list(GET ARG_LABELS 0 first_label)
  # A cross-built test lists its cases under the emulator: at test time, not while
  # the build links many of them at once (the first one makes wine's prefix, and
  # the rest would wait on it past any time-out).
  set(discovery_mode POST_BUILD)
  if(CMAKE_CROSSCOMPILING)
    set(discovery_mode PRE_TEST)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 DISCOVERY_MODE ${discovery_mode}
    PROPERTIES LABELS "${first_label}" ENVIRONMENT "ORNA_BUILD_DIR=${PROJECT_BINARY_DIR}" ${qt_env} TIMEOUT 120)
  list(LENGTH ARG_LABELS label_count)
  if(label_count GREATER 1)
    orna_label_tests(${name} "${ARG_LABELS}")
  endif()
endfunction()

# orna_label_tests(TEST_TARGET LABELS [CASES ...])
#   Gives the cases of an orna_test executable (all of them, or the CASES named,
#   as CTest lists them) the list LABELS in place of their labels. CTest reads it
#   after the list of cases, so that no list of properties has to carry a list.
function(orna_label_tests name labels)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  if(ARGN)
    set(cases "${ARGN}")
    set(loop "foreach(test IN ITEMS [==[${cases}]==])")
    string(REPLACE ";" "]==] [==[" loop "${loop}")
  else()
    set(loop "foreach(test IN LISTS ${name}_TESTS)")
  endif()
  set(text "${loop}\n  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"${labels}\")\nendforeach()\n")
  # Written afresh by the first call of each configure run, appended to by the others.
  get_property(written GLOBAL PROPERTY ORNA_LABEL_SCRIPTS)
  if(script IN_LIST written)
    file(APPEND ${script} "${text}")
  else()
    file(WRITE ${script} "${text}")
    set_property(GLOBAL APPEND PROPERTY ORNA_LABEL_SCRIPTS ${script})
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()

# orna_fuzz_target(NAME SOURCES ... [DEPS ...]): a libFuzzer executable fuzz_NAME in
# <build>/fuzz/, seeded by scripts/fuzz from fuzz/corpus/NAME.
function(orna_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
endfunction()

# orna_check_room_layers()
#   Called once every room is added: fails the configure run when the rooms' libraries
#   link each other round a loop, which would let each include the other.
include(${CMAKE_CURRENT_LIST_DIR}/IncludeLoops.cmake)
function(orna_check_room_layers)
  get_property(targets GLOBAL PROPERTY ORNA_ROOM_TARGETS)
  get_property(rooms GLOBAL PROPERTY ORNA_STAGED_ROOMS)
  foreach(target IN LISTS targets)
    get_target_property(room ${target} ORNA_ROOM)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(deps ${target} LINK_LIBRARIES)
    endif()
    foreach(dep IN LISTS deps)
      if(TARGET ${dep})
        get_target_property(to ${dep} ORNA_ROOM)
        if(to AND NOT to STREQUAL room)
          list(APPEND orna_arrows_${room} ${to})
        endif()
      endif()
    endforeach()
  endforeach()
  orna_loop_nodes("${rooms}" loop)
  if(loop)
    message(FATAL_ERROR "These rooms' libraries link each other round a loop: ${loop}")
  endif()
endfunction()
