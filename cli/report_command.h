// `orna report FILE.ent -o REPORT.pdf`: the project report of a frame file as a PDF.
// Drawing the PDF needs the graphical libraries, so the work is done by a program
// of its own, `orna-report`, which `orna report` hands its words to; `orna` itself
// starts with Qt Core only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"

namespace orna::cli {

// The row of `orna`: checks the words, then runs `orna-report` in its place.
extern const Command kReportCommand;

// What the arguments name, once they are checked; nullopt after a usage error or
// the help (`status` then holds the exit status).
struct ReportRequest {
  std::string input;
  std::string output;
};
std::optional<ReportRequest> CheckReportArguments(const Arguments& a, CommandIo io, int& status);

}  // namespace orna::cli
