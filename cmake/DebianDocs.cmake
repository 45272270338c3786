# The package's maintainer and the two documents every Debian package carries
# in /usr/share/doc/<package>: the machine-readable copyright file and the
# changelog (gzipped at the highest level, without a name or time stamp).
set(default_maintainer "Orna Editor developers <orna-editor@example.org>")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  # The variables Debian's own tools take the maintainer from.
  set(default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(ORNA_MAINTAINER "${default_maintainer}" CACHE STRING
  "Maintainer of the Debian package, as \"Name <user@example.org>\"")
if(NOT ORNA_MAINTAINER MATCHES "^[^<>@]+ <[^<>@ ]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+>$")
  message(FATAL_ERROR "ORNA_MAINTAINER must read \"Name <user@host.domain>\", not \"${ORNA_MAINTAINER}\"")
endif()

set(debian_dir ${PROJECT_SOURCE_DIR}/packaging/debian)
set(doc_dir ${CMAKE_BINARY_DIR}/generated/doc)

# A release needs its changelog entry: the newest one names this version.
file(STRINGS ${debian_dir}/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^orna-editor \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog: the newest entry is not for ${PROJECT_VERSION}")
endif()

configure_file(${debian_dir}/copyright.in ${doc_dir}/copyright @ONLY)
configure_file(${debian_dir}/changelog ${doc_dir}/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${doc_dir}/changelog RESULT_VARIABLE gzip_status)
if(NOT gzip_status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${doc_dir}/changelog")
endif()
install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orna-editor)
