// The editor's command line, split at NUL bytes: any words give one answer, and
// that answer says no more than the words did.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/editor_arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words{"orna-editor", ""};
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      words.emplace_back();
    else
      words.back() += char(data[i]);
  }
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  const orna::EditorArguments a = orna::ParseEditorArguments(int(argv.size()), argv.data());
  using Action = orna::EditorArguments::Action;
  if ((a.action == Action::FAILED) != !a.error.empty()) std::abort();
  if (a.action == Action::SCREENSHOT && (a.file.empty() || a.screenshotPath.empty())) std::abort();
  if (a.action != Action::FAILED && a.action != Action::HELP && a.action != Action::VERSION) {
    bool fileGiven = a.file.empty();
    for (size_t i = 1; i < words.size(); ++i) fileGiven = fileGiven || words[i] == a.file;
    if (!fileGiven) std::abort();
  }
  return 0;
}
