/*
 * Plays frame definitions against telegrams and a memory image. Pieces turns a frame's slots into
 * a list of present segments, and building, matching, layout and pattern all walk that list, so
 * they agree on which segment is open and how long the others are. ARRAY segments share one
 * running offset into the frame's area, which skips CONST and SKIP bytes. BuildTelegram and
 * MatchFrame ask FrameDefect first and rely on its rules afterwards, above all that an open
 * segment is the last one. MatchTelegram joins both directions: match, write to memory, then build
 * the response from that memory.
 */
#include "trial/frame_trial.h"

#include <algorithm>

#include "common/c_format.h"
#include "common/c_number.h"
#include "common/text_field.h"
#include "edit/frame_form.h"
#include "edit/name_rule.h"

namespace orna {
namespace {

bool Present(const Segment& s) { return s.kind != SEGMENT_NONE; }

// The segments of a sound frame in slot order, with their fixed lengths; the
// open one (at most one, and the last) has length 0 here.
struct Piece {
  int slot;
  const Segment* segment;
  bool open;
  size_t length;
};

std::vector<Piece> Pieces(const FrameDef& frame) {
  std::vector<Piece> pieces;
  for (int j = 0; j < kSegments; ++j) {
    const Segment& s = frame.segments[j];
    if (!Present(s)) continue;
    // A CONST is never open: its length is always a count of data bytes.
    const bool open = s.kind != CONST && s.length == kLengthToEnd;
    pieces.push_back({j, &s, open, open ? 0 : size_t(s.length)});
  }
  return pieces;
}

size_t FixedLength(const std::vector<Piece>& pieces) {
  size_t sum = 0;
  for (const Piece& p : pieces) sum += p.length;
  return sum;
}

bool HasArray(const std::vector<Piece>& pieces) {
  return std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.segment->kind == ARRAY; });
}

}  // namespace

// Reading an unknown page gives 0 and does not create it.
uint8_t MemoryImage::Read(uint64_t address) const {
  auto page = pages_.find(address / kPage);
  return page == pages_.end() ? 0 : page->second[address % kPage];
}

// Goes page by page: 10 bytes at address 4090 put 6 into page 0 and 4 into page 1. A new page is
// zeroed first, so that the bytes around the written ones read as 0.
void MemoryImage::Write(uint64_t address, const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const uint64_t at = address + i;
    auto [page, added] = pages_.try_emplace(at / kPage);
    if (added) page->second.fill(0);
    const size_t n = std::min<size_t>(bytes.size() - i, kPage - at % kPage);
    std::copy_n(bytes.begin() + std::ptrdiff_t(i), n, page->second.begin() + std::ptrdiff_t(at % kPage));
    i += n;
  }
}

// An empty area gives no address but counts as valid; a malformed one gives no address and sets
// `valid` to false. Callers that must tell the two apart pass `valid`.
std::optional<uint64_t> AreaAddress(const FrameDef& frame, bool* valid) {
  const std::string area = GetText(frame.area);
  if (valid) *valid = area.empty() || IsValidArea(area);
  if (area.empty() || !IsValidArea(area)) return std::nullopt;
  // The editor's rule: what follows "%MB" converts strtoul-style, empty as 0.
  return StrToUl(std::string_view(area).substr(3), 10).value;
}

std::string AreaText(uint64_t address) { return "%MB" + std::to_string(address); }

// Reports the first defect in slot order, naming segments from 1 although slots count from 0.
std::string FrameDefect(const FrameDef& frame) {
  bool openSeen = false;
  for (int j = 0; j < kSegments; ++j) {
    const Segment& s = frame.segments[j];
    if (!Present(s)) continue;
    // Because this returns at the first segment after an open one, the assignment at the loop's
    // end cannot clear the flag wrongly. Empty slots after an open segment do no harm.
    if (openSeen) return FormatC("segment %d follows a segment of length FFFF", {j + 1});
    if (s.kind == CONST && (s.length < 1 || s.length > kConstDataMax))
      return FormatC("segment %d: CONST of %u bytes (1 to 32)", {j + 1, unsigned(s.length)});
    if (s.kind != CONST && s.kind != ARRAY && s.kind != SKIP)
      return FormatC("segment %d has kind %u", {j + 1, unsigned(s.kind)});
    openSeen = s.kind != CONST && s.length == kLengthToEnd;
  }
  // The area counts only where ARRAY bytes go through it.
  bool valid = true;
  AreaAddress(frame, &valid);
  if (!valid && HasArray(Pieces(frame))) return "the area " + GetText(frame.area) + " is not %MB and a byte number";
  return {};
}

