#include "link/channel_threads.h"

#include <QThread>
#include <memory>

#include "common/thread_handoff.h"

namespace orna {

void RunOnChannelThreads(const std::vector<std::function<void()>>& bodies) {
  // A thread that Qt did not start has no event dispatcher, and a channel's socket
  // notifiers complain on it; QThread gives each body one.
  std::vector<std::unique_ptr<QThread>> threads;
  for (const std::function<void()>& body : bodies) {
    threads.emplace_back(QThread::create([&body] {
      body();
      HandOff(&body);  // what the body did is the caller's once wait() returns
    }));
  }
  for (auto& t : threads) t->start();
  for (auto& t : threads) t->wait();
  for (const std::function<void()>& body : bodies) TakeOver(&body);
}

}  // namespace orna
