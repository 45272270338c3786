// The command line's words, split at NUL bytes: the parser must take any of
// them, and what it reports must be consistent with what it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command.h"

namespace {

int NoRun(const orna::cli::Arguments&, orna::cli::CommandIo) { return 0; }

const orna::cli::Command kProbe{
    "probe", "", "", "", {{"port", "PORT", ""}, {"slot", "N", ""}, {"o,output", "FILE", ""}, {"trace", "", ""}}, NoRun};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      words.emplace_back();
    else
      words.back() += char(data[i]);
  }
  orna::cli::Arguments a(kProbe, words);
  if (a.Positionals().size() > words.size()) std::abort();
  for (const char* name : {"port", "slot", "output", "trace", "quiet", "help"}) {
    auto value = a.Get(name);
    if (value.has_value() != a.Flag(name)) std::abort();
    if (value && *value != a.Value(name)) std::abort();
  }
  if (a.Flag("trace") && !a.Value("trace").empty()) std::abort();
  return 0;
}
