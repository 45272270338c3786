// The open and save dialogs for frame files.
#pragma once

#include <string>

#include "platform/message_port.h"

namespace orna {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // Both take the current path (up to 259 characters) and, when the user chose a
  // file, write its full path and its name without the directory. false on Cancel.
  // The save dialog asks before an existing file is overwritten; the open dialog
  // accepts only an existing file.
  virtual bool ChooseSaveFile(Owner owner, std::string& path, std::string& name) = 0;
  virtual bool ChooseOpenFile(Owner owner, std::string& path, std::string& name) = 0;
};

}  // namespace orna
