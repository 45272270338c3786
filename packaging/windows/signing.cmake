# orna_sign_files(FILE...): signs the files in place through sign-file when a
# certificate is given, in the environment of the package run or, failing that,
# of the configure run (the CPACK_ORNA_SIGN_* values). The password stays in its
# file: neither it nor its file's contents pass through here.
function(orna_sign_files)
  if(NOT ARGN)
    return()
  endif()
  foreach(name PKCS12 PASSWORD_FILE TIMESTAMP_URL)
    if(NOT DEFINED ENV{ORNA_SIGN_${name}} AND CPACK_ORNA_SIGN_${name})
      set(ENV{ORNA_SIGN_${name}} "${CPACK_ORNA_SIGN_${name}}")
    endif()
  endforeach()
  if("$ENV{ORNA_SIGN_PKCS12}" STREQUAL "")
    return()
  endif()
  execute_process(COMMAND "${CPACK_ORNA_PACKAGING_DIR}/sign-file" ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "signing failed")
  endif()
endfunction()
