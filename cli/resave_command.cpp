// `orna resave`: a frame file opened and saved again through the model.
#include <ostream>

#include "cli/file_commands.h"
#include "cli/given_file.h"
#include "cli/terminal_messages.h"
#include "model/project_file.h"

namespace orna::cli {
namespace {

constexpr const char* kUsage =
    "usage: orna resave IN.ent OUT.ent\n"
    "Opens a frame file and saves it again (OUT may be IN; - is the standard\n"
    "output). A file that does not open leaves OUT untouched.\n";

}  // namespace

int RunResave(const std::vector<std::string>& args, CommandIo io) {
  Arguments a(args, {}, {});
  if (a.Help()) return io.out << kUsage, kExitDone;
  if (!a.Error().empty()) return UsageError(io, "resave", a.Error(), kUsage);
  if (a.Positionals().size() != 2)
    return UsageError(io, "resave", "give the file to open and the file to save", kUsage);
  if (a.Positionals()[1].empty()) return UsageError(io, "resave", "the file to save has no name", kUsage);

  ProjectModel model;
  TerminalMessages messages(io.err);
  GivenFile target(a.Positionals()[1]);
  // A damaged parameter block opens with the defaults: never saved in place of the file's.
  if (OpenProjectFile(model, messages, nullptr, a.Positionals()[0]) != 0 || model.modified) return kExitFailed;
  model.filePath.clear();  // the save takes the given file
  return SaveProject(model, FileUi{messages, target, nullptr}, true) == 0 ? kExitDone : kExitFailed;
}

}  // namespace orna::cli
