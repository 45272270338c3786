// The differences of `orna diff` and `orna verify` on standard output: one a line,
// or with --json one object {"same", "differences": [{"where", "field", "a", "b"}]}.
#pragma once

#include <ostream>
#include <vector>

#include "compare/project_compare.h"

namespace orna::cli {

// False when the stream could not take them.
bool PrintDifferences(std::ostream& out, const std::vector<Difference>& differences, bool json);

}  // namespace orna::cli
