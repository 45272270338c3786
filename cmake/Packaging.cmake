# The two Debian packages that cpack makes from a build tree, as debian/ makes
# them from the source: `orna` (the command line, the simulator and the network
# channel, which need no graphical libraries) and `orna-editor` (the editor and
# the report program). Each package is the CMake install component of its name.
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
set(CPACK_PACKAGE_CONTACT "${ORNA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORNA_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL orna orna-editor)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The shared libraries the programs link come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The descriptions are those of debian/control: the summary, then the text
# (Debian shows each line as it stands: no line longer than 80 characters).
set(CPACK_DEBIAN_ORNA_PACKAGE_NAME "orna")
string(CONCAT CPACK_COMPONENT_ORNA_DESCRIPTION
  "command line for the ORNA and VORNA Ethernet modules\n"
  "Inspects, compares and converts the frame files of the ORNA and VORNA\n"
  "Ethernet modules, and writes, reads, verifies and dumps the module over\n"
  "the PLC's serial loader port, through a USB serial adapter or a serial\n"
  "server on the network (raw TCP or RFC 2217).\n"
  ".\n"
  "Includes the device simulator orna-sim, which plays the PLC and the\n"
  "module on a pseudo-terminal. Needs no graphical libraries.")
set(CPACK_DEBIAN_ORNA_PACKAGE_SUGGESTS "orna-editor, ser2net, bash-completion")

set(CPACK_DEBIAN_ORNA-EDITOR_PACKAGE_NAME "orna-editor")
string(CONCAT CPACK_COMPONENT_ORNA-EDITOR_DESCRIPTION
  "editor for the projects of the ORNA and VORNA Ethernet modules\n"
  "Edits the basic parameters, the communication frames and the e-mail data\n"
  "of the ORNA and VORNA Ethernet modules, keeps them in frame files, and\n"
  "writes them into the module over the PLC's serial loader port.\n"
  ".\n"
  "Also the report program behind \"orna report\", which draws the printed\n"
  "project report as a PDF.")
# The platform plugins are loaded at run time, so no linker sees them: named here.
set(CPACK_DEBIAN_ORNA-EDITOR_PACKAGE_DEPENDS "orna (= ${PROJECT_VERSION}), qt6-qpa-plugins")
set(CPACK_DEBIAN_ORNA-EDITOR_PACKAGE_RECOMMENDS "fonts-dejavu-core")

include(CPack)
