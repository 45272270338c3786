# Run by CPack after each package (CPACK_POST_BUILD_SCRIPTS): after the zip, the
# MSI orna-editor-<version>-win64.msi from the zip's laid-out folder (stripped and
# signed already), by wixl from orna-editor.wxs and a component for every file
# (wixl-heat); then signed when a certificate is given. The zip's debug files
# are packed beside it.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
  return()
endif()
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
set(work "${CPACK_TOPLEVEL_DIRECTORY}/msi")
set(msi "${CPACK_PACKAGE_DIRECTORY}/${CPACK_ORNA_BASE_NAME}.msi")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

file(GLOB_RECURSE files LIST_DIRECTORIES false "${staged}/*")
list(SORT files)
string(REPLACE ";" "\n" file_list "${files}")
file(WRITE "${work}/files.txt" "${file_list}\n")
execute_process(COMMAND wixl-heat -p "${staged}/" --component-group ProgramFiles --var var.SourceDir
                        --directory-ref INSTALLDIR --win64
                INPUT_FILE "${work}/files.txt" OUTPUT_FILE "${work}/files.wxs" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wixl-heat failed")
endif()
# wixl takes the files' paths relative to where it runs: the work folder.
file(COPY "${CPACK_ORNA_PACKAGING_DIR}/orna-editor.wxs" "${CPACK_NSIS_MUI_ICON}" DESTINATION "${work}")
get_filename_component(icon "${CPACK_NSIS_MUI_ICON}" NAME)
file(RELATIVE_PATH source_dir "${work}" "${staged}")
execute_process(COMMAND "${CPACK_ORNA_WIXL}" -a x64 -D Win64=yes -D "Version=${CPACK_ORNA_VERSION}"
                        -D "SourceDir=${source_dir}" -D "Icon=${icon}" -o "${msi}" orna-editor.wxs files.wxs
                WORKING_DIRECTORY "${work}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wixl could not make ${msi}")
endif()
# The PATH entries: appended on install, taken out on uninstall ("=-", "[~];"),
# the system's with "*".
string(CONCAT path_rows
  "CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, "
  "`Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)\n"
  "INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) "
  "VALUES ('UserPath', '=-PATH', '[~];[INSTALLDIR]', 'PathForThisUser')\n"
  "INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) "
  "VALUES ('SystemPath', '=-*PATH', '[~];[INSTALLDIR]', 'PathForAllUsers')\n"
  "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)\n"
  "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)")
execute_process(COMMAND msibuild "${msi}" -q "${path_rows}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "msibuild could not add the PATH entries to ${msi}")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/signing.cmake")
orna_sign_files("${msi}")
message(STATUS "CPack: - package: ${msi} generated.")

set(debug_name "${CPACK_ORNA_BASE_NAME}-debug")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${debug_name}.zip" --format=zip "${debug_name}"
                WORKING_DIRECTORY "${CPACK_PACKAGE_DIRECTORY}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${debug_name}.zip could not be made")
endif()
message(STATUS "CPack: - debug files: ${CPACK_PACKAGE_DIRECTORY}/${debug_name}.zip")
