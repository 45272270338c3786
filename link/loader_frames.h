// The loader frames: requests STX cmd body BCC ETX, replies ACK/NAK ... EOT, the
// hex-ASCII codec, reading a reply against the tick counter, and the reply checks
// shared by several requests. Each says what became of the exchange as a LinkResult;
// the operation that made the request tells the user.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/link.h"
#include "link/link_result.h"
#include "link/loader_bytes.h"
#include "platform/ticks.h"
#include "res/strings.h"

namespace orna {

inline constexpr uint32_t kReplyTimeoutMs = 3000;
inline constexpr uint32_t kBlockWriteTimeoutMs = 10000;
inline constexpr size_t kReplyBufferSize = 131;

// What a request needs to reach the PLC: the tick counter the waits measure
// against, and the open link.
struct LoaderLine {
  Ticks& ticks;
  Link& link;
};

// The kept bytes of a reply. Bytes past `count` read as 0, so checks never look
// outside the buffer whatever arrived.
struct LoaderReply {
  std::array<uint8_t, kReplyBufferSize> bytes{};
  size_t count = 0;
  uint8_t operator[](size_t i) const { return i < bytes.size() ? bytes[i] : 0; }
  void Clear() {
    bytes.fill(0);
    count = 0;
  }
};

// High byte: the character of the high nibble; low byte: that of the low nibble ('0'-'9', 'A'-'F').
uint16_t ByteToHexPair(uint8_t value);
// The module's decoding: c < 0x40 gives c - 0x30, else c - 0x37; lower-case letters do not decode.
uint8_t HexPairToByte(char high, char low);
// Two hex characters, either case (the count field of a block read reply).
uint8_t HexPairToByteAnyCase(char high, char low);
// Appends the two hex characters of the byte.
void AppendHexByte(std::string& text, uint8_t value);

// 8-bit sum of the characters.
uint8_t BCC(std::string_view characters);

// STX, command, body, BCC over command and body, ETX.
std::vector<uint8_t> BuildLoaderFrame(char command, std::string_view body);

// Settles the line (the late reply of an exchange that was given up, then any stray
// bytes), then sends the whole frame with one write.
void SendLoaderFrame(const LoaderLine& line, char command, std::string_view body);

// Whether an ACK reply echoes another request of ours than `command` (either case):
// it is the late reply of an exchange that was given up, not the answer.
bool IsStaleReply(const LoaderReply& reply, char command);

// Reads the reply to the request `command` to EOT, keeping the first `keep` bytes (at
// most kReplyBufferSize); a stale reply (IsStaleReply) is dropped and the wait goes
// on. After more than `timeoutMs` without EOT: TIMED_OUT, "Time out error" with
// `timeoutCaptionId`; when the device went away or the request never went out,
// LINE_LOST with the link's LostLineText under the same caption. A Cancel on the
// link ends the wait at once: CANCELLED. Every failure marks the exchange as given
// up. `clearLineErrors`: the disconnect variant, which queries the status after
// each empty read.
[[nodiscard]] LinkResult ReadReply(const LoaderLine& line, char command, LoaderReply& reply, size_t keep,
                                   uint32_t timeoutMs, int timeoutCaptionId = str::kNoResponse, bool clearLineErrors = false);

// The checks of an ACK reply to a 'y' and to a 'z' request: its echo, the echo's BCC,
// then the EOT; the first that is wrong is the BAD_REPLY.
[[nodiscard]] LinkResult CheckLinkAck(const LoaderReply& reply);
[[nodiscard]] LinkResult CheckTransferAck(const LoaderReply& reply);
// A reply that is not an ACK: REFUSED with the text of the NAK's code, or BAD_REPLY
// for anything else (an ACK included: the caller had one it could not take).
[[nodiscard]] LinkResult NegativeReplyResult(const LoaderReply& reply);
// A 'z' reply as a whole: ACK through CheckTransferAck, anything else NegativeReplyResult.
[[nodiscard]] LinkResult TransferReplyResult(const LoaderReply& reply);

// Sends the request and reads its 'z' reply (6 bytes kept), judged by TransferReplyResult.
[[nodiscard]] LinkResult TransferExchange(const LoaderLine& line, std::string_view body, uint32_t timeoutMs);

}  // namespace orna
