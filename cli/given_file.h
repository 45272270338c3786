// The file dialogs of the command line: the file is the one named on the command
// line, and the model only asks when it has none.
#pragma once

#include <string>

#include "platform/file_dialogs.h"

namespace orna::cli {

class GivenFile : public FileDialogs {
 public:
  explicit GivenFile(std::string path) : path_(std::move(path)) {}
  bool ChooseSaveFile(Owner, std::string& path, std::string& name) override { return Give(path, name); }
  bool ChooseOpenFile(Owner, std::string& path, std::string& name) override { return Give(path, name); }

 private:
  bool Give(std::string& path, std::string& name) const {
    if (path_.empty()) return false;
    path = path_;
    name = path_.substr(path_.find_last_of('/') + 1);
    return true;
  }
  std::string path_;
};

}  // namespace orna::cli
