# What the desktop needs to find and start the editor: the desktop entry, the
# MIME type of frame files (so that a file manager opens them with the editor),
# the AppStream metadata of software centres, and the icon in every size the
# icon theme looks for.
set(desktop_dir ${PROJECT_SOURCE_DIR}/res/desktop)
install(FILES ${desktop_dir}/orna-editor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT orna-editor)
install(FILES ${desktop_dir}/orna-editor-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME orna-editor.xml COMPONENT orna-editor)
install(FILES ${desktop_dir}/org.orna_editor.OrnaEditor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT orna-editor)
install(FILES ${desktop_dir}/orna-editor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT orna-editor)
foreach(size 16 32 48 64 128)
  install(FILES ${desktop_dir}/icons/orna-editor-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME orna-editor.png COMPONENT orna-editor)
endforeach()
install(FILES ${desktop_dir}/orna-editor.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT orna-editor)
