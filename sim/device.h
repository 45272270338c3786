// The devices behind the loader port, as the simulator plays them: the PLC CPU
// (connect, disconnect, CPU select) and the Ethernet modules in its slots (stop,
// block write and read per slot and area, memory read, remote parameters).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orna::sim {

enum class FaultKind {
  NAK,            // NAK with a code, EOT at offset 5
  NAK_SHORT,      // NAK with a code and EOT right after it (not in place)
  SILENT,         // no reply at all
  GARBAGE,        // a reply starting with neither ACK nor NAK
  BAD_BCC,        // the right reply with a wrong check
  EOT_MISPLACED,  // the right reply with a stray byte before EOT
  CUT,            // the right reply without its EOT
  SLOW,           // the right reply after a delay
  HANGUP,         // the line goes away instead of a reply
  HANGUP_AFTER,   // the right reply, then the line goes away
  REMOTE_ERROR,   // a remote-parameter reply with an error code
};

struct Fault {
  int request = 0;  // 1-based count of the frames received
  FaultKind kind = FaultKind::SILENT;
  int arg = 0;  // the code, or the delay in ms
};

// "N:kind[:arg]"; nullopt when malformed.
std::optional<Fault> ParseFault(const std::string& text);

struct Reply {
  std::vector<uint8_t> bytes;
  int delayMs = 0;
  bool hangUp = false;
  bool hangUpAfter = false;  // once the reply is out
};

// Splits the byte stream into frames: loader frames STX..ETX and remote frames
// 05 90/91 with their length. Bytes outside any frame are dropped.
class FrameSplitter {
 public:
  // Feeds bytes; returns the frames completed by them.
  std::vector<std::vector<uint8_t>> Feed(const uint8_t* bytes, size_t n);

 private:
  std::vector<uint8_t> partial_;
};

class Device {
 public:
  Device();
  void AddFault(const Fault& fault) { faults_.push_back(fault); }
  // Preloads the two blocks of a frame file into a slot.
  bool LoadProject(int slot, const std::vector<uint8_t>& file);
  void SetMemorySize(uint32_t size) { memorySize_ = size; }
  // The byte at `address` then counts the memory reads that covered it, so that
  // memory changes between two dumps.
  void SetMemoryCounter(uint32_t address) { counterAddress_ = address; }

  // The reply to one frame (empty bytes: none).
  Reply Handle(const std::vector<uint8_t>& frame);

  // Blocks kept for a slot, by area code ("11", "22", "44").
  const std::vector<uint8_t>* Block(int slot, const std::string& area) const;
  int requests() const { return requests_; }

 private:
  std::vector<uint8_t> HandleLoader(const std::string& text);
  std::vector<uint8_t> HandleZ(const std::string& body);
  std::vector<uint8_t> HandleRemote(const std::vector<uint8_t>& frame, int errorCode);
  std::vector<uint8_t> BlockReadReply(int slot, const std::string& area, const std::string& seq);
  std::vector<uint8_t> MemoryReply(uint32_t address);
  uint8_t MemoryByte(uint32_t address) const;

  bool connected_ = false;
  int cpu_ = 0;
  int requests_ = 0;
  uint32_t memorySize_ = 0x10000;
  std::optional<uint32_t> counterAddress_;
  uint8_t counter_ = 0;
  std::vector<Fault> faults_;
  std::map<std::pair<int, std::string>, std::vector<uint8_t>> blocks_;
  struct Staging {
    std::vector<uint8_t> data;
    int nextSequence = 0;
  };
  std::map<std::pair<int, std::string>, Staging> staging_;
  std::map<std::pair<int, std::string>, size_t> readPosition_;
  std::map<std::pair<int, std::string>, int> lastReadSequence_;
  std::array<uint16_t, 5> remote_ = {0, 0, 200, 2, 0};
};

// Loader reply helpers (also used by tests of the simulator).
std::vector<uint8_t> AckReply(char echo, const std::string& data = "");
std::vector<uint8_t> NakReply(uint8_t code);

}  // namespace orna::sim
