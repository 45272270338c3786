#include "app/editor_arguments.h"

#include <optional>
#include <vector>

namespace orna {

namespace {

// "--name=value" or "--name value"; nullopt when `word` is not that option.
std::optional<std::string> OptionValue(std::string_view word, std::string_view name, int& i, int argc,
                                       const char* const* argv, std::string& error) {
  if (word == name) {
    if (i + 1 >= argc) {
      error = "option " + std::string(name) + " needs a value";
      // An empty string and not nullopt: the word was recognised, and nullopt would send the
      // caller on to "unknown option", overwriting this message.
      return std::string();
    }
    // Moves the caller's index, so the loop does not see the value again. The next word is taken
    // as it stands, even if it begins with a dash.
    return std::string(argv[++i]);
  }
  // The length test makes word[name.size()] valid, and the '=' keeps a longer word such as
  // --settingsfile from matching.
  if (word.size() > name.size() && word.substr(0, name.size()) == name && word[name.size()] == '=')
    return std::string(word.substr(name.size() + 1));
  return std::nullopt;
}

// The options every Qt program takes, on every platform (X11's own among them:
// Qt ignores those where they mean nothing), with one dash or two.
constexpr std::string_view kQtOptionsWithValue[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin",  "-qwindowgeometry", "-qwindowicon",
    "-qwindowtitle", "-session", "-style", "-stylesheet", "-display", "-geometry", "-title", "-name"};
constexpr std::string_view kQtFlags[] = {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};

// Takes a Qt option at argv[i] (and its value) into `qt`; false when `word` is none.
bool TakeQtOption(std::string_view word, int& i, int argc, const char* const* argv, std::vector<std::string>& qt,
                  std::string& error) {
  const std::string_view bare = word.substr(0, 2) == "--" ? word.substr(1) : word;
  for (std::string_view flag : kQtFlags) {
    if (bare != flag) continue;
    qt.emplace_back(flag);
    return true;
  }
  for (std::string_view name : kQtOptionsWithValue) {
    if (bare == name) {
      if (i + 1 >= argc) {
        error = "option " + std::string(word) + " needs a value";
        return true;
      }
      qt.emplace_back(name);
      qt.emplace_back(argv[++i]);
      return true;
    }
    if (bare.size() > name.size() && bare.substr(0, name.size()) == name && bare[name.size()] == '=') {
      qt.emplace_back(name);
      qt.emplace_back(bare.substr(name.size() + 1));
      return true;
    }
  }
  return false;
}

}  // namespace

EditorArguments ParseEditorArguments(int argc, const char* const* argv) {
  EditorArguments args;
  std::vector<std::string> files;
  bool optionsEnd = false;
  bool screenshot = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    if (word.empty()) {
      args.error = "an empty file name";  // a shell variable that was not set, most likely
      break;
    }
    // The window reads no project from a pipe: a "-" that was meant as the standard input is told.
    if (!optionsEnd && word == "-") {
      args.error = "the editor does not read the standard input (-): name the frame file (./- for a file named -)";
      break;
    }
    if (optionsEnd || word[0] != '-') {
      files.emplace_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnd = true;
    } else if (word == "-h" || word == "--help") {
      args.action = EditorArguments::Action::HELP;
      return args;
    } else if (word == "-V" || word == "--version") {
      args.action = EditorArguments::Action::VERSION;
      return args;
    } else if (auto v = OptionValue(word, "--settings", i, argc, argv, args.error)) {
      args.settingsPath = *v;
      if (args.settingsPath == "-") args.error = "the settings file cannot be the standard input (-)";
    } else if (auto v = OptionValue(word, "--screenshot", i, argc, argv, args.error)) {
      args.screenshotPath = *v;
      screenshot = true;
    } else if (TakeQtOption(word, i, argc, argv, args.qtArguments, args.error)) {
    } else {
      args.error = "unknown option " + std::string(word);
    }
    if (!args.error.empty()) break;
  }
  if (args.error.empty() && screenshot && (files.size() != 1 || args.screenshotPath.empty()))
    args.error = "--screenshot needs a PNG path and exactly one frame file";
  if (args.error.empty() && files.size() > 1) args.error = "only one frame file can be opened: " + files[1];
  if (!args.error.empty()) {
    args.action = EditorArguments::Action::FAILED;
    return args;
  }
  if (!files.empty()) args.file = files.front();
  if (screenshot) args.action = EditorArguments::Action::SCREENSHOT;
  return args;
}

std::string EditorHelpText() {
  return "Usage: orna-editor [OPTION]... [FILE]\n"
         "Edit the projects of the ORNA and VORNA Ethernet modules: basic parameters,\n"
         "frame groups and e-mail data, kept in .ent frame files, and write them to a\n"
         "module or read them from one over a serial line.\n"
         "\n"
         "With FILE, that frame file is opened at start, with the module kind it holds.\n"
         "\n"
         "Options:\n"
         "  -h, --help              show this help and exit\n"
         "  -V, --version           show the version and exit\n"
         "      --settings=PATH     use PATH as the settings file instead of\n"
#ifdef _WIN32
         "                          %APPDATA%\\orna-editor\\Orna32.ini\n"
#else
         "                          $XDG_CONFIG_HOME/orna-editor/Orna32.ini\n"
#endif
         "      --screenshot=PNG    render the main window holding FILE into the PNG\n"
         "                          file and exit, without a display\n"
         "\n"
         "Qt's own options are taken too: -style NAME, -platform NAME[:OPTIONS],\n"
         "-reverse, -stylesheet FILE, -qwindowgeometry WxH+X+Y and the others.\n"
         "\n"
         "Exit status: 0 when the editor ends normally, 1 when a screenshot failed,\n"
         "2 for a wrong command line.\n";
}

std::string EditorVersionText(std::string_view version) {
  return "orna-editor (Orna Editor) " + std::string(version) + "\n";
}

}  // namespace orna
