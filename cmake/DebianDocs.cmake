# What each package carries in /usr/share/doc/<package>: the README and a link to
# the example projects, and, unless debhelper writes them
# (ORNA_PACKAGE_DOCS=OFF), the machine-readable copyright file and the changelog
# (gzipped at the highest level, without a name or time stamp).
option(ORNA_PACKAGE_DOCS "Install the copyright file and the changelog with the programs" ON)

set(default_maintainer "Orna Editor developers <orna-editor@example.org>")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  # The variables Debian's own tools take the maintainer from.
  set(default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(ORNA_MAINTAINER "${default_maintainer}" CACHE STRING
  "Maintainer of the Debian packages that cpack makes, as \"Name <user@example.org>\"")
# lintian takes the host part for a real domain: at least two labels, each of
# letters, digits and inner hyphens, the last one not all digits.
set(label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
if(NOT ORNA_MAINTAINER MATCHES "^[^<>@]+ <[^<>@ ]+@((${label}\\.)+[A-Za-z]([A-Za-z0-9-]*[A-Za-z0-9])?)>$")
  message(FATAL_ERROR "ORNA_MAINTAINER must read \"Name <user@host.domain>\", not \"${ORNA_MAINTAINER}\"")
endif()
# lintian also wants a top-level domain that exists (not "your.domain"): asked
# of the module lintian asks, where it is installed.
set(mail_host "${CMAKE_MATCH_1}")
execute_process(
  COMMAND perl -MData::Validate::Domain=is_domain -e "exit(is_domain($ARGV[0]) ? 0 : 3)" "${mail_host}"
  RESULT_VARIABLE host_status OUTPUT_QUIET ERROR_QUIET)
if(host_status EQUAL 3)
  message(FATAL_ERROR "ORNA_MAINTAINER: lintian refuses the mail host \"${mail_host}\" (bogus-mail-host); "
                      "give an address under a real domain, e.g. -DORNA_MAINTAINER=\"Jane Doe <jane@example.org>\"")
endif()

set(debian_dir ${PROJECT_SOURCE_DIR}/debian)
set(doc_dir ${CMAKE_BINARY_DIR}/generated/doc)

# A release needs its changelog entry: the newest one names this version.
file(STRINGS ${debian_dir}/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^orna-editor \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog: the newest entry is not for ${PROJECT_VERSION}")
endif()

# The example projects live once, in the command line's package, outside
# /usr/share/doc (which minimal images drop): an example of each module kind, the
# VORNA one being the README's sample. Each package's documents point at them.
set(examples_dir ${CMAKE_INSTALL_DATADIR}/orna/examples)
install(FILES ${PROJECT_SOURCE_DIR}/docs/examples/sample-orna.ent DESTINATION ${examples_dir} COMPONENT orna)
install(FILES ${PROJECT_SOURCE_DIR}/docs/sample_project.ent DESTINATION ${examples_dir}
        RENAME sample-vorna.ent COMPONENT orna)
set(link_dir ${CMAKE_BINARY_DIR}/generated/doc-links)
file(MAKE_DIRECTORY ${link_dir})
file(CREATE_LINK ../../orna/examples ${link_dir}/examples SYMBOLIC)
file(CREATE_LINK ../orna/README.md ${link_dir}/README.md SYMBOLIC)

# The README once, in the command line's package; the editor's package depends on
# that one at the same version, so its link to it never dangles.
foreach(package orna orna-editor)
  set(package_doc ${CMAKE_INSTALL_DATADIR}/doc/${package})
  if(package STREQUAL "orna")
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${package_doc} COMPONENT ${package})
  else()
    install(FILES ${link_dir}/README.md DESTINATION ${package_doc} COMPONENT ${package})
  endif()
  install(FILES ${link_dir}/examples DESTINATION ${package_doc} COMPONENT ${package})
  if(ORNA_PACKAGE_DOCS)
    install(FILES ${debian_dir}/copyright DESTINATION ${package_doc} COMPONENT ${package})
    install(FILES ${doc_dir}/changelog.gz DESTINATION ${package_doc} COMPONENT ${package})
  endif()
endforeach()
if(ORNA_PACKAGE_DOCS)
  file(MAKE_DIRECTORY ${doc_dir})
  execute_process(COMMAND sh -c "gzip -9nc < \"$0\" > \"$1\"" ${debian_dir}/changelog ${doc_dir}/changelog.gz
                  RESULT_VARIABLE gzip_status)
  if(NOT gzip_status EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${debian_dir}/changelog")
  endif()
endif()

# The command line's own AppStream entry: software centres list its programs
# under it, the editor's entry naming only the editor.
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/org.orna_editor.orna.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT orna)
