// Online operations off the window's thread: the operation runs on a worker while
// the window's thread keeps its event loop (painting, resizing, Cancel). What the
// operation shows (message boxes, the progress window) is shown by the window's
// thread while the operation waits for it.
#pragma once

#include <QPointer>
#include <functional>
#include <string>

#include "link/connection.h"
#include "link/link.h"
#include "online/context.h"
#include "online/progress.h"
#include "online/progress_window.h"
#include "platform/message_port.h"
#include "platform/ticks.h"

namespace orna {

// Runs `work` on a worker thread and returns when it is done; meanwhile the calling
// (window's) thread runs a local event loop. Should the application quit meanwhile,
// `link` (the operation's) is cancelled.
void RunOffThread(const std::function<void()>& work, Link* link = nullptr);

// Runs `call` on the window's thread and waits for it; at once when already there.
void OnWindowThread(const std::function<void()>& call);

// A message port whose boxes the window's thread shows; each call waits for the answer.
class WindowThreadMessages final : public MessagePort {
 public:
  explicit WindowThreadMessages(MessagePort& inner) : inner_(inner) {}
  int Show(const MessageBoxRequest& box) override;

 private:
  MessagePort& inner_;
};

// The progress window, shown by the window's thread. Its Cancel cancels the link:
// a wait for a reply ends at once, and the operation sees the Cancel.
class WindowThreadProgress final : public ProgressWindow {
 public:
  explicit WindowThreadProgress(Link& link) : link_(link) {}
  ~WindowThreadProgress() override;
  void Open(Owner owner, std::string_view caption, std::string_view status) override;
  void SetRate(std::string_view text) override;
  void Close() override;

 private:
  Link& link_;
  QtProgressWindow window_;  // used on the window's thread only
};

// The ports an operation of a dialog runs with on its worker: boxes and the
// progress window shown by the window's thread, the session's link.
struct WorkerPorts {
  WorkerPorts(MessagePort& shown, LinkState& state)
      : messages(shown), progress(state.link), ctx{messages, nullptr, SteadyTicks(), progress, &state.link} {}
  WindowThreadMessages messages;
  WindowThreadProgress progress;
  OnlineContext ctx;
};

}  // namespace orna
