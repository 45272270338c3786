/*
 * Provides one shared pump and one shared progress window that do nothing, so callers can use
 * either without testing for null.
 */
#include "ports/event_pump.h"

namespace orna {
namespace {

class NullPump final : public EventPump {
 public:
  void ProcessPending() override {}
};

class NullProgress final : public ProgressWindow {
 public:
  // The cancel flag is ignored, so nothing is ever cancelled through this window.
  void Open(Owner, std::string_view, std::string_view, bool*) override {}
  void SetRate(std::string_view) override {}
  void Close() override {}
};

}  // namespace

EventPump& NoEvents() {
  static NullPump pump;
  return pump;
}

ProgressWindow& NoProgress() {
  static NullProgress progress;
  return progress;
}

}  // namespace orna
