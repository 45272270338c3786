// Runs another program in the place of this one: it gets this program's standard
// streams, and its exit status becomes this program's.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orna {

// words[0] is the name the program sees. Returns the program's exit status where
// the system cannot replace a process (Windows: it is started and waited for);
// where it can, returns only on failure. -1 with the reason in `error` when the
// program could not be started.
int RunInstead(const std::filesystem::path& program, const std::vector<std::string>& words, std::string& error);

}  // namespace orna
