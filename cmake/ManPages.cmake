# The manual pages of the three programs and the shell completions of `orna`,
# written at build time by the built programs themselves (--help, `orna
# completion`), so that they say what the built programs do.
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
  # The completion of each shell and the page's section of the commands, as
  # `orna completion` prints them from the command table.
  set(completions ${ORNA_HELP_DIR}/orna.bash ${ORNA_HELP_DIR}/_orna ${ORNA_HELP_DIR}/orna.fish)
  set(command_pages ${ORNA_HELP_DIR}/orna-commands.h2m)
  foreach(pair "bash;orna.bash" "zsh;_orna" "fish;orna.fish" "man;orna-commands.h2m")
    list(GET pair 0 form)
    list(GET pair 1 file)
    add_custom_command(OUTPUT ${ORNA_HELP_DIR}/${file}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:orna> -DFORM=${form} -DOUTPUT=${ORNA_HELP_DIR}/${file}
              -P ${PROJECT_SOURCE_DIR}/cmake/write_completions.cmake
      DEPENDS orna ${PROJECT_SOURCE_DIR}/cmake/write_completions.cmake
      COMMENT "Writing ${file} from orna completion ${form}" VERBATIM)
  endforeach()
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
