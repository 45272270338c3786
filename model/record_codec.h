// The image records to and from their bytes, field by field, in host
// (little-endian) order. The VORNA byte order is applied to whole blocks
// afterwards (ConvertFrameBlockOrder), so every record has one layout here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records.h"

namespace orna {

inline constexpr size_t kSegmentRecordSize = 40;
inline constexpr size_t kBasicParamsSize = 36;
inline constexpr size_t kEmailSettingsSize = 276;
inline constexpr size_t kAddressEntrySize = 140;
inline constexpr size_t kMailItemSize = 88;

void EncodeSegment(const Segment& segment, uint8_t* out);
Segment DecodeSegment(const uint8_t* in);

// Bytes 0..99 of a FrameDef; the segments are records of their own.
void EncodeFrameRecord(const FrameDef& frame, uint8_t* out);
void DecodeFrameRecord(const uint8_t* in, FrameDef& frame);

void EncodeGroupRecord(const GroupRecord& group, uint8_t* out);
void DecodeGroupRecord(const uint8_t* in, GroupRecord& group);

void EncodeBasicParams(const BasicParams& params, uint8_t* out);
BasicParams DecodeBasicParams(const uint8_t* in);

void EncodeEmailSettings(const EmailSettings& settings, uint8_t* out);
EmailSettings DecodeEmailSettings(const uint8_t* in);

void EncodeAddressEntry(const AddressEntry& entry, uint8_t* out);
AddressEntry DecodeAddressEntry(const uint8_t* in);

void EncodeMailItem(const MailItem& item, uint8_t* out);
MailItem DecodeMailItem(const uint8_t* in);

}  // namespace orna
