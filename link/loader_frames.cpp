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

void Info(MessagePort& messages, Owner owner, int textId, int captionId) {
  ShowMessageById(messages, owner, textId, captionId, BoxStyle::INFORMATION_OK);
}

// The echo's BCC in reply[2..3] must be the echo itself.
bool EchoBccMatches(const LoaderReply& reply) { return HexPairToByte(char(reply[2]), char(reply[3])) == reply[1]; }

// What an ACK reply of one request must hold, and the box of each failure.
struct AckRule {
  char command, commandUpper;  // the echo in reply[1], either case
  int wrongCommandText;        // caption 2010
  int noEotText, noEotCaption;
};

// The echo, its BCC, then the EOT; the first that is wrong shows its box. 1 when all hold.
int CheckAck(MessagePort& messages, Owner owner, const LoaderReply& reply, const AckRule& rule) {
  if (reply[1] != rule.command && reply[1] != rule.commandUpper) {
    Info(messages, owner, rule.wrongCommandText, str::kResponseAck);
    return 0;
  }
  if (!EchoBccMatches(reply)) {
    Info(messages, owner, str::kBccNotCoincident, str::kResponseAck);
    return 0;
  }
  if (reply[4] != EOT) {
    Info(messages, owner, rule.noEotText, rule.noEotCaption);
    return 0;
  }
  return 1;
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

void SendLoaderFrame(LinkContext& link, char command, std::string_view body) {
  // Built before the line is settled, so that the request leaves as soon as it is.
  std::vector<uint8_t> frame = BuildLoaderFrame(command, body);
  // Bytes still waiting belong to an exchange that was given up (a cancelled chunk,
  // a reply after its time-out): they must not be taken for the reply to this one.
  link.link.SettleLine(link.ticks);
  link.link.Write(frame.data(), frame.size());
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

bool ReadReply(LinkContext& link, char command, LoaderReply& reply, size_t keep, uint32_t timeoutMs,
               int timeoutCaptionId, bool clearLineErrors) {
  reply.Clear();
  if (link.link.Lost()) {
    // The request never went out (a refused write, or a line lost before it): no
    // reply is waited for.
    ShowMessageText(link.messages, link.owner, link.link.LostLineText(), timeoutCaptionId, BoxStyle::INFORMATION_OK);
    return false;
  }
  LoaderReplyTaker taker(reply, command, std::min(keep, reply.bytes.size()));
  ReplyWait wait;
  wait.timeoutMs = timeoutMs;
  wait.queryStatus = clearLineErrors;
  switch (link.link.AwaitReply(link.ticks, taker, wait)) {
    case Awaited::COMPLETE:
      return true;
    case Awaited::CANCELLED:
      link.link.MarkAbandoned();
      return false;
    case Awaited::LINE_LOST:
      link.link.MarkAbandoned(kQuietAfterTimeOutMs);
      ShowMessageText(link.messages, link.owner, link.link.LostLineText(), timeoutCaptionId, BoxStyle::INFORMATION_OK);
      return false;
    case Awaited::TIMED_OUT:
    case Awaited::QUIET:
      break;
  }
  link.link.MarkAbandoned(kQuietAfterTimeOutMs);
  Info(link.messages, link.owner, str::kTimeOut, timeoutCaptionId);
  return false;
}

int CheckLinkAck(MessagePort& messages, Owner owner, const LoaderReply& reply) {
  return CheckAck(messages, owner, reply, {'y', 'Y', str::kNoYResponse, str::kCantOpenPort, str::kCommunicationError});
}

int CheckTransferAck(MessagePort& messages, Owner owner, const LoaderReply& reply) {
  return CheckAck(messages, owner, reply, {'z', 'Z', str::kNoZResponse, str::kEotNoResponse, str::kResponseAck});
}

int ReportNegativeReply(MessagePort& messages, Owner owner, const LoaderReply& reply) {
  if (reply[0] != NAK) {
    Info(messages, owner, str::kUnknownReply, str::kResponseError);
    return 0;
  }
  switch (HexPairToByte(char(reply[1]), char(reply[2]))) {
    case 1:
      Info(messages, owner, str::kErrorMessage01, str::kResponseNak);
      break;
    case 2:
      Info(messages, owner, str::kErrorMessage02, str::kResponseNak);
      break;
    case 3:
      Info(messages, owner, str::kErrorMessage03, str::kResponseNak);
      break;
    default:
      Info(messages, owner, reply[5] == EOT ? str::kNakOccurred : str::kEotNoResponse, str::kResponseNak);
      break;
  }
  return 0;
}

bool TransferExchange(LinkContext& link, std::string_view body, uint32_t timeoutMs) {
  SendLoaderFrame(link, 'z', body);
  LoaderReply reply;
  if (!ReadReply(link, 'z', reply, 6, timeoutMs)) return false;
  if (reply[0] == ACK) return CheckTransferAck(link.messages, link.owner, reply) == 1;
  ReportNegativeReply(link.messages, link.owner, reply);
  return false;
}

}  // namespace orna
