#include "link/loader_frames.h"

#include <algorithm>

#include "res/strings.h"

namespace orna {
namespace {

char HexDigit(int nibble) { return char(nibble < 10 ? '0' + nibble : 'A' + nibble - 10); }

bool IsHexDigit(uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

int ModuleNibble(char c) {
  int v = int8_t(c);
  return v < 0x40 ? v - 0x30 : v - 0x37;
}

int AnyCaseNibble(char c) {
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return ModuleNibble(c);
}

// The echo's BCC in reply[2..3] must be the echo itself.
bool EchoBccMatches(const LoaderReply& reply) { return HexPairToByte(char(reply[2]), char(reply[3])) == reply[1]; }

LinkResult BadReply(int textId, int captionId) { return LinkResult::Failure(LinkCode::BAD_REPLY, textId, captionId); }

// What an ACK reply of one request must hold, and the message of each failure.
struct AckRule {
  char command, commandUpper;  // the echo in reply[1], either case
  int wrongCommandText;        // caption 2010
  int noEotText, noEotCaption;
};

// The echo, its BCC, then the EOT; the first that is wrong is the result.
LinkResult CheckAck(const LoaderReply& reply, const AckRule& rule) {
  if (reply[1] != rule.command && reply[1] != rule.commandUpper) return BadReply(rule.wrongCommandText, str::kResponseAck);
  if (!EchoBccMatches(reply)) return BadReply(str::kBccNotCoincident, str::kResponseAck);
  if (reply[4] != EOT) return BadReply(rule.noEotText, rule.noEotCaption);
  return LinkResult::Ok();
}

}  // namespace

uint16_t ByteToHexPair(uint8_t value) {
  return uint16_t((uint8_t(HexDigit(value >> 4)) << 8) | uint8_t(HexDigit(value & 0x0F)));
}

// The two values are OR-ed, as the module does: the same as adding them for hex
// digits, not for a garbled pair. A lower-case letter ('a' gives 0x2A) does not
// decode to its hex value.
uint8_t HexPairToByte(char high, char low) { return uint8_t((ModuleNibble(high) * 16) | ModuleNibble(low)); }

uint8_t HexPairToByteAnyCase(char high, char low) { return uint8_t((AnyCaseNibble(high) * 16) | AnyCaseNibble(low)); }

void AppendHexByte(std::string& text, uint8_t value) {
  text += HexDigit(value >> 4);
  text += HexDigit(value & 0x0F);
}

uint8_t BCC(std::string_view characters) {
  uint8_t sum = 0;
  for (char c : characters) sum = uint8_t(sum + uint8_t(c));
  return sum;
}

std::vector<uint8_t> BuildLoaderFrame(char command, std::string_view body) {
  std::string frame;
  frame.reserve(body.size() + 5);
  frame += char(STX);
  frame += command;
  frame += body;
  AppendHexByte(frame, BCC(std::string_view(frame).substr(1)));
  frame += char(ETX);
  return std::vector<uint8_t>(frame.begin(), frame.end());
}

void SendLoaderFrame(const LoaderLine& line, char command, std::string_view body) {
  // Built before the line is settled, so that the request leaves as soon as it is.
  std::vector<uint8_t> frame = BuildLoaderFrame(command, body);
  // Bytes still waiting belong to an exchange that was given up (a cancelled chunk,
  // a reply after its time-out): they must not be taken for the reply to this one.
  line.link.SettleLine(line.ticks);
  // A refused write loses the line: the reply's wait says so.
  line.link.Write(frame.data(), frame.size());
}

bool IsStaleReply(const LoaderReply& reply, char command) {
  if (reply[0] != ACK) return false;
  const char echo = char(reply[1] | 0x20);  // either case
  return (echo == 'y' || echo == 'v' || echo == 'z') && echo != char(command | 0x20);
}

namespace {

// A positive reply with data to a 'z' request begins with ACK, the echo and six hex
// characters, the last two the count of data bytes (at most 60); then come twice
// that many characters, the BCC and EOT. A memory read's reply says 0 there and
// holds more, so the count gives the least such a reply holds.
constexpr size_t kReplyHeadBytes = 8;
constexpr size_t kLargestDataCount = 60;

// How many more bytes are sure to come of a reply whose first `seen` bytes (no EOT
// among them) begin with `head` (its first kReplyHeadBytes at most): 1 unless the
// head is that of a reply with data. Any byte may be a malformed reply's EOT, so
// nothing more is promised before then.
size_t RestOfReply(const uint8_t* head, size_t seen) {
  if (seen < kReplyHeadBytes || head[0] != ACK || (head[1] | 0x20) != 'z') return 1;
  if (!std::all_of(head + 2, head + kReplyHeadBytes, IsHexDigit)) return 1;
  const size_t count = HexPairToByteAnyCase(char(head[6]), char(head[7]));
  if (count > kLargestDataCount) return 1;
  const size_t total = kReplyHeadBytes + 2 * count + 3;  // the data, the BCC and EOT
  return total > seen ? total - seen : 1;
}

// Keeps the first bytes of a reply up to its EOT, dropping stale replies whole.
// Reads no further than the reply surely goes, so that bytes after its EOT stay
// for whoever reads next.
class LoaderReplyTaker final : public ReplyTaker {
 public:
  LoaderReplyTaker(LoaderReply& reply, char command, size_t keep) : reply_(reply), command_(command), keep_(keep) {}
  size_t Wanted() const override { return Due(); }
  size_t Due() const override { return RestOfReply(head_.data(), seen_); }
  bool Accept(const uint8_t* bytes, size_t count) override {
    for (size_t i = 0; i < count; ++i) {
      if (reply_.count < keep_) reply_.bytes[reply_.count++] = bytes[i];
      if (seen_ < head_.size()) head_[seen_] = bytes[i];
      ++seen_;
      if (bytes[i] != EOT) continue;
      seen_ = 0;
      if (!IsStaleReply(reply_, command_)) return true;
      reply_.Clear();
    }
    return false;
  }

