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
# Debian's runtime DLLs carry their debug information: 25 MB that nobody needs.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libssp-0.dll libwinpthread-1.dll)
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dll}\")")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(FILES ${windows_dir}/THIRD-PARTY-NOTICES.txt DESTINATION .)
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
set(CPACK_STRIP_FILES ON)
# The installer gets "-setup" in its name (packaging/windows/cpack_options.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${windows_dir}/cpack_options.cmake)

set(CPACK_NSIS_PACKAGE_NAME "Orna Editor ${PROJECT_VERSION}")
# A 64-bit installer for 64-bit programs, into "Program Files" (not its x86 twin).
# CPack's script has no place for the target before its first compressed data but
# the compressor's line.
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma\n  Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME "Orna Editor")
set(CPACK_NSIS_INSTALLED_ICON_NAME "orna-editor.exe")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/desktop/orna-editor.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/desktop/orna-editor.ico)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
# Start menu: the editor, and the uninstaller (CPack adds it).
set(CPACK_PACKAGE_EXECUTABLES "orna-editor;Orna Editor")
# Frame files open in the editor from Explorer; the uninstaller takes that back.
string(CONCAT CPACK_NSIS_EXTRA_INSTALL_COMMANDS
  "WriteRegStr SHCTX 'Software\\\\Classes\\\\.ent' '' 'OrnaEditor.FrameFile'\n"
  "WriteRegStr SHCTX 'Software\\\\Classes\\\\OrnaEditor.FrameFile' '' 'Orna Editor frame file'\n"
  "WriteRegStr SHCTX 'Software\\\\Classes\\\\OrnaEditor.FrameFile\\\\DefaultIcon' '' '$INSTDIR\\\\orna-editor.exe,0'\n"
  "WriteRegStr SHCTX 'Software\\\\Classes\\\\OrnaEditor.FrameFile\\\\shell\\\\open\\\\command' '' '\\\"$INSTDIR\\\\orna-editor.exe\\\" \\\"%1\\\"'\n"
  "System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'\n")
string(CONCAT CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
  "ReadRegStr $0 SHCTX 'Software\\\\Classes\\\\.ent' ''\n"
  "StrCmp $0 'OrnaEditor.FrameFile' 0 +2\n"
  "DeleteRegKey SHCTX 'Software\\\\Classes\\\\.ent'\n"
  "DeleteRegKey SHCTX 'Software\\\\Classes\\\\OrnaEditor.FrameFile'\n"
  "System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'\n")

include(CPack)
