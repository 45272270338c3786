// The requests from outside to end the editor: SIGTERM and SIGHUP on POSIX systems,
// the console's close, log-off and shutdown events on Windows. Each is turned into
// a call on the window's thread, where the editor ends as its own Quit would.
#pragma once

#include <functional>
#include <memory>

namespace orna {

class QuitRequests {
 public:
  // `quit` runs on the window's thread, once per request.
  explicit QuitRequests(std::function<void()> quit);
  ~QuitRequests();
  QuitRequests(const QuitRequests&) = delete;
  QuitRequests& operator=(const QuitRequests&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace orna
