// Dialog 1800 "Read Memory": a page of module memory as a hex dump, with paging.
#pragma once

#include "online/busy_dialog.h"
#include "online/memory.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orna {

class MemoryDialog final : public BusyDialog {
 public:
  // `context` carries the link and the ports; its owner is set to this dialog.
  MemoryDialog(QWidget* parent, OnlineContext& context);

 private:
  void Press(MemoryButton button);
  void SetBusy(bool busy);

  OnlineContext& ctx_;
  std::string dump_;
  QComboBox* slots_ = nullptr;
  QLineEdit* address_ = nullptr;
  QPlainTextEdit* dumpBox_ = nullptr;
  QPushButton* read_ = nullptr;
  QPushButton* previous_ = nullptr;
  QPushButton* next_ = nullptr;
};

}  // namespace orna
