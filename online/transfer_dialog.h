// Dialog 110 in its two uses, write and read: slot, option, and the button that
// starts the transfer. The transfer itself is the logic's press function.
#pragma once

#include <functional>

#include "online/busy_dialog.h"
#include "online/write.h"

class QButtonGroup;
class QSpinBox;
class QPushButton;

namespace orna {

class TransferDialog final : public BusyDialog {
 public:
  // Runs a press of button 311 with the choice taken from the controls.
  using Press = std::function<void(const TransferChoice& choice, Owner owner)>;

  // `captionId` 2115 (write) or 2118 (read) names the dialog and button 311.
  // `choice` is the use's remembered choice: it fills the controls and takes them
  // back at every press. The slot is a spin box over the rack's slots.
  TransferDialog(QWidget* parent, int captionId, TransferChoice& choice, Press press);

 private:
  void Start();
  void SetBusy(bool busy);

  TransferChoice& choice_;
  Press press_;
  QSpinBox* slots_ = nullptr;
  QButtonGroup* options_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace orna
