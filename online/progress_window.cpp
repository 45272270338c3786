#include "online/progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "widgets/dialog_support.h"

namespace orna {
namespace {

// Only Cancel ends a transfer: Escape and the close box are ignored, so the
// window cannot vanish while the caller still awaits a reply.
class ProgressDialog final : public QDialog {
 public:
  ProgressDialog(QWidget* parent, std::function<void()> cancelAction)
      : QDialog(parent), cancelAction_(std::move(cancelAction)) {
    TagControl(this, 112);
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    status_ = TagControl(new QLabel(this), 800);
    rate_ = TagControl(new QLabel(this), 802);
    rate_->setMinimumWidth(40);
    auto* cancel = TagControl(new QPushButton(QCoreApplication::translate("ProgressWindow", "Cancel"), this), 803);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] {
      if (cancelAction_) cancelAction_();
      hide();
    });

    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(new QLabel(QCoreApplication::translate("ProgressWindow", "Rate(%) : "), this));
    rateRow->addWidget(rate_);
    rateRow->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(cancel);
    buttonRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addLayout(rateRow);
    layout->addLayout(buttonRow);
    setMinimumWidth(260);
  }

  QLabel* status_ = nullptr;
  QLabel* rate_ = nullptr;

  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* event) override { event->ignore(); }

 private:
  std::function<void()> cancelAction_;
};

}  // namespace

QtProgressWindow::~QtProgressWindow() { Close(); }

void QtProgressWindow::Open(Owner owner, std::string_view caption, std::string_view status) {
  Close();
  auto* dialog = new ProgressDialog(static_cast<QWidget*>(owner), cancelAction_);
  dialog->setWindowTitle(FromRecordText(caption));
  dialog->status_->setText(FromRecordText(status));
  window_ = dialog;
  dialog->show();
}

void QtProgressWindow::SetRate(std::string_view text) {
  if (window_ == nullptr) return;
  static_cast<ProgressDialog*>(window_.data())->rate_->setText(FromRecordText(text));
}

void QtProgressWindow::Close() {
  // Called by the transfer between events, never from inside the window's own
  // handlers, so the window can go at once.
  delete window_.data();
  window_ = nullptr;
}

QDialog* QtProgressWindow::Window() const { return window_.data(); }

}  // namespace orna
