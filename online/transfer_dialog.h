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

namespace transfer_ctl {
inline constexpr int kDialog = 110;
inline constexpr int kOptionBox = 103;
inline constexpr int kSlot = 301;
inline constexpr int kRs232 = 302;
inline constexpr int kRs422 = 303;
inline constexpr int kParams = 305;
inline constexpr int kFrames = 306;
inline constexpr int kAll = 307;
inline constexpr int kStart = 311;
inline constexpr int kCancel = 312;
inline constexpr int kTypeBox = 314;
}  // namespace transfer_ctl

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
