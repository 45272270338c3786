// `orna report FILE.ent -o REPORT.pdf`: the project report of a frame file as a PDF.
#pragma once

#include <string>
#include <vector>

namespace orna {

// `args` are the words after "report". Exit status: 0 written, 1 the file could
// not be read or the PDF not written (the reason on stderr), 2 bad usage.
// Creates the graphical application object itself when there is none yet, on
// the offscreen platform unless a display is set.
int RunReportCommand(const std::vector<std::string>& args);

}  // namespace orna
