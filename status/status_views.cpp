/*
 * Shows the link status in a status bar and the operations log in a list. Both widgets are
 * passive: their Show methods are handed the current state and bring the display in line with it.
 * The bar rewrites its labels each time, while the log view remembers how many lines it has seen
 * and adds just the new ones. Selected log rows can be copied as tab-separated text.
 */
#include "status/status_views.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <algorithm>

namespace orna {

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

LinkStatusBar::LinkStatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName(QStringLiteral("linkStatusBar"));
  port_ = new QLabel(this);
  cpu_ = new QLabel(this);
  phase_ = new QLabel(this);
  // The macro marks the names for the translation tools and leaves them as they are; the translate
  // call in the loop looks them up at run time.
  const std::pair<QLabel*, const char*> labels[] = {{port_, QT_TRANSLATE_NOOP("LinkStatusBar", "Port")},
                                                    {cpu_, QT_TRANSLATE_NOOP("LinkStatusBar", "CPU")},
                                                    {phase_, QT_TRANSLATE_NOOP("LinkStatusBar", "Link state")}};
  for (auto [label, name] : labels) {
    // By default a label guesses whether its text is rich text, so a port or device name that
    // looks like markup would be rendered as such.
    label->setTextFormat(Qt::PlainText);
    label->setAccessibleName(QCoreApplication::translate("LinkStatusBar", name));
    label->setContentsMargins(4, 0, 4, 0);
    // Permanent widgets are not covered by the bar's temporary messages.
    addPermanentWidget(label);
  }
  setSizeGripEnabled(true);
}

void LinkStatusBar::Show(const LinkStatus& status) {
  port_->setText(Text(PortText(status)));
  cpu_->setText(Text(status.cpu));
  cpu_->setVisible(!status.cpu.empty());
  phase_->setText(Text(PhaseText(status)));
}

OperationsLogView::OperationsLogView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("operationsLog"));
  setAccessibleName(QCoreApplication::translate("OperationsLogView", "Operations Log"));
  setRootIsDecorated(false);
  // Equal row heights spare the view from measuring each row, which matters with thousands of log
  // lines.
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setHeaderLabels({QCoreApplication::translate("OperationsLogView", "Time"),
                   QCoreApplication::translate("OperationsLogView", "Port"),
                   QCoreApplication::translate("OperationsLogView", "Slot"),
                   QCoreApplication::translate("OperationsLogView", "Operation"),
                   QCoreApplication::translate("OperationsLogView", "Result"),
                   QCoreApplication::translate("OperationsLogView", "Duration"),
                   QCoreApplication::translate("OperationsLogView", "Bytes")});
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  auto* copy = new QAction(QCoreApplication::translate("OperationsLogView", "&Copy"), this);
  copy->setShortcut(QKeySequence::Copy);
  // The shortcut works while this view or a child of it has the focus, so Copy in other widgets is
  // left alone.
  copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(copy, &QAction::triggered, this, &OperationsLogView::CopySelection);
  addAction(copy);
  // With this policy the context menu is built from the widget's own actions, here Copy.
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void OperationsLogView::Show(const std::deque<LogEntry>& log, size_t logged) {
  // `logged` counts all lines ever added, so the difference to shown_ is the number of new ones
  // even when the log's size stands still at its limit. With shown_ 10000, logged 10003 and 10000
  // lines held, the last 3 are added and 3 old rows go below. The inner min prevents an underflow
  // when `logged` is smaller than shown_; the outer one limits the count to the lines still held.
  const size_t fresh = std::min(logged - std::min(shown_, logged), log.size());
  shown_ = logged;
  for (size_t i = log.size() - fresh; i < log.size(); ++i) {
    const LogEntry& entry = log[i];
    auto* row = new QTreeWidgetItem(
        {Text(entry.time), Text(entry.port), entry.slot < 0 ? QStringLiteral("-") : QString::number(entry.slot),
         Text(entry.what), Text(entry.result), Text(DurationText(entry.durationMs)), QString::number(entry.bytes)});
    for (int column : {2, 5, 6}) row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    addTopLevelItem(row);
    scrollToItem(row);
  }
  // The log drops its oldest lines past its limit: their rows go too.
  while (size_t(topLevelItemCount()) > log.size()) delete takeTopLevelItem(0);
}

QString OperationsLogView::SelectedText() const {
  QStringList lines;
  // Walking the rows from the top gives the lines in log order, whatever order they were selected
  // in.
  for (int i = 0; i < topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = topLevelItem(i);
    if (!row->isSelected()) continue;
    QStringList fields;
    for (int column = 0; column < columnCount(); ++column) fields << row->text(column);
    lines << fields.join(QLatin1Char('\t'));
  }
  // Every line ends with a newline, the last one too; no selection gives an empty string.
  return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void OperationsLogView::CopySelection() const {
  const QString text = SelectedText();
  // With nothing selected the clipboard keeps what it held.
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

}  // namespace orna
