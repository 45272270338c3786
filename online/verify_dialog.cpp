#include "online/verify_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/c_format.h"
#include "compare/project_compare.h"
#include "online/online_dialogs.h"
#include "online/transfer_dialog.h"
#include "online/verify.h"
#include "online/window_thread.h"
#include "res/strings.h"
#include "widgets/dialog_support.h"
#include "widgets/screen_reader.h"

namespace orna {
namespace {

constexpr int kReadCaptionId = str::kReadDialogTitle;

}  // namespace

DifferencesWindow::DifferencesWindow(QWidget* parent, const QStringList& lines, int slot, const QString& note)
    : QDialog(parent) {
  TagControl(this, differences_ctl::kWindow);
  setWindowTitle(QString::fromUtf8(LoadString(str::kVerifyCaption)));
  QString text = lines.size() == 1 ? tr("1 &difference (project -> module):")
                                   : tr("%1 &differences (project -> module):").arg(lines.size());
  if (slot >= 0) text += QLatin1Char('\n') + QString::fromStdString(SlotLine(slot));
  if (!note.isEmpty()) text += QLatin1Char('\n') + note;
  auto* heading = new QLabel(text, this);
  list_ = TagControl(new QListWidget(this), differences_ctl::kList);
  heading->setBuddy(list_);
  // The screen reader names the list by its whole heading, the slot too, without the mnemonic's mark.
  list_->setAccessibleName(QString(text).remove(QLatin1Char('&')).replace(QLatin1Char('\n'), QStringLiteral(", ")));
  list_->addItems(lines);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setMinimumWidth(560);

  // The list's own Ctrl+C would copy the current line only.
  list_->installEventFilter(this);

  auto* copy = TagControl(new QPushButton(tr("&Copy"), this), differences_ctl::kCopy);
  auto* close = TagControl(new QPushButton(tr("Close"), this), differences_ctl::kClose);
  close->setDefault(true);
  connect(copy, &QPushButton::clicked, this, &DifferencesWindow::Copy);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  list_->setFocus();
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

// With row 4 picked first and row 1 second, the text is row 1, LF, row 4, LF.
QString DifferencesWindow::CopiedText() const {
  QList<QListWidgetItem*> chosen = list_->selectedItems();
  // The selection comes in the order it was made; the lines go in the list's order.
  std::sort(chosen.begin(), chosen.end(),
            [this](QListWidgetItem* a, QListWidgetItem* b) { return list_->row(a) < list_->row(b); });
  if (chosen.isEmpty())
    for (int row = 0; row < list_->count(); ++row) chosen.push_back(list_->item(row));
  QString text;
  for (QListWidgetItem* item : chosen) text += item->text() + QLatin1Char('\n');
  return text;
}

// Qt offers a key as ShortcutOverride before the KeyPress. Accepting the first keeps a shortcut
// from taking the key, and copying only on the second fills the clipboard once. Returning true
// keeps the list from handling the key itself.
bool DifferencesWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    if (event->type() == QEvent::KeyPress) Copy();
    event->accept();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void DifferencesWindow::Copy() const { QApplication::clipboard()->setText(CopiedText()); }

TransferChoice& VerifyDialogChoice() {
  // Static, since the dialog holds a reference to it and writes each press's choice back, so the
  // next opening starts from there.
  static TransferChoice choice{0, 232, OPTION_ALL};
  return choice;
}

void RunVerifyDialog(QWidget* parent, const ProjectModel& model, LinkState& link, MessagePort& messages,
                     OperationObserver* observer) {
  WorkerPorts ports(messages, link);
  OnlineContext& ctx = ports.ctx;

  // The dialog of the read use, under its own name.
  VerifyDialogChoice().slot = link.slot;
  TransferDialog dialog(parent, kReadCaptionId, VerifyDialogChoice(), [&](const TransferChoice& pressed, Owner owner) {
    ctx.owner = owner;
    link.slot = pressed.slot;
    link.link.ClearCancel();
    std::optional<std::vector<Difference>> differences;
    RunObservedPress(observer, LoadString(str::kOperationVerify), pressed.slot, link.link, [&](uint64_t&) {
      RunOffThread([&] { differences = VerifyModule(model, pressed, ctx); }, &link.link);
      return differences ? OperationResult::DONE : OperationResult::FAILED;
    });
    // A failure was told by its box, a Cancel is silent: nothing more to show.
    if (!differences) return;
    // Parameters a damaged file did not give: the result is about them, not the file.
    const std::string notTheFiles = model.paramsNotFromFile && pressed.option != OPTION_FRAMES
                                        ? FormatC(LoadString(str::kParamsNotFromFileVerify), {model.fileName})
                                        : std::string();
    if (differences->empty()) {
      ShowMessageById(messages, owner, str::kModuleHoldsProject, str::kVerifyCaption, BoxStyle::INFORMATION_OK,
                      notTheFiles.empty() ? SlotLine(pressed.slot) : SlotLine(pressed.slot) + "\n" + notTheFiles);
      return;
    }
    QStringList lines;
    for (const Difference& d : *differences) lines << QString::fromStdString(FormatDifference(d));
    DifferencesWindow window(owner, lines, pressed.slot, QString::fromStdString(notTheFiles));
    window.exec();
  });
  dialog.setWindowTitle(QString::fromUtf8(LoadString(str::kVerifyCaption)));
  if (auto* start = FindControl<QPushButton>(&dialog, transfer_ctl::kStart))
    start->setText(QLatin1Char('&') + QString::fromUtf8(LoadString(str::kVerifyCaption)));
  dialog.exec();
}

}  // namespace orna
