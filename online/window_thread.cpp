#include "online/window_thread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "common/thread_handoff.h"
#include "link/line_priority.h"

namespace orna {

namespace {

// The one thread online operations run on, for as long as the application lives:
// a link's channel is made, used and closed there, as the notifiers of its
// QSerialPort or QTcpSocket want (they belong to the thread that made them). It
// runs no event loop: between operations nothing takes bytes off the line behind
// the next operation's back.
class OperationThread final : public QThread {
 public:
  void Post(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    wake_.notify_one();
  }
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      wake_.notify_one();
    }
    wait();
    TakeOver(this);
  }

 protected:
  void run() override {
    // What this thread did is Stop's once wait() returns: Qt's wait says so only to
    // itself.
    struct HandBack {
      const void* token;
      ~HandBack() { HandOff(token); }
    } handBack{this};
    PreferPromptWakeUps();
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
};

OperationThread* operationThread = nullptr;

void StopOperationThread() {
  operationThread->Stop();
  delete operationThread;
  operationThread = nullptr;
}

OperationThread& Operations() {
  if (operationThread == nullptr) {
    operationThread = new OperationThread;
    operationThread->setObjectName("orna-online");
    operationThread->start();
    qAddPostRoutine(StopOperationThread);
  }
  return *operationThread;
}

}  // namespace

namespace {

// What the worker and the waiting window's thread share about one job. It lives as
// long as either needs it: the worker may still be posting its wake-up when the
// window's thread, seeing the job done, has left RunOffThread and its event loop.
struct Completion {
  std::mutex mutex;
  bool done = false;
  QEventLoop* loop = nullptr;  // cleared, under the lock, before the loop goes

  bool Done() {
    std::lock_guard lock(mutex);
    return done;
  }
};

}  // namespace

void RunOffThread(const std::function<void()>& work, Link* link) {
  OperationThread& operations = Operations();
  if (QThread::currentThread() == &operations) {
    work();
    return;
  }
  QEventLoop loop;
  auto completion = std::make_shared<Completion>();
  completion->loop = &loop;
  operations.Post([completion, &work] {
    work();
    std::lock_guard lock(completion->mutex);
    completion->done = true;
    // Queued: if the loop has not started yet, it ends as soon as it does; if it has
    // ended early, the event still wakes the wait below.
    if (completion->loop != nullptr) {
      QEventLoop* loop = completion->loop;
      QMetaObject::invokeMethod(loop, HandedOver([loop] { loop->quit(); }), Qt::QueuedConnection);
    }
  });
  loop.exec();
  if (!completion->Done()) {
    // The loop ended early: the application is quitting. The operation is cancelled,
    // and what it still asks of the window's thread is answered until it is over.
    if (link != nullptr) link->RequestCancel();
    while (!completion->Done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  std::lock_guard lock(completion->mutex);
  completion->loop = nullptr;
}

namespace {

// The waiting half of a call run on the window's thread.
struct WindowCallWait {
  std::mutex mutex;
  std::condition_variable over;
  bool done = false;
};

// Held by the queued call: the wait ends when the call is destroyed, after it has
// run, or unrun should the application's queue drop it.
class EndsTheWait {
 public:
  explicit EndsTheWait(std::shared_ptr<WindowCallWait> wait) : wait_(std::move(wait)) {}
  EndsTheWait(EndsTheWait&&) = default;  // the one moved from ends nothing
  EndsTheWait(const EndsTheWait&) = delete;
  ~EndsTheWait() {
    if (!wait_) return;
    std::lock_guard lock(wait_->mutex);
    wait_->done = true;
    wait_->over.notify_all();
  }

 private:
  std::shared_ptr<WindowCallWait> wait_;
};

}  // namespace

void OnWindowThread(const std::function<void()>& call) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() == app->thread()) {
    call();
    return;
  }
  // The call runs on the window's thread while this one waits for it: a queued call
  // and a wait of our own rather than Qt's blocking one, whose semaphore and return
  // slot on this thread's stack ThreadSanitizer cannot see.
  auto wait = std::make_shared<WindowCallWait>();
  QMetaObject::invokeMethod(app, HandedOver([&call, ends = EndsTheWait(wait)] { call(); }), Qt::QueuedConnection);
  std::unique_lock lock(wait->mutex);
  wait->over.wait(lock, [&] { return wait->done; });
}

int WindowThreadMessages::Show(const MessageBoxRequest& box) {
  int button = 0;
  OnWindowThread([&] { button = inner_.Show(box); });
  return button;
}

WindowThreadProgress::~WindowThreadProgress() {
  OnWindowThread([this] { window_.Close(); });
}

void WindowThreadProgress::Open(Owner owner, std::string_view caption, std::string_view status) {
  // The Cancel reaches the operation through the link.
  OnWindowThread([&] {
    window_.SetCancelAction([this] { link_.RequestCancel(); });
    window_.Open(owner, caption, status);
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
      app, HandedOver([this, rate = std::string(text)] { window_.SetRate(rate); }), Qt::QueuedConnection);
}

void WindowThreadProgress::Close() {
  OnWindowThread([this] { window_.Close(); });
}

}  // namespace orna
