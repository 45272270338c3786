// The Qt side of a running transfer: the progress window (dialog 112) and the
// event pump that keeps it painting and taking Cancel between chunks.
#pragma once

#include <QPointer>
#include <QWidget>

#include "ports/event_pump.h"

class QDialog;

namespace orna {

class QtProgressWindow final : public ProgressWindow {
 public:
  QtProgressWindow() = default;
  ~QtProgressWindow() override;
  QtProgressWindow(const QtProgressWindow&) = delete;
  QtProgressWindow& operator=(const QtProgressWindow&) = delete;

  // The owner is the dialog that runs the transfer (a QWidget*, or nullptr).
  void Open(Owner owner, std::string_view caption, std::string_view status, bool* cancelFlag) override;
  void SetRate(std::string_view text) override;
  void Close() override;

  // The window while it is open, else nullptr.
  QDialog* Window() const;

 private:
  QPointer<QDialog> window_;
};

class QtEventPump final : public EventPump {
 public:
  void ProcessPending() override;
};

}  // namespace orna
