#include "edit/name_rule.h"

#include "common/c_format.h"
#include "common/text_field.h"
#include "edit/frame_form.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr int kNameMaxChars = 16;

enum class NameKind { GROUP, FRAME };

std::string_view KindWord(NameKind kind) { return LoadString(kind == NameKind::GROUP ? str::kGroup : str::kFrame); }

// Step 1 of the rule: length and character range.
bool NameShapeOk(std::string_view text, NameKind kind, MessagePort& messages, Owner owner) {
  bool ok = !text.empty() && text.size() <= kNameMaxChars;
  // The cast matters where char is signed: byte 0x80 would be -128 there and pass the test.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) ok = false;
  if (!ok)
    ShowMessageText(messages, owner, FormatC(LoadString(str::kInvalidName), {KindWord(kind)}), str::kOrnaEditor,
                    BoxStyle::ERROR_OK);
  return ok;
}

bool ReportTaken(NameKind kind, MessagePort& messages, Owner owner) {
  ShowMessageText(messages, owner, FormatC(LoadString(str::kNameAlreadyExists), {KindWord(kind)}), str::kOrnaEditor,
                  BoxStyle::ERROR_OK);
  return false;
}

}  // namespace

bool ValidateFrameName(std::string_view text, const FrameGroup& group, int mode, int slot, MessagePort& messages,
                       Owner owner) {
  if (!NameShapeOk(text, NameKind::FRAME, messages, owner)) return false;
  // An edited frame may keep its own name, so its slot is left out; -1 equals no slot, so
  // otherwise every occupied one is compared.
  int except = EditsStoredFrame(mode) ? slot : -1;
  for (int k = 0; k < kFrameSlots; ++k) {
    if (k == except || !group.frames[k]) continue;
    if (TextEquals(group.frames[k]->name, text)) return ReportTaken(NameKind::FRAME, messages, owner);
  }
  return true;
}

bool ValidateGroupName(std::string_view text, const ProjectModel& model, int exceptGroup, MessagePort& messages,
                       Owner owner) {
  if (!NameShapeOk(text, NameKind::GROUP, messages, owner)) return false;
  for (int i = 0; i < model.GroupCount(); ++i) {
    if (i == exceptGroup) continue;
    if (TextEquals(model.groups[size_t(i)].name, text)) return ReportTaken(NameKind::GROUP, messages, owner);
  }
  return true;
}

// The result points into `group`, so it must not outlive it.
const FrameDef* FindFrameByName(const FrameGroup& group, std::string_view name) {
  for (const auto& f : group.frames)
    if (f && TextEquals(f->name, name)) return &*f;
  return nullptr;
}

}  // namespace orna
