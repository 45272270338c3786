# Orna Editor for Windows: the programs' resources, everything they load laid out
# in one folder, and from it a portable zip and an NSIS installer
# (`cmake --build --preset windows-cross --target package`).
# Included from cmake/Packaging.cmake.
set(windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)

# Each program gets the icon, a version resource and the manifest (per-monitor DPI
# awareness, UTF-8 as the process code page).
function(orna_windows_resources target description)
  set(ORNA_ICON ${PROJECT_SOURCE_DIR}/res/desktop/orna-editor.ico)
  set(ORNA_MANIFEST ${windows_dir}/program.manifest)
  set(ORNA_PROGRAM ${target})
  set(ORNA_DESCRIPTION "${description}")
  set(rc ${PROJECT_BINARY_DIR}/generated/${target}.rc)
  configure_file(${windows_dir}/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} DIRECTORY ${PROJECT_SOURCE_DIR}/app ${PROJECT_SOURCE_DIR}/cli
               APPEND PROPERTY OBJECT_DEPENDS ${ORNA_ICON} ${ORNA_MANIFEST})
endfunction()

if(TARGET orna-editor)
  orna_windows_resources(orna-editor "Orna Editor")
  # A GUI program: no console window beside it when started from Explorer.
  set_target_properties(orna-editor PROPERTIES WIN32_EXECUTABLE ON)
endif()
if(TARGET orna)
  orna_windows_resources(orna "Orna Editor command line")
endif()
if(TARGET orna-report)
  orna_windows_resources(orna-report "Orna Editor report writer")
endif()

# Beside the programs: the Qt DLLs and the plugins they load, the compiler's
# runtime DLLs (the same ones Qt's DLLs were built against), the README and the
# licence notices.
set(qt_dir ${ORNA_QT_WINDOWS})
foreach(module Core Gui Widgets PrintSupport Network SerialPort)
  install(FILES ${qt_dir}/bin/Qt6${module}.dll DESTINATION .)
endforeach()
# The window system (and the offscreen one --screenshot uses), the native style,
# the .ico reader for the window icon.
install(FILES ${qt_dir}/plugins/platforms/qwindows.dll ${qt_dir}/plugins/platforms/qoffscreen.dll
        DESTINATION platforms)
install(FILES ${qt_dir}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
install(FILES ${qt_dir}/plugins/imageformats/qico.dll DESTINATION imageformats)
install(FILES ${ORNA_MINGW_RUNTIME_DIR}/libstdc++-6.dll ${ORNA_MINGW_RUNTIME_DIR}/libgcc_s_seh-1.dll
              ${ORNA_MINGW_RUNTIME_DIR}/libssp-0.dll ${ORNA_MINGW_THREADS_DIR}/libwinpthread-1.dll DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${windows_dir}/THIRD-PARTY-NOTICES.txt DESTINATION .)
# The Start menu's command line: a console in this folder with a short help.
install(PROGRAMS ${windows_dir}/orna-prompt.cmd DESTINATION .)
install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION licenses RENAME LGPL-3.0.txt)
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licenses RENAME GPL-3.0.txt)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION licenses RENAME mingw-w64-runtime.txt)

set(CPACK_GENERATOR "ZIP;NSIS")
# One package holds everything: the Debian split (orna without the widget stack)
# has no meaning where the programs carry their DLLs.
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_PACKAGE_NAME "orna-editor")
set(CPACK_PACKAGE_VENDOR "Orna Editor developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME "orna-editor-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Orna Editor")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Orna Editor")
# Every program and DLL, Qt's and the compiler's runtime too, is stripped with
# its debug information kept beside the packages, then signed when a
# certificate is given (packaging/windows/prepare_package_files.cmake).
set(CPACK_STRIP_FILES OFF)
set(CPACK_ORNA_BASE_NAME "orna-editor-${PROJECT_VERSION}-win64")
set(CPACK_ORNA_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_ORNA_STRIP "${CMAKE_STRIP}")
set(CPACK_ORNA_PACKAGING_DIR "${windows_dir}")
set(CPACK_PRE_BUILD_SCRIPTS ${windows_dir}/prepare_package_files.cmake)
# After the zip: the MSI from the same files (packaging/windows/make_msi.cmake).
set(CPACK_POST_BUILD_SCRIPTS ${windows_dir}/make_msi.cmake)
set(CPACK_ORNA_WIXL wixl)
set(CPACK_ORNA_VERSION "${PROJECT_VERSION}")
# Signing: the certificate of the configure run's environment, unless the package run names one.
foreach(name PKCS12 PASSWORD_FILE TIMESTAMP_URL)
  set(CPACK_ORNA_SIGN_${name} "$ENV{ORNA_SIGN_${name}}")
endforeach()
# The installer gets "-setup" in its name (packaging/windows/cpack_options.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${windows_dir}/cpack_options.cmake)

# The installer's script is packaging/windows/nsis/NSIS.template.in: its pages,
# the components (association, desktop shortcut, PATH), the Start menu and the
# Add/Remove Programs entry, the silent options.
set(CPACK_MODULE_PATH ${windows_dir}/nsis)
set(CPACK_NSIS_PACKAGE_NAME "Orna Editor ${PROJECT_VERSION}")
# A 64-bit installer for 64-bit programs, into "Program Files" (not its x86 twin).
# CPack's script has no place for the target before its first compressed data but
# the compressor's line.
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma\n  Target amd64-unicode")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/desktop/orna-editor.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/desktop/orna-editor.ico)
set(CPACK_NSIS_URL_INFO_ABOUT "https://orna-editor.example.org/")
set(CPACK_NSIS_HELP_LINK "mailto:orna-editor@example.org")
# The licence page: the project's licence, then the notices of the parts of others.
set(CPACK_ORNA_INSTALLER_LICENSE ${PROJECT_BINARY_DIR}/generated/installer-license.txt)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
file(READ ${windows_dir}/THIRD-PARTY-NOTICES.txt notices_text)
file(WRITE ${CPACK_ORNA_INSTALLER_LICENSE} "Orna Editor\n\n${license_text}\n\n${notices_text}")
include(CPack)
