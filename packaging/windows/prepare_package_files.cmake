# Run by CPack in the laid-out folder of each package before it is packed
# (CPACK_PRE_BUILD_SCRIPTS): every program and DLL loses its symbols and debug
# information, which are kept beside the packages for crash analysis
# (orna-editor-<version>-win64-debug/, each file's .debug with the same path);
# then our programs and DLL are signed when a certificate is given.
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
set(debug_dir "${CPACK_PACKAGE_DIRECTORY}/${CPACK_ORNA_BASE_NAME}-debug")
file(GLOB_RECURSE binaries RELATIVE "${staged}" "${staged}/*.exe" "${staged}/*.dll")
list(SORT binaries)
foreach(binary IN LISTS binaries)
  set(path "${staged}/${binary}")
  set(debug "${debug_dir}/${binary}.debug")
  get_filename_component(folder "${debug}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  execute_process(COMMAND "${CPACK_ORNA_OBJCOPY}" --only-keep-debug "${path}" "${debug}" RESULT_VARIABLE status)
  if(status EQUAL 0)
    execute_process(COMMAND "${CPACK_ORNA_STRIP}" --strip-all "${path}" RESULT_VARIABLE status)
  endif()
  if(status EQUAL 0)
    execute_process(COMMAND "${CPACK_ORNA_OBJCOPY}" "--add-gnu-debuglink=${debug}" "${path}" RESULT_VARIABLE status)
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${binary}: its debug information could not be split off")
  endif()
endforeach()

include("${CMAKE_CURRENT_LIST_DIR}/signing.cmake")
# Ours: the programs and the network plugin (Qt's and the runtime's DLLs are not).
file(GLOB_RECURSE programs "${staged}/*.exe" "${staged}/orna-*.dll")
orna_sign_files(${programs})
