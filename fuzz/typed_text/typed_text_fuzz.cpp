// What a user can type into the frame editor and the basic parameters: the
// segment data texts, dotted quads, areas and sizes, and whole frame forms.
// Beyond "no crash, no stray access" it checks the round trips the codec promises.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "edit/frame_editor.h"
#include "fields/dotted_quad.h"
#include "fields/segment_codec.h"
#include "params/basic_params.h"

namespace {

using namespace orna;

// Aborts in every build, where assert would vanish under NDEBUG; the fuzzer takes the abort as a
// crash and keeps the input.
void Check(bool ok) {
  if (!ok) std::abort();
}

// Answers the questions of the frame checks by turns.
class AlternatingMessages : public MessagePort {
 public:
  // The count goes up before the test, so the first question gets YES, the second NO, the third
  // YES. One object passed to several calls carries its turn on.
  int Show(const MessageBoxRequest&) override { return (++count_ % 2) ? BUTTON_YES : BUTTON_NO; }

 private:
  int count_ = 0;
};

// Changes only the hex letters, so a text with any other small letter can't be made to match by
// accident.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'f') c = char(c - 'a' + 'A');
  return out;
}

void HexTexts(std::string_view text, const uint8_t* raw, size_t size) {
  // The extra byte keeps data() a usable pointer when the text is empty.
  std::vector<uint8_t> out(text.size() + 1);
  int n = ParseHexData(text, out.data());
  // Two characters make one byte: five characters may give at most 2.
  Check(n >= 0 && size_t(n) <= text.size() / 2);
  // An accepted text has to come back whole but for case: "0aff" gives 2 bytes and then "0AFF". A
  // result of 0 is not compared.
  if (n > 0) Check(FormatHexData(out.data(), size_t(n)) == Upper(text));

  std::string formatted = FormatHexData(raw, size);
  std::vector<uint8_t> back(formatted.size() + 1);
  // With no bytes the parser's return value is left open; otherwise it must count each byte that
  // was formatted.
  Check(ParseHexData(formatted, back.data()) == int(size) || size == 0);
  Check(std::equal(raw, raw + size, back.begin()));
}

void AsciiTexts(std::string_view text, const uint8_t* raw, size_t size) {
  std::vector<uint8_t> out(text.size() + 1);
  int n = ParseAsciiData(text, out.data());
  // Unlike the hex parser, this one may answer -1. A byte takes at least one character, so the
  // count can't pass the text's length.
  Check(n >= -1 && (n < 0 || size_t(n) <= text.size()));
  if (n > 0) {
    std::string formatted;
    int length = FormatAsciiData(out.data(), size_t(n), formatted);
    // Only the first n bytes were parsed; the rest of the buffer is filler and must stay out of
    // the test.
    bool low = std::all_of(out.begin(), out.begin() + n, [](uint8_t b) { return b < 0x80; });
    // The formatter has to refuse exactly when a byte is 0x80 or more: 41 7F must format, 41 80
    // must give a negative length.
    Check((length >= 0) == low);
    if (low) {
      std::vector<uint8_t> again(formatted.size() + 1);
      // The bytes are compared, not the two texts, so a different spelling of the same data
      // passes.
      Check(ParseAsciiData(formatted, again.data()) == n);
      Check(std::equal(out.begin(), out.begin() + n, again.begin()));
    }
  }

  // The raw input goes the other way round, reaching byte values that the text parser might not
  // produce.
  std::string formatted;
  int length = FormatAsciiData(raw, size, formatted);
  Check(length < 0 || size_t(length) == formatted.size());
  if (length >= 0) {
    std::vector<uint8_t> back(formatted.size() + 1);
    Check(ParseAsciiData(formatted, back.data()) == int(size));
    Check(std::equal(raw, raw + size, back.begin()));
  }
}

