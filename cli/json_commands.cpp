// `orna export` and `orna import`: a frame file as JSON and back.
#include <ostream>

#include "cli/file_commands.h"
#include "cli/given_file.h"
#include "cli/project_json.h"
#include "cli/terminal_messages.h"
#include "files/file_io.h"
#include "model/project_file.h"

namespace orna::cli {
namespace {

// 64 MiB, that is 67,108,864 bytes. RunImport asks for one byte more, which tells a file of
// exactly this size, which is taken, from a longer one.
constexpr size_t kMaxJsonSize = 64u << 20;

int RunExport(const Arguments& a, CommandIo io) {
  if (a.Positionals().size() != 1) return UsageError(a, io, "give one frame file");

  ProjectModel model;
  TerminalMessages messages(io.err, Who(a), true, a.Quiet());
  messages.SetSubject(a.Positionals()[0]);
  // A project that is not the file's (its parameter block was damaged) is not exported.
  if (OpenProjectInput(model, messages, nullptr, a.Positionals()[0]) != 0 || model.modified) return kExitFailed;
  bool withPassword = a.Flag("include-password");
  std::string json = ExportProjectJson(model, withPassword);
  std::string out = a.Value("output");
  if (out.empty() || out == kStandardStreamName) {
    io.out << json;
    return io.out.flush() ? kExitDone : kExitFailed;
  }
  std::string reason;
  // The password makes the file a secret: only its owner may read it.
  if (!WriteOutputFile(out, {std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size())}, reason,
                       withPassword ? OutputMode::PRIVATE : OutputMode::KEEP)) {
    io.err << "orna export: " << out << ": cannot write: " << reason << "\n";
    return kExitFailed;
  }
  return kExitDone;
}

int RunImport(const Arguments& a, CommandIo io) {
  if (a.Positionals().size() != 1) return UsageError(a, io, "give one JSON file");
  std::string out = a.Value("output");
  if (out.empty()) return UsageError(a, io, "give the frame file to write with -o");
  const std::string& in = a.Positionals()[0];
  if (in.empty()) return UsageError(a, io, "the JSON file has no name (- for the standard input)");

  std::vector<uint8_t> bytes;
  std::string reason;
  if (!ReadInputBytes(in, kMaxJsonSize + 1, bytes, reason)) {
    io.err << "orna import: " << in << ": cannot read: " << reason << "\n";
    return kExitFailed;
  }
  if (bytes.size() > kMaxJsonSize) {
    io.err << "orna import: " << in << ": larger than any project\n";
    return kExitFailed;
  }
  ProjectModel model;
  std::string error;
  std::vector<std::string> broken;
  if (!ImportProjectJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), model, error,
                         &broken)) {
    io.err << "orna import: " << in << ": " << error << "\n";
    return kExitFailed;
  }
  // A file may hold what the editor would not make; it is taken, and told.
  if (!a.Quiet())
    for (const std::string& rule : broken)
      io.err << "orna import: " << in << ": warning: " << rule << " (taken as it is)\n";
  TerminalMessages messages(io.err, Who(a), true, a.Quiet());
  messages.SetSubject(out);
  GivenFile target(out);
  return SaveProject(model, FileUi{messages, target, nullptr}, true) == 0 ? kExitDone : kExitFailed;
}

}  // namespace

// Without -o the JSON goes to the standard output, so the option may be left out here.
const Command kExportCommand{
    "export",
    "write a frame file as JSON",
    "[OPTIONS] FILE.ent",
    "Writes the whole project as JSON, to OUT.json or to the standard output (-).\n"
    "The e-mail password is left out unless --include-password is given; a file\n"
    "written with it can be read by its owner only.\n",
    {{"o,output", "OUT.json", "write the JSON to OUT.json instead of the standard output ('-')"},
     {"include-password", "", "keep the e-mail password in the JSON"}},
    RunExport,
};

// Here -o stands among the options but must be given; RunImport itself checks that.
const Command kImportCommand{
    "import",
    "make a frame file from JSON",
    "[OPTIONS] IN.json -o FILE.ent",
    "Makes a frame file from a project in JSON (as 'orna export' writes it); - is\n"
    "the standard input or output. Every limit of the file is checked first; what\n"
    "is wrong is named by its JSON path. A value that the editor would not make\n"
    "but a frame file may hold (so that any file comes back from its JSON) is taken\n"
    "with a warning naming the rule it breaks.\n",
    {{"o,output", "FILE.ent", "the frame file to write ('-' for the standard output)"}},
    RunImport,
};

}  // namespace orna::cli
