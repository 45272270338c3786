// Online -> Verify...: dialog 110 with the Read use's slot and option choice and a
// Verify button, then the differences in a window of their own, or "The module
// holds this project." in a box.
#pragma once

#include <QDialog>
#include <QStringList>

#include "link/connection.h"
#include "model/project.h"
#include "online/operation_observer.h"
#include "online/write.h"
#include "platform/message_port.h"

class QListWidget;

namespace orna {

namespace differences_ctl {
inline constexpr int kWindow = 1950;
inline constexpr int kList = 1951;
inline constexpr int kCopy = 1952;
inline constexpr int kClose = 1953;
}  // namespace differences_ctl

// The differences between the project and the module, one a line, in a list the
// user can select from; Copy (or Ctrl+C) puts the selected lines, or all of them
// when none is selected, on the clipboard.
class DifferencesWindow final : public QDialog {
 public:
  // `slot`: the slot compared, named under the heading; -1 names none. `note`, when
  // there is one, is a line under them about what was compared.
  DifferencesWindow(QWidget* parent, const QStringList& lines, int slot = -1, const QString& note = {});

  // What Copy puts on the clipboard: one line each, LF after every line.
  QString CopiedText() const;
  void Copy() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QListWidget* list_ = nullptr;
};

// Runs the dialog; the project is only read. Enabled while connected, as Read is.
void RunVerifyDialog(QWidget* parent, const ProjectModel& model, LinkState& link, MessagePort& messages,
                     OperationObserver* observer = nullptr);

// The choice the dialog remembers for the life of the program (option All at first).
TransferChoice& VerifyDialogChoice();

}  // namespace orna
