// Reading the two blocks back: every count, position and record is checked
// against the block before anything is taken, and the result is built apart
// from the model, which takes it only when the whole block passed.
#include <cstring>
#include <vector>

#include "common/bytes.h"
#include "common/text_field.h"
#include "model/image.h"
#include "model/image_layout.h"
#include "model/record_codec.h"
#include "res/strings.h"

namespace orna {
namespace {

void Refuse(MessagePort& messages, Owner owner, int textId) {
  ShowMessageById(messages, owner, textId, str::kOrnaEditor, BoxStyle::ERROR_OK);
}

// Reads the field in the block's stored order, so it must be called before any conversion. The
// full 16 bits are compared with an 8-bit sum, which means the high byte has to be 0.
uint16_t StoredChecksum(const uint8_t* block, ModuleKind kind) {
  return kind == VORNA ? LoadBe16(block + kChecksumOffset) : LoadLe16(block + kChecksumOffset);
}

// The frame block in host order, walked record by record.
class FrameBlockReader {
 public:
  // Keeps a pointer into the vector, which must outlive the reader and not be resized. The block
  // must be at least as long as the body start of its kind, because the header and tables are read
  // without a further check.
  FrameBlockReader(const std::vector<uint8_t>& block, ModuleKind kind)
      : p_(block.data()), size_(block.size()), bodyStart_(FrameBodyStart(kind)) {}

  bool Groups(ModuleKind kind, std::vector<FrameGroup>& groups) {
    uint16_t count = LoadLe16(p_ + GroupCountOffset(kind));
    // Checked before the resize and the table walk, so the count cannot lead past the 20 entries
    // of the table.
    if (count > kMaxGroups) return false;
    groups.resize(count);
    // Each counted group needs a record; a position of 0 is not skipped here but fails in At.
    for (size_t g = 0; g < count; ++g)
      if (!Group(LoadLe32(p_ + kGroupTableOffset + 4 * g), groups[g])) return false;
    return true;
  }

  // For VORNA blocks only, since the tables read here overlap the body of an ORNA block. On false
  // the content may be half filled, and the caller drops it.
  bool Mail(FrameContent& content) {
    auto email = At(LoadLe32(p_ + kEmailPositionOffset), kEmailSettingsSize);
    if (!email) return false;
    content.emailSettings = DecodeEmailSettings(p_ + *email);
    for (size_t k = 0; k < kAddressEntries; ++k) {
      uint32_t position = LoadLe32(p_ + kAddressTableOffset + 4 * k);
      // An unused slot keeps the entry that the reset left in the address book.
      if (position == 0) continue;
      auto entry = At(position, kAddressEntrySize);
      if (!entry) return false;
      content.addressBook[k] = DecodeAddressEntry(p_ + *entry);
    }
    for (size_t k = 0; k < kMessageSlots; ++k) {
      uint32_t position = LoadLe32(p_ + kMessageTableOffset + 4 * k);
      if (position == 0) continue;
      // The header is checked alone first, as it holds the item count; the second check then
      // covers the record with its items.
      auto message = At(position, kMessageHeaderSize);
      if (!message) return false;
      uint16_t items = LoadLe16(p_ + *message + kMessageItemCountOffset);
      if (items > kMaxItems || !At(position, kMessageHeaderSize + kMailItemSize * items)) return false;
      MailMessage& m = content.mailMessages[k].emplace();
      char title[kMessageTitleSize];
      std::memcpy(title, p_ + *message, kMessageTitleSize);
      SetText(m.title, GetText(title));
      for (size_t i = 0; i < items; ++i)
        m.items.push_back(DecodeMailItem(p_ + *message + kMessageHeaderSize + kMailItemSize * i));
    }
    return true;
  }

 private:
  // Decoding a record yields the positions of its children, so the walk goes from the group to its
  // frames and on to their segments. A position of 0 leaves that slot empty, while any other value
  // must lead to a whole record or the block is refused.
  bool Group(uint32_t position, FrameGroup& group) {
    auto at = At(position, kGroupRecordSize);
    if (!at) return false;
    DecodeGroupRecord(p_ + *at, group);
    for (int k = 0; k < kFrameSlots; ++k) {
      if (group.frameOffsets[k] == 0) continue;
      auto frameAt = At(group.frameOffsets[k], kFrameRecordSize);
      if (!frameAt) return false;
      FrameDef& frame = group.frames[k].emplace();
      DecodeFrameRecord(p_ + *frameAt, frame);
      for (int j = 0; j < kSegments; ++j) {
        if (frame.segmentOffsets[j] == 0) continue;
        auto segmentAt = At(frame.segmentOffsets[j], kSegmentRecordSize);
        if (!segmentAt) return false;
        frame.segments[j] = DecodeSegment(p_ + *segmentAt);
      }
    }
    return true;
  }

  // In a 404-byte ORNA block, position 0x80000078 gives offset 120, and a 40-byte record fits in
  // the 284 bytes left. Offset 380 would leave 24 and be refused.
  std::optional<size_t> At(uint32_t position, size_t size) const { return RecordAt(position, size, size_, bodyStart_); }

