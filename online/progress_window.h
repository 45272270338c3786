// The Qt side of a running transfer: the progress window (dialog 112). It lives on
// the window's thread; the transfer reaches it through WindowThreadProgress.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "online/progress.h"

class QDialog;

namespace orna {

namespace progress_ctl {
inline constexpr int kWindow = 112;
inline constexpr int kStatus = 800;
inline constexpr int kRate = 802;
inline constexpr int kCancel = 803;
}  // namespace progress_ctl

class QtProgressWindow final : public ProgressWindow {
 public:
  QtProgressWindow() = default;
  ~QtProgressWindow() override;
  QtProgressWindow(const QtProgressWindow&) = delete;
  QtProgressWindow& operator=(const QtProgressWindow&) = delete;

  // The owner is the dialog that runs the transfer (a QWidget*, or nullptr).
  void Open(Owner owner, std::string_view caption, std::string_view status) override;
  void SetRate(std::string_view text) override;
  void Close() override;

  // The window while it is open, else nullptr.
  QDialog* Window() const;
  // What Cancel does (windows opened from now on).
  void SetCancelAction(std::function<void()> action) { cancelAction_ = std::move(action); }

 private:
  QPointer<QDialog> window_;
  std::function<void()> cancelAction_;
};

}  // namespace orna
