// What the online dialogs tell of each operation they run: where it starts and how
// it ended. The desktop's status bar and operations log listen; nothing answers.
#pragma once

#include <cstdint>
#include <string_view>

namespace orna {

// How an online operation ended. A failure was told by the operation's boxes; a
// Cancel (OperationEnd::cancelled) silently.
enum class OperationResult { DONE, FAILED };

struct OperationEnd {
  OperationResult result = OperationResult::FAILED;
  bool cancelled = false;  // a Cancel ended it
  bool lineLost = false;   // the line went away under it
  uint64_t bytes = 0;      // bytes of the blocks it moved (or meant to)
};

class OperationObserver {
 public:
  virtual ~OperationObserver() = default;
  // Called on the window's thread, before the operation's exchange. slot -1: none.
  virtual void Started(std::string_view what, int32_t slot) = 0;
  virtual void Finished(const OperationEnd& end) = 0;
};

}  // namespace orna
