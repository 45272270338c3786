// Building the two blocks of the module image, and the checks of a block's header.
#include "model/image.h"

#include <cstring>
#include <string>

#include "common/bytes.h"
#include "common/c_format.h"
#include "common/text_field.h"
#include "model/image_layout.h"
#include "model/image_reasons.h"
#include "model/record_codec.h"
#include "res/strings.h"

namespace orna {
namespace {

void PutU16(uint8_t* p, uint16_t v, bool bigEndian) { bigEndian ? StoreBe16(p, v) : StoreLe16(p, v); }

// The magic is copied without its terminator, so the block must arrive zero-filled: the longest
// magic has 18 characters, and CheckBlockMagic needs a zero byte within the first 20. Bytes 20 and
// 21 are the pair CheckBlockVersion compares.
void WriteHeader(uint8_t* block, const char* magic, uint16_t area, uint16_t size, bool bigEndian) {
  std::memcpy(block, magic, std::strlen(magic));
  block[20] = 2;
  block[21] = 0;
  PutU16(block + 22, area, bigEndian);
  // Both bytes are equal, so this field needs no choice of byte order.
  StoreLe16(block + 30, 0xFFFF);
  PutU16(block + kSizeOffset, size, bigEndian);
}

uint32_t PositionBase(const ProjectModel& model, ImageTarget target) {
  if (target != ImageTarget::MODULE) return 0;
  if (model.moduleKind == VORNA) return 0x00090000;
  return model.frameArea == 1 ? 0x90000000 : 0x80000000;
}

int AddressEntryCount(const ProjectModel& model) {
  int n = 0;
  for (const AddressEntry& a : model.addressBook)
    if (a.kind != ADDRESS_EMPTY) ++n;
  return n;
}

// Lays the body out from the cursor. The records are written from copies that
// carry the positions; the project is only read.
class BodyWriter {
 public:
  BodyWriter(const ProjectModel& model, ImageTarget target, uint8_t* block, size_t cursor)
      : model_(model), block_(block), cursor_(cursor), base_(PositionBase(model, target)) {}

  void Frames() {
    for (size_t g = 0; g < model_.groups.size(); ++g) {
      FrameGroup group = LaidOutGroup(model_.groups[g]);
      size_t written[kFrameSlots] = {};
      for (int k = 0; k < kFrameSlots; ++k) {
        group.frameOffsets[k] = 0;
        if (!group.frames[k]) continue;
        FrameDef& frame = *group.frames[k];
        for (int j = 0; j < kSegments; ++j) {
          frame.segmentOffsets[j] = 0;
          if (frame.segments[j].kind == SEGMENT_NONE) continue;
          EncodeSegment(frame.segments[j], block_ + cursor_);
          frame.segmentOffsets[j] = Allot(kSegmentRecordSize);
        }
        written[k] = cursor_;
        EncodeFrameRecord(frame, block_ + cursor_);
        group.frameOffsets[k] = Allot(kFrameRecordSize);
      }
      LinkResponses(group, written);
      EncodeGroupRecord(group, block_ + cursor_);
      StoreLe32(block_ + kGroupTableOffset + 4 * g, Allot(kGroupRecordSize));
    }
  }

  void Mail() {
    EncodeEmailSettings(model_.emailSettings, block_ + cursor_);
    StoreLe32(block_ + kEmailPositionOffset, Allot(kEmailSettingsSize));
    for (size_t k = 0; k < kAddressEntries; ++k) {
      if (model_.addressBook[k].kind == ADDRESS_EMPTY) continue;
      EncodeAddressEntry(model_.addressBook[k], block_ + cursor_);
      StoreLe32(block_ + kAddressTableOffset + 4 * k, Allot(kAddressEntrySize));
    }
    for (size_t k = 0; k < kMessageSlots; ++k) {
      if (!model_.mailMessages[k]) continue;
      const MailMessage& message = *model_.mailMessages[k];
      uint8_t* record = block_ + cursor_;
      std::string title = GetText(message.title);
      std::memcpy(record, title.data(), title.size());
      StoreLe16(record + kMessageItemCountOffset, uint16_t(message.items.size()));
      for (size_t i = 0; i < message.items.size(); ++i)
        EncodeMailItem(message.items[i], record + kMessageHeaderSize + kMailItemSize * i);
      StoreLe32(block_ + kMessageTableOffset + 4 * k, Allot(kMessageHeaderSize + kMailItemSize * message.items.size()));
    }
  }

