// File dialogs for tests: answer from a script and count their calls.
#pragma once

#include <string>
#include <vector>

#include "platform/file_dialogs.h"

namespace orna::testing {

class ScriptedFileDialogs : public FileDialogs {
 public:
  // Answers taken once each, in order; when none is left, the standing answer.
  std::vector<std::string> savePaths, openPaths;
  // The standing answers; empty: the user cancels.
  std::string savePath, openPath;
  int saveCalls = 0;
  int openCalls = 0;

  bool ChooseSaveFile(Owner, std::string& path, std::string& name) override {
    ++saveCalls;
    return Answer(savePaths, savePath, path, name);
  }
  bool ChooseOpenFile(Owner, std::string& path, std::string& name) override {
    ++openCalls;
    return Answer(openPaths, openPath, path, name);
  }

 private:
  static bool Answer(std::vector<std::string>& script, const std::string& standing, std::string& path,
                     std::string& name) {
    std::string chosen = standing;
    if (!script.empty()) {
      chosen = script.front();
      script.erase(script.begin());
    }
    if (chosen.empty()) return false;
    path = chosen;
#ifdef _WIN32
    const char* separators = "/\\";  // as a Windows dialog gives a name after either
#else
    const char* separators = "/";
#endif
    name = chosen.substr(chosen.find_last_of(separators) + 1);  // all of it without a separator
    return true;
  }
};

}  // namespace orna::testing
