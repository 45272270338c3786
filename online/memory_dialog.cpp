#include "online/memory_dialog.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/c_format.h"
#include "online/window_thread.h"
#include "views/dialog_support.h"

namespace orna {

MemoryDialog::MemoryDialog(QWidget* parent, OnlineContext& context) : BusyDialog(parent), ctx_(context) {
  ctx_.owner = static_cast<QWidget*>(this);
  TagControl(this, 1800);
  setWindowTitle(QStringLiteral("Read Memory"));

  slots_ = TagControl(new QComboBox(this), 301);
  for (int n = 0; n < kSlotCount; ++n) slots_->addItem(QString::fromStdString(FormatC("SLOT %d", {n})));
  address_ = TagControl(new QLineEdit(this), 302);
  address_->setMaxLength(8);
  read_ = TagControl(new QPushButton(QStringLiteral("Read"), this), 1);
  read_->setDefault(true);
  previous_ = TagControl(new QPushButton(QString(QChar(0x25B2)), this), 305);
  next_ = TagControl(new QPushButton(QString(QChar(0x25BC)), this), 308);
  previous_->setAutoDefault(false);
  next_->setAutoDefault(false);

  dumpBox_ = TagControl(new QPlainTextEdit(this), 100);
  dumpBox_->setReadOnly(true);
  dumpBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
  dumpBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  dumpBox_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Room for one dump line of 16 bytes and a little more than half a page.
  QFontMetrics metrics(dumpBox_->font());
  dumpBox_->setMinimumSize(metrics.horizontalAdvance(QString(84, QLatin1Char('0'))), metrics.lineSpacing() * 14);

  connect(read_, &QPushButton::clicked, this, [this] { Press(MemoryButton::READ); });
  connect(previous_, &QPushButton::clicked, this, [this] { Press(MemoryButton::PREVIOUS); });
  connect(next_, &QPushButton::clicked, this, [this] { Press(MemoryButton::NEXT); });

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("Slot No"), this));
  top->addWidget(slots_);
  top->addSpacing(12);
  top->addWidget(new QLabel(QStringLiteral("Address"), this));
  top->addWidget(address_);
  top->addWidget(read_);
  top->addStretch();
  auto* paging = new QVBoxLayout;
  paging->addWidget(previous_);
  paging->addStretch();
  paging->addWidget(next_);
  auto* body = new QHBoxLayout;
  body->addWidget(dumpBox_, 1);
  body->addLayout(paging);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(body, 1);

  slots_->setCurrentIndex(0);
  address_->setFocus();
}

void MemoryDialog::Press(MemoryButton button) {
  // A page read handles pending events between its requests: a second press then
  // is ignored, and so are Escape and the close box.
  if (Busy()) return;
  std::string address = address_->text().toStdString();
  SetBusy(true);
  const int slot = slots_->currentIndex();
  int result = -1;
  if (ctx_.link) ctx_.link->ClearCancel();
  RunOffThread([&] { result = PressMemoryButton(button, slot, address, ctx_, dump_); }, ctx_.link);
  address_->setText(QString::fromStdString(address));
  if (result == 0) {
    QString text = QString::fromLatin1(dump_.data(), qsizetype(dump_.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    dumpBox_->setPlainText(text);
  }
  SetBusy(false);
}

void MemoryDialog::SetBusy(bool busy) {
  MarkBusy(busy);
  for (QWidget* w : {static_cast<QWidget*>(read_), static_cast<QWidget*>(previous_), static_cast<QWidget*>(next_),
                     static_cast<QWidget*>(slots_), static_cast<QWidget*>(address_)})
    w->setEnabled(!busy);
  if (!busy) address_->setFocus();
}

}  // namespace orna
