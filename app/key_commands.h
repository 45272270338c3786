// Insert and Delete anywhere in the program become commands 150 and 151 of the
// main window. The key goes on to its widget as usual; the command is queued and
// runs afterwards, when only the focus at that moment decides what it does (in
// another dialog it does nothing).
#pragma once

#include <QObject>
#include <QPointer>

namespace orna {

class MainWindow;

class KeyCommandFilter : public QObject {
 public:
  // Installs itself on the application for as long as it lives.
  explicit KeyCommandFilter(MainWindow* target);
  ~KeyCommandFilter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<MainWindow> target_;
};

}  // namespace orna
