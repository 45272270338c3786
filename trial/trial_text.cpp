#include "trial/trial_text.h"

#include "common/c_format.h"
#include "common/text_field.h"

namespace orna {
namespace {

std::string Line(size_t offset, uint16_t kind, const std::string& rest) {
  std::string kindText = SegmentKindText(kind);
  kindText.resize(6, ' ');
  return FormatC("%5u  ", {unsigned(offset)}) + kindText + rest;
}

std::string Bytes(size_t n) { return n == 1 ? "1 byte" : std::to_string(n) + " bytes"; }

}  // namespace

std::string WritePlace(const MemoryWrite& write) { return write.address ? AreaText(*write.address) : "(no area)"; }

std::vector<std::string> TelegramLines(const Telegram& telegram) {
  std::vector<std::string> lines;
  for (const TrialSegment& s : telegram.segments) {
    std::string rest = HexText(telegram.bytes.data() + s.offset, s.length, " ");
    if (s.address) rest += "  (" + AreaText(*s.address) + ")";
    lines.push_back(Line(s.offset, s.kind, rest));
  }
  return lines;
}

std::vector<std::string> PatternLines(const FrameDef& frame) {
  std::vector<std::string> lines;
  const std::optional<uint64_t> area = AreaAddress(frame);
  size_t offset = 0;
  uint64_t arrayOffset = 0;
  bool open = false;
  for (int j = 0; j < kSegments; ++j) {
    const Segment& s = frame.segments[j];
    if (s.kind == SEGMENT_NONE) continue;
    const bool toEnd = s.kind != CONST && s.length == kLengthToEnd;
    std::string rest = s.kind == CONST ? HexText(s.data, std::min<size_t>(s.length, kConstDataMax), " ")
                                       : (toEnd ? std::string("to the end") : Bytes(s.length));
    if (s.kind == ARRAY) rest += area && !open ? " -> " + AreaText(*area + arrayOffset) : " -> (no area)";
    std::string line = Line(offset, s.kind, rest);
    if (open) line.replace(0, 5, "    ?");
    lines.push_back(line);
    open = open || toEnd;
    offset += s.length;
    if (s.kind == ARRAY) arrayOffset += s.length;
  }
  return lines;
}

std::string MatchedText(const FrameGroup& group, const GroupMatch& match) {
  if (!match.Matched()) return "no frame";
  std::string text = GetText(group.frames[match.frameSlots.front()]->name);
  if (match.Ambiguous()) {
    text += " (ambiguous: also";
    for (size_t i = 1; i < match.frameSlots.size(); ++i) text += " " + GetText(group.frames[match.frameSlots[i]]->name);
    text += ")";
  }
  return text;
}

std::vector<std::string> MatchDetailLines(const GroupMatch& match) {
  std::vector<std::string> lines;
  for (const MemoryWrite& w : match.match.writes) lines.push_back(WritePlace(w) + " <- " + HexText(w.bytes, " "));
  if (match.response) {
    const Response& r = *match.response;
    lines.push_back("response " + r.frame + ": " + (r.error.empty() ? HexText(r.bytes, " ") : r.error));
  }
  return lines;
}

}  // namespace orna
