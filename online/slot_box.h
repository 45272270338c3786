// The slot control of the online dialogs: a spin box over the rack's slots,
// typed into or stepped with the arrow keys, named for a screen reader.
#pragma once

class QSpinBox;
class QWidget;

namespace orna {

// Slots 0..55 at `slot` (kept inside the range), with the control id `id`.
QSpinBox* NewSlotBox(QWidget* parent, int id, int slot);

}  // namespace orna
