/*
 * Supplies one shared progress window whose calls do nothing, for callers that need the interface
 * but no display.
 */
#include "online/progress.h"

namespace orna {
namespace {

class NullProgress final : public ProgressWindow {
 public:
  void Open(Owner, std::string_view, std::string_view) override {}
  void SetRate(std::string_view) override {}
  void Close() override {}
};

}  // namespace

ProgressWindow& NoProgress() {
  static NullProgress progress;
  return progress;
}

}  // namespace orna
