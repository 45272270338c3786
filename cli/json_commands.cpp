// `orna export` and `orna import`: a frame file as JSON and back.
#include <optional>
#include <ostream>

#include "cli/file_commands.h"
#include "cli/given_file.h"
#include "cli/project_json.h"
#include "cli/terminal_messages.h"
#include "model/file_io.h"
#include "model/project_file.h"

namespace orna::cli {
namespace {

constexpr const char* kExportUsage =
    "usage: orna export FILE.ent [-o OUT.json] [--include-password]\n"
    "Writes the whole project as JSON, to OUT.json or to the standard output (-).\n"
    "The e-mail password is left out unless --include-password is given; a file\n"
    "written with it can be read by its owner only.\n";

constexpr const char* kImportUsage =
    "usage: orna import IN.json -o FILE.ent\n"
    "Makes a frame file from a project in JSON (as `orna export` writes it); - is\n"
    "the standard input or output. Every\n"
    "limit of the project is checked first; what is wrong is named by its JSON path.\n";

constexpr size_t kMaxJsonSize = 64u << 20;

}  // namespace

int RunExport(const std::vector<std::string>& args, CommandIo io) {
  Arguments a(args, {"-o"}, {"--include-password"});
  if (a.Help()) return io.out << kExportUsage, kExitDone;
  if (!a.Error().empty()) return UsageError(io, "export", a.Error(), kExportUsage);
  if (a.Positionals().size() != 1) return UsageError(io, "export", "give one frame file", kExportUsage);

  std::optional<std::string> given = a.Get("-o");
  if (given && given->empty())
    return UsageError(io, "export", "-o needs a file name (- for the standard output)", kExportUsage);
  std::string out = given.value_or(std::string(kStandardStreamName));

  ProjectModel model;
  TerminalMessages messages(io.err);
  // A project that is not the file's (its parameter block was damaged) is not exported.
  if (OpenProjectFile(model, messages, nullptr, a.Positionals()[0]) != 0 || model.modified) return kExitFailed;
  bool withPassword = a.Flag("--include-password");
  std::string json = ExportProjectJson(model, withPassword);
  if (out == kStandardStreamName) {
    io.out << json;
    return io.out.flush() ? kExitDone : kExitFailed;
  }
  std::string reason;
  // The password makes the file a secret: only its owner may read it.
  if (!WriteOutputFile(out, {std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size())}, reason,
                       withPassword ? OutputMode::PRIVATE : OutputMode::KEEP)) {
    io.err << "orna export: cannot write " << out << ": " << reason << "\n";
    return kExitFailed;
  }
  return kExitDone;
}

int RunImport(const std::vector<std::string>& args, CommandIo io) {
  Arguments a(args, {"-o"}, {});
  if (a.Help()) return io.out << kImportUsage, kExitDone;
  if (!a.Error().empty()) return UsageError(io, "import", a.Error(), kImportUsage);
  if (a.Positionals().size() != 1) return UsageError(io, "import", "give one JSON file", kImportUsage);
  std::string out = a.Value("-o");
  if (out.empty()) return UsageError(io, "import", "give the frame file to write with -o", kImportUsage);
  const std::string& in = a.Positionals()[0];
  if (in.empty()) return UsageError(io, "import", "the JSON file has no name (- for the standard input)", kImportUsage);

  std::vector<uint8_t> bytes;
  std::string reason;
  if (!ReadInputBytes(in, kMaxJsonSize + 1, bytes, reason)) {
    io.err << "orna import: cannot read " << in << ": " << reason << "\n";
    return kExitFailed;
  }
  if (bytes.size() > kMaxJsonSize) {
    io.err << "orna import: " << in << ": larger than any project\n";
    return kExitFailed;
  }
  ProjectModel model;
  std::string error;
  if (!ImportProjectJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), model, error)) {
    io.err << "orna import: " << in << ": " << error << "\n";
    return kExitFailed;
  }
  TerminalMessages messages(io.err);
  GivenFile target(out);
  return SaveProject(model, FileUi{messages, target, nullptr}, true) == 0 ? kExitDone : kExitFailed;
}

}  // namespace orna::cli
