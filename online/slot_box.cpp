#include "online/slot_box.h"

#include <QCoreApplication>
#include <QSpinBox>

#include "online/context.h"
#include "widgets/dialog_support.h"

namespace orna {

QSpinBox* NewSlotBox(QWidget* parent, int id, int slot) {
  auto* box = TagControl(new QSpinBox(parent), id);
  box->setRange(0, kSlotCount - 1);
  box->setValue(slot);  // QSpinBox keeps it inside the range
  box->setAccessibleName(QCoreApplication::translate("SlotBox", "Slot number"));
  return box;
}

}  // namespace orna
