// `orna diff`: what differs between two frame files, one difference a line, with
// the exit status of diff(1).
#include <ostream>

#include "cli/difference_output.h"
#include "cli/file_commands.h"
#include "cli/json_writer.h"
#include "cli/terminal_messages.h"
#include "common/printable_bytes.h"
#include "compare/project_compare.h"
#include "files/file_io.h"
#include "model/project_file.h"

namespace orna::cli {
namespace {

// Here 1 has to mean a difference, so these stand in for the common statuses: a file that cannot
// be opened gives 2, not kExitFailed.
constexpr int kExitSame = 0;
constexpr int kExitDifferent = 1;
constexpr int kExitTrouble = 2;  // the usage errors' status too

bool Open(const std::string& path, ProjectModel& model, CommandIo io, bool quiet) {
  TerminalMessages messages(io.err, "orna diff", true, quiet);
  messages.SetSubject(path);
  // A damaged parameter block opens with the defaults, which are not the file's.
  if (OpenProjectInput(model, messages, nullptr, path) == 0 && !model.modified) return true;
  io.err << "orna diff: " << path << ": not compared\n";
  return false;
}

int RunDiff(const Arguments& a, CommandIo io) {
  if (a.Positionals().size() != 2) return UsageError(a, io, "give two frame files");
  if (a.Positionals()[0] == kStandardStreamName && a.Positionals()[1] == kStandardStreamName)
    return UsageError(a, io, "only one of the two files can be the standard input (-)");
  for (const std::string& path : a.Positionals())
    if (path.empty()) return UsageError(a, io, "a frame file has no name (- for the standard input)");

  ProjectModel first, second;
  if (!Open(a.Positionals()[0], first, io, a.Quiet()) || !Open(a.Positionals()[1], second, io, a.Quiet()))
    return kExitTrouble;
  std::vector<Difference> differences = CompareProjects(first, second, CompareScope::ALL);
  const DifferenceJson shape{"a", "b", [&](JsonWriter& json) {
                               json.Field("a", a.Positionals()[0]);
                               json.Field("b", a.Positionals()[1]);
                             }};
  if (!PrintDifferences(io.out, differences, a.Flag("json"), shape)) return kExitTrouble;
  return differences.empty() ? kExitSame : kExitDifferent;
}

}  // namespace

bool PrintDifferences(std::ostream& out, const std::vector<Difference>& differences, bool json,
                      const DifferenceJson& shape) {
  if (!json) {
    for (const Difference& d : differences) out << TerminalText(FormatDifference(d)) << "\n";
    return bool(out.flush());
  }
  JsonWriter writer;
  writer.BeginDocument();
  if (shape.heading) shape.heading(writer);
  writer.Field("same", differences.empty());
  writer.ArrayField("differences");
  for (const Difference& d : differences) {
    writer.BeginObject();
    writer.Field("where", d.where);
    writer.Field("field", d.field);
    writer.Field(shape.first, d.first);
    writer.Field(shape.second, d.second);
    writer.EndObject();
  }
  writer.EndArray();
  writer.EndObject();
  out << writer.Text();
  return bool(out.flush());
}

const Command kDiffCommand{
    "diff",
    "show what differs between two frame files",
    "[OPTIONS] A.ent B.ent",
    "Compares two frame files record by record and prints each difference on its\n"
    "own line: where it is (the group's and the frame's names among them), the\n"
    "field as the editor labels it, and the value in A, then in B (either file may\n"
    "be - for the standard input). The e-mail password is never shown.\n"
    "\n"
    "\"The same\" means the same fields as the module uses them, not the same bytes:\n"
    "the bytes after a text's end, CONST data after its size, reserved bytes, and\n"
    "the counts and positions that every save works out afresh do not count; event\n"
    "flag bits that the editor does not set do. cmp(1) compares the bytes.\n"
    "A file that cannot be opened whole (a damaged parameter block included) is\n"
    "not compared.\n",
    {{"json", "", "write the differences as one JSON object"}},
    RunDiff,
    "Exit status: 0 the same fields, 1 different, 2 trouble (usage, a file that\n"
    "cannot be opened, standard output that cannot be written).\n",
};

}  // namespace orna::cli
