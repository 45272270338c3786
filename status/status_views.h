// The status bar (port, CPU, state of the line) and the operations log's list.
#pragma once

#include <QStatusBar>
#include <QTreeWidget>
#include <deque>

#include "status/online_status.h"

class QLabel;

namespace orna {

class LinkStatusBar final : public QStatusBar {
  Q_OBJECT
 public:
  explicit LinkStatusBar(QWidget* parent);
  void Show(const LinkStatus& status);

  QLabel* PortLabel() const { return port_; }
  QLabel* CpuLabel() const { return cpu_; }
  QLabel* PhaseLabel() const { return phase_; }

 private:
  QLabel* port_;
  QLabel* cpu_;
  QLabel* phase_;
};

// One row per operation; the selected rows copy (Ctrl+C, the context menu) as
// tab-separated lines.
class OperationsLogView final : public QTreeWidget {
  Q_OBJECT
 public:
  explicit OperationsLogView(QWidget* parent);
  // Shows the log, of which `logged` lines were ever added; rows already shown stay
  // as they are (and stay selected).
  void Show(const std::deque<LogEntry>& log, size_t logged);
  QString SelectedText() const;
  void CopySelection() const;

 private:
  size_t shown_ = 0;  // lines ever added to the view
};

}  // namespace orna
