// Why a block is refused, in words: which block or record, how many bytes were
// expected and found, which position points outside. The texts follow "This file
// is invalid!" in its box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/message_port.h"

namespace orna {

// The records a position of the frame block leads to, as the reason names them.
// Numbers count from 1, frames from 0 as the lists show them.
std::string GroupRecordName(size_t group);
std::string FrameRecordName(size_t group, size_t frame);
std::string SegmentRecordName(size_t group, size_t frame, size_t segment);
std::string EmailRecordName();
std::string AddressRecordName(size_t entry);
std::string MessageRecordName(size_t message);

// "the position 0x.. of <record> points outside the frame block's records (0x..-0x..)".
std::string PositionOutsideReason(uint32_t position, const std::string& record, size_t bodyStart, size_t blockSize);
// "<what> counts N, at most M fit".
std::string TooManyReason(const std::string& what, size_t count, size_t most);
// "the <block>'s header gives N bytes, M expected" (`atLeast`: at least M).
std::string BlockSizeReason(bool paraBlock, size_t given, size_t expected, bool atLeast = false);

// "This file is invalid!", and after it the reason when there is one.
void ReportInvalidFile(MessagePort& messages, Owner owner, const std::string& reason);

}  // namespace orna
