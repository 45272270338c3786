# The manual pages of the three programs and the bash completion of `orna`,
# written at build time from the programs' own --help texts, so that they say
# what the built programs do. Neither can fail the build (see the scripts).
set(ORNA_HELP_DIR ${CMAKE_BINARY_DIR}/generated/help)
file(MAKE_DIRECTORY ${ORNA_HELP_DIR})

# help2man dates a page by SOURCE_DATE_EPOCH when it is set: the release date,
# not the day of the build.
execute_process(
  COMMAND date -u -d "${ORNA_RELEASE_YEAR}-${ORNA_RELEASE_MONTH}-${ORNA_RELEASE_DAY}" +%s
  OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE date_status ERROR_QUIET)
set(page_env "")
if(date_status EQUAL 0)
  set(page_env SOURCE_DATE_EPOCH=${release_epoch})
endif()

set(man_pages "")
function(orna_man_page target summary)
  if(NOT TARGET ${target})
    return()
  endif()
  cmake_parse_arguments(PAGE "" "COMPONENT" "INCLUDE" ${ARGN})
  set(page ${ORNA_HELP_DIR}/${target}.1.gz)
  # The sections written by hand (files, environment, exit status, examples)
  # stand beside the help in docs/man.
  set(sections ${PROJECT_SOURCE_DIR}/docs/man/${target}.h2m)
  if(EXISTS ${sections})
    list(PREPEND PAGE_INCLUDE ${sections})
  endif()
  set(include_arg "")
  if(PAGE_INCLUDE)
    list(JOIN PAGE_INCLUDE "," includes)
    set(include_arg -DINCLUDE=${includes})
  endif()
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E env ${page_env}
            ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${target} "-DSUMMARY=${summary}"
            -DVERSION=${PROJECT_VERSION} ${include_arg} -DOUTPUT=${page}
            -P ${PROJECT_SOURCE_DIR}/cmake/write_manpage.cmake
    DEPENDS ${target} ${PAGE_INCLUDE} ${PROJECT_SOURCE_DIR}/cmake/write_manpage.cmake
    COMMENT "Writing the manual page of ${target}" VERBATIM)
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${PAGE_COMPONENT})
  set(man_pages ${man_pages} ${page} PARENT_SCOPE)
endfunction()

if(TARGET orna)
  # The completion of each shell from the same help texts as the page.
  set(completions ${ORNA_HELP_DIR}/orna.bash ${ORNA_HELP_DIR}/_orna ${ORNA_HELP_DIR}/orna.fish)
  set(command_pages ${ORNA_HELP_DIR}/orna-commands.h2m)
  add_custom_command(OUTPUT ${completions} ${command_pages}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:orna> -DNAME=orna -DCOMPLETION=${ORNA_HELP_DIR}/orna.bash
            -DZSH_COMPLETION=${ORNA_HELP_DIR}/_orna -DFISH_COMPLETION=${ORNA_HELP_DIR}/orna.fish
            -DMAN_INCLUDE=${command_pages} -P ${PROJECT_SOURCE_DIR}/cmake/write_command_help.cmake
    DEPENDS orna ${PROJECT_SOURCE_DIR}/cmake/write_command_help.cmake
    COMMENT "Writing the shell completions of orna" VERBATIM)
  install(FILES ${ORNA_HELP_DIR}/orna.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME orna COMPONENT orna)
  install(FILES ${ORNA_HELP_DIR}/_orna DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions COMPONENT orna)
  install(FILES ${ORNA_HELP_DIR}/orna.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d
          COMPONENT orna)
  orna_man_page(orna "inspect, convert and transfer the frame files of Orna Editor" COMPONENT orna
                INCLUDE ${command_pages})
  list(APPEND man_pages ${completions})
endif()
orna_man_page(orna-editor "edit the projects of the ORNA and VORNA Ethernet modules" COMPONENT orna-editor)
orna_man_page(orna-sim "play a PLC with an ORNA or VORNA module on a pseudo-terminal" COMPONENT orna)

if(man_pages)
  add_custom_target(orna_help_files ALL DEPENDS ${man_pages})
endif()