 private:
  // The written record of a receive frame points at the frame its response name
  // names; the model keeps its own value.
  void LinkResponses(const FrameGroup& group, const size_t (&written)[kFrameSlots]) {
    for (int k = 0; k < kFrameSlots; ++k) {
      if (!group.frames[k] || TextEmpty(group.frames[k]->responseFrameName)) continue;
      std::string wanted = GetText(group.frames[k]->responseFrameName);
      // The first slot with the wanted name wins. Without a match the field keeps what
      // EncodeFrameRecord wrote.
      for (int m = 0; m < kFrameSlots; ++m) {
        if (group.frames[m] && TextEquals(group.frames[m]->name, wanted)) {
          StoreLe32(block_ + written[k] + 64, base_ + uint32_t(written[m]));
          break;
        }
      }
    }
  }

  uint32_t Allot(size_t bytes) {
    uint32_t position = base_ + uint32_t(cursor_);
    cursor_ += bytes;
    return position;
  }

  const ProjectModel& model_;
  uint8_t* block_;
  size_t cursor_;
  uint32_t base_;
};

// What keeps the project from becoming a block that reads back as it was: the
// reader refuses the same things. Empty when the project fits.
std::string ImageLimitBreach(const ProjectModel& model) {
  if (model.GroupCount() > kMaxGroups) return FormatC(LoadString(str::kTooManyGroups), {model.GroupCount()});
  for (const FrameGroup& group : model.groups)
    for (const auto& frame : group.frames) {
      if (!frame) continue;
      for (int j = 0; j < kSegments; ++j) {
        const Segment& s = frame->segments[j];
        if (s.kind == CONST && s.length > kConstDataMax)
          return FormatC(LoadString(str::kConstTooLong),
                         {GetText(frame->name), GetText(group.name), j + 1, unsigned(s.length)});
      }
    }
  if (model.moduleKind == VORNA) {
    for (int k = 0; k < kMessageSlots; ++k)
      if (model.mailMessages[k] && model.mailMessages[k]->items.size() > size_t(kMaxItems))
        return FormatC(LoadString(str::kTooManyMessageItems), {k, int(model.mailMessages[k]->items.size())});
    for (int k = 0; k < kAddressEntries; ++k) {
      const AddressEntry& a = model.addressBook[k];
      if (a.kind == ADDRESS_GROUP && a.memberCount > kMaxGroupMembers)
        return FormatC(LoadString(str::kTooManyMembers), {k, unsigned(a.memberCount)});
    }
  }
  uint32_t size = ImageSize(model);
  if (size > kMaxBlockSize) return FormatC(LoadString(str::kProjectTooLarge), {unsigned(size)});
  return {};
}

}  // namespace

// Wraps modulo 256: 200 + 100 gives 44.
uint8_t Checksum8(std::span<const uint8_t> bytes) {
  uint8_t sum = 0;
  for (uint8_t b : bytes) sum = uint8_t(sum + b);
  return sum;
}

FrameGroup LaidOutGroup(const FrameGroup& source) {
  FrameGroup group = source;
  group.frameCount = 0;
  for (auto& slot : group.frames) {
    if (!slot) continue;
    FrameDef& frame = *slot;
    ++group.frameCount;
    frame.segmentCount = 0;
    frame.totalLength = 0;
    frame.arrayLength = 0;
    bool toEnd = false;
    for (int j = 0; j < kSegments; ++j) {
      Segment& s = frame.segments[j];
      if (s.kind == SEGMENT_NONE) continue;
      ++frame.segmentCount;
      s.index = uint16_t(j);
      if (toEnd) continue;
      if (s.length == kLengthToEnd) {
        toEnd = true;
        frame.totalLength = frame.arrayLength = kLengthToEnd;
        continue;
      }
      frame.totalLength = uint16_t(frame.totalLength + s.length);
      if (s.kind == ARRAY) frame.arrayLength = uint16_t(frame.arrayLength + s.length);
    }
  }
  return group;
}

uint32_t ImageSize(const ProjectModel& model) {
  uint32_t groups = 0, frames = 0, segments = 0;
  for (const FrameGroup& group : model.groups) {
    ++groups;
    for (const auto& slot : group.frames) {
      if (!slot) continue;
      ++frames;
      for (const Segment& s : slot->segments)
        if (s.kind != SEGMENT_NONE) ++segments;
    }
  }
  uint32_t size = 104 * groups + 100 * frames + 40 * segments;
  if (model.moduleKind != VORNA) return uint32_t(kOrnaFrameBodyStart) + size;
  size += uint32_t(kVornaHeaderWithEmail) + 140 * uint32_t(AddressEntryCount(model));
  for (const auto& message : model.mailMessages)
    if (message) size += uint32_t(kMessageHeaderSize + kMailItemSize * message->items.size());
  return size;
}

std::vector<uint8_t> BuildParaBlock(const ProjectModel& model) {
  // Folds any other value to ORNA, so that kind can index the two-entry magic arrays.
  ModuleKind kind = model.moduleKind == VORNA ? VORNA : ORNA;
  std::vector<uint8_t> block(kParaBlockSize, 0);
  EncodeBasicParams(model.basicParams, block.data() + kBlockHeaderSize);
  // Turns the 16-bit fields at 40 and from 46 to 59. DecodeParaBlock swaps the same ranges, so the
  // two must change together.
  if (kind == VORNA) {
    SwapWords16(block.data() + 40, 1);
    SwapWords16(block.data() + 46, 7);
  }
  WriteHeader(block.data(), kParaMagic[kind], 0, uint16_t(kParaBlockSize), kind == VORNA);
  // Comes last because the sum runs from the size field at 34 to the end; the checksum at 32 lies
  // outside it.
  PutU16(block.data() + kChecksumOffset, Checksum8(std::span(block).subspan(kSizeOffset)), kind == VORNA);
  return block;
}

std::vector<uint8_t> BuildFrameBlock(const ProjectModel& model, ImageTarget target) {
  ModuleKind kind = model.moduleKind == VORNA ? VORNA : ORNA;
  uint32_t size = ImageSize(model);
  if (size > kMaxBlockSize || model.GroupCount() > kMaxGroups) return {};
  std::vector<uint8_t> block(size, 0);
  BodyWriter body(model, target, block.data(), FrameBodyStart(kind));
  body.Frames();
  if (kind == VORNA) body.Mail();
  // Laid out in host order; the VORNA conversion then turns the header with the rest.
  WriteHeader(block.data(), kFrameMagic[kind], uint16_t(model.frameArea), uint16_t(size), false);
  StoreLe16(block.data() + GroupCountOffset(kind), uint16_t(model.GroupCount()));
  StoreLe16(block.data() + kChecksumOffset, Checksum8(std::span(block).subspan(kSizeOffset)));
  if (kind == VORNA) ConvertFrameBlockOrder(block, ByteOrder::TO_MODULE);
  return block;
}

std::optional<ModuleImage> BuildImages(const ProjectModel& model, ImageTarget target, MessagePort& messages,
                                       Owner owner) {
  std::string breach = ImageLimitBreach(model);
  if (!breach.empty()) {
    ShowMessageText(messages, owner, breach, str::kOrnaEditor, BoxStyle::ERROR_OK);
    return std::nullopt;
  }
  return ModuleImage{BuildParaBlock(model), BuildFrameBlock(model, target)};
}

// Reads the field only; callers compare it with the bytes they hold.
uint16_t BlockLength(std::span<const uint8_t> block, int which, ModuleKind kind) {
  if ((which != PARA_BLOCK && which != FRAME_BLOCK) || block.size() < kBlockHeaderSize) return 0;
  return kind == VORNA ? LoadBe16(block.data() + kSizeOffset) : LoadLe16(block.data() + kSizeOffset);
}

int CheckBlockMagic(MessagePort& messages, Owner owner, int which, std::span<const uint8_t> start) {
  if (which == PARA_BLOCK || which == FRAME_BLOCK) {
    const char* const* magics = which == PARA_BLOCK ? kParaMagic : kFrameMagic;
    size_t field = start.size() < 20 ? start.size() : 20;
    const void* nul = std::memchr(start.data(), 0, field);
    if (nul) {
      std::string_view text(reinterpret_cast<const char*>(start.data()),
                            size_t(static_cast<const uint8_t*>(nul) - start.data()));
      for (int kind = ORNA; kind <= VORNA; ++kind)
        if (text == magics[kind]) return kind;
    }
  }
  ReportInvalidFile(messages, owner,
                    std::string(LoadString(which == PARA_BLOCK ? str::kWhyNoBlockName : str::kWhyNoFrameBlockName)));
  return -1;
}

int CheckBlockVersion(MessagePort& messages, Owner owner, std::span<const uint8_t> start) {
  if (start.size() >= 22 && start[20] == 2 && start[21] == 0) return 0;
  ShowMessageById(messages, owner, str::kDifferentFileVersion, str::kOrnaEditor, BoxStyle::ERROR_OK);
  return -1;
}

}  // namespace orna
