// Trying frame definitions offline: the telegram a send frame makes from a
// memory image, and which receive frames of a group take a given telegram,
// what they put into memory and what they answer. Plain functions of the model.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "edit/frame_strip.h"
#include "model/project.h"

namespace orna {

// The largest memory image a file may hand in.
inline constexpr size_t kMaxMemoryImage = 16u << 20;

// PLC memory; bytes never written read as zeros. Held in pages, so that an
// area far up in memory costs no more than one near address 0.
class MemoryImage {
 public:
  MemoryImage() = default;
  explicit MemoryImage(const std::vector<uint8_t>& bytes) { Write(0, bytes); }  // from address 0
  uint8_t Read(uint64_t address) const;
  void Write(uint64_t address, const std::vector<uint8_t>& bytes);

 private:
  static constexpr uint64_t kPage = 4096;
  std::map<uint64_t, std::array<uint8_t, kPage>> pages_;
};

// One present segment of a frame as it lies in a telegram.
struct TrialSegment {
  int slot = 0;  // 0..7
  uint16_t kind = SEGMENT_NONE;
  size_t offset = 0;  // first byte in the telegram
  size_t length = 0;  // bytes it takes in this telegram
  bool open = false;  // length FFFF: ran to the end of the telegram
  // ARRAY: where its bytes lie in PLC memory (the area plus the ARRAY bytes before it).
  std::optional<uint64_t> address;
};

struct SendOptions {
  uint8_t fill = 0;                   // the bytes of a SKIP segment
  std::optional<size_t> totalLength;  // the whole telegram, for a frame with an open segment
};

struct Telegram {
  std::vector<uint8_t> bytes;
  std::vector<TrialSegment> segments;
};

// A telegram or an error text; never both.
struct TelegramResult {
  std::optional<Telegram> telegram;
  std::string error;
};

// Why a frame cannot be tried (a CONST outside 1..32 bytes, a segment after an
// open one, a bad area); empty when it can.
std::string FrameDefect(const FrameDef& frame);

// The area's byte number: "%MB100" gives 100. Empty optional for an empty area;
// `valid` is false for one that is not "%MB" and a decimal number.
std::optional<uint64_t> AreaAddress(const FrameDef& frame, bool* valid = nullptr);

// "%MB" and the decimal byte number, as a write names its place.
std::string AreaText(uint64_t address);

// The telegram of a send frame: CONST data, ARRAY bytes read from memory at the
// frame's area, SKIP bytes of the fill.
TelegramResult BuildTelegram(const FrameDef& frame, const MemoryImage& memory, const SendOptions& options);

// A receive frame's segments where a telegram would hold them, the open one (if
// any) with length 0, and where its ARRAY bytes go. For a frame without a defect.
std::vector<TrialSegment> ReceiveLayout(const FrameDef& frame);

// A receive frame's pattern: its CONST bytes in hex, ".." for any other byte,
// "*" for an open end ("02 .. .. *").
std::string ReceivePattern(const FrameDef& frame);

struct MemoryWrite {
  int slot = 0;                     // the ARRAY segment's slot
  std::optional<uint64_t> address;  // none when the frame has no area
  std::vector<uint8_t> bytes;
};

// The segments and writes of a telegram a receive frame takes; empty optional
// when some segment does not find its bytes or bytes are left over.
struct FrameMatch {
  std::vector<TrialSegment> segments;
  std::vector<MemoryWrite> writes;
};
std::optional<FrameMatch> MatchFrame(const FrameDef& frame, const std::vector<uint8_t>& telegram);

struct Response {
  std::string frame;           // the send frame's name
  std::vector<uint8_t> bytes;  // its telegram, when it could be built
  std::string error;           // why it could not
};

struct GroupMatch {
  std::vector<int> frameSlots;  // every receive frame that takes the telegram, in slot order
  FrameMatch match;             // of the first of them, which the trial follows
  std::optional<Response> response;
  bool Matched() const { return !frameSlots.empty(); }
  bool Ambiguous() const { return frameSlots.size() > 1; }
};

// The receive frames of the group (damaged ones left out, see FrameDefect) that
// take the telegram. The first one's writes go into `memory` before its
// immediate response is built from it, so that a sequence of telegrams plays
// out as the module would run them.
GroupMatch MatchTelegram(const FrameGroup& group, const std::vector<uint8_t>& telegram, MemoryImage& memory,
                         uint8_t fill = 0);

// Hex text to bytes: pairs of hex digits, with blanks, line breaks, ':' or '-'
// allowed between the pairs. Empty optional for anything else or an odd digit.
std::optional<std::vector<uint8_t>> ParseHexText(std::string_view text);

// Bytes as upper-case hex pairs, `separator` between them.
std::string HexText(const std::vector<uint8_t>& bytes, std::string_view separator = "");
std::string HexText(const uint8_t* bytes, size_t count, std::string_view separator = "");

}  // namespace orna
