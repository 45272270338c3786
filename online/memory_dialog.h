// Dialog 1800 "Read Memory": a page of module memory as a hex viewer shows it
// (address, hex and text columns), with paging, refreshing on request or every few
// seconds, the bytes changed since the refresh before marked, and the shown page
// copied or saved as text.
#pragma once

#include <QPointer>
#include <optional>

#include "online/busy_dialog.h"
#include "online/memory.h"
#include "online/memory_view.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

namespace orna {

namespace memory_ctl {
inline constexpr int kDialog = 1800;
inline constexpr int kRead = 1;  // the default button, which Return presses
inline constexpr int kDump = 100;
inline constexpr int kSlot = 301;
inline constexpr int kAddress = 302;
inline constexpr int kPrevious = 305;
inline constexpr int kNext = 308;
inline constexpr int kRefresh = 309;
inline constexpr int kAutoRefresh = 310;
inline constexpr int kSeconds = 311;  // between refreshes
inline constexpr int kCopy = 312;
inline constexpr int kSave = 313;
inline constexpr int kShown = 314;  // which slot and addresses the page is
}  // namespace memory_ctl

class MemoryDialog final : public BusyDialog {
  Q_OBJECT

 public:
  // `context` carries the link and the ports; its owner is set to this dialog.
  // `slot`: the session's current slot, which the dialog opens at and each read sets.
  MemoryDialog(QWidget* parent, OnlineContext& context, int& slot);

 private:
  // The slot, address and Read line; the page with its arrows; the refresh, copy and save line.
  QLayout* BuildRequestLine();
  QLayout* BuildPage();
  QLayout* BuildWatchLine();
  void Press(MemoryButton button);
  void Refresh();
  // Reads the page at `start` of `slot` and shows it, marking what changed since
  // the page shown before. False after a reported failure; the page shown stays.
  bool ReadAndShow(int slot, uint32_t start);
  void Show(const MemoryDump& dump, const std::vector<size_t>& changed);
  void AutoRefreshChanged();
  void CopyShown();
  void SaveShown();
  void SetBusy(bool busy);

  OnlineContext& ctx_;
  std::optional<MemoryDump> shown_;
  int shownSlot_ = -1;
  int& slot_;
  QSpinBox* slots_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLabel* shownPage_ = nullptr;  // which slot and addresses the page is
  QPlainTextEdit* dumpBox_ = nullptr;
  QPushButton* read_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* refresh_ = nullptr;
  QCheckBox* autoRefresh_ = nullptr;
  QSpinBox* seconds_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* save_ = nullptr;
  QTimer* timer_ = nullptr;
  QPointer<QWidget> focusBefore_;
};

}  // namespace orna
