// "Try Frame": a send frame's telegram under its strip, each segment's bytes in
// the strip's colours; for a receive frame, telegrams typed in hex or read from
// a capture, matched against the group's receive frames.
#pragma once

#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "model/project.h"
#include "trial/capture_file.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;

namespace orna {

class FrameStripView;

// Asks for a capture file to open; empty when none was chosen.
using CaptureChooser = std::function<QString(QWidget* parent)>;

class TrialDialog : public QDialog {
  Q_OBJECT

 public:
  // The dialog keeps its own copy of the group. Without a chooser it asks with
  // the platform's file dialog.
  TrialDialog(const FrameGroup& group, int slot, QWidget* parent = nullptr, CaptureChooser chooser = {});
  ~TrialDialog() override;

  QTextEdit* TelegramView() const { return telegram_; }
  QPlainTextEdit* HexInput() const { return hexInput_; }
  QTableWidget* Results() const { return results_; }
  QLabel* Status() const { return status_; }

 public slots:
  void ShowTelegram();  // send: builds again with the fill and length typed
  void TryTyped();      // receive: one telegram a line of the hex field
  void OpenCapture();
  void CancelRead();

 private:
  void ShowStatus(const QString& text);
  void BuildSend();
  void BuildReceive();
  void ShowResults(const std::vector<std::vector<uint8_t>>& telegrams, const std::vector<size_t>& packets);
  void TakeCapture(const QString& path, CaptureRead read);
  void StopWorker();

  FrameGroup group_;
  const FrameDef& frame_;
  CaptureChooser chooser_;
  FrameStripView* strip_ = nullptr;
  QTextEdit* telegram_ = nullptr;
  QLineEdit* fill_ = nullptr;
  QLineEdit* length_ = nullptr;
  QPlainTextEdit* hexInput_ = nullptr;
  QPushButton* openCapture_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QTableWidget* results_ = nullptr;
  QLabel* status_ = nullptr;
  std::thread worker_;
  std::shared_ptr<std::atomic<bool>> cancelled_;
};

// The dialog for the frame in `slot` of `group`, run to its end.
void RunTrialDialog(QWidget* parent, const FrameGroup& group, int slot);

}  // namespace orna
