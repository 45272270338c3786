// The group the trial tests share: two receive frames, one of which answers
// with an immediate response, and two send frames.
#pragma once

#include "support/project_builders.h"

namespace orna::testing {

// Slot 0 "CMD":  02 57 | ARRAY 4 -> %MB100 | SKIP 1 | 03; answered by "ACK".
// Slot 1 "READ": 02 52 | ARRAY FFFF -> %MB200.
// Slot 2 "ACK":  06 | ARRAY 2 from %MB100 | SKIP 1 | 03 (immediate response).
// Slot 3 "STAT": 02 53 | ARRAY 3, ARRAY 2 from %MB10 | SKIP 2 | 0D 0A.
inline FrameGroup TrialGroup() {
  FrameDef cmd =
      MakeFrame("CMD", RECEIVE,
                {ConstSegment({0x02, 0x57}), LengthSegment(ARRAY, 4), LengthSegment(SKIP, 1), ConstSegment({0x03})});
  SetText(cmd.area, "%MB100");
  SetText(cmd.responseFrameName, "ACK");
  FrameDef read = MakeFrame("READ", RECEIVE, {ConstSegment({0x02, 0x52}), Segment{}, LengthSegment(ARRAY, 0xFFFF)});
  SetText(read.area, "%MB200");
  FrameDef ack = MakeFrame("ACK", SEND,
                           {ConstSegment({0x06}), LengthSegment(ARRAY, 2), LengthSegment(SKIP, 1), ConstSegment({3})});
  ack.immediateResponse = 1;
  SetText(ack.area, "%MB100");
  FrameDef stat = MakeFrame("STAT", SEND,
                            {ConstSegment({0x02, 0x53}), LengthSegment(ARRAY, 3), LengthSegment(ARRAY, 2),
                             LengthSegment(SKIP, 2), ConstSegment({0x0D, 0x0A})});
  SetText(stat.area, "%MB10");
  return MakeGroup("LINE", 1, {cmd, read, ack, stat});
}

}  // namespace orna::testing
