#include "online/window_thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <thread>

#include "link/line_priority.h"

namespace orna {

void RunOffThread(const std::function<void()>& work, Link* link) {
  QEventLoop loop;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    PreferPromptWakeUps();
    work();
    done.store(true);
    // Queued: if the loop has not started yet, it ends as soon as it does.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  if (!done.load()) {
    // The loop ended early: the application is quitting. The operation is cancelled,
    // and what it still asks of the window's thread is answered until it is over.
    if (link != nullptr) link->RequestCancel();
    while (!done.load()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  worker.join();
}

void OnWindowThread(const std::function<void()>& call) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() == app->thread()) {
    call();
    return;
  }
  QMetaObject::invokeMethod(app, call, Qt::BlockingQueuedConnection);
}

int WindowThreadMessages::Show(const MessageBoxRequest& box) {
  int button = 0;
  OnWindowThread([&] { button = inner_.Show(box); });
  return button;
}

WindowThreadProgress::~WindowThreadProgress() {
  OnWindowThread([this] { window_.Close(); });
}

void WindowThreadProgress::Open(Owner owner, std::string_view caption, std::string_view status, bool*) {
  // The operation's own flag stays on its thread: the Cancel reaches it through the link.
  OnWindowThread([&] {
    clicked_ = false;
    window_.SetCancelAction([this] { link_.RequestCancel(); });
    window_.Open(owner, caption, status, &clicked_);
  });
}

void WindowThreadProgress::SetRate(std::string_view text) {
  // Not waited for: the rate changes at every chunk and nothing depends on its display.
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() == app->thread()) {
    window_.SetRate(text);
    return;
  }
  QMetaObject::invokeMethod(
      app, [this, rate = std::string(text)] { window_.SetRate(rate); }, Qt::QueuedConnection);
}

void WindowThreadProgress::Close() {
  OnWindowThread([this] { window_.Close(); });
}

}  // namespace orna