TelegramResult BuildTelegram(const FrameDef& frame, const MemoryImage& memory, const SendOptions& options) {
  if (std::string defect = FrameDefect(frame); !defect.empty()) return {std::nullopt, defect};
  const std::vector<Piece> pieces = Pieces(frame);
  const std::optional<uint64_t> area = AreaAddress(frame);
  if (HasArray(pieces) && !area) return {std::nullopt, "the frame has ARRAY segments but no area"};
  const size_t fixed = FixedLength(pieces);
  // Looking at the last piece is enough, since FrameDefect has refused an open segment anywhere
  // else.
  const bool open = !pieces.empty() && pieces.back().open;
  size_t openLength = 0;
  if (open) {
    if (!options.totalLength) return {std::nullopt, "the frame runs to the end of the telegram: give its length"};
    // The open segment takes at least one byte: with 6 fixed bytes a total of 6 is refused, and 10
    // leaves 4 for it.
    if (*options.totalLength < fixed + 1)
      return {std::nullopt, FormatC("the telegram needs more than the frame's %u fixed bytes", {unsigned(fixed)})};
    openLength = *options.totalLength - fixed;
  } else if (options.totalLength && *options.totalLength != fixed) {
    return {std::nullopt, FormatC("the frame's telegram is %u bytes long", {unsigned(fixed)})};
  }

  Telegram t;
  // ARRAY segments lie back to back in memory whatever stands between them in the telegram: with
  // area 100, an ARRAY of 2, a SKIP of 3 and an ARRAY of 4 read from 100 and 102.
  uint64_t arrayOffset = 0;
  for (const Piece& p : pieces) {
    const Segment& s = *p.segment;
    // The offset is the size of the telegram so far, so this must come before the segment's bytes
    // are appended.
    TrialSegment out{p.slot, s.kind, t.bytes.size(), p.open ? openLength : p.length, p.open, std::nullopt};
    if (s.kind == CONST) {
      t.bytes.insert(t.bytes.end(), s.data, s.data + s.length);
    } else if (s.kind == ARRAY) {
      // Dereferencing `area` is sound here, as a frame with ARRAY segments and no area was turned
      // away above.
      out.address = *area + arrayOffset;
      for (size_t i = 0; i < out.length; ++i) t.bytes.push_back(memory.Read(*out.address + i));
      arrayOffset += out.length;
    } else {
      t.bytes.insert(t.bytes.end(), out.length, options.fill);
    }
    t.segments.push_back(out);
  }
  return {std::move(t), {}};
}

// The same walk as MatchFrame without a telegram. Without an area the ARRAY segments are listed
// with no address.
std::vector<TrialSegment> ReceiveLayout(const FrameDef& frame) {
  std::vector<TrialSegment> layout;
  const std::optional<uint64_t> area = AreaAddress(frame);
  size_t offset = 0;
  uint64_t arrayOffset = 0;
  for (const Piece& p : Pieces(frame)) {
    TrialSegment s{p.slot, p.segment->kind, offset, p.length, p.open, std::nullopt};
    if (s.kind == ARRAY && area) s.address = *area + arrayOffset;
    if (s.kind == ARRAY) arrayOffset += p.length;
    offset += p.length;
    layout.push_back(s);
  }
  return layout;
}

// Does not ask FrameDefect, so the CONST length is capped at the size of its data before the bytes
// are read.
std::string ReceivePattern(const FrameDef& frame) {
  std::string text;
  auto add = [&](const std::string& word) { text += (text.empty() ? "" : " ") + word; };
  for (const Piece& p : Pieces(frame)) {
    const Segment& s = *p.segment;
    if (p.open)
      add("*");
    else if (s.kind == CONST)
      add(HexText(s.data, std::min<size_t>(s.length, kConstDataMax), " "));
    else
      for (size_t i = 0; i < p.length; ++i) add("..");
  }
  return text;
}

