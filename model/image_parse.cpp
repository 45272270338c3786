// Reading the two blocks back: every count, position and record is checked
// against the block before anything is taken, and the result is built apart
// from the model, which takes it only when the whole block passed.
#include <cstring>
#include <vector>

#include "common/bytes.h"
#include "common/text_field.h"
#include "model/image.h"
#include "common/c_format.h"
#include "model/image_layout.h"
#include "model/image_reasons.h"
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

// The frame block in host order, walked record by record. The first failure says
// why in Reason().
class FrameBlockReader {
 public:
  // Keeps a pointer into the vector, which must outlive the reader and not be resized. The block
  // must be at least as long as the body start of its kind, because the header and tables are read
  // without a further check.
  FrameBlockReader(const std::vector<uint8_t>& block, ModuleKind kind)
      : p_(block.data()), size_(block.size()), bodyStart_(FrameBodyStart(kind)) {}

  bool Groups(ModuleKind kind, std::vector<FrameGroup>& groups) {
    uint16_t count = LoadLe16(p_ + GroupCountOffset(kind));
    if (count > kMaxGroups)
      return Refuse(TooManyReason(std::string(LoadString(str::kWhyGroupsCount)), count, kMaxGroups));
    groups.resize(count);
    for (size_t g = 0; g < count; ++g)
      if (!Group(g, LoadLe32(p_ + kGroupTableOffset + 4 * g), groups[g])) return false;
    return true;
  }

  bool Mail(FrameContent& content) {
    const uint32_t emailPosition = LoadLe32(p_ + kEmailPositionOffset);
    auto email = At(emailPosition, kEmailSettingsSize);
    if (!email) return Outside(emailPosition, EmailRecordName());
    content.emailSettings = DecodeEmailSettings(p_ + *email);
    for (size_t k = 0; k < kAddressEntries; ++k) {
      uint32_t position = LoadLe32(p_ + kAddressTableOffset + 4 * k);
      if (position == 0) continue;
      auto entry = At(position, kAddressEntrySize);
      if (!entry) return Outside(position, AddressRecordName(k));
      content.addressBook[k] = DecodeAddressEntry(p_ + *entry);
    }
    for (size_t k = 0; k < kMessageSlots; ++k) {
      uint32_t position = LoadLe32(p_ + kMessageTableOffset + 4 * k);
      if (position == 0) continue;
      auto message = At(position, kMessageHeaderSize);
      if (!message) return Outside(position, MessageRecordName(k));
      uint16_t items = LoadLe16(p_ + *message + kMessageItemCountOffset);
      if (items > kMaxItems)
        return Refuse(TooManyReason(FormatC(LoadString(str::kWhyItemsOf), {MessageRecordName(k)}), items, kMaxItems));
      if (!At(position, kMessageHeaderSize + kMailItemSize * items)) return Outside(position, MessageRecordName(k));
      MailMessage& m = content.mailMessages[k].emplace();
      char title[kMessageTitleSize];
      std::memcpy(title, p_ + *message, kMessageTitleSize);
      SetText(m.title, GetText(title));
      for (size_t i = 0; i < items; ++i)
        m.items.push_back(DecodeMailItem(p_ + *message + kMessageHeaderSize + kMailItemSize * i));
    }
    return true;
  }

  const std::string& Reason() const { return reason_; }

 private:
  bool Group(size_t g, uint32_t position, FrameGroup& group) {
    auto at = At(position, kGroupRecordSize);
    if (!at) return Outside(position, GroupRecordName(g));
    DecodeGroupRecord(p_ + *at, group);
    for (int k = 0; k < kFrameSlots; ++k) {
      if (group.frameOffsets[k] == 0) continue;
      auto frameAt = At(group.frameOffsets[k], kFrameRecordSize);
      if (!frameAt) return Outside(group.frameOffsets[k], FrameRecordName(g, size_t(k)));
      FrameDef& frame = group.frames[k].emplace();
      DecodeFrameRecord(p_ + *frameAt, frame);
      for (int j = 0; j < kSegments; ++j) {
        if (frame.segmentOffsets[j] == 0) continue;
        auto segmentAt = At(frame.segmentOffsets[j], kSegmentRecordSize);
        if (!segmentAt) return Outside(frame.segmentOffsets[j], SegmentRecordName(g, size_t(k), size_t(j)));
        frame.segments[j] = DecodeSegment(p_ + *segmentAt);
      }
    }
    return true;
  }

  bool Refuse(std::string reason) {
    reason_ = std::move(reason);
    return false;
  }
  bool Outside(uint32_t position, const std::string& record) {
    return Refuse(PositionOutsideReason(position, record, bodyStart_, size_));
  }

  // In a 404-byte ORNA block, position 0x80000078 gives offset 120, and a 40-byte record fits in
  // the 284 bytes left. Offset 380 would leave 24 and be refused.
  std::optional<size_t> At(uint32_t position, size_t size) const { return RecordAt(position, size, size_, bodyStart_); }

  const uint8_t* p_;
  size_t size_;
  size_t bodyStart_;
  std::string reason_;
};

