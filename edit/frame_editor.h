// The frame editor's checks and its store, over a FrameForm and the current
// group. Messages go through the message port; nothing here knows a window.
#pragma once

#include <array>
#include <optional>
#include <string>

#include <vector>

#include "checks/field_check.h"
#include "edit/frame_form.h"
#include "edit/name_rule.h"
#include "model/project.h"
#include "platform/message_port.h"

namespace orna {

// Runs the checks in order and stops at the first failure, showing its message.
// Returns 0, or the id of the control to focus. Where the user agrees to change
// the immediate-response links of a renamed or unmarked send frame, the group's
// references are changed here.
int ValidateFrameForm(const FrameForm& form, FrameGroup& group, int mode, int slot, MessagePort& messages,
                      Owner owner = nullptr);

// Writes the form into the target slot (new, inserted or edited frame).
// 0, or -1 with "Editing Error!" shown when the form does not convert; the
// group is then unchanged.
int StoreFrameForm(const FrameForm& form, FrameGroup& group, int mode, int slot, MessagePort& messages,
                   Owner owner = nullptr);

// What each typed field of the frame editor allows and whether its text passes (the
// name's uniqueness and the links between frames are left to OK).
std::vector<FieldCheck> FrameFormChecks(const FrameForm& form);

// What the frame editor counts as the user types: each segment's bytes (-1 for a
// segment whose text gives none yet, 0 for NONE and for a size that runs to the
// end), the frame's total and the limit the frame is held to.
struct FrameByteCount {
  std::array<int, kSegments> segments{};
  unsigned total = 0;
  unsigned limit = 0;
  bool toEnd = false;  // a segment runs to the end of the frame
};
FrameByteCount CountFrameBytes(const FrameForm& form);

// A CONST segment's data in the other text form (hex to ASCII or back), into `out`.
enum class Conversion {
  CONVERTED,
  NOT_PARSED,     // the text is not data of its form: nothing to convert
  NO_ASCII_FORM,  // valid hex, with a byte of 0x80 or above
};
Conversion ConvertConstData(const std::string& text, bool toAscii, std::string& out);

}  // namespace orna
