// The differences of `orna diff` and `orna verify` on standard output: one a line,
// or with --json one object {"formatVersion", ..., "same", "differences": [{"where",
// "field", <first side>, <second side>}]}, the sides named by the command.
#pragma once

#include <functional>
#include <ostream>
#include <string_view>
#include <vector>

#include "cli/json_writer.h"
#include "compare/project_compare.h"

namespace orna::cli {

struct DifferenceJson {
  std::string_view first, second;            // the keys of the two values: "a"/"b", "file"/"module"
  std::function<void(JsonWriter&)> heading;  // the fields before "same"
};

// False when the stream could not take them.
bool PrintDifferences(std::ostream& out, const std::vector<Difference>& differences, bool json,
                      const DifferenceJson& shape);

}  // namespace orna::cli
