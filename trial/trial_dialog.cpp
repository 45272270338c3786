#include "trial/trial_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/text_field.h"
#include "common/thread_handoff.h"
#include "edit/frame_strip_view.h"
#include "trial/frame_trial.h"
#include "trial/trial_text.h"
#include "widgets/dialog_support.h"
#include "widgets/screen_reader.h"

namespace orna {
namespace {

// Latin-1 maps each byte to one character, so no byte sequence can fail to convert.
QString Text(const std::string& s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

QString JoinLines(const std::vector<std::string>& lines) {
  QStringList list;
  for (const std::string& l : lines) list << Text(l);
  return list.join(QLatin1Char('\n'));
}

}  // namespace

TrialDialog::TrialDialog(const FrameGroup& group, int slot, QWidget* parent, CaptureChooser chooser)
    : QDialog(parent), group_(group), frame_(*group_.frames[size_t(slot)]), chooser_(std::move(chooser)) {
  setWindowTitle(tr("Try Frame - %1").arg(Text(GetText(frame_.name))));
  auto* layout = new QVBoxLayout(this);
  strip_ = new FrameStripView(this);
  strip_->SetShape(DecodeFrameShape(frame_));
  layout->addWidget(strip_);
  status_ = new QLabel(this);
  status_->setWordWrap(true);
  status_->setTextFormat(Qt::PlainText);
  if (frame_.direction == SEND)
    BuildSend();
  else
    BuildReceive();
  layout->addWidget(status_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(sizeHint().expandedTo(QSize(640, 0)));
  GiveMnemonics(this);
  ShowFocusRings(this);
  ServeScreenReaders(this);
}

void TrialDialog::ShowStatus(const QString& text) {
  status_->setText(text);
  // The line changes as the user types or tries: said, as it is not where the focus is.
  if (isVisible()) Announce(this, text);
}

// Destroying a std::thread that is still joinable ends the program, so the worker is joined first.
TrialDialog::~TrialDialog() { StopWorker(); }

void TrialDialog::BuildSend() {
  auto* form = new QFormLayout;
  fill_ = new QLineEdit(QStringLiteral("00"), this);
  fill_->setMaxLength(2);
  form->addRow(tr("SKIP &fill (hex):"), fill_);
  length_ = new QLineEdit(this);
  const bool open = DecodeFrameShape(frame_).openEnd;
  // Only an open frame has a length to choose. ShowTelegram reads the disabled state as "no length
  // given".
  length_->setEnabled(open);
  length_->setPlaceholderText(open ? tr("bytes of the whole telegram") : tr("fixed by the frame"));
  form->addRow(tr("Telegram &length:"), length_);
  static_cast<QVBoxLayout*>(layout())->addLayout(form);
  telegram_ = new QTextEdit(this);
  telegram_->setReadOnly(true);
  telegram_->setAccessibleName(tr("Telegram"));
  telegram_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  telegram_->setMinimumHeight(fontMetrics().lineSpacing() * 8);
  layout()->addWidget(new QLabel(tr("Telegram (memory reads as zeros):"), this));
  layout()->addWidget(telegram_);
  connect(fill_, &QLineEdit::textChanged, this, &TrialDialog::ShowTelegram);
  connect(length_, &QLineEdit::textChanged, this, &TrialDialog::ShowTelegram);
  // Last, since it uses the fields and the text view made above; it fills the view before the
  // first edit.
  ShowTelegram();
}

void TrialDialog::ShowTelegram() {
  SendOptions options;
  auto fill = ParseHexText(fill_->text().toStdString());
  if (!fill || fill->size() != 1) {
    ShowStatus(tr("The fill is one byte in hex (00 to FF)."));
    return;
  }
  options.fill = fill->front();
  if (length_->isEnabled() && !length_->text().isEmpty()) {
    bool ok = false;
    const uint n = length_->text().toUInt(&ok);
    if (!ok || n == 0 || n > 65535) {
      ShowStatus(tr("The length is 1 to 65535 bytes."));
      return;
    }
    options.totalLength = n;
  }
  TelegramResult r = BuildTelegram(frame_, MemoryImage(), options);
  telegram_->clear();
  if (!r.telegram) {
    ShowStatus(Text(r.error));
    return;
  }
  ShowStatus(tr("%1 bytes").arg(r.telegram->bytes.size()));
  // The hex of each segment on the strip's fill of its kind, then a line per segment.
  QTextCursor cursor(telegram_->document());
  QTextCharFormat plain;
  for (size_t i = 0; i < r.telegram->segments.size(); ++i) {
    const TrialSegment& s = r.telegram->segments[i];
    if (i) cursor.insertText(QStringLiteral("  "), plain);  // a wider gap where a segment ends
    QTextCharFormat marked;
    marked.setBackground(StripFill(s.kind));
    cursor.insertText(Text(HexText(r.telegram->bytes.data() + s.offset, s.length, " ")), marked);
  }
  cursor.insertText(QStringLiteral("\n\n") + JoinLines(TelegramLines(*r.telegram)), plain);
}

void TrialDialog::BuildReceive() {
  auto* pattern = new QLabel(tr("Pattern: %1").arg(Text(ReceivePattern(frame_))), this);
  pattern->setTextInteractionFlags(Qt::TextSelectableByMouse);
  pattern->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout()->addWidget(pattern);
  layout()->addWidget(new QLabel(tr("Telegrams in &hex, one a line:"), this));
  hexInput_ = new QPlainTextEdit(this);
  hexInput_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  hexInput_->setMaximumHeight(fontMetrics().lineSpacing() * 6);
  hexInput_->setTabChangesFocus(true);  // one telegram a line: a tab is never part of one
  static_cast<QLabel*>(layout()->itemAt(layout()->count() - 1)->widget())->setBuddy(hexInput_);
  layout()->addWidget(hexInput_);
  auto* row = new QHBoxLayout;
  auto* tryButton = new QPushButton(tr("T&ry"), this);
  openCapture_ = new QPushButton(tr("Open &Capture..."), this);
  cancel_ = new QPushButton(tr("Cancel Reading"), this);
  cancel_->hide();
  row->addWidget(tryButton);
  row->addWidget(openCapture_);
  row->addWidget(cancel_);
  row->addStretch(1);
  static_cast<QVBoxLayout*>(layout())->addLayout(row);
  results_ = new QTableWidget(0, 4, this);
  results_->setAccessibleName(tr("Results"));
  results_->setHorizontalHeaderLabels({tr("Telegram"), tr("Frame"), tr("Writes"), tr("Response")});
  results_->horizontalHeader()->setStretchLastSection(true);
  results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  results_->setWordWrap(false);
  layout()->addWidget(results_);
  connect(tryButton, &QPushButton::clicked, this, &TrialDialog::TryTyped);
  connect(openCapture_, &QPushButton::clicked, this, &TrialDialog::OpenCapture);
  connect(cancel_, &QPushButton::clicked, this, &TrialDialog::CancelRead);
}

void TrialDialog::ShowResults(const std::vector<std::vector<uint8_t>>& telegrams, const std::vector<size_t>& packets) {
  MemoryImage memory;
  results_->setRowCount(int(telegrams.size()));
  int unmatched = 0;
  for (size_t i = 0; i < telegrams.size(); ++i) {
    GroupMatch m = MatchTelegram(group_, telegrams[i], memory);
    unmatched += m.Matched() ? 0 : 1;
    std::vector<std::string> writes, response;
    for (const std::string& line : MatchDetailLines(m))
      (line.rfind("response ", 0) == 0 ? response : writes).push_back(line);
    const QString cells[] = {Text(HexText(telegrams[i], " ")), Text(MatchedText(group_, m)), JoinLines(writes),
                             response.empty() ? QString() : Text(response.front().substr(9))};
    for (int c = 0; c < 4; ++c) results_->setItem(int(i), c, new QTableWidgetItem(cells[c]));
    if (!packets.empty())
      results_->setVerticalHeaderItem(int(i), new QTableWidgetItem(tr("packet %1").arg(packets[i])));
  }
  results_->resizeColumnsToContents();
  results_->resizeRowsToContents();
  ShowStatus(unmatched ? tr("%1 of %2 telegram(s) matched no frame.").arg(unmatched).arg(telegrams.size())
                       : tr("Every telegram matched a frame."));
  // The results are what the user asked for: the focus goes to their first line.
  if (!telegrams.empty()) {
    results_->setCurrentCell(0, 0);
    results_->setFocus(Qt::OtherFocusReason);
  }
}

void TrialDialog::TryTyped() {
  std::vector<std::vector<uint8_t>> telegrams;
  const QStringList lines = hexInput_->toPlainText().split(QLatin1Char('\n'));
  for (int n = 0; n < lines.size(); ++n) {
    if (lines[n].trimmed().isEmpty()) continue;
    auto bytes = ParseHexText(lines[n].toStdString());
    if (!bytes) {
      ShowStatus(tr("Line %1 is not hex: %2").arg(n + 1).arg(lines[n].trimmed()));
      return;
    }
    telegrams.push_back(std::move(*bytes));
  }
  ShowResults(telegrams, {});
}

void TrialDialog::OpenCapture() {
  const QString path = chooser_ ? chooser_(this)
                                : QFileDialog::getOpenFileName(this, tr("Open Capture"), QString(),
                                                               tr("Captures (*.pcap *.pcapng *.cap);;All files (*)"));
  if (path.isEmpty()) return;
  StopWorker();
  // The file is read off the window's thread; Cancel stops it between packets.
  cancelled_ = std::make_shared<std::atomic<bool>>(false);
  ShowStatus(tr("Reading %1 ...").arg(QFileInfo(path).fileName()));
  openCapture_->setEnabled(false);
  cancel_->show();
  QPointer<TrialDialog> self(this);
  worker_ = std::thread([self, path, cancelled = cancelled_] {
    CaptureFilter filter;
    filter.cancelled = [cancelled] { return cancelled->load(); };
    CaptureRead read = ReadCaptureFile(path.toStdString(), filter);
    // The dialog joins this thread before it goes, so `self` is alive to post to.
    QMetaObject::invokeMethod(
        self.data(),
        HandedOver([self, path, read = std::move(read)]() mutable {
          if (self) self->TakeCapture(path, std::move(read));
        }),
        Qt::QueuedConnection);
  });
}

void TrialDialog::TakeCapture(const QString& path, CaptureRead read) {
  if (worker_.joinable()) worker_.join();
  openCapture_->setEnabled(true);
  cancel_->hide();
  if (read.cancelled) {
    ShowStatus(tr("Reading %1 was cancelled.").arg(QFileInfo(path).fileName()));
    return;
  }
  if (!read.error.empty()) {
    ShowStatus(tr("%1: %2").arg(QFileInfo(path).fileName(), Text(read.error)));
    return;
  }
  std::vector<std::vector<uint8_t>> telegrams;
  std::vector<size_t> packets;
  for (CapturedTelegram& t : read.telegrams) {
    telegrams.push_back(std::move(t.bytes));
    packets.push_back(t.packet);
  }
  ShowResults(telegrams, packets);
}

// Only raises the flag; the reader sees it before its next packet, and TakeCapture then resets the
// buttons. Does nothing before the first capture.
void TrialDialog::CancelRead() {
  if (cancelled_) cancelled_->store(true);
}

// The flag goes up before the join, otherwise the window would wait for the rest of the file.
// Harmless when no worker runs.
void TrialDialog::StopWorker() {
  CancelRead();
  if (worker_.joinable()) worker_.join();
}

// Does nothing for a slot out of range or empty; otherwise it returns once the dialog is closed.
void RunTrialDialog(QWidget* parent, const FrameGroup& group, int slot) {
  if (slot < 0 || slot >= kFrameSlots || !group.frames[size_t(slot)]) return;
  TrialDialog dialog(group, slot, parent);
  dialog.exec();
}

}  // namespace orna
