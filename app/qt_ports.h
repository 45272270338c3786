// The Qt side of the message and file-dialog ports.
#pragma once

#include "platform/file_dialogs.h"
#include "platform/message_port.h"

class QFileDialog;
class QMessageBox;
class QWidget;

namespace orna {

// Caption, text, the style's icon and buttons.
void ConfigureMessageBox(QMessageBox& box, const MessageBoxRequest& request);

// The button identifier for a QMessageBox result.
int ButtonOfResult(int standardButton);

class QtMessagePort final : public MessagePort {
 public:
  int Show(const MessageBoxRequest& box) override;
};

// Frame-file filters, default suffix "ent", the starting path; a save dialog
// confirms before replacing a file, an open dialog takes only an existing file.
void ConfigureFileDialog(QFileDialog& dialog, bool save, const std::string& path);

class QtFileDialogs final : public FileDialogs {
 public:
  bool ChooseSaveFile(Owner owner, std::string& path, std::string& name) override;
  bool ChooseOpenFile(Owner owner, std::string& path, std::string& name) override;
};

}  // namespace orna
