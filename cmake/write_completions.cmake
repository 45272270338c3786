# Writes what `orna completion FORM` prints into OUTPUT: the completion script of
# a shell, or the manual page's section of the commands.
#   cmake -DPROGRAM=path -DFORM=bash|zsh|fish|man -DOUTPUT=file -P write_completions.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 "${PROGRAM}" completion ${FORM}
                OUTPUT_FILE "${OUTPUT}.new" RESULT_VARIABLE status TIMEOUT 30)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "orna completion ${FORM} failed: ${status}")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
