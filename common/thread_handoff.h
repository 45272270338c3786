// Work handed from one thread to another through Qt (a queued or blocking queued
// call, a QThread waited for) is ordered by Qt's own locks, which ThreadSanitizer
// does not see in a Qt that was not built with it. The hand-off says the order
// itself, so that what ThreadSanitizer reports is ours: HandOff on the thread that
// gives the work (or its result) away, TakeOver on the one that takes it, with the
// same token. Both do nothing in other builds.
#pragma once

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

}  // namespace orna