  const uint8_t* p_;
  size_t size_;
  size_t bodyStart_;
};

// Values that the rest of the editor uses as lengths into fixed fields.
bool ContentFits(const FrameContent& content) {
  // These are the limits ImageLimitBreach applies when building, so a block built by BuildImages
  // passes. The item limit of messages is not repeated, as Mail has already applied it.
  for (const FrameGroup& group : content.groups)
    for (const auto& frame : group.frames)
      if (frame)
        for (const Segment& s : frame->segments)
          if (s.kind == CONST && s.length > kConstDataMax) return false;
  for (const AddressEntry& a : content.addressBook)
    if (a.kind == ADDRESS_GROUP && a.memberCount > kMaxGroupMembers) return false;
  return true;
}

}  // namespace

std::optional<BasicParams> DecodeParaBlock(ModuleKind kind, MessagePort& messages, Owner owner,
                                           std::span<const uint8_t> block) {
  // The size field must be exactly 72, but the span may be longer: in a frame file the frame block
  // follows directly, and only the first 72 bytes are copied.
  if (BlockLength(block, PARA_BLOCK, kind) != kParaBlockSize || block.size() < kParaBlockSize) {
    Refuse(messages, owner, str::kInvalidFile);
    return std::nullopt;
  }
  std::vector<uint8_t> b(block.begin(), block.begin() + kParaBlockSize);
  if (Checksum8(std::span(b).subspan(kSizeOffset)) != StoredChecksum(b.data(), kind)) {
    Refuse(messages, owner, str::kParaChecksumError);
    return std::nullopt;
  }
  // Mirrors the swaps in BuildParaBlock. They work on the copy, so the caller's bytes stay in
  // module order.
  if (kind == VORNA) {
    SwapWords16(b.data() + 40, 1);
    SwapWords16(b.data() + 46, 7);
  }
  return DecodeBasicParams(b.data() + kBlockHeaderSize);
}

std::optional<FrameContent> DecodeFrameBlock(ModuleKind kind, MessagePort& messages, Owner owner,
                                             std::span<const uint8_t> block, const ProjectModel& mailBase) {
  uint16_t size = BlockLength(block, FRAME_BLOCK, kind);
  // BlockLength gives 0 for a block shorter than its header, which fails the first test as well.
  // Past this point the header and tables of the kind are known to be present.
  if (size < FrameBodyStart(kind) || size > block.size()) {
    Refuse(messages, owner, str::kInvalidFile);
    return std::nullopt;
  }
  // Only the stated size is copied, so bytes after the block are ignored and do not enter the
  // checksum.
  std::vector<uint8_t> b(block.begin(), block.begin() + size);
  // A sum of bytes does not depend on their order: the check comes first, so a
  // damaged block is reported as such whatever it damaged.
  if (Checksum8(std::span(b).subspan(kSizeOffset)) != StoredChecksum(b.data(), kind)) {
    Refuse(messages, owner, str::kFrameChecksumError);
    return std::nullopt;
  }

  // The e-mail data starts as a file open resets it; the block then overwrites it.
  ProjectModel mail;
  // ResetMailData works on a model, so the mail fields are copied into a scratch one and mailBase
  // stays as it was. The messages are not copied: content starts with every message slot empty.
  mail.emailSettings = mailBase.emailSettings;
  mail.addressBook = mailBase.addressBook;
  ResetMailData(mail);
  FrameContent content;
  content.emailSettings = mail.emailSettings;
  content.addressBook = mail.addressBook;

  // The conversion must come first, because the reader loads every field in host order. An ORNA
  // block already has that order.
  bool sound = kind != VORNA || ConvertFrameBlockOrder(b, ByteOrder::TO_HOST);
  FrameBlockReader reader(b, kind);
  // The order matters: a failed conversion leaves b in mixed order, so the short circuit keeps the
  // reader off it, and ContentFits looks only at fully read content. For ORNA the mail data stays
  // as the reset left it.
  sound =
      sound && reader.Groups(kind, content.groups) && (kind != VORNA || reader.Mail(content)) && ContentFits(content);
  if (!sound) {
    Refuse(messages, owner, str::kInvalidFile);
    return std::nullopt;
  }
  return content;
}

// Makes no checks and has no way to refuse, so a caller with two blocks can decode both before
// changing the model. The groups and messages are moved out, and content should not be used
// afterwards.
void TakeFrameContent(ProjectModel& model, FrameContent&& content) {
  model.groups = std::move(content.groups);
  model.emailSettings = content.emailSettings;
  model.addressBook = content.addressBook;
  model.mailMessages = std::move(content.mailMessages);
  model.currentFrameSlot = 0;
  // With no groups there is nothing to select, and -1 stands for that; otherwise the first group
  // becomes current.
  model.currentGroup = model.groups.empty() ? -1 : 0;
}

// The model's own moduleKind decides the byte order, so it must be set to the block's kind before
// the call.
int ParseParaBlock(ProjectModel& model, MessagePort& messages, Owner owner, std::span<const uint8_t> block) {
  auto params = DecodeParaBlock(model.moduleKind, messages, owner, block);
  if (!params) return -1;
  model.basicParams = *params;
  return 0;
}

// The model serves as the mail base and is only read during decoding. It changes in
// TakeFrameContent, after the whole block has passed.
int ParseFrameBlock(ProjectModel& model, MessagePort& messages, Owner owner, std::span<const uint8_t> block) {
  auto content = DecodeFrameBlock(model.moduleKind, messages, owner, block, model);
  if (!content) return -1;
  TakeFrameContent(model, std::move(*content));
  return 0;
}

}  // namespace orna