void ShortTexts(std::string_view text) {
  uint8_t quad[4] = {};
  if (ParseDottedQuad(text, quad)) {
    uint8_t again[4] = {};
    // The four values must survive formatting; the typed spelling need not.
    Check(ParseDottedQuad(FormatDottedQuad(quad), again));
    Check(std::equal(quad, quad + 4, again));
  }
  // The answer is dropped: this call is made only to see that it ends without a stray access.
  IsValidArea(text);
  if (auto length = ParseSegmentLength(text)) Check((*length >= 1 && *length <= 2048) || *length == 0xFFFF);
}

// Splits at '\n' and keeps empty lines, the last one too: "a\n" gives "a" and "", and an empty
// text gives one empty line. That is why the loop runs while start equals the size.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A whole frame form, one field per line, checked and stored into a small group.
void FrameForms(std::string_view text) {
  std::vector<std::string> lines = Lines(text);
  auto line = [&](size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  FrameForm form;
  // The first byte does double duty as flags and as the first character of the name. '5' is 0x35:
  // bit 0 gives direction 1, bit 1 leaves the immediate response off, bit 2 picks an edit mode.
  unsigned flags = text.empty() ? 0 : uint8_t(text[0]);
  form.direction = int(flags & 1);
  form.immediateResponse = flags & 2;
  form.name = line(0);
  form.area = line(1);
  form.responseFrameName = line(2);
  for (int k = 0; k < kSegments; ++k) {
    std::string kind = line(size_t(3 + 3 * k));
    SegmentRow& row = form.segments[size_t(k)];
    // The remainder keeps the kind within 0 to 3, and the digits '0' to '3' give just their own
    // value.
    row.kind = kind.empty() ? 0 : uint8_t(kind[0]) % 4;
    row.ascii = kind.size() > 1 && (kind[1] & 1);
    row.size = line(size_t(4 + 3 * k));
    row.data = line(size_t(5 + 3 * k));
  }

  // The receive frame in slot 0 names the send frame in slot 1 as its response, so a form can
  // clash with a name or break a reference that exists.
  FrameGroup group;
  FrameDef send;
  send.direction = SEND;
  send.immediateResponse = 1;
  send.name[0] = 'S';
  FrameDef receive;
  receive.direction = RECEIVE;
  receive.name[0] = 'R';
  receive.responseFrameName[0] = 'S';
  group.frames[0] = receive;
  group.frames[1] = send;
  int mode = form.direction == kDirectionSend ? ((flags & 4) ? EDIT_SEND : ADD_SEND)
                                              : ((flags & 4) ? EDIT_RECEIVE : INSERT_RECEIVE);
  // Edits aim at the frame of their own direction, an insert at slot 1 between the two, and an
  // added send frame at slot 2 behind them.
  int slot = mode == EDIT_SEND ? 1 : mode == EDIT_RECEIVE ? 0 : mode == INSERT_RECEIVE ? 1 : 2;
  AlternatingMessages messages;
  if (ValidateFrameForm(form, group, mode, slot, messages) == 0) {
    // Whatever the validation let through must also be stored; the same messages object goes on
    // with its turns.
    Check(StoreFrameForm(form, group, mode, slot, messages) == 0);
    const FrameDef& stored = *group.frames[size_t(slot)];
    for (const Segment& s : stored.segments)
      if (s.kind == CONST) Check(s.length >= 1 && s.length <= kConstDataMax);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  HexTexts(text, data, size);
  AsciiTexts(text, data, size);
  ShortTexts(text);
  FrameForms(text);

  // The form starts from default parameters, so only the three fields set below carry fuzzed text.
  BasicParamsForm form = LoadBasicParamsForm(BasicParams{}, VORNA);
  form.ipAddress = form.ttl = form.rxWaitTimeout = std::string(text);
  AlternatingMessages messages;
  if (ValidateBasicParams(form, VORNA, messages) == 0) {
    BasicParams p;
    StoreBasicParams(form, VORNA, p);
  }
  return 0;
}
