// What the parts of `orna plant` share.
#pragma once

#include "cli/command.h"

namespace orna {
struct PlantFile;
}

namespace orna::cli {

// Tells every fault of the list on stderr; true when it has none.
bool ReportListErrors(const PlantFile& plant, CommandIo io);

// verify, backup, write and scan.
int RunPlant(const Arguments& a, CommandIo io);

}  // namespace orna::cli
