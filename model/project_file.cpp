#include "model/project_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "common/c_format.h"
#include "common/text_field.h"
#include "files/file_io.h"
#include "model/image.h"
#include "model/image_reasons.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr size_t kMaxFileSize = kParaBlockSize + kMaxBlockSize;

std::string BaseName(const std::string& path) {
#ifdef _WIN32
  size_t slash = path.find_last_of("/\\");  // Windows takes either separator
#else
  size_t slash = path.find_last_of('/');
#endif
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool HasFrameMagic(std::span<const uint8_t> block, ModuleKind kind) {
  const char* magic = kFrameMagic[kind];
  size_t n = std::strlen(magic) + 1;  // with its NUL
  return block.size() >= n && std::memcmp(block.data(), magic, n) == 0;
}

int OpenFile(ProjectModel& model, MessagePort& messages, Owner owner, const std::string& path, const std::string& name,
             bool standardInput = false, size_t* frameBlockSize = nullptr) {
  std::vector<uint8_t> file;
  std::string reason;
  // The two blocks are all that is read; whatever follows them is not looked at.
  bool read = standardInput ? ReadInputBytes(path, kMaxFileSize, file, reason)
                            : ReadFileBytes(path, kMaxFileSize, file, reason);
  if (!read) {
    // The table's text, and why: a missing file and a folder call for different help.
    ShowMessageText(messages, owner, FormatC(LoadString(str::kCantOpenFileBecause), {path, reason}), str::kOpenFile,
                    BoxStyle::ERROR_OK);
    return -1;
  }
  int result = LoadProjectImage(model, messages, owner, file, path, name);
  if (result == 0 && frameBlockSize)
    *frameBlockSize = BlockLength(std::span(file).subspan(kParaBlockSize), FRAME_BLOCK, model.moduleKind);
  return result;
}

}  // namespace

int LoadProjectImage(ProjectModel& model, MessagePort& messages, Owner owner, std::span<const uint8_t> file,
                     const std::string& path, const std::string& name) {
  std::array<uint8_t, 22> start{};
  std::copy_n(file.begin(), std::min(file.size(), start.size()), start.begin());
  int found = CheckBlockMagic(messages, owner, PARA_BLOCK, start);
  if (found < 0 || CheckBlockVersion(messages, owner, start) != 0) return -1;
  ModuleKind kind = ModuleKind(found);

  // The two blocks lie in the file; bytes after them are not part of the project.
  // Sizes that lead past the end are not believed.
  size_t para = BlockLength(file, PARA_BLOCK, kind);
  std::string why;
  if (para != kParaBlockSize) {
    why = BlockSizeReason(true, para, kParaBlockSize);
  } else if (file.size() < para + kBlockHeaderSize) {
    why = FormatC(LoadString(str::kWhyFileShort), {unsigned(file.size()), unsigned(para + kBlockHeaderSize)});
  }
  std::span<const uint8_t> frames = why.empty() ? file.subspan(para) : std::span<const uint8_t>();
  size_t frameSize = BlockLength(frames, FRAME_BLOCK, kind);
  if (why.empty() && frameSize > frames.size())
    why = FormatC(LoadString(str::kWhyFileShort), {unsigned(file.size()), unsigned(para + frameSize)});
  else if (why.empty() && !HasFrameMagic(frames, kind))
    why = std::string(LoadString(str::kWhyNoFrameBlockName));
  if (!why.empty()) {
    ReportInvalidFile(messages, owner, why);
    return -1;
  }
  // A damaged parameter block costs only the parameters: its message is shown and
  // the frames still open. A damaged frame block refuses the file, as an empty
  // project saved over it would destroy it.
  auto params = DecodeParaBlock(kind, messages, owner, file.first(para));
  auto content = DecodeFrameBlock(kind, messages, owner, frames.first(frameSize), model);
  if (!content) return -1;

  model.moduleKind = kind;
  model.filePath = path;
  model.fileName = name;
  if (params) model.basicParams = *params;
  // The parameters shown are not the file's: saving, and writing them, is the user's decision.
  if (!params) model.modified = true;
  model.paramsNotFromFile = !params;
  TakeFrameContent(model, std::move(*content));
  return 0;
}

int SaveProject(ProjectModel& model, FileUi ui, bool saveAs) {
  const std::optional<ModuleImage> image = BuildImages(model, ImageTarget::FILE, ui.messages, ui.owner);
  if (!image) return -1;
  std::string path = model.filePath, name = model.fileName;
  if ((path.empty() || saveAs) && !ui.dialogs.ChooseSaveFile(ui.owner, path, name)) return -1;
  if (ui.mayReplace && !ui.mayReplace(path)) return -1;
  std::string reason;
  // The format keeps the e-mail password in clear: a new file with one is the user's alone.
  bool secret = model.moduleKind == VORNA && !TextEmpty(model.emailSettings.password);
  if (!WriteOutputFile(path, {image->para, image->frame}, reason,
                       secret ? OutputMode::SECRET : OutputMode::KEEP)) {
    ShowMessageText(ui.messages, ui.owner, FormatC(LoadString(str::kSaveFailed), {path, reason}), str::kOrnaEditor,
                    BoxStyle::ERROR_OK);
    return -1;
  }
  if (secret && OthersMayReadFile(path))
    ShowMessageText(ui.messages, ui.owner, FormatC(LoadString(str::kSecretReadable), {path}), str::kOrnaEditor,
                    BoxStyle::WARNING_OK);
  model.filePath = path;
  model.fileName = name;
  model.modified = false;
  model.paramsNotFromFile = false;  // the file now holds the parameters shown
  return 0;
}

int OpenProject(ProjectModel& model, FileUi ui, bool reopen) {
  std::string path = model.filePath, name = model.fileName;
  if (!reopen) {
    if (AskSaveModified(model, ui) != 0) return -1;
    if (!ui.dialogs.ChooseOpenFile(ui.owner, path, name)) return -1;
  }
  if (ui.mayOpen && !ui.mayOpen(path)) return -1;
  return OpenFile(model, ui.messages, ui.owner, path, name);
}

int OpenProjectFile(ProjectModel& model, MessagePort& messages, Owner owner, const std::string& path) {
  return OpenFile(model, messages, owner, path, BaseName(path));
}

int OpenProjectInput(ProjectModel& model, MessagePort& messages, Owner owner, const std::string& path,
                     size_t* frameBlockSize) {
  return OpenFile(model, messages, owner, path, BaseName(path), true, frameBlockSize);
}

int AskSaveModified(ProjectModel& model, FileUi ui) {
  if (!model.modified) return 0;
  int answer = ShowMessageById(ui.messages, ui.owner, str::kSaveModifiedFile, str::kOrnaEditor,
                               BoxStyle::QUESTION_YES_NO_CANCEL);
  if (answer == BUTTON_YES) {
    if (SaveProject(model, ui, false) != 0) return -1;
  } else if (answer != BUTTON_NO) {
    return -1;
  }
  model.modified = false;
  return 0;
}

int NewProject(ProjectModel& model, FileUi ui) {
  if (AskSaveModified(model, ui) != 0) return -1;
  DeleteAllGroups(model);
  model.paramsNotFromFile = false;
  model.fileName.clear();
  model.filePath.clear();
  return 0;
}

}  // namespace orna
