#include "sim/device.h"

#include <algorithm>
#include <cstdlib>

namespace orna::sim {
namespace {

constexpr uint8_t STX = 0x02, ETX = 0x03, EOT = 0x04, ACK = 0x06, NAK = 0x15;
constexpr int kSlots = 56;
// LoadProject stores this many leading bytes of a project file as area "11" and the rest as area
// "44".
constexpr size_t kParaSize = 72;

// Sim NAK codes: 1 a malformed frame or wrong BCC, 2 not connected, 3 no such block or out of order.
constexpr uint8_t kBadFrame = 1, kNotConnected = 2, kNoBlock = 3;

void AppendHex(std::string& s, uint32_t byte) {
  static const char digits[] = "0123456789ABCDEF";
  s += digits[(byte >> 4) & 0xF];
  s += digits[byte & 0xF];
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two or four hex characters at pos; -1 when they are not upper-case hex.
long Hex(const std::string& s, size_t pos, size_t len) {
  // Text that is too short gives -1 just as a bad digit does, so callers need one test for both.
  if (pos + len > s.size()) return -1;
  long v = 0;
  for (size_t i = 0; i < len; ++i) {
    int d = HexValue(s[pos + i]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

uint8_t Sum(const uint8_t* p, size_t n) {
  uint8_t s = 0;
  for (size_t i = 0; i < n; ++i) s = uint8_t(s + p[i]);
  return s;
}

// Needs a reply that is not empty, which Handle checks first. SLOW and REMOTE_ERROR come back
// unchanged because Handle deals with them itself.
std::vector<uint8_t> ApplyFault(const Fault& fault, std::vector<uint8_t> reply, bool remote) {
  switch (fault.kind) {
    case FaultKind::NAK:
      return NakReply(uint8_t(fault.arg));
    // Leaves out the "00" that NakReply puts after the code: argument 5 gives NAK, "05", EOT.
    case FaultKind::NAK_SHORT: {
      std::string s(1, char(NAK));
      AppendHex(s, uint8_t(fault.arg));
      s += char(EOT);
      return std::vector<uint8_t>(s.begin(), s.end());
    }
    case FaultKind::SILENT:
      return {};
    case FaultKind::GARBAGE: {
      // The length stays right, so a reader that counts bytes gets a full reply with wrong
      // contents.
      if (remote) return std::vector<uint8_t>(reply.size(), 0x55);
      std::string s = "?GARBAGE";
      s += char(EOT);
      return std::vector<uint8_t>(s.begin(), s.end());
    }
    case FaultKind::BAD_BCC:
      if (remote) {
        reply.back() = uint8_t(reply.back() + 1);
      } else if (reply.size() >= 3) {
        // The BCC is the two characters before EOT; '0' and '1' swap.
        uint8_t& low = reply[reply.size() - 2];
        // Any digit other than '0' becomes '0', so the checksum changes whatever it was.
        low = low == '0' ? '1' : '0';
      }
      return reply;
    case FaultKind::EOT_MISPLACED:
      if (!reply.empty()) reply.insert(reply.end() - 1, 'X');
      return reply;
    case FaultKind::CUT:
      if (!reply.empty()) reply.pop_back();
      return reply;
    default:
      return reply;
  }
}

}  // namespace

// The checksum covers the echo and the data but not the leading ACK. AckReply('y') sums to 0x79
// and gives ACK, "y79", EOT.
std::vector<uint8_t> AckReply(char echo, const std::string& data) {
  std::string s(1, char(ACK));
  s += echo;
  s += data;
  uint8_t bcc = 0;
  for (size_t i = 1; i < s.size(); ++i) bcc = uint8_t(bcc + uint8_t(s[i]));
  AppendHex(s, bcc);
  s += char(EOT);
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> NakReply(uint8_t code) {
  std::string s(1, char(NAK));
  AppendHex(s, code);
  s += "00";
  s += char(EOT);
  return std::vector<uint8_t>(s.begin(), s.end());
}

std::optional<Fault> ParseFault(const std::string& text) {
  size_t c1 = text.find(':');
  if (c1 == std::string::npos) return std::nullopt;
  char* end = nullptr;
  long n = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + c1 || n < 1) return std::nullopt;
  size_t c2 = text.find(':', c1 + 1);
  std::string kind = text.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
  long arg = 0;
  bool hasArg = c2 != std::string::npos;
  if (hasArg) {
    std::string a = text.substr(c2 + 1);
    arg = std::strtol(a.c_str(), &end, 0);
    if (a.empty() || *end != 0 || arg < 0) return std::nullopt;
  }
  static const std::pair<const char*, FaultKind> kinds[] = {
      {"nak", FaultKind::NAK},        {"nak-short", FaultKind::NAK_SHORT},
      {"silent", FaultKind::SILENT},  {"garbage", FaultKind::GARBAGE},
      {"badbcc", FaultKind::BAD_BCC}, {"noeot", FaultKind::EOT_MISPLACED},
      {"cut", FaultKind::CUT},        {"slow", FaultKind::SLOW},
      {"hangup", FaultKind::HANGUP},  {"remote-error", FaultKind::REMOTE_ERROR},
      {"hangup-after", FaultKind::HANGUP_AFTER},
  };
  for (const auto& [name, k] : kinds) {
    if (kind != name) continue;
    bool needsArg =
        k == FaultKind::NAK || k == FaultKind::NAK_SHORT || k == FaultKind::SLOW || k == FaultKind::REMOTE_ERROR;
    if (needsArg != hasArg || arg > (k == FaultKind::SLOW ? 600000 : 255)) return std::nullopt;
    return Fault{int(n), k, int(arg)};
  }
  return std::nullopt;
}

// An unfinished frame stays in partial_ between calls, so the bytes may arrive in pieces of any
// size. Checksums are left to the handlers.
std::vector<std::vector<uint8_t>> FrameSplitter::Feed(const uint8_t* bytes, size_t n) {
  std::vector<std::vector<uint8_t>> frames;
  for (size_t i = 0; i < n; ++i) {
    uint8_t b = bytes[i];
    if (partial_.empty()) {
      // Bytes between frames are dropped until one of the two start bytes comes.
      if (b == STX || b == 0x05) partial_.push_back(b);
      continue;
    }
    // A new STX inside a loader frame starts over: the tool gave up on the old one.
    if (partial_[0] == STX && b == STX) {
      partial_.assign(1, b);
      continue;
    }
    partial_.push_back(b);
    if (partial_[0] == STX) {
      // Without an ETX the frame is given up once it passes 512 bytes, so noise cannot grow the
      // buffer without end. The clear after the move matters, as a moved-from vector has no
      // promised contents.
      if (b == ETX)
        frames.push_back(std::move(partial_)), partial_.clear();
      else if (partial_.size() > 512)
        partial_.clear();
    } else {
      if (partial_.size() == 2 && b != 0x90 && b != 0x91) {
        partial_.clear();
      } else if (partial_.size() >= 4) {
        // The length is stored high byte first and counts the whole frame, header and checksum
        // included: 0x00 0x3C is a frame of 60 bytes.
        size_t len = size_t(partial_[2]) << 8 | partial_[3];
        if (len < 8 || len > 512)
          partial_.clear();
        else if (partial_.size() == len)
          frames.push_back(std::move(partial_)), partial_.clear();
      }
    }
  }
  return frames;
}

Device::Device() = default;

// A file of 72 bytes or fewer is refused, since nothing would be left for area "44".
bool Device::LoadProject(int slot, const std::vector<uint8_t>& file) {
  if (slot < 0 || slot >= kSlots || file.size() <= kParaSize) return false;
  blocks_[{slot, "11"}] = std::vector<uint8_t>(file.begin(), file.begin() + kParaSize);
  blocks_[{slot, "44"}] = std::vector<uint8_t>(file.begin() + kParaSize, file.end());
  return true;
}

const std::vector<uint8_t>* Device::Block(int slot, const std::string& area) const {
  auto it = blocks_.find({slot, area});
  return it == blocks_.end() ? nullptr : &it->second;
}

Reply Device::Handle(const std::vector<uint8_t>& frame) {
  ++requests_;
  const Fault* fault = nullptr;
  for (const Fault& f : faults_)
    if (f.request == requests_) fault = &f;
  const bool remote = !frame.empty() && frame[0] == 0x05;
  Reply reply;
  if (fault && fault->kind == FaultKind::HANGUP) {
    reply.hangUp = true;
    return reply;
  }
  int remoteError = fault && fault->kind == FaultKind::REMOTE_ERROR ? fault->arg : 0;
  reply.bytes =
      remote ? HandleRemote(frame, remoteError) : HandleLoader(std::string(frame.begin() + 1, frame.end() - 1));
  if (fault && fault->kind == FaultKind::SLOW) reply.delayMs = fault->arg;
  if (fault && fault->kind == FaultKind::HANGUP_AFTER) reply.hangUpAfter = true;
  if (fault && !reply.bytes.empty()) reply.bytes = ApplyFault(*fault, std::move(reply.bytes), remote);
  return reply;
}

std::vector<uint8_t> Device::HandleLoader(const std::string& text) {
  // text: command, body, BCC (two characters)
  if (text.size() < 3) return NakReply(kBadFrame);
  std::string content = text.substr(0, text.size() - 2);
  uint8_t bcc = 0;
  for (char c : content) bcc = uint8_t(bcc + uint8_t(c));
  // For "yCFF" the sum is 0x148, cut to 0x48, so the full text is "yCFF48". Hex gives -1 for bad
  // digits, which matches no sum.
  if (Hex(text, text.size() - 2, 2) != bcc) return NakReply(kBadFrame);
  char command = content[0];
  std::string body = content.substr(1);
  switch (command) {
    case 'y':
      if (body == "CFF")
        connected_ = true;
      else if (body == "DFF")
        connected_ = false;
      else
        return NakReply(kBadFrame);
      return AckReply('y');
    case 'v':
      if (body != "0" && body != "1") return NakReply(kBadFrame);
      cpu_ = body == "0" ? 1 : 2;
      return AckReply('v');
    case 'z':
      if (!connected_) return NakReply(kNotConnected);
      return HandleZ(body);
    default:
      return NakReply(kBadFrame);
  }
}

// The body is a subcommand character, two hex digits of slot and two characters of area, then
// whatever the subcommand needs.
std::vector<uint8_t> Device::HandleZ(const std::string& body) {
  if (body.size() < 5) return NakReply(kBadFrame);
  const char sub = body[0];
  const long slot = Hex(body, 1, 2);
  if (slot < 0 || slot >= kSlots) return NakReply(kBadFrame);
  if (sub == '1') return body.size() == 5 ? AckReply('z') : NakReply(kBadFrame);
  const std::string area = body.substr(3, 2);
  const auto key = std::make_pair(int(slot), area);
  // The stored block is left alone, so giving up a write keeps the earlier contents.
  if (sub == ')' || sub == '*') {
    // The tool gave up on the block: drop what came of it and say nothing.
    staging_.erase(key);
    readPosition_.erase(key);
    lastReadSequence_.erase(key);
    return {};
  }
  // The slot must be in range here too, but it has no effect on the memory that is read.
  if (sub == '4' && area == "77") {
    long address = Hex(body, 5, 4);
    if (address < 0 || body.size() != 9) return NakReply(kBadFrame);
    return MemoryReply(uint32_t(address));
  }
  if (area != "11" && area != "22" && area != "44") return NakReply(kBadFrame);
  if (sub == '4') {
    // The two characters after the sequence number must be present but are not looked at.
    if (body.size() != 9) return NakReply(kBadFrame);
    return BlockReadReply(int(slot), area, body.substr(5, 2));
  }
  if (sub != '2' || body.size() < 11) return NakReply(kBadFrame);
  const long more = Hex(body, 5, 2), seq = Hex(body, 7, 2), n = Hex(body, 9, 2);
  // Each data byte takes two characters after the 11 of the header, so a full piece of 60 bytes
  // makes a body of 131.
  if (more < 0 || seq < 0 || n < 1 || n > 60 || body.size() != size_t(11 + 2 * n)) return NakReply(kBadFrame);
  Staging& st = staging_[key];
  // Sequence 00 starts a block, except where the counter wraps after 63 (99) inside one.
  if (seq == 0 && !(st.nextSequence == 0 && !st.data.empty())) st = Staging{};
  // A gap drops everything collected so far: after 00 and 01, a 03 is refused and the block has to
  // start again from 00.
  if (seq != st.nextSequence) {
    staging_.erase(key);
    return NakReply(kNoBlock);
  }
  for (long i = 0; i < n; ++i) {
    long b = Hex(body, size_t(11 + 2 * i), 2);
    if (b < 0) return NakReply(kBadFrame);
    st.data.push_back(uint8_t(b));
  }
  st.nextSequence = seq == 0x63 ? 0 : int(seq + 1);
  if (more == 0) {
    // Until this last piece, reads still get the old block.
    blocks_[key] = std::move(st.data);
    staging_.erase(key);
  }
  return AckReply('z');
}

// Hands out the block in pieces of up to 60 bytes. A block of 100 bytes gives 60 with the more
// flag 01, then 40 (hex 28) with 00. Apart from the restart at 00, the sequence number does not
// choose the piece; the next one in line is sent.
std::vector<uint8_t> Device::BlockReadReply(int slot, const std::string& area, const std::string& seq) {
  const auto key = std::make_pair(slot, area);
  auto it = blocks_.find(key);
  if (it == blocks_.end() || Hex(seq, 0, 2) < 0) return NakReply(kNoBlock);
  size_t& pos = readPosition_[key];
  int& last = lastReadSequence_[key];
  // Sequence 00 starts the block again, except where the counter wraps inside it.
  const long sequence = Hex(seq, 0, 2);
  if (sequence == 0 && !(last == 0x63 && pos < it->second.size())) pos = 0;
  last = int(sequence);
  const std::vector<uint8_t>& block = it->second;
  // The block may have been replaced by a shorter one during the read; without this the unsigned
  // subtraction below would wrap.
  if (pos > block.size()) pos = block.size();
  size_t n = std::min<size_t>(60, block.size() - pos);
  std::string data;
  AppendHex(data, pos + n < block.size() ? 1 : 0);
  data += seq;
  AppendHex(data, uint32_t(n));
  for (size_t i = 0; i < n; ++i) AppendHex(data, block[pos + i]);
  pos += n;
  return AckReply('z', data);
}

// Memory is computed from the address, so a test can predict it: 0x1234 holds 0x34 ^ 0x12 = 0x26.
uint8_t Device::MemoryByte(uint32_t address) const { return uint8_t(address ^ (address >> 8)); }

std::vector<uint8_t> Device::MemoryReply(uint32_t address) {
  std::string data;
  // A window that runs past the end is still acknowledged, but with a 01 in front and no bytes.
  if (address + 48 > memorySize_) {
    data = "010000";
    return AckReply('z', data);
  }
  data = "000000";
  const bool counted = counterAddress_ && *counterAddress_ >= address && *counterAddress_ < address + 48;
  // Counts once for each read that covers the address, before the bytes are built, so the reply
  // shows the new value.
  if (counted) ++counter_;
  for (uint32_t i = 0; i < 48; ++i)
    AppendHex(data, counted && address + i == *counterAddress_ ? counter_ : MemoryByte(address + i));
  return AckReply('z', data);
}

std::vector<uint8_t> Device::HandleRemote(const std::vector<uint8_t>& frame, int errorCode) {
  const bool write = frame[1] == 0x90;
  // The first error found is kept: an injected one goes before a wrong checksum, and that before a
  // wrong length.
  if (Sum(frame.data(), frame.size() - 1) != frame.back()) errorCode = errorCode ? errorCode : 0x01;
  if (write && frame.size() != 60) errorCode = errorCode ? errorCode : 0x02;
  // The length check above has to pass first, because the words are taken from fixed places. They
  // come high byte first.
  if (write && errorCode == 0)
    for (size_t i = 0; i < remote_.size(); ++i) remote_[i] = uint16_t(frame[4 + 2 * i] << 8 | frame[5 + 2 * i]);
  std::vector<uint8_t> reply(write ? 8 : 64, 0);
  reply[0] = ACK;
  reply[1] = frame[1];
  reply[3] = uint8_t(reply.size());
  reply[4] = uint8_t(errorCode);
  if (write) {
    reply[7] = Sum(reply.data(), 7);
  } else {
    // A read reply has two sums: this one over the header, and a last one over everything before
    // it, which can only be taken once the words are in.
    reply[7] = Sum(reply.data(), 7);
    for (size_t i = 0; i < remote_.size(); ++i) {
      reply[8 + 2 * i] = uint8_t(remote_[i] >> 8);
      reply[9 + 2 * i] = uint8_t(remote_[i]);
    }
    reply[63] = Sum(reply.data(), 63);
  }
  return reply;
}

}  // namespace orna::sim
