// The Scan Slots window: one row per slot with the module it holds and how that
// module is set up, and "Read into project" for the slot chosen.
#pragma once

#include <QDialog>
#include <optional>

#include "link/connection.h"
#include "model/project.h"
#include "online/busy_dialog.h"
#include "online/scan.h"
#include "platform/message_port.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace orna {

namespace scan_ctl {
inline constexpr int kList = 100;
inline constexpr int kDetail = 101;
inline constexpr int kRead = 102;
inline constexpr int kFirst = 301;
inline constexpr int kLast = 302;
inline constexpr int kScan = 303;
}  // namespace scan_ctl

class ScanDialog final : public BusyDialog {
  Q_OBJECT

 public:
  // `context` carries the link and the ports; its owner is set to this dialog.
  ScanDialog(QWidget* parent, OnlineContext& context);

  // The slot "Read into project" chose; nullopt until it was pressed.
  std::optional<int> ChosenSlot() const { return chosen_; }

 private:
  void Scan();
  void ShowResult(const ScanResult& result);
  void SelectionChanged();
  void ReadChosen();
  void SetBusy(bool busy);
  const SlotScan* Selected() const;

  OnlineContext& ctx_;
  ScanResult result_;
  std::optional<int> chosen_;
  QSpinBox* first_ = nullptr;
  QSpinBox* last_ = nullptr;
  QPushButton* scan_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QLabel* detail_ = nullptr;
  QPushButton* read_ = nullptr;
  QPushButton* close_ = nullptr;
};

// The window of Online -> Scan Slots. True when "Read into project" chose a slot:
// ReadScannedSlot then reads it.
bool RunScanDialog(QWidget* parent, LinkState& link, MessagePort& messages);

// Reads the slot the scan chose into the project, as the Read dialog's Read with
// "All" does (its question and "Completed." boxes). True when a block was taken.
bool ReadScannedSlot(QWidget* parent, ProjectModel& model, LinkState& link, MessagePort& messages);

}  // namespace orna
