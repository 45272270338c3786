// The frame editor's checks and its store, over a FrameForm and the current
// group. Messages go through the message port; nothing here knows a window.
#pragma once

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

}  // namespace orna
