#include "online/memory_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "common/c_format.h"
#include "files/file_io.h"
#include "online/slot_box.h"
#include "online/window_thread.h"
#include "res/strings.h"
#include "widgets/dialog_support.h"
#include "widgets/screen_reader.h"
#include "widgets/translation.h"

namespace orna {
namespace {

// Which memory a page is: its slot and the addresses it covers.
QString PageTitle(int slot, const MemoryDump& dump) {
  const uint32_t last = dump.start + uint32_t(dump.bytes.empty() ? 0 : dump.bytes.size() - 1);
  auto hex = [](uint32_t v) { return QString::number(v, 16).toUpper().rightJustified(4, QLatin1Char('0')); };
  return QCoreApplication::translate("orna::MemoryDialog", "SLOT %1, address %2 - %3")
      .arg(slot)
      .arg(hex(dump.start), hex(last));
}

// The shown page as it is copied or saved: which page it is, then its lines, each
// with a line end. The text alone would not say where it came from.
std::string ShownText(int slot, const MemoryDump& dump) {
  return PageTitle(slot, dump).toStdString() + "\n" + HexViewText(dump, "\n");
}

}  // namespace

MemoryDialog::MemoryDialog(QWidget* parent, OnlineContext& context, int& slot)
    : BusyDialog(parent), ctx_(context), slot_(slot) {
  ctx_.owner = static_cast<QWidget*>(this);
  TagControl(this, memory_ctl::kDialog);
  setWindowTitle(tr("Read Memory"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(BuildRequestLine());
  shownPage_ = TagControl(new QLabel(tr("No page read yet"), this), memory_ctl::kShown);
  shownPage_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(shownPage_);
  layout->addLayout(BuildPage(), 1);
  layout->addLayout(BuildWatchLine());

  // Reading order: the request line, the page, its arrows, the watch line.
  QWidget* order[] = {slots_,   address_,     read_,    dumpBox_, previous_, next_,
                      refresh_, autoRefresh_, seconds_, copy_,    save_};
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  SetBusy(false);
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

QLayout* MemoryDialog::BuildRequestLine() {
  slots_ = NewSlotBox(this, memory_ctl::kSlot, slot_);
  address_ = TagControl(new QLineEdit(this), memory_ctl::kAddress);
  address_->setMaxLength(8);
  DescribeField(address_, LoadString(str::kAllowedHexAddress));
  address_->setAccessibleName(tr("Start address (hex)"));
  read_ = TagControl(new QPushButton(tr("Read"), this), memory_ctl::kRead);
  read_->setDefault(true);
  connect(read_, &QPushButton::clicked, this, [this] { Press(MemoryButton::READ); });

  auto* slotLabel = new QLabel(tr("Slot No"), this);
  slotLabel->setBuddy(slots_);
  auto* addressLabel = new QLabel(tr("Address"), this);
  addressLabel->setBuddy(address_);
  auto* line = new QHBoxLayout;
  line->addWidget(slotLabel);
  line->addWidget(slots_);
  line->addSpacing(12);
  line->addWidget(addressLabel);
  line->addWidget(address_);
  line->addWidget(read_);
  line->addStretch();
  return line;
}

QLayout* MemoryDialog::BuildPage() {
  dumpBox_ = TagControl(new QPlainTextEdit(this), memory_ctl::kDump);
  dumpBox_->setReadOnly(true);
  dumpBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
  dumpBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  dumpBox_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  dumpBox_->setAccessibleName(tr("Memory page"));
  // A whole line of the view without a horizontal scroll, and a little more than
  // half a page; the frame, the margins and the scroll bar come on top.
  QFontMetrics metrics(dumpBox_->font());
  const int text = metrics.horizontalAdvance(QString(int(kViewLineWidth) + 1, QLatin1Char('0')));
  const int chrome = 2 * dumpBox_->frameWidth() + int(2 * dumpBox_->document()->documentMargin()) +
                     dumpBox_->verticalScrollBar()->sizeHint().width();
  // The whole page of 24 lines, and the change mark after a line.
  const int mark = metrics.horizontalAdvance(QStringLiteral("  * 16 changed"));
  dumpBox_->setMinimumSize(text + mark + chrome, metrics.lineSpacing() * int(kPageBytes / kViewBytesPerLine) +
                                                     int(2 * dumpBox_->document()->documentMargin()) +
                                                     2 * dumpBox_->frameWidth());

  previous_ = TagControl(new QPushButton(QString(QChar(0x25B2)), this), memory_ctl::kPrevious);
  next_ = TagControl(new QPushButton(QString(QChar(0x25BC)), this), memory_ctl::kNext);
  previous_->setAccessibleName(tr("Previous page"));
  next_->setAccessibleName(tr("Next page"));
  previous_->setAutoDefault(false);
  next_->setAutoDefault(false);
  // Arrows have no letter to underline: the keys are Alt+Up and Alt+Down.
  previous_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
  next_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
  previous_->setToolTip(tr("Previous page (Alt+Up)"));
  next_->setToolTip(tr("Next page (Alt+Down)"));
  connect(previous_, &QPushButton::clicked, this, [this] { Press(MemoryButton::PREVIOUS); });
  connect(next_, &QPushButton::clicked, this, [this] { Press(MemoryButton::NEXT); });

  auto* paging = new QVBoxLayout;
  paging->addWidget(previous_);
  paging->addStretch();
  paging->addWidget(next_);
  auto* page = new QHBoxLayout;
  page->addWidget(dumpBox_, 1);
  page->addLayout(paging);
  return page;
}

QLayout* MemoryDialog::BuildWatchLine() {
  refresh_ = TagControl(new QPushButton(tr("Re&fresh"), this), memory_ctl::kRefresh);
  refresh_->setAutoDefault(false);
  refresh_->setToolTip(tr("Read the shown page again and mark the bytes that changed"));
  autoRefresh_ = TagControl(new QCheckBox(tr("Refresh &every"), this), memory_ctl::kAutoRefresh);
  autoRefresh_->setChecked(false);
  seconds_ = TagControl(new QSpinBox(this), memory_ctl::kSeconds);
  seconds_->setRange(1, 3600);
  seconds_->setValue(5);
  seconds_->setSuffix(tr(" s"));
  seconds_->setAccessibleName(tr("Refresh interval in seconds"));
  copy_ = TagControl(new QPushButton(tr("&Copy"), this), memory_ctl::kCopy);
  save_ = TagControl(new QPushButton(tr("&Save..."), this), memory_ctl::kSave);
  copy_->setAutoDefault(false);
  save_->setAutoDefault(false);

  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (!Busy()) Refresh();
  });
  connect(refresh_, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(autoRefresh_, &QCheckBox::toggled, this, [this] { AutoRefreshChanged(); });
  connect(seconds_, &QSpinBox::valueChanged, this, [this] { AutoRefreshChanged(); });
  connect(copy_, &QPushButton::clicked, this, [this] { CopyShown(); });
  connect(save_, &QPushButton::clicked, this, [this] { SaveShown(); });

  auto* watch = new QHBoxLayout;
  watch->addWidget(refresh_);
  watch->addWidget(autoRefresh_);
  watch->addWidget(seconds_);
  watch->addStretch();
  watch->addWidget(copy_);
  watch->addWidget(save_);
  return watch;
}

void MemoryDialog::Press(MemoryButton button) {
  // A page read handles pending events between its requests: a second press then
  // is ignored, and so are Escape and the close box.
  if (Busy()) return;
  std::string address = address_->text().toStdString();
  const int slot = slots_->value();
  std::optional<uint32_t> start = MemoryButtonAddress(button, slot, address);
  address_->setText(QString::fromStdString(address));
  if (!start) return;
  slot_ = slot;  // the slot used is the one every online dialog opens at next
  ReadAndShow(slot, *start);
}

void MemoryDialog::Refresh() {
  if (Busy() || !shown_) return;
  // The slot the window shows chosen is the one read, also when it was changed
  // after the page was; the page's title says which it is.
  // A refresh that failed has said so once; it does not say it again every few seconds.
  if (!ReadAndShow(slots_->value(), shown_->start)) autoRefresh_->setChecked(false);
}

bool MemoryDialog::ReadAndShow(int slot, uint32_t start) {
  SetBusy(true);
  std::optional<MemoryPage> page;
  if (ctx_.link) ctx_.link->ClearCancel();
  RunOffThread([&] { page = ReadMemoryPage(ctx_, slot, start); }, ctx_.link);
  if (page) {
    const bool unsure = page->AnyUnsure();
    MemoryDump dump{start, std::move(page->bytes), std::move(page->unsure)};
    // Another slot's memory is no earlier state of this one.
    std::vector<size_t> changed;
    if (shown_ && shownSlot_ == slot) changed = ChangedBytes(*shown_, dump);
    shown_ = std::move(dump);
    shownSlot_ = slot;
    // Shown, and said not to be known as the memory.
    QString title = PageTitle(slot, *shown_);
    if (unsure) title += QLatin1Char('\n') + TableText(str::kMemoryCheckByteWrong);
    shownPage_->setText(title);
    // Said as it changes: the focus stays on the button that asked for the page.
    Announce(this, title);
    Show(*shown_, changed);
  }
  SetBusy(false);
  return page.has_value();
}

void MemoryDialog::Show(const MemoryDump& dump, const std::vector<size_t>& changed) {
  const std::vector<std::string> lines = FormatHexView(dump);
  // A changed byte is marked in the text too, at the end of its line, for whoever
  // cannot tell the colour or does not see it.
  std::vector<int> changedInLine(lines.size(), 0);
  for (size_t position : changed)
    if (position / kViewBytesPerLine < lines.size()) ++changedInLine[position / kViewBytesPerLine];
  QStringList text;
  for (size_t i = 0; i < lines.size(); ++i) {
    QString line = QString::fromLatin1(lines[i].data(), qsizetype(lines[i].size()));
    if (changedInLine[i] > 0) line += QStringLiteral("  * ") + tr("%n changed", nullptr, changedInLine[i]);
    text << line;
  }
  dumpBox_->setPlainText(text.join(QLatin1Char('\n')));

  QList<QTextEdit::ExtraSelection> marks;
  QTextCharFormat mark;
  mark.setBackground(palette().color(QPalette::Highlight));
  mark.setForeground(palette().color(QPalette::HighlightedText));
  for (size_t position : changed) {
    const size_t line = position / kViewBytesPerLine, index = position % kViewBytesPerLine;
    if (line >= lines.size()) break;
    const QTextBlock block = dumpBox_->document()->findBlockByNumber(int(line));
    for (auto [column, width] : {std::pair{HexColumn(index), 2}, std::pair{TextColumn(index), 1}}) {
      QTextEdit::ExtraSelection selection;
      selection.cursor = QTextCursor(block);
      selection.cursor.setPosition(block.position() + int(column));
      selection.cursor.setPosition(block.position() + int(column) + width, QTextCursor::KeepAnchor);
      selection.format = mark;
      marks << selection;
    }
  }
  dumpBox_->setExtraSelections(marks);
}

void MemoryDialog::AutoRefreshChanged() {
  if (autoRefresh_->isChecked())
    timer_->start(seconds_->value() * 1000);
  else
    timer_->stop();
}

void MemoryDialog::CopyShown() {
  if (!shown_) return;
  QApplication::clipboard()->setText(QString::fromStdString(ShownText(shownSlot_, *shown_)));
}

void MemoryDialog::SaveShown() {
  if (!shown_ || Busy()) return;
  const QString suggested =
      QStringLiteral("memory-slot%1-%2.txt").arg(shownSlot_).arg(shown_->start, 4, 16, QLatin1Char('0'));
  const QString path = QFileDialog::getSaveFileName(this, tr("Save Memory Page"), suggested, tr("Text files (*.txt)"));
  if (path.isEmpty()) return;
  const std::string text = ShownText(shownSlot_, *shown_);
  const std::string target = QFile::encodeName(path).toStdString();
  std::string reason;
  bool written = false;
  SetBusy(true);
  RunOffThread([&] {
    written = WriteOutputFile(target, {std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())}, reason);
  });
  SetBusy(false);
  if (!written)
    ShowMessageText(ctx_.messages, this, FormatC(LoadString(str::kMemoryPageNotWritten), {path.toStdString(), reason}),
                    str::kSaveMemoryPage, BoxStyle::WARNING_OK);
}

void MemoryDialog::SetBusy(bool busy) {
  // A refresh of the timer must not take the focus from where the user is.
  if (busy) focusBefore_ = focusWidget();
  MarkBusy(busy);
  for (QWidget* w : {static_cast<QWidget*>(read_), static_cast<QWidget*>(previous_), static_cast<QWidget*>(next_),
                     static_cast<QWidget*>(slots_), static_cast<QWidget*>(address_)})
    w->setEnabled(!busy);
  const bool page = shown_.has_value();
  refresh_->setEnabled(!busy && page);
  copy_->setEnabled(!busy && page);
  save_->setEnabled(!busy && page);
  if (busy) return;
  if (focusBefore_ && focusBefore_->isEnabled())
    focusBefore_->setFocus();
  else
    address_->setFocus();
}

}  // namespace orna