// Values that the rest of the editor uses as lengths into fixed fields; the reason
// when one does not fit.
std::string ContentMisfit(const FrameContent& content) {
  for (size_t g = 0; g < content.groups.size(); ++g)
    for (size_t k = 0; k < std::size(content.groups[g].frames); ++k)
      if (const auto& frame = content.groups[g].frames[k])
        for (size_t j = 0; j < std::size(frame->segments); ++j) {
          const Segment& s = frame->segments[j];
          if (s.kind == CONST && s.length > kConstDataMax)
            return TooManyReason(FormatC(LoadString(str::kWhyConstBytesOf), {SegmentRecordName(g, k, j)}), s.length,
                                 kConstDataMax);
        }
  for (size_t k = 0; k < std::size(content.addressBook); ++k) {
    const AddressEntry& a = content.addressBook[k];
    if (a.kind == ADDRESS_GROUP && a.memberCount > kMaxGroupMembers)
      return TooManyReason(FormatC(LoadString(str::kWhyMembersOf), {AddressRecordName(k)}), a.memberCount,
                           kMaxGroupMembers);
  }
  return {};
}

}  // namespace

std::optional<BasicParams> DecodeParaBlock(ModuleKind kind, MessagePort& messages, Owner owner,
                                           std::span<const uint8_t> block, BlockTake* refused) {
  auto refuse = [refused](BlockTake why) {
    if (refused) *refused = why;
    return std::nullopt;
  };
  if (const uint16_t given = BlockLength(block, PARA_BLOCK, kind);
      given != kParaBlockSize || block.size() < kParaBlockSize) {
    const bool short_ = given == kParaBlockSize;
    ReportInvalidFile(messages, owner, short_ ? BlockSizeReason(true, block.size(), kParaBlockSize)
                                              : BlockSizeReason(true, given, kParaBlockSize));
    return refuse(BlockTake::NOT_A_BLOCK);
  }
  std::vector<uint8_t> b(block.begin(), block.begin() + kParaBlockSize);
  if (Checksum8(std::span(b).subspan(kSizeOffset)) != StoredChecksum(b.data(), kind)) {
    Refuse(messages, owner, str::kParaChecksumError);
    return refuse(BlockTake::BAD_CHECKSUM);
  }
  if (kind == VORNA) {
    SwapWords16(b.data() + 40, 1);
    SwapWords16(b.data() + 46, 7);
  }
  return DecodeBasicParams(b.data() + kBlockHeaderSize);
}

std::optional<FrameContent> DecodeFrameBlock(ModuleKind kind, MessagePort& messages, Owner owner,
                                             std::span<const uint8_t> block, const ProjectModel& mailBase,
                                             BlockTake* refused) {
  auto refuse = [refused](BlockTake why) {
    if (refused) *refused = why;
    return std::nullopt;
  };
  uint16_t size = BlockLength(block, FRAME_BLOCK, kind);
  if (size < FrameBodyStart(kind)) {
    ReportInvalidFile(messages, owner, BlockSizeReason(false, size, FrameBodyStart(kind), true));
    return refuse(BlockTake::NOT_A_BLOCK);
  }
  if (size > block.size()) {
    ReportInvalidFile(messages, owner, BlockSizeReason(false, size, block.size()));
    return refuse(BlockTake::NOT_A_BLOCK);
  }
  std::vector<uint8_t> b(block.begin(), block.begin() + size);
  // A sum of bytes does not depend on their order: the check comes first, so a
  // damaged block is reported as such whatever it damaged.
  if (Checksum8(std::span(b).subspan(kSizeOffset)) != StoredChecksum(b.data(), kind)) {
    Refuse(messages, owner, str::kFrameChecksumError);
    return refuse(BlockTake::BAD_CHECKSUM);
  }

  // The e-mail data starts as a file open resets it; the block then overwrites it.
  ProjectModel mail;
  mail.emailSettings = mailBase.emailSettings;
  mail.addressBook = mailBase.addressBook;
  ResetMailData(mail);
  FrameContent content;
  content.emailSettings = mail.emailSettings;
  content.addressBook = mail.addressBook;

  std::string why;
  if (kind == VORNA && !ConvertFrameBlockOrder(b, ByteOrder::TO_HOST, &why)) {
    ReportInvalidFile(messages, owner, why);
    return refuse(BlockTake::NOT_A_BLOCK);
  }
  FrameBlockReader reader(b, kind);
  if (!reader.Groups(kind, content.groups) || (kind == VORNA && !reader.Mail(content))) {
    ReportInvalidFile(messages, owner, reader.Reason());
    return refuse(BlockTake::NOT_A_BLOCK);
  }
  if (why = ContentMisfit(content); !why.empty()) {
    ReportInvalidFile(messages, owner, why);
    return refuse(BlockTake::NOT_A_BLOCK);
  }
  return content;
}

void TakeFrameContent(ProjectModel& model, FrameContent&& content) {
  model.groups = std::move(content.groups);
  model.emailSettings = content.emailSettings;
  model.addressBook = content.addressBook;
  model.mailMessages = std::move(content.mailMessages);
}

BlockTake ParseParaBlock(ProjectModel& model, MessagePort& messages, Owner owner, std::span<const uint8_t> block) {
  BlockTake refused = BlockTake::NOT_A_BLOCK;
  auto params = DecodeParaBlock(model.moduleKind, messages, owner, block, &refused);
  if (!params) return refused;
  model.basicParams = *params;
  model.paramsNotFromFile = false;
  return BlockTake::TAKEN;
}

BlockTake ParseFrameBlock(ProjectModel& model, MessagePort& messages, Owner owner, std::span<const uint8_t> block) {
  BlockTake refused = BlockTake::NOT_A_BLOCK;
  auto content = DecodeFrameBlock(model.moduleKind, messages, owner, block, model, &refused);
  if (!content) return refused;
  TakeFrameContent(model, std::move(*content));
  return BlockTake::TAKEN;
}

}  // namespace orna
