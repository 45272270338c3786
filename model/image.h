// The module image: the parameter block and the frame block in which the module
// stores the project, and which, back to back, are the frame file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/image_layout.h"
#include "model/project.h"
#include "platform/message_port.h"

namespace orna {

inline constexpr size_t kBlockHeaderSize = 36;
inline constexpr size_t kParaBlockSize = 72;
inline constexpr size_t kMaxBlockSize = 65535;

enum BlockWhich : int { PARA_BLOCK = 0, FRAME_BLOCK = 1 };
enum class ByteOrder { TO_MODULE, TO_HOST };

inline constexpr const char* kParaMagic[2] = {"KVTR ORNA PARA", "KVTR ORNA PARA 32"};
inline constexpr const char* kFrameMagic[2] = {"KVTR ORNA FRAME", "KVTR ORNA FRAME 32"};

// 8-bit sum of the bytes.
uint8_t Checksum8(std::span<const uint8_t> bytes);

// Where the positions inside a frame block count from: the block's start (a file) or
// the module's address of the frame area (a write).
enum class ImageTarget { FILE, MODULE };

// Size in bytes of the frame block the model would build.
uint32_t ImageSize(const ProjectModel& model);

// The group as its record is written: the frame count, and each frame's segment
// count, segment indexes and total and array lengths filled in.
FrameGroup LaidOutGroup(const FrameGroup& group);

// The 72-byte parameter block of the model's kind.
std::vector<uint8_t> BuildParaBlock(const ProjectModel& model);

// The frame block, in module order for VORNA, with positions for `target` and
// `frameArea`. Empty when the project does not fit 65535 bytes or has more than
// 20 groups.
std::vector<uint8_t> BuildFrameBlock(const ProjectModel& model, ImageTarget target = ImageTarget::FILE);

// Both blocks of the image, which back to back are the frame file.
struct ModuleImage {
  std::vector<uint8_t> para;
  std::vector<uint8_t> frame;

  // The bytes of the frame file.
  std::vector<uint8_t> FileBytes() const {
    std::vector<uint8_t> file = para;
    file.insert(file.end(), frame.begin(), frame.end());
    return file;
  }
};

// Both blocks for `target`. A project too large for one block is refused with a
// message; nullopt then.
std::optional<ModuleImage> BuildImages(const ProjectModel& model, ImageTarget target, MessagePort& messages,
                                       Owner owner);

// The size field at offset 34 in host order (swapped for VORNA); 0 for another `which`
// or a block too short to hold it.
uint16_t BlockLength(std::span<const uint8_t> block, int which, ModuleKind kind);

// 0 ORNA, 1 VORNA, or -1 after "This file is invalid!" when the text at the start
// is neither magic of that block.
int CheckBlockMagic(MessagePort& messages, Owner owner, int which, std::span<const uint8_t> start);

// Bytes 20 and 21 must be 2 and 0; -1 after "Different file version!".
int CheckBlockVersion(MessagePort& messages, Owner owner, std::span<const uint8_t> start);

// What became of a block handed to its parser; a refusal's message is shown first.
enum class BlockTake {
  TAKEN,
  NOT_A_BLOCK,   // its size or what it holds is no block of the kind ("This file is invalid!")
  BAD_CHECKSUM,  // its bytes do not add up to its checksum
};

// Checks a parameter block of the model's kind and takes its payload into
// basicParams. The block is checked whole first (size 72, checksum): on a refusal
// the message is shown and basicParams stays as it was. Works on its own copy.
[[nodiscard]] BlockTake ParseParaBlock(ProjectModel& model, MessagePort& messages, Owner owner,
                                       std::span<const uint8_t> block);

// Checks a frame block of the model's kind and, only when it is sound throughout
// (checksum, counts, every position and record inside the block), replaces the
// groups and the e-mail data: that is reset as a file open resets it (ResetMailData)
// and, for VORNA, overwritten by what the block carries. On a refusal the message is shown
// ("File CheckSum Error!" or "This file is invalid!") and the model is unchanged.
[[nodiscard]] BlockTake ParseFrameBlock(ProjectModel& model, MessagePort& messages, Owner owner,
                                        std::span<const uint8_t> block);

// The two steps of ParseParaBlock/ParseFrameBlock apart, for callers that must
// check both blocks before taking either (the file open): Decode* checks and
// decodes into a scratch result without touching the model; `refused`, when given,
// says why there is none.
struct FrameContent {
  std::vector<FrameGroup> groups;
  EmailSettings emailSettings;
  std::array<AddressEntry, kAddressEntries> addressBook{};
  std::array<std::optional<MailMessage>, kMessageSlots> mailMessages;
};
std::optional<BasicParams> DecodeParaBlock(ModuleKind kind, MessagePort& messages, Owner owner,
                                           std::span<const uint8_t> block, BlockTake* refused = nullptr);
// `mailBase` is the e-mail data to start from (it is reset as a file open resets it,
// then overwritten by what the block carries).
std::optional<FrameContent> DecodeFrameBlock(ModuleKind kind, MessagePort& messages, Owner owner,
                                             std::span<const uint8_t> block, const ProjectModel& mailBase,
                                             BlockTake* refused = nullptr);
void TakeFrameContent(ProjectModel& model, FrameContent&& content);

// Reverses the bytes of the VORNA multi-byte fields in place. Positions and counts
// are read in host order (before reversing to module order, after reversing to
// host order). Returns false, leaving the block in an unspecified order, when a
// position or count leads outside the block.
// `why`, when given, takes the reason in words.
bool ConvertFrameBlockOrder(std::span<uint8_t> block, ByteOrder to, std::string* why = nullptr);

}  // namespace orna
