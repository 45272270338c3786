// The project report as a PDF file (`orna report`).
#pragma once

#include <string>

#include "model/project.h"

namespace orna {

// Writes the report to `path`. The file is replaced only once the whole document
// has been written; an existing file stays as it was on a failure. Needs a
// QGuiApplication. 0, or -1 with the reason in `error`.
int WriteReportPdf(const ProjectModel& model, const std::string& path, std::string& error);

}  // namespace orna
