# The Debian package of Orna Editor: the editor, the command-line tool and the
# device simulator as their folders install them, with their manual pages, the
# bash completion, the desktop files and the package's own documents.
# Included from the top-level CMakeLists.txt after every folder has been added.
# Windows has packages of its own: a zip and an installer.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackaging.cmake)
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/DebianDocs.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ManPages.cmake)
if(ORNA_GUI)
  include(${CMAKE_CURRENT_LIST_DIR}/DesktopFiles.cmake)
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "orna-editor")
set(CPACK_PACKAGE_VENDOR "Orna Editor developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Debian shows each line as it stands: no line longer than 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Edits the basic parameters, the communication frames and the e-mail data\n"
  "of the ORNA and VORNA Ethernet modules, keeps them in frame files, and\n"
  "writes them into the module over the PLC's serial loader port. Includes\n"
  "the command-line tool 'orna' and the device simulator 'orna-sim'.")
set(CPACK_PACKAGE_CONTACT "${ORNA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORNA_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The shared libraries the programs link come from dpkg-shlibdeps. The platform
# plugins are loaded at run time, so no linker sees them: name them here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")

include(CPack)
