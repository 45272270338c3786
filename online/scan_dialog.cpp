#include "online/scan_dialog.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "online/read.h"
#include "online/window_thread.h"
#include "widgets/dialog_support.h"
#include "widgets/screen_reader.h"

namespace orna {
namespace {

// The slot "Read into project" chose last, for ReadScannedSlot.
std::optional<int>& ChosenForRead() {
  // Static, so the choice outlives the dialog and is there for the separate ReadScannedSlot call.
  static std::optional<int> slot;
  return slot;
}

}  // namespace

ScanDialog::ScanDialog(QWidget* parent, OnlineContext& context) : BusyDialog(parent), ctx_(context) {
  ctx_.owner = static_cast<QWidget*>(this);
  setWindowTitle(tr("Scan Slots"));

  first_ = TagControl(new QSpinBox(this), scan_ctl::kFirst);
  last_ = TagControl(new QSpinBox(this), scan_ctl::kLast);
  for (QSpinBox* box : {first_, last_}) box->setRange(0, kSlotCount - 1);
  last_->setValue(kSlotCount - 1);
  first_->setAccessibleName(tr("First slot"));
  last_->setAccessibleName(tr("Last slot"));
  scan_ = TagControl(new QPushButton(tr("&Scan"), this), scan_ctl::kScan);
  scan_->setDefault(true);

  list_ = TagControl(new QTreeWidget(this), scan_ctl::kList);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setAllColumnsShowFocus(true);
  list_->setAccessibleName(tr("Slots"));
  QStringList headers;
  // The column titles the terminal's table has too.
  for (const char* column : kScanColumns) headers << QCoreApplication::translate("orna::ScanColumns", column);
  list_->setHeaderLabels(headers);
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->setMinimumWidth(640);
  detail_ = TagControl(new QLabel(this), scan_ctl::kDetail);
  detail_->setWordWrap(true);
  detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  read_ = TagControl(new QPushButton(tr("&Read into project"), this), scan_ctl::kRead);
  read_->setAutoDefault(false);
  close_ = TagControl(new QPushButton(tr("Close"), this), kCancelButtonId);
  close_->setAutoDefault(false);

  connect(scan_, &QPushButton::clicked, this, &ScanDialog::Scan);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &ScanDialog::SelectionChanged);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, &ScanDialog::ReadChosen);
  OpenOnReturn(list_, [this] { ReadChosen(); });
  connect(read_, &QPushButton::clicked, this, &ScanDialog::ReadChosen);
  connect(close_, &QPushButton::clicked, this, &ScanDialog::reject);

  auto* firstLabel = new QLabel(tr("S&lots"), this);
  firstLabel->setBuddy(first_);
  auto* lastLabel = new QLabel(tr("&to"), this);
  lastLabel->setBuddy(last_);
  auto* top = new QHBoxLayout;
  top->addWidget(firstLabel);
  top->addWidget(first_);
  top->addWidget(lastLabel);
  top->addWidget(last_);
  top->addWidget(scan_);
  top->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(read_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(list_, 1);
  layout->addWidget(detail_);
  layout->addLayout(buttons);

  SetBusy(false);
  scan_->setFocus();
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

void ScanDialog::Scan() {
  if (Busy()) return;
  // The two boxes may be set in either order: 9 and 4 scan slots 4 to 9.
  const SlotRange range{std::min(first_->value(), last_->value()), std::max(first_->value(), last_->value())};
  SetBusy(true);
  ScanResult result;
  // A Cancel left over from an earlier operation would otherwise end the new scan before its first
  // slot.
  if (ctx_.link) ctx_.link->ClearCancel();
  RunOffThread([&] { result = ScanSlots(ctx_, range); }, ctx_.link);
  // The result is shown while the dialog is still busy, so SelectionChanged leaves the read button
  // disabled; SetBusy(false) then enables it if the selected slot holds a module.
  ShowResult(result);
  SetBusy(false);
}

void ScanDialog::ShowResult(const ScanResult& result) {
  // Replaced before the list is cleared, because clearing can fire the selection signal, whose
  // handler looks slots up in result_.
  result_ = result;
  list_->clear();
  for (const SlotScan& scan : result_.scanned) {
    QStringList cells;
    for (const std::string& text : ScanRowTexts(scan)) cells << QString::fromStdString(text);
    auto* item = new QTreeWidgetItem(list_, cells);
    // The row position is not the slot number: in a scan of 10 to 12, row 0 is slot 10. Selected
    // reads the number back from here.
    item->setData(0, Qt::UserRole, scan.slot);
    if (!scan.module) item->setToolTip(1, QString::fromStdString(scan.reason));
  }
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  // Called directly because an empty list selects nothing and so may fire no signal, yet the
  // cancelled text still has to appear.
  SelectionChanged();
}

// Returns null when nothing is selected; the current item can be deselected and still be current.
// The pointer leads into result_ and holds only until the next ShowResult.
const SlotScan* ScanDialog::Selected() const {
  const QTreeWidgetItem* item = list_->currentItem();
  if (!item || !item->isSelected()) return nullptr;
  const int slot = item->data(0, Qt::UserRole).toInt();
  for (const SlotScan& scan : result_.scanned)
    if (scan.slot == slot) return &scan;
  return nullptr;
}

void ScanDialog::SelectionChanged() {
  const SlotScan* scan = Selected();
  QString text;
  if (result_.cancelled) text = tr("The scan was cancelled after %n slot(s).", nullptr, int(result_.scanned.size()));
  if (scan) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    if (scan->module)
      text += tr("SLOT %1: %2 module").arg(scan->slot).arg(QString::fromStdString(ScanRowTexts(*scan)[1]));
    else
      text += tr("SLOT %1 is empty: %2")
                  .arg(scan->slot)
                  .arg(QString::fromStdString(scan->reason).replace(QLatin1Char('\n'), QLatin1Char(' ')));
  }
  detail_->setText(text);
  read_->setEnabled(!Busy() && scan && scan->module);
}

