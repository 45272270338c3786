// `orna info`: what a frame file holds, in the texts of the main window.
#include <ostream>
#include <sstream>

#include "cli/file_commands.h"
#include "cli/terminal_messages.h"
#include "common/text_field.h"
#include "edit/frame_text.h"
#include "model/image.h"
#include "model/project_file.h"

#include "mail/mail_text.h"

namespace orna::cli {
namespace {

constexpr const char* kUsage =
    "usage: orna info FILE.ent (- for the standard input)\n"
    "Shows the module kind, the block sizes and every group with its frames and\n"
    "segments as the main window shows them. The e-mail password is never shown.\n";

void Frame(std::ostream& out, int slot, const FrameDef& frame) {
  out << "    " << FormatFrameListLine(slot, frame) << "\n";
  out << "      " << FormatFrameSummary(frame) << "\n";
  std::istringstream lines(FormatSegmentText(frame));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out << "      " << line << "\n";
  }
}

void Group(std::ostream& out, int index, const FrameGroup& group) {
  out << "\nGroup " << index + 1 << ": " << GetText(group.name) << "\n";
  out << "  " << FormatAsciiLabel(&group) << "\n";
  // By direction over every slot, so that nothing a file holds goes unshown.
  for (bool receive : {true, false}) {
    out << (receive ? "  Receive:\n" : "  Send:\n");
    for (int k = 0; k < kFrameSlots; ++k)
      if (group.frames[k] && (group.frames[k]->direction == RECEIVE) == receive) Frame(out, k, *group.frames[k]);
  }
}

}  // namespace

int RunInfo(const std::vector<std::string>& args, CommandIo io) {
  Arguments a(args, {}, {});
  if (a.Help()) return io.out << kUsage, kExitDone;
  if (!a.Error().empty()) return UsageError(io, "info", a.Error(), kUsage);
  if (a.Positionals().size() != 1) return UsageError(io, "info", "give one frame file", kUsage);
  const std::string& path = a.Positionals()[0];

  if (path.empty()) return UsageError(io, "info", "the frame file has no name (- for the standard input)", kUsage);

  ProjectModel model;
  TerminalMessages messages(io.err);
  size_t frameBlockSize = 0;
  // Parameters that are not the file's (a damaged parameter block) are not shown as its.
  if (OpenProjectInput(model, messages, nullptr, path, &frameBlockSize) != 0 || model.modified) return kExitFailed;

  std::ostream& out = io.out;
  out << "File: " << path << "\n";
  out << "Kind: " << (model.moduleKind == VORNA ? "VORNA (fast module)" : "ORNA (standard module)") << "\n";
  out << "Parameter block: " << kParaBlockSize << " bytes\n";
  out << "Frame block: " << frameBlockSize << " bytes\n";
  out << "Groups: " << model.GroupCount() << "\n";
  for (int g = 0; g < model.GroupCount(); ++g) Group(out, g, model.groups[g]);
  if (model.moduleKind == VORNA) {
    std::string mail = FormatMailInfo(model);
    if (!mail.empty()) out << "\n" << mail << (mail.back() == '\n' ? "" : "\n");
  }
  return kExitDone;
}

}  // namespace orna::cli