// Consumes the telegram from the front, one segment at a time. `at` never passes the end, because
// a segment longer than what is left ends the match; so `left` cannot wrap around.
std::optional<FrameMatch> MatchFrame(const FrameDef& frame, const std::vector<uint8_t>& telegram) {
  if (!FrameDefect(frame).empty()) return std::nullopt;
  const std::vector<Piece> pieces = Pieces(frame);
  const std::optional<uint64_t> area = AreaAddress(frame);
  FrameMatch m;
  size_t at = 0;
  uint64_t arrayOffset = 0;
  for (const Piece& p : pieces) {
    const Segment& s = *p.segment;
    const size_t left = telegram.size() - at;
    // An open segment takes what is left, at least one byte.
    const size_t length = p.open ? left : p.length;
    if (length > left || (p.open && length == 0)) return std::nullopt;
    if (s.kind == CONST && !std::equal(s.data, s.data + length, telegram.begin() + std::ptrdiff_t(at)))
      return std::nullopt;
    TrialSegment out{p.slot, s.kind, at, length, p.open, std::nullopt};
    if (s.kind == ARRAY) {
      // Without an area the write is still recorded, with no address, so that a caller can show
      // the bytes.
      if (area) out.address = *area + arrayOffset;
      arrayOffset += length;
      auto first = telegram.begin() + std::ptrdiff_t(at);
      m.writes.push_back({p.slot, out.address, std::vector<uint8_t>(first, first + std::ptrdiff_t(length))});
    }
    m.segments.push_back(out);
    at += length;
  }
  if (at != telegram.size()) return std::nullopt;
  return m;
}

// Each receive frame is tried, so that ambiguity shows, but only the first match has effects.
// `memory` stays untouched when nothing matches.
GroupMatch MatchTelegram(const FrameGroup& group, const std::vector<uint8_t>& telegram, MemoryImage& memory,
                         uint8_t fill) {
  GroupMatch result;
  for (int k = 0; k < kFrameSlots; ++k) {
    const std::optional<FrameDef>& frame = group.frames[k];
    if (!frame || frame->direction != RECEIVE) continue;
    std::optional<FrameMatch> m = MatchFrame(*frame, telegram);
    if (!m) continue;
    if (result.frameSlots.empty()) result.match = std::move(*m);
    result.frameSlots.push_back(k);
  }
  if (!result.Matched()) return result;

  // Must precede BuildTelegram below: a response whose area overlaps these writes has to carry the
  // new bytes.
  for (const MemoryWrite& w : result.match.writes)
    if (w.address) memory.Write(*w.address, w.bytes);
  const std::string name = GetText(group.frames[result.frameSlots.front()]->responseFrameName);
  if (name.empty()) return result;
  Response response{name, {}, {}};
  const FrameDef* send = FindFrameByName(group, name);
  if (!send || send->direction != SEND) {
    response.error = "the group has no send frame " + name;
  } else {
    // No total length is given, so a response frame with an open segment ends in BuildTelegram's
    // error text.
    SendOptions options;
    options.fill = fill;
    TelegramResult built = BuildTelegram(*send, memory, options);
    if (built.telegram)
      response.bytes = std::move(built.telegram->bytes);
    else
      response.error = built.error;
  }
  result.response = std::move(response);
  return result;
}

// `high` holds the first digit of a pair, or -1 between pairs. "1F" stores 1, then gives 1 << 4 |
// 15 = 31. "1 F" is refused, "021F" is two bytes, and empty text gives an empty vector rather than
// a failure.
std::optional<std::vector<uint8_t>> ParseHexText(std::string_view text) {
  std::vector<uint8_t> bytes;
  int high = -1;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) {
      const bool separator = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ':' || c == '-';
      // A separator only between pairs, never inside one.
      if (!separator || high >= 0) return std::nullopt;
      continue;
    }
    if (high < 0) {
      high = digit;
    } else {
      bytes.push_back(uint8_t(high << 4 | digit));
      high = -1;
    }
  }
  // A digit still waiting for its partner makes the whole text invalid.
  if (high >= 0) return std::nullopt;
  return bytes;
}

std::string HexText(const uint8_t* bytes, size_t count, std::string_view separator) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(count * (2 + separator.size()));
  for (size_t i = 0; i < count; ++i) {
    // Only before the second and later bytes, so no separator leads or trails.
    if (i) text += separator;
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

std::string HexText(const std::vector<uint8_t>& bytes, std::string_view separator) {
  return HexText(bytes.data(), bytes.size(), separator);
}

}  // namespace orna
