// Telling the user what became of a request to the PLC: the one place where a
// LinkResult becomes its box.
#pragma once

#include "link/link_result.h"
#include "platform/message_port.h"

namespace orna {

// The box of a failure: the table's text and caption, the system's or the channel's
// words after the text (alone when the result has no table text). A port that did
// not open is a warning, every other failure an information. Nothing for a success
// or a Cancel.
void ReportLinkFailure(MessagePort& messages, Owner owner, const LinkResult& result);

}  // namespace orna
