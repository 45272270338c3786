// What an online operation runs with: the open link and the ports of the user
// interface that hosts it (GUI, command line, tests).
#pragma once

#include "link/loader_frames.h"
#include "online/operation_observer.h"
#include "online/progress.h"
#include "platform/message_port.h"
#include "platform/ticks.h"

namespace orna {

struct OnlineContext {
  MessagePort& messages;
  Owner owner;  // the dialog that runs the operation
  Ticks& ticks;
  ProgressWindow& progress;
  Link* link = nullptr;  // the open link the operation runs on

  LoaderLine Line() const { return LoaderLine{ticks, *link}; }
  // A Cancel reached the link (the progress window's, or Ctrl-C), also while a reply was awaited.
  bool CancelRequested() const { return link != nullptr && link->CancelRequested(); }
};

// The slot list of dialogs 110 and 1800: "SLOT 0".."SLOT 55".
inline constexpr int kSlotCount = 56;

}  // namespace orna