 private:
  LoaderReply& reply_;
  char command_;
  size_t keep_;
  std::array<uint8_t, kReplyHeadBytes> head_{};  // the first bytes of the reply being read
  size_t seen_ = 0;                             // of that reply, EOT not yet among them
};

}  // namespace

LinkResult ReadReply(const LoaderLine& line, char command, LoaderReply& reply, size_t keep, uint32_t timeoutMs,
                     int timeoutCaptionId, bool clearLineErrors) {
  reply.Clear();
  Link& link = line.link;
  // The request never went out (a refused write, or a line lost before it): no
  // reply is waited for.
  if (link.Lost()) return LinkResult::Failure(LinkCode::LINE_LOST, 0, timeoutCaptionId, link.LostLineText());
  LoaderReplyTaker taker(reply, command, std::min(keep, reply.bytes.size()));
  ReplyWait wait;
  wait.timeoutMs = timeoutMs;
  wait.queryStatus = clearLineErrors;
  switch (link.AwaitReply(line.ticks, taker, wait)) {
    case Awaited::COMPLETE:
      return LinkResult::Ok();
    case Awaited::CANCELLED:
      link.MarkAbandoned();
      return LinkResult::Failure(LinkCode::CANCELLED, 0, 0);
    case Awaited::LINE_LOST:
      link.MarkAbandoned(kQuietAfterTimeOutMs);
      return LinkResult::Failure(LinkCode::LINE_LOST, 0, timeoutCaptionId, link.LostLineText());
    case Awaited::TIMED_OUT:
    case Awaited::QUIET:
      break;
  }
  link.MarkAbandoned(kQuietAfterTimeOutMs);
  return LinkResult::Failure(LinkCode::TIMED_OUT, str::kTimeOut, timeoutCaptionId);
}

LinkResult CheckLinkAck(const LoaderReply& reply) {
  return CheckAck(reply, {'y', 'Y', str::kNoYResponse, str::kCantOpenPort, str::kCommunicationError});
}

LinkResult CheckTransferAck(const LoaderReply& reply) {
  return CheckAck(reply, {'z', 'Z', str::kNoZResponse, str::kEotNoResponse, str::kResponseAck});
}

LinkResult NegativeReplyResult(const LoaderReply& reply) {
  if (reply[0] != NAK) return BadReply(str::kUnknownReply, str::kResponseError);
  auto refused = [](int textId) { return LinkResult::Failure(LinkCode::REFUSED, textId, str::kResponseNak); };
  switch (HexPairToByte(char(reply[1]), char(reply[2]))) {
    case 1:
      return refused(str::kErrorMessage01);
    case 2:
      return refused(str::kErrorMessage02);
    case 3:
      return refused(str::kErrorMessage03);
    default:
      // A NAK that does not end where it should is no answer that can be read.
      return reply[5] == EOT ? refused(str::kNakOccurred) : BadReply(str::kEotNoResponse, str::kResponseNak);
  }
}

LinkResult TransferReplyResult(const LoaderReply& reply) {
  return reply[0] == ACK ? CheckTransferAck(reply) : NegativeReplyResult(reply);
}

LinkResult TransferExchange(const LoaderLine& line, std::string_view body, uint32_t timeoutMs) {
  SendLoaderFrame(line, 'z', body);
  LoaderReply reply;
  LinkResult replied = ReadReply(line, 'z', reply, 6, timeoutMs);
  if (!replied) return replied;
  return TransferReplyResult(reply);
}

}  // namespace orna
