// The VORNA frame block between host order and the module's big-endian order.
#include "common/bytes.h"
#include "model/image.h"
#include "model/image_layout.h"
#include "model/record_codec.h"

namespace orna {
namespace {

// Turns the block in place by walking it from the header through the position tables to each
// record. A field must be swapped once only, as a second swap undoes the first. Fields that steer
// the walk go through Position and Count16, which swap and return the host value in one step. A
// failed check ends the walk with the earlier swaps left in place.
class OrderConverter {
 public:
  OrderConverter(std::span<uint8_t> block, ByteOrder to) : p_(block.data()), size_(block.size()), to_(to) {}

  bool Run() {
    // Covers the header and all three position tables, so the reads at fixed offsets below stay
    // inside the block.
    if (size_ < kVornaFrameBodyStart) return false;
    Swap16(22, 1);
    // The words at 30, 32, 34 and 36, checksum and size among them. The group count at 38 is left
    // to Count16, which also needs its value.
    Swap16(30, 4);
    uint16_t groupCount = Count16(kVornaGroupCountOffset);
    if (groupCount > kMaxGroups) return false;
    for (size_t g = 0; g < groupCount; ++g)
      if (!Group(Position(kGroupTableOffset + 4 * g))) return false;
    // Unlike addresses and messages, the e-mail record is required: position 0 lies below the body
    // start and fails here.
    auto email = RecordAt(Position(kEmailPositionOffset), kEmailSettingsSize, size_, kVornaFrameBodyStart);
    if (!email) return false;
    Swap16(*email + 240, 1);
    Swap16(*email + 244, 1);
    Swap16(*email + 248, 6);
    for (size_t k = 0; k < kAddressEntries; ++k) {
      uint32_t position = Position(kAddressTableOffset + 4 * k);
      if (position == 0) continue;
      auto entry = RecordAt(position, kAddressEntrySize, size_, kVornaFrameBodyStart);
      if (!entry) return false;
      Swap16(*entry, 3);
    }
    for (size_t k = 0; k < kMessageSlots; ++k) {
      uint32_t position = Position(kMessageTableOffset + 4 * k);
      if (position != 0 && !Message(position)) return false;
    }
    return true;
  }

 private:
  bool Group(uint32_t position) {
    auto group = RecordAt(position, kGroupRecordSize, size_, kVornaFrameBodyStart);
    if (!group) return false;
    // The words at 18, 20 and 22, ending where the frame positions begin at 24.
    Swap16(*group + 18, 3);
    for (size_t k = 0; k < kFrameSlots; ++k) {
      uint32_t framePosition = Position(*group + 24 + 4 * k);
      if (framePosition != 0 && !Frame(framePosition)) return false;
    }
    return true;
  }

  bool Frame(uint32_t position) {
    auto frame = RecordAt(position, kFrameRecordSize, size_, kVornaFrameBodyStart);
    if (!frame) return false;
    Swap16(*frame, 3);
    Swap16(*frame + 42, 2);
    // The response position is swapped but not followed: the frame it points at has its own slot
    // in the group, and visiting it from here too would swap that frame back.
    SwapWords32(p_ + *frame + 64, 1);
    for (size_t j = 0; j < kSegments; ++j) {
      uint32_t segmentPosition = Position(*frame + 68 + 4 * j);
      if (segmentPosition == 0) continue;
      auto segment = RecordAt(segmentPosition, kSegmentRecordSize, size_, kVornaFrameBodyStart);
      if (!segment) return false;
      Swap16(*segment, 4);
    }
    return true;
  }

  bool Message(uint32_t position) {
    // Two checks are needed because the item count lies in the header: the header must fit before
    // the count can be read, and then the record with all its items must fit.
    auto message = RecordAt(position, kMessageHeaderSize, size_, kVornaFrameBodyStart);
    if (!message) return false;
    uint16_t items = Count16(*message + kMessageItemCountOffset);
    if (items > kMaxItems ||
        !RecordAt(position, kMessageHeaderSize + kMailItemSize * items, size_, kVornaFrameBodyStart))
      return false;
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
};

}  // namespace

bool ConvertFrameBlockOrder(std::span<uint8_t> block, ByteOrder to) { return OrderConverter(block, to).Run(); }

}  // namespace orna
