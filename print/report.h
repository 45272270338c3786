// The project report that printing, the preview and `orna report` put on paper:
// a plain document of headings, text lines and tables, made from the model in
// the texts the main window and the dialogs show. Rendering is the views' job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "edit/frame_strip.h"
#include "model/project.h"

namespace orna {

struct ReportTable {
  std::vector<std::string> header;  // column titles; empty for a table without a header row
  std::vector<int> widths;          // relative column widths, one per column
  std::vector<std::vector<std::string>> rows;
};

enum class ReportBlockKind { HEADING, TEXT, TABLE };

struct ReportBlock {
  ReportBlockKind kind = ReportBlockKind::TEXT;
  int level = 1;      // HEADING: 1 document title, 2 section, 3 frame list, 4 frame
  std::string text;   // HEADING and TEXT
  ReportTable table;  // TABLE
  // TEXT of a frame's summary: the strip drawn under it.
  std::optional<FrameShape> frameShape;
};

// Texts are bytes as the model holds them (single-byte texts; the file name as
// the system gave it).
struct ReportDocument {
  std::string fileName;  // "NONAME" for a project without a file
  std::vector<ReportBlock> blocks;
};

ReportDocument BuildReport(const ProjectModel& model);

}  // namespace orna
