// Work handed from one thread to another through Qt (a queued or blocking queued
// call, a QThread waited for) is ordered by Qt's own locks, which ThreadSanitizer
// does not see in a Qt that was not built with it. The hand-off says the order
// itself, so that what ThreadSanitizer reports is ours: HandOff on the thread that
// gives the work (or its result) away, TakeOver on the one that takes it, with the
// same token. Both do nothing in other builds.
#pragma once

#include <utility>

#if defined(__SANITIZE_THREAD__)
#define ORNA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORNA_THREAD_SANITIZER 1
#endif
#endif

#ifdef ORNA_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace orna {

inline void HandOff([[maybe_unused]] const void* token) {
#ifdef ORNA_THREAD_SANITIZER
  __tsan_release(const_cast<void*>(token));
#endif
}

inline void TakeOver([[maybe_unused]] const void* token) {
#ifdef ORNA_THREAD_SANITIZER
  __tsan_acquire(const_cast<void*>(token));
#endif
}

// A call queued to another thread's event loop (QMetaObject::invokeMethod with a
// queued connection): every call one thread queues for another goes wrapped in it.
// Qt moves the call into an object of its own before queuing it, and that object
// goes on whichever thread drops the last reference to it; so the move hands off,
// with the call's final address as the token, and the call hands back when it has
// run: what the giving thread did before queuing happens before the call runs, and
// the call's run happens before its destruction on either thread. A giver that
// waits for the call waits on a lock of its own, which ThreadSanitizer sees.
template <class Call>
class HandedOver {
 public:
  explicit HandedOver(Call call) : call_(std::move(call)) { HandOff(this); }
  HandedOver(HandedOver&& other) : call_(std::move(other.call_)) { HandOff(this); }
  HandedOver(const HandedOver&) = delete;
  HandedOver& operator=(const HandedOver&) = delete;
  HandedOver& operator=(HandedOver&&) = delete;
  ~HandedOver() { TakeOver(this); }

  decltype(auto) operator()() {
    TakeOver(this);
    struct HandBack {
      const void* token;
      ~HandBack() { HandOff(token); }
    } handBack{this};
    return call_();
  }

 private:
  Call call_;
};

}  // namespace orna
