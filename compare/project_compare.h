// The comparison of two projects (a project and what the module holds is one
// too): the records decoded and compared field by field, each difference named
// as the editor names it, with both values.
#pragma once

#include <string>
#include <vector>

#include "model/project.h"

namespace orna {

// What to compare: the basic parameters (the parameter block), the groups and
// e-mail data (the frame block), or both.
enum class CompareScope { PARAMS, FRAMES, ALL };

struct Difference {
  std::string where;   // "Basic Parameters", "Group [Line1] frame 03 [Recv] segment 2", "Address 005", ...
  std::string field;   // the editor's label of the field; empty when a whole record is present on one side only
  std::string first;   // the value in the first project, as the editor shows it
  std::string second;  // the value in the second
};

// The differences between `first` and `second`, in the editor's order: module
// kind, basic parameters, groups with their frames and segments, e-mail settings,
// address book, messages with their items. Only what the module uses counts:
// bytes after a text's NUL, CONST data after its size, reserved bytes, and the
// counts and positions every build works out afresh do not. The e-mail password
// is compared but never shown.
std::vector<Difference> CompareProjects(const ProjectModel& first, const ProjectModel& second, CompareScope scope);

// One line: "where: field: first -> second" ("where: first -> second" without a field).
std::string FormatDifference(const Difference& difference);

}  // namespace orna
