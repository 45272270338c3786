// `orna diff`: what differs between two frame files, one difference a line, with
// the exit status of diff(1).
#include <ostream>

#include "cli/diff_command.h"
#include "cli/json_writer.h"
#include "cli/terminal_messages.h"
#include "model/project_compare.h"
#include "model/project_file.h"

namespace orna::cli {
namespace {

constexpr const char* kUsage =
    "usage: orna diff [--json] A.ent B.ent\n"
    "Compares two frame files record by record and prints each difference on its\n"
    "own line: where it is (the group's and the frame's names among them), the\n"
    "field as the editor labels it, and the value in A, then in B. --json writes\n"
    "the differences as one JSON object. The e-mail password is never shown.\n"
    "exit status: 0 the same, 1 different, 2 trouble (usage, a file that cannot be opened)\n";

constexpr int kExitSame = 0;
constexpr int kExitDifferent = 1;
constexpr int kExitTrouble = 2;

bool Open(const std::string& path, ProjectModel& model, CommandIo io) {
  TerminalMessages messages(io.err);
  if (OpenProjectFile(model, messages, nullptr, path) == 0) return true;
  io.err << "orna diff: " << path << ": not compared\n";
  return false;
}

void WriteJson(std::ostream& out, const std::vector<Difference>& differences) {
  JsonWriter json;
  json.BeginObject();
  json.Key("same");
  json.Bool(differences.empty());
  json.Key("differences");
  json.BeginArray();
  for (const Difference& d : differences) {
    json.BeginObject();
    json.Key("where");
    json.String(d.where);
    json.Key("field");
    json.String(d.field);
    json.Key("a");
    json.String(d.first);
    json.Key("b");
    json.String(d.second);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  out << json.Text();
}

}  // namespace

int RunDiff(const std::vector<std::string>& args, CommandIo io) {
  Arguments a(args, {}, {"--json"});
  if (a.Help()) return io.out << kUsage, kExitSame;
  if (!a.Error().empty()) return UsageError(io, "diff", a.Error(), kUsage), kExitTrouble;
  if (a.Positionals().size() != 2) return UsageError(io, "diff", "give two frame files", kUsage), kExitTrouble;

  ProjectModel first, second;
  if (!Open(a.Positionals()[0], first, io) || !Open(a.Positionals()[1], second, io)) return kExitTrouble;
  std::vector<Difference> differences = CompareProjects(first, second, CompareScope::ALL);
  if (a.Flag("--json")) {
    WriteJson(io.out, differences);
  } else {
    for (const Difference& d : differences) io.out << FormatDifference(d) << "\n";
  }
  return differences.empty() ? kExitSame : kExitDifferent;
}

}  // namespace orna::cli
