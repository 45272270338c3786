// `orna resave`: a frame file opened and saved again through the model.
#include <ostream>

#include "cli/file_commands.h"
#include "cli/given_file.h"
#include "cli/terminal_messages.h"
#include "model/project_file.h"

namespace orna::cli {
namespace {

int RunResave(const Arguments& a, CommandIo io) {
  if (a.Positionals().size() != 2) return UsageError(a, io, "give the file to open and the file to save");
  if (a.Positionals()[1].empty()) return UsageError(a, io, "the file to save has no name");

  ProjectModel model;
  TerminalMessages messages(io.err, Who(a), true, a.Quiet());
  GivenFile target(a.Positionals()[1]);
  messages.SetSubject(a.Positionals()[0]);
  // A damaged parameter block opens with the defaults: never saved in place of the file's.
  if (OpenProjectInput(model, messages, nullptr, a.Positionals()[0]) != 0 || model.modified) return kExitFailed;
  model.filePath.clear();  // the save takes the given file
  messages.SetSubject(a.Positionals()[1]);
  return SaveProject(model, FileUi{messages, target, nullptr}, true) == 0 ? kExitDone : kExitFailed;
}

}  // namespace

const Command kResaveCommand{
    "resave",
    "open a frame file and save it again",
    "[OPTIONS] IN.ent OUT.ent",
    "Opens a frame file and saves it again (OUT may be IN; - is the standard\n"
    "output). A file that does not open leaves OUT untouched.\n",
    {},
    RunResave,
};

}  // namespace orna::cli
