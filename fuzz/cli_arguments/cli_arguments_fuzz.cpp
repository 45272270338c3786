// The command line's words, split at NUL bytes: the parser must take any of
// them, and what it reports must be consistent with what it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      words.emplace_back();
    else
      words.back() += char(data[i]);
  }
  orna::cli::Arguments a(words, {"--port", "--slot", "-o"}, {"--trace"});
  if (a.Positionals().size() > words.size()) std::abort();
  for (const char* name : {"--port", "--slot", "-o", "--trace"}) {
    auto value = a.Get(name);
    if (value.has_value() != a.Flag(name)) std::abort();
    if (value && *value != a.Value(name)) std::abort();
  }
  return 0;
}
