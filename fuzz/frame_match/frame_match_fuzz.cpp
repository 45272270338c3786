// Arbitrary frames, as a damaged file can hold them, against arbitrary
// telegrams. Nothing may crash, and a match must account for every byte: the
// segments lie side by side over the whole telegram and each write holds the
// bytes of its segment.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/text_field.h"
#include "trial/frame_trial.h"
#include "trial/trial_text.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Byte 0: the number of telegram bytes at the end; then the area text, then
  // kind, length and eight data bytes per segment.
  orna::FrameDef frame;
  frame.direction = orna::RECEIVE;
  constexpr size_t kHeader = 1 + sizeof frame.area;
  if (size < kHeader) return 0;
  const size_t telegramSize = std::min<size_t>(data[0], size - kHeader);
  std::memcpy(frame.area, data + 1, sizeof frame.area);
  size_t at = kHeader;
  const size_t definitionEnd = size - telegramSize;
  for (orna::Segment& s : frame.segments) {
    if (definitionEnd - at < 4) break;
    s.kind = uint16_t(data[at] % 5);
    // FFFF as it is; other lengths a little past the editor's 2048, so that runs stay fast.
    const uint16_t length = uint16_t(data[at + 2] | data[at + 3] << 8);
    s.length = length == orna::kLengthToEnd ? length : uint16_t(length % 2100);
    at += 4;
    const size_t n = std::min<size_t>(definitionEnd - at, 8);
    std::memcpy(s.data, data + at, n);
    at += n;
  }
  const std::vector<uint8_t> telegram(data + definitionEnd, data + size);

  if (std::optional<orna::FrameMatch> m = orna::MatchFrame(frame, telegram)) {
    size_t next = 0;
    for (const orna::TrialSegment& s : m->segments) {
      Check(s.offset == next);
      next += s.length;
    }
    Check(next == telegram.size());
    for (const orna::MemoryWrite& w : m->writes) {
      const orna::TrialSegment* seg = nullptr;
      for (const orna::TrialSegment& s : m->segments)
        if (s.slot == w.slot) seg = &s;
      Check(seg && seg->length == w.bytes.size() &&
            std::equal(w.bytes.begin(), w.bytes.end(), telegram.begin() + std::ptrdiff_t(seg->offset)));
    }
  }
  orna::ReceivePattern(frame);
  orna::PatternLines(frame);

  // The same definition sent, to the telegram's length, from a small memory image.
  orna::FrameDef send = frame;
  send.direction = orna::SEND;
  orna::SendOptions options;
  options.totalLength = telegram.size();
  orna::MemoryImage memory(telegram);
  orna::TelegramResult built = orna::BuildTelegram(send, memory, options);
  if (built.telegram) {
    size_t next = 0;
    for (const orna::TrialSegment& s : built.telegram->segments) {
      Check(s.offset == next);
      next += s.length;
    }
    Check(next == built.telegram->bytes.size());
    orna::TelegramLines(*built.telegram);
  }

  // A group of the two, the receive frame answered by the send frame.
  orna::FrameGroup group;
  orna::SetText(frame.name, "R");
  orna::SetText(frame.responseFrameName, "S");
  orna::SetText(send.name, "S");
  group.frames[0] = frame;
  group.frames[1] = send;
  orna::GroupMatch g = orna::MatchTelegram(group, telegram, memory);
  orna::MatchedText(group, g);
  orna::MatchDetailLines(g);
  return 0;
}
