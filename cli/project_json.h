// The whole project as JSON, for `orna export` and `orna import`: every field a
// user can set, and the bytes a text field still holds after its NUL ("...Tail",
// in hex), so that export and import give back the identical frame file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/project.h"

namespace orna::cli {

// The e-mail password is a secret: it is written only when asked for.
std::string ExportProjectJson(const ProjectModel& model, bool includePassword);

// Reads a project and checks every limit of the file. On failure `error` names
// the JSON path of what is wrong ("groups[2].frames[0].name: ...") and `model`
// is untouched. What the editor would not make but a file may hold (a TTL of 0,
// a gap between frames) is taken as it is, so that any file that opens comes
// back from its JSON; `broken` gets each such rule, as "path: rule".
bool ImportProjectJson(std::string_view json, ProjectModel& model, std::string& error,
                       std::vector<std::string>* broken = nullptr);

}  // namespace orna::cli
