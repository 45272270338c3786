#include "link/channel_threads.h"

#include <QThread>
#include <memory>

namespace orna {

void RunOnChannelThreads(const std::vector<std::function<void()>>& bodies) {
  // A thread that Qt did not start has no event dispatcher, and a channel's socket
  // notifiers complain on it; QThread gives each body one.
  std::vector<std::unique_ptr<QThread>> threads;
  for (const std::function<void()>& body : bodies) threads.emplace_back(QThread::create(body));
  for (auto& t : threads) t->start();
  for (auto& t : threads) t->wait();
}

}  // namespace orna
