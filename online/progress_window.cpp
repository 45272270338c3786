#include "online/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "common/c_format.h"
#include "res/strings.h"
#include "widgets/dialog_support.h"
#include "widgets/screen_reader.h"

namespace orna {
namespace {

// Cancel, Escape and the close box all cancel: the window hides and the transfer
// ends as its Cancel says (the caller closes the window then). It belongs to the
// topmost window, so that it stays above the one the user looks at.
class ProgressDialog final : public QDialog {
 public:
  ProgressDialog(QWidget* parent, std::function<void()> cancelAction)
      : QDialog(parent), cancelAction_(std::move(cancelAction)) {
    TagControl(this, progress_ctl::kWindow);
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    status_ = TagControl(new QLabel(this), progress_ctl::kStatus);
    rate_ = TagControl(new QLabel(this), progress_ctl::kRate);
    rate_->setMinimumWidth(40);
    // The same rate as a bar: a screen reader follows a progress bar's value.
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("progressBar"));
    bar_->setRange(0, 100);
    bar_->setValue(0);
    cancel_ = TagControl(new QPushButton(QCoreApplication::translate("ProgressWindow", "&Cancel"), this),
                         progress_ctl::kCancel);
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });

    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(new QLabel(QCoreApplication::translate("ProgressWindow", "Rate(%) : "), this));
    rateRow->addWidget(rate_);
    rateRow->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(cancel_);
    buttonRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addLayout(rateRow);
    layout->addWidget(bar_);
    layout->addLayout(buttonRow);
    setMinimumWidth(260);
    // The window opens at Cancel, the one thing to do in it.
    setFocusProxy(cancel_);
    ServeScreenReaders(this);
  }

  QLabel* status_ = nullptr;
  QLabel* rate_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;

  void reject() override { Cancel(); }

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->ignore();
    Cancel();
  }

 private:
  void Cancel() {
    if (cancelAction_) cancelAction_();
    hide();
  }

  std::function<void()> cancelAction_;
};

}  // namespace

QtProgressWindow::~QtProgressWindow() { Close(); }

void QtProgressWindow::Open(Owner owner, std::string_view caption, std::string_view status) {
  Close();
  // The topmost window: a box or dialog opened over the owner meanwhile is where the user looks.
  QWidget* parent = owner;
  if (QWidget* modal = QApplication::activeModalWidget(); modal && (!owner || modal->isAncestorOf(owner) == false))
    parent = modal;
  auto* dialog = new ProgressDialog(parent, cancelAction_);
  dialog->setWindowTitle(FromRecordText(caption));
  const QString stage = FromRecordText(status);
  dialog->status_->setText(stage);
  // The stage ("Waiting for the PLC to stop the module...") is read with the window and its bar.
  dialog->setAccessibleDescription(stage);
  dialog->bar_->setAccessibleDescription(stage);
  // Named by what it does and where: "Sending Data, Slot 3". The dialog that runs
  // the transfer says its slot in the property "operationSlot".
  QString name = FromRecordText(status).trimmed();
  while (name.endsWith(QLatin1Char('.'))) name.chop(1);
  const auto* owning = owner;
  const QVariant slot = owning ? owning->property("operationSlot") : QVariant();
  if (slot.isValid() && slot.toInt() >= 0)
    name += QStringLiteral(", ") + QString::fromStdString(FormatC(LoadString(str::kSlotLine), {slot.toInt()}));
  dialog->bar_->setAccessibleName(name);
  dialog->bar_->setFormat(QStringLiteral("%p%"));
  window_ = dialog;
  dialog->show();
  Announce(dialog, stage);
}

void QtProgressWindow::SetRate(std::string_view text) {
  if (window_ == nullptr) return;
  auto* dialog = static_cast<ProgressDialog*>(window_.data());
  dialog->rate_->setText(FromRecordText(text));
  bool number = false;
  const int percent = FromRecordText(text).toInt(&number);
  if (number) dialog->bar_->setValue(std::clamp(percent, 0, 100));
}

void QtProgressWindow::Close() {
  // Called by the transfer between events, never from inside the window's own
  // handlers, so the window can go at once.
  delete window_.data();
  window_ = nullptr;
}

QDialog* QtProgressWindow::Window() const { return window_.data(); }

}  // namespace orna
