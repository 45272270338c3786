// The largest project a frame block can hold, for both kinds, and its frame file:
// the load that the image and start-up benchmarks measure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/text_field.h"
#include "model/image.h"
#include "model/project_file.h"

namespace orna::bench {

// Answers OK to whatever BuildImages asks, so a benchmark can build its images with nobody there
// to press a button.
class QuietMessages : public MessagePort {
 public:
  int Show(const MessageBoxRequest&) override { return BUTTON_OK; }
};

// The room LargestProject wants free in the block before it adds one more segment.
inline constexpr uint32_t kSegmentSize = 40;

// Picks the kind of segment from n: receive frames cycle through three kinds, send frames through
// two and so never get SKIP. With n = 5, a receive frame gets SKIP (5 % 3 = 2), a send frame an
// ARRAY of length 6 (5 % 2 = 1).
inline Segment MakeSegment(int n, bool receive) {
  Segment s;
  s.dataFormat = HEX;
  switch (n % (receive ? 3 : 2)) {
    case 0:
      s.kind = CONST;
      s.length = kConstDataMax;
      // The cast wraps at 256, so n = 250 and i = 10 store 4.
      for (int i = 0; i < kConstDataMax; ++i) s.data[i] = uint8_t(n + i);
      break;
    case 1:
      s.kind = ARRAY;
      s.length = uint16_t(1 + n % 2048);
      break;
    default:
      s.kind = SKIP;
      s.length = 4;
  }
  return s;
}

// 20 full groups, for VORNA with e-mail data, then segments until the next one
// would not fit the 65535 bytes of the block.
inline ProjectModel LargestProject(ModuleKind kind) {
  ProjectModel m;
  m.moduleKind = kind;
  for (int g = 0; g < kMaxGroups; ++g) {
    FrameGroup group;
    SetText(group.name, "GROUP_" + std::to_string(g));
    group.asciiConversion = 1 + g % 2;
    for (int k = 0; k < kMaxFrames; ++k) {
      FrameDef& f = group.frames[k].emplace();
      SetText(f.name, "FRAME_" + std::to_string(k));
      f.direction = k < kMaxReceiveFrames ? RECEIVE : SEND;
      SetText(f.area, "%MB" + std::to_string(100 * k));
    }
    m.groups.push_back(group);
  }
  if (kind == VORNA) {
    for (int k = 0; k < 32; ++k) {
      AddressEntry& a = m.addressBook[k];
      a.entryNumber = uint16_t(k);
      // Entries 0, 4, 8 and so on up to 28 are groups, the other 24 are users without members.
      a.kind = k % 4 ? ADDRESS_USER : ADDRESS_GROUP;
      SetText(a.name, "\"user" + std::to_string(k) + "\"");
      a.memberCount = a.kind == ADDRESS_GROUP ? 3 : 0;
    }
    for (int k = 0; k < 8; ++k) {
      MailMessage& message = m.mailMessages[k].emplace();
      SetText(message.title, "Message " + std::to_string(k));
      message.items.resize(10);
      for (MailItem& item : message.items) {
        item.length = 12;
        SetText(item.text, "PLC changed.");
      }
    }
  }
  // Spreads the segments evenly: n walks through the groups first, then moves on to the next
  // frame. With 20 groups, n = 20 goes to group 0, frame 1. The size is taken anew before each
  // segment, as the kinds may differ in what they add.
  for (int n = 0; ImageSize(m) + kSegmentSize <= kMaxBlockSize; ++n) {
    FrameDef& f = *m.groups[n % kMaxGroups].frames[(n / kMaxGroups) % kMaxFrames];
    int j = 0;
    while (j < kSegments && f.segments[j].kind != SEGMENT_NONE) ++j;
    // A full frame ends the filling, since index kSegments would lie past the array.
    if (j == kSegments) break;
    f.segments[j] = MakeSegment(n, f.direction == RECEIVE);
  }
  return m;
}

inline std::vector<uint8_t> FileOf(const ProjectModel& m) {
  QuietMessages messages;
  const std::optional<ModuleImage> image = BuildImages(m, ImageTarget::FILE, messages, nullptr);
  return image ? image->FileBytes() : std::vector<uint8_t>();
}

}  // namespace orna::bench
