// Quit while a dialog is modal over the main window. Qt gives the main window's
// shortcuts no key while another window is active, and drops the window system's
// close request for a window that a modal dialog blocks: both would do nothing in
// the middle of a write. This filter takes the Quit keys in any window of the
// editor and the close request of the blocked main window (X11, Windows) and
// hands them to MainWindow::QuitAsked.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <cstdint>

namespace orna {

class MainWindow;

class QuitUnderDialog : public QObject, public QAbstractNativeEventFilter {
 public:
  // Installs itself on the application for as long as it lives.
  explicit QuitUnderDialog(MainWindow* window);
  ~QuitUnderDialog() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  // Whether a modal window of the editor blocks the main window now.
  bool Blocked() const;
  // The user's quit, after the event that asked for it.
  void Quit();

  QPointer<MainWindow> window_;
  // The X11 atoms of the close request; 0 on another window system.
  uint32_t wmProtocols_ = 0;
  uint32_t wmDeleteWindow_ = 0;
};

}  // namespace orna
