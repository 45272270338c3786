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
