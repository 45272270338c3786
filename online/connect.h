// Connecting to the PLC through the CPU's loader port (command 411) and
// disconnecting (412), with the CPU choice of a redundant PLC, the menu and
// status-label changes that go with them, and their boxes.
#pragma once

#include "link/connection.h"
#include "link/loader_frames.h"
#include "platform/message_port.h"
#include "platform/ticks.h"

namespace orna {

// What connect and disconnect run with: the message port with the owner window of
// their boxes, the tick counter the waits measure against, and the session's link.
struct LinkContext {
  MessagePort& messages;
  Owner owner;
  Ticks& ticks;
  Link& link;

  LoaderLine Line() const { return LoaderLine{ticks, link}; }
};

// The context of a request on the state's link.
inline LinkContext LinkOf(LinkState& state, MessagePort& messages, Owner owner, Ticks& ticks) {
  return LinkContext{messages, owner, ticks, state.link};
}

// Command 411 on context.link (the state's link): "Connection completed" when the PLC
// took it. Otherwise the failure, told by its box (nothing for a Cancel), with the
// port closed again.
LinkResult Connect(LinkState& state, LinkContext& context, CpuChooser& chooser, LinkMenu& menu);
// Command 412: "Disconnection completed" when the PLC confirmed; otherwise the
// failure, told by its box and then "Disconnection not completed". The port is
// closed in both cases. On a link whose line was lost nothing is sent and no box is
// shown (the loss was told where it was found): LINE_LOST.
LinkResult Disconnect(LinkState& state, LinkContext& context, LinkMenu& menu);

}  // namespace orna
