// The VORNA frame block between host order and the module's big-endian order.
#include "common/bytes.h"
#include "common/c_format.h"
#include "res/strings.h"
#include "model/image.h"
#include "model/image_layout.h"
#include "model/image_reasons.h"
#include "model/record_codec.h"

namespace orna {
namespace {

class OrderConverter {
 public:
  OrderConverter(std::span<uint8_t> block, ByteOrder to, std::string* why)
      : p_(block.data()), size_(block.size()), to_(to), why_(why) {}

  bool Run() {
    if (size_ < kVornaFrameBodyStart) return Refuse(BlockSizeReason(false, size_, kVornaFrameBodyStart, true));
    Swap16(22, 1);
    Swap16(30, 4);
    uint16_t groupCount = Count16(kVornaGroupCountOffset);
    if (groupCount > kMaxGroups)
      return Refuse(TooManyReason(std::string(LoadString(str::kWhyGroupsCount)), groupCount, kMaxGroups));
    for (size_t g = 0; g < groupCount; ++g)
      if (!Group(g, Position(kGroupTableOffset + 4 * g))) return false;
    const uint32_t emailPosition = Position(kEmailPositionOffset);
    auto email = RecordAt(emailPosition, kEmailSettingsSize, size_, kVornaFrameBodyStart);
    if (!email) return Outside(emailPosition, EmailRecordName());
    Swap16(*email + 240, 1);
    Swap16(*email + 244, 1);
    Swap16(*email + 248, 6);
    for (size_t k = 0; k < kAddressEntries; ++k) {
      uint32_t position = Position(kAddressTableOffset + 4 * k);
      if (position == 0) continue;
      auto entry = RecordAt(position, kAddressEntrySize, size_, kVornaFrameBodyStart);
      if (!entry) return Outside(position, AddressRecordName(k));
      Swap16(*entry, 3);
    }
    for (size_t k = 0; k < kMessageSlots; ++k) {
      uint32_t position = Position(kMessageTableOffset + 4 * k);
      if (position != 0 && !Message(k, position)) return false;
    }
    return true;
  }

 private:
  bool Refuse(std::string reason) {
    if (why_) *why_ = std::move(reason);
    return false;
  }
  bool Outside(uint32_t position, const std::string& record) {
    return Refuse(PositionOutsideReason(position, record, kVornaFrameBodyStart, size_));
  }

  bool Group(size_t g, uint32_t position) {
    auto group = RecordAt(position, kGroupRecordSize, size_, kVornaFrameBodyStart);
    if (!group) return Outside(position, GroupRecordName(g));
    Swap16(*group + 18, 3);
    for (size_t k = 0; k < kFrameSlots; ++k) {
      uint32_t framePosition = Position(*group + 24 + 4 * k);
      if (framePosition != 0 && !Frame(g, k, framePosition)) return false;
    }
    return true;
  }

  bool Frame(size_t g, size_t k, uint32_t position) {
    auto frame = RecordAt(position, kFrameRecordSize, size_, kVornaFrameBodyStart);
    if (!frame) return Outside(position, FrameRecordName(g, k));
    Swap16(*frame, 3);
    Swap16(*frame + 42, 2);
    SwapWords32(p_ + *frame + 64, 1);
    for (size_t j = 0; j < kSegments; ++j) {
      uint32_t segmentPosition = Position(*frame + 68 + 4 * j);
      if (segmentPosition == 0) continue;
      auto segment = RecordAt(segmentPosition, kSegmentRecordSize, size_, kVornaFrameBodyStart);
      if (!segment) return Outside(segmentPosition, SegmentRecordName(g, k, j));
      Swap16(*segment, 4);
    }
    return true;
  }

  bool Message(size_t k, uint32_t position) {
    auto message = RecordAt(position, kMessageHeaderSize, size_, kVornaFrameBodyStart);
    if (!message) return Outside(position, MessageRecordName(k));
    uint16_t items = Count16(*message + kMessageItemCountOffset);
    if (items > kMaxItems)
      return Refuse(TooManyReason(FormatC(LoadString(str::kWhyItemsOf), {MessageRecordName(k)}), items, kMaxItems));
    if (!RecordAt(position, kMessageHeaderSize + kMailItemSize * items, size_, kVornaFrameBodyStart))
      return Outside(position, MessageRecordName(k));
    for (size_t i = 0; i < items; ++i) Swap16(*message + kMessageHeaderSize + kMailItemSize * i, 2);
    return true;
  }

  void Swap16(size_t offset, size_t words) { SwapWords16(p_ + offset, words); }

  // Positions and counts lead through the block: they are taken in host order,
  // that is before reversing them for the module and after reversing them for the host.
  uint32_t Position(size_t offset) {
    // For the module, 0x0009047C lies as 7C 04 09 00, is read, and then becomes 00 09 04 7C. For
    // the host the same bytes are reversed first and read afterwards, so both directions return
    // the same value.
    uint32_t before = LoadLe32(p_ + offset);
    SwapWords32(p_ + offset, 1);
    return to_ == ByteOrder::TO_MODULE ? before : LoadLe32(p_ + offset);
  }

  uint16_t Count16(size_t offset) {
    uint16_t before = LoadLe16(p_ + offset);
    SwapWords16(p_ + offset, 1);
    return to_ == ByteOrder::TO_MODULE ? before : LoadLe16(p_ + offset);
  }

  uint8_t* p_;
  size_t size_;
  ByteOrder to_;
  std::string* why_;
};

}  // namespace

bool ConvertFrameBlockOrder(std::span<uint8_t> block, ByteOrder to, std::string* why) {
  return OrderConverter(block, to, why).Run();
}

}  // namespace orna
