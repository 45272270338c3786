# cmake -DSOURCE_DIR=... -DSCRATCH=... -DCXX=... [-DLAUNCHER=...] -P planted_include.cmake
#
# The layers hold at compile time: in a scratch copy of the tree, a file of the
# model includes a header of the editor's shell, a room far above it. The copy
# builds that one object file before the include is planted and fails after.
cmake_policy(VERSION 3.25)
set(src ${SCRATCH}/source)
set(bin ${SCRATCH}/build)
set(object model/CMakeFiles/orna_model.dir/project.cpp.o)
set(planted "app/commands.h")

file(REMOVE_RECURSE ${SCRATCH})
file(COPY ${SOURCE_DIR}/ DESTINATION ${src} PATTERN build EXCLUDE PATTERN .git EXCLUDE)

# The logic rooms only: no Qt programs, tests or benchmarks to configure.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${src} -B ${bin} -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=${CXX}
          -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER} -DORNA_GUI=OFF -DORNA_TESTS=OFF -DORNA_BENCH=OFF
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the scratch copy does not configure:\n${output}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${bin} --target ${object}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the scratch copy does not build ${object} as it is:\n${output}")
endif()

file(READ ${src}/model/project.cpp text)
file(WRITE ${src}/model/project.cpp "#include \"${planted}\"\n${text}")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${bin} --target ${object}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "model/project.cpp built with an include of ${planted}")
endif()
string(FIND "${output}" "${planted}" named)
if(named EQUAL -1)
  message(FATAL_ERROR "the planted include failed for another reason:\n${output}")
endif()
message(STATUS "model/project.cpp builds, and does not with an include of ${planted}")
file(REMOVE_RECURSE ${SCRATCH})
