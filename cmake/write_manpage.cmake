# Writes the gzipped manual page of one program from its --help text (help2man).
# Never fails the build: a program whose help cannot be read, or a machine
# without help2man, gets a short page naming the program and its summary.
#
#   cmake -DPROGRAM=path -DNAME=orna -DSUMMARY=text -DVERSION=1.5.0 [-DINCLUDE=file[,file...]]
#         -DOUTPUT=orna.1.gz -P write_manpage.cmake
#
# The include files are help2man's: sections the help has no place for (FILES,
# ENVIRONMENT, EXIT STATUS, EXAMPLES, SEE ALSO), or the commands' own help.
foreach(required PROGRAM NAME SUMMARY VERSION OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "write_manpage.cmake: ${required} is not set")
  endif()
endforeach()

if(NOT OUTPUT MATCHES "\\.gz$")
  message(FATAL_ERROR "write_manpage.cmake: OUTPUT must end in .gz")
endif()
string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
file(REMOVE "${page}")

set(include_args "")
if(DEFINED INCLUDE)
  string(REPLACE "," ";" includes "${INCLUDE}")
  foreach(include IN LISTS includes)
    if(EXISTS "${include}")
      list(APPEND include_args "--include=${include}")
    endif()
  endforeach()
endif()

# The editor reads its options before it needs a screen; the offscreen platform
# keeps an older build that opens one first from failing without a display.
set(run_env ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8)

# help2man takes whatever the program prints, so it only gets a program whose
# help works. The help is read from standard output, where diagnostics (such as
# Qt's about the environment) do not go, or from standard error when a program
# prints it there.
execute_process(COMMAND ${run_env} "${PROGRAM}" --help
  RESULT_VARIABLE status OUTPUT_VARIABLE help ERROR_VARIABLE errors TIMEOUT 30)
set(stderr_arg "")
if(help STREQUAL "")
  set(stderr_arg --no-discard-stderr)
endif()
if(NOT status EQUAL 0 OR (help STREQUAL "" AND errors STREQUAL ""))
  message(WARNING "`${NAME} --help` failed (${status}): ${errors}")
  set(status 1)
else()
  find_program(HELP2MAN help2man)
endif()
if(HELP2MAN)
  execute_process(
    COMMAND ${run_env} ${HELP2MAN} --no-info ${stderr_arg} "--version-string=${VERSION}"
            "--name=${SUMMARY}" --section=1 ${include_args} "--output=${page}" "${PROGRAM}"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 30)
endif()

if(NOT status EQUAL 0 OR NOT EXISTS "${page}")
  if(HELP2MAN)
    message(WARNING "help2man failed on ${NAME} (${status}): ${errors}")
  endif()
  string(TOUPPER "${NAME}" title)
  file(WRITE "${page}"
    ".TH ${title} 1 \"\" \"${NAME} ${VERSION}\" \"User Commands\"\n"
    ".SH NAME\n${NAME} \\- ${SUMMARY}\n"
    ".SH SYNOPSIS\n.B ${NAME}\n[\\fIOPTIONS\\fR]\n"
    ".SH DESCRIPTION\nThis page was made when the program's help could not be read.\nRun\n"
    ".B ${NAME} \\-\\-help\nfor its options.\n")
endif()

# Manual pages are installed compressed at the highest level, without a name or
# time stamp in the header, so that equal pages give equal packages.
execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE gzip_status)
if(NOT gzip_status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${page}")
endif()
