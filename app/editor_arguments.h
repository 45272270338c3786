// The command line of orna-editor, read before any window system is touched, so
// that --help and --version answer without a display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orna {

struct EditorArguments {
  enum class Action { RUN, HELP, VERSION, SCREENSHOT, FAILED };
  Action action = Action::RUN;
  std::string settingsPath;    // --settings; empty: the usual place
  std::string screenshotPath;  // --screenshot
  std::string file;            // the frame file to open (or to render)
  std::string error;           // FAILED: what was wrong, for stderr
  // Qt's own options (-style fusion, -platform offscreen, -reverse, ...), each
  // with its value, in their order: handed to QApplication as they were given.
  std::vector<std::string> qtArguments;
};

EditorArguments ParseEditorArguments(int argc, const char* const* argv);

// The --help text: a usage line, a description and one line per option.
std::string EditorHelpText();

// "orna-editor (Orna Editor) 1.5.0", the first line of --version.
std::string EditorVersionText(std::string_view version);

}  // namespace orna
