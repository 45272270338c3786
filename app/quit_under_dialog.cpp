#include "app/quit_under_dialog.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>

#include "app/ids.h"
#include "app/main_window.h"

#ifdef _WIN32
#include <windows.h>
#elif defined(ORNA_WITH_XCB)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QGuiApplication>

#include <cstdlib>
#endif

namespace orna {

namespace {

#if defined(ORNA_WITH_XCB) && !defined(_WIN32)
uint32_t InternAtom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 1, uint16_t(qstrlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (!reply) return 0;
  const uint32_t atom = reply->atom;
  std::free(reply);
  return atom;
}
#endif

}  // namespace

QuitUnderDialog::QuitUnderDialog(MainWindow* window) : window_(window) {
  qApp->installEventFilter(this);
  qApp->installNativeEventFilter(this);
#if defined(ORNA_WITH_XCB) && !defined(_WIN32)
  if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
    if (xcb_connection_t* connection = x11->connection()) {
      wmProtocols_ = InternAtom(connection, "WM_PROTOCOLS");
      wmDeleteWindow_ = InternAtom(connection, "WM_DELETE_WINDOW");
    }
  }
#endif
}

QuitUnderDialog::~QuitUnderDialog() {
  if (!qApp) return;
  qApp->removeNativeEventFilter(this);
  qApp->removeEventFilter(this);
}

bool QuitUnderDialog::Blocked() const {
  QWidget* modal = QApplication::activeModalWidget();
  return window_ && window_->isVisible() && modal && modal->window() != window_.data();
}

void QuitUnderDialog::Quit() {
  // Not from inside the key's or the window system's event: the quit shows a box
  // and runs the dialogs' unwinding, each with an event loop of its own.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (window_) window_->QuitAsked();
      },
      Qt::QueuedConnection);
}

bool QuitUnderDialog::eventFilter(QObject* watched, QEvent* event) {
  // A key press reaches its window once, then each widget it propagates through.
  if (event->type() != QEvent::KeyPress || !watched->isWindowType() || !Blocked()) return false;
  const QAction* exit = window_->CommandAction(CMD_EXIT);
  if (!exit) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const QKeySequence pressed(key->keyCombination());
  for (const QKeySequence& quit : exit->shortcuts()) {
    if (quit != pressed) continue;
    Quit();
    return true;
  }
  return false;
}

bool QuitUnderDialog::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) {
  // The message first: this runs for every event of the window system.
#ifdef _WIN32
  // A blocked window is disabled, so its close box does nothing; WM_CLOSE still
  // comes from the task bar's Close window and from taskkill.
  if (eventType != "windows_generic_MSG") return false;
  const MSG* msg = static_cast<const MSG*>(message);
  if (msg->message != WM_CLOSE || !Blocked() || msg->hwnd != reinterpret_cast<HWND>(window_->winId())) return false;
  Quit();
  if (result) *result = 0;
  return true;
#elif defined(ORNA_WITH_XCB)
  if (eventType != "xcb_generic_event_t" || !wmProtocols_) return false;
  const auto* generic = static_cast<const xcb_generic_event_t*>(message);
  if ((generic->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* client = static_cast<const xcb_client_message_event_t*>(message);
  if (client->format != 32 || client->type != wmProtocols_ || client->data.data32[0] != wmDeleteWindow_ || !Blocked() ||
      client->window != xcb_window_t(window_->winId()))
    return false;
  Quit();
  (void)result;
  return true;
#else
  (void)eventType;
  (void)message;
  (void)result;
  return false;
#endif
}

}  // namespace orna
