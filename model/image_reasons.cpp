#include "model/image_reasons.h"

#include "common/c_format.h"
#include "res/strings.h"

namespace orna {

std::string GroupRecordName(size_t group) { return FormatC(LoadString(str::kRecordGroup), {int(group + 1)}); }

std::string FrameRecordName(size_t group, size_t frame) {
  return FormatC(LoadString(str::kRecordFrame), {int(frame), int(group + 1)});
}

std::string SegmentRecordName(size_t group, size_t frame, size_t segment) {
  return FormatC(LoadString(str::kRecordSegment), {int(segment + 1), int(frame), int(group + 1)});
}

std::string EmailRecordName() { return std::string(LoadString(str::kRecordEmail)); }

std::string AddressRecordName(size_t entry) { return FormatC(LoadString(str::kRecordAddress), {int(entry + 1)}); }

std::string MessageRecordName(size_t message) { return FormatC(LoadString(str::kRecordMessage), {int(message)}); }

std::string PositionOutsideReason(uint32_t position, const std::string& record, size_t bodyStart, size_t blockSize) {
  return FormatC(LoadString(str::kWhyPositionOutside),
                 {unsigned(position), record, unsigned(bodyStart), unsigned(blockSize == 0 ? 0 : blockSize - 1)});
}

std::string TooManyReason(const std::string& what, size_t count, size_t most) {
  return FormatC(LoadString(str::kWhyTooMany), {what, unsigned(count), unsigned(most)});
}

std::string BlockSizeReason(bool paraBlock, size_t given, size_t expected, bool atLeast) {
  const std::string_view block = LoadString(paraBlock ? str::kRecordParaBlock : str::kRecordFrameBlock);
  return FormatC(LoadString(atLeast ? str::kWhyBlockSizeAtLeast : str::kWhyBlockSize),
                 {block, unsigned(given), unsigned(expected)});
}

void ReportInvalidFile(MessagePort& messages, Owner owner, const std::string& reason) {
  MessageBoxRequest box;
  box.owner = owner;
  box.textId = str::kInvalidFile;
  box.captionId = str::kOrnaEditor;
  box.text = reason.empty() ? std::string(LoadString(str::kInvalidFile))
                            : FormatC(LoadString(str::kInvalidFileBecause), {reason});
  box.caption = std::string(LoadString(str::kOrnaEditor));
  box.style = BoxStyle::ERROR_OK;
  messages.Show(box);
}

}  // namespace orna
