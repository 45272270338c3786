/*
 * Turns telegrams, receive layouts and match results into plain lines of text and keeps nothing
 * between calls. TelegramLines and PatternLines share one column layout through Line, while
 * MatchedText and MatchDetailLines split a match into its frame names and its effects.
 */
#include "trial/trial_text.h"

#include "common/c_format.h"
#include "common/text_field.h"

namespace orna {
namespace {

// The kind is padded or cut to six characters, so with offsets up to 99999 the rest starts after 5
// + 2 + 6 = 13 characters.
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
  for (const TrialSegment& s : ReceiveLayout(frame)) {
    // s.slot indexes the segments of the same frame the layout was made from.
    const Segment& segment = frame.segments[s.slot];
    // A CONST length above kConstDataMax prints only the first kConstDataMax bytes.
    std::string rest = s.kind == CONST ? HexText(segment.data, std::min<size_t>(s.length, kConstDataMax), " ")
                                       : (s.open ? std::string("to the end") : Bytes(s.length));
    if (s.kind == ARRAY) rest += " -> " + (s.address ? AreaText(*s.address) : std::string("(no area)"));
    lines.push_back(Line(s.offset, s.kind, rest));
  }
  return lines;
}

std::string MatchedText(const FrameGroup& group, const GroupMatch& match) {
  // front() below needs a non-empty list, so an unmatched telegram leaves first.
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
    // An error text takes the place of the bytes.
    lines.push_back("response " + r.frame + ": " + (r.error.empty() ? HexText(r.bytes, " ") : r.error));
  }
  return lines;
}

}  // namespace orna