// A double click or Return in the list gets here without passing the read button, so its
// conditions are tested again. An empty slot is ignored and the dialog stays open.
void ScanDialog::ReadChosen() {
  const SlotScan* scan = Selected();
  if (Busy() || !scan || !scan->module) return;
  chosen_ = scan->slot;
  accept();
}

void ScanDialog::SetBusy(bool busy) {
  MarkBusy(busy);
  for (QWidget* w : {static_cast<QWidget*>(first_), static_cast<QWidget*>(last_), static_cast<QWidget*>(scan_),
                     static_cast<QWidget*>(list_), static_cast<QWidget*>(close_)})
    w->setEnabled(!busy);
  // While busy the selection counts as none, which disables the read button along with the other
  // controls.
  const SlotScan* scan = busy ? nullptr : Selected();
  read_->setEnabled(scan && scan->module);
}

bool RunScanDialog(QWidget* parent, LinkState& link, MessagePort& messages) {
  WorkerPorts ports(messages, link);
  ScanDialog dialog(parent, ports.ctx);
  dialog.exec();
  // Stored even when nothing was chosen, so closing the dialog wipes any earlier choice.
  ChosenForRead() = dialog.ChosenSlot();
  return dialog.ChosenSlot().has_value();
}

bool ReadScannedSlot(QWidget* parent, ProjectModel& model, LinkState& link, MessagePort& messages) {
  const std::optional<int> slot = ChosenForRead();
  ChosenForRead().reset();
  if (!slot) return false;
  link.slot = *slot;  // the slot read is the one the other online dialogs open at next
  WorkerPorts ports(messages, link);
  ports.ctx.owner = static_cast<QWidget*>(parent);
  ReadOutcome outcome;
  // The scan has seen the module's kind: the project takes it with the blocks.
  ReadOptions options;
  options.kindFromBlock = true;
  link.link.ClearCancel();
  ProjectModel read = ReadScratch(model);
  RunOffThread([&] { ReadFromModule(read, TransferChoice{*slot, 232, OPTION_ALL}, ports.ctx, options, &outcome); },
               &link.link);
  if (outcome.taken > 0) ApplyRead(model, std::move(read));
  return outcome.taken > 0;
}

}  // namespace orna
