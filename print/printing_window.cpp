#include "print/printing_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "res/strings.h"
#include "widgets/dialog_support.h"
#include "widgets/translation.h"

namespace orna {

PrintingWindow::PrintingWindow(QWidget* owner) : QDialog(owner) {
  TagControl(this, printing_ctl::kWindow);
  setWindowTitle(tr("Printing"));
  auto* label = new QLabel(tr("Printing..."), this);
  label->setAlignment(Qt::AlignCenter);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  TagControl(cancel, kCancelButtonId);
  cancel->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, &PrintingWindow::Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(cancel, 0, Qt::AlignCenter);
  setModal(false);
}

void PrintingWindow::closeEvent(QCloseEvent* event) {
  Cancel();
  event->accept();
}

void PrintingWindow::Cancel() {
  // A later click or close ends here, so the signal goes out at most once.
  if (cancelled_) return;
  cancelled_ = true;
  hide();
  emit cancelled();
}

}  // namespace orna
