// The "Printing..." window (620) that stands over the main window while a print
// job runs. Any command of it (Cancel, Enter, Escape, closing it) cancels the job.
#pragma once

#include <QDialog>

namespace orna {

namespace printing_ctl {
inline constexpr int kWindow = 620;
}  // namespace printing_ctl

class PrintingWindow : public QDialog {
  Q_OBJECT

 public:
  explicit PrintingWindow(QWidget* owner);

  void accept() override { Cancel(); }
  void reject() override { Cancel(); }

 signals:
  void cancelled();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Cancel();
  bool cancelled_ = false;
};

}  // namespace orna
