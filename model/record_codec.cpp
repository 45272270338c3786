#include "model/record_codec.h"

#include <cstring>
#include <tuple>

#include "common/bytes.h"

namespace orna {
namespace {

// One field of a record: where its bytes start and the member that holds it. A
// record's table of fields drives both its encoding and its decoding, so the two
// cannot drift apart.
template <typename Record, typename Member>
struct Field {
  size_t offset;
  Member Record::*member;
};
// Spelled out for the compilers that do not deduce from an aggregate's initialiser (clang 14).
template <typename Record, typename Member>
Field(size_t, Member Record::*) -> Field<Record, Member>;

void StoreValue(uint8_t* out, uint8_t v) { *out = v; }
void StoreValue(uint8_t* out, uint16_t v) { StoreLe16(out, v); }
void StoreValue(uint8_t* out, uint32_t v) { StoreLe32(out, v); }
template <typename T, size_t N>
void StoreValue(uint8_t* out, const T (&values)[N]) {
  if constexpr (sizeof(T) == 1)
    std::memcpy(out, values, N);
  else
    for (size_t i = 0; i < N; ++i) StoreValue(out + sizeof(T) * i, values[i]);
}

void LoadValue(const uint8_t* in, uint8_t& v) { v = *in; }
void LoadValue(const uint8_t* in, uint16_t& v) { v = LoadLe16(in); }
void LoadValue(const uint8_t* in, uint32_t& v) { v = LoadLe32(in); }
template <typename T, size_t N>
void LoadValue(const uint8_t* in, T (&values)[N]) {
  if constexpr (sizeof(T) == 1)
    std::memcpy(values, in, N);
  else
    for (size_t i = 0; i < N; ++i) LoadValue(in + sizeof(T) * i, values[i]);
}

template <typename Record, typename Fields>
void EncodeFields(const Record& record, uint8_t* out, const Fields& fields) {
  std::apply([&](const auto&... f) { (StoreValue(out + f.offset, record.*(f.member)), ...); }, fields);
}

template <typename Record, typename Fields>
void DecodeFields(const uint8_t* in, Record& record, const Fields& fields) {
  std::apply([&](const auto&... f) { (LoadValue(in + f.offset, record.*(f.member)), ...); }, fields);
}

constexpr std::tuple kSegmentFields{
    Field{0, &Segment::dataFormat}, Field{2, &Segment::index}, Field{4, &Segment::kind},
    Field{6, &Segment::length},     Field{8, &Segment::data},
};

constexpr std::tuple kFrameFields{
    Field{0, &FrameDef::direction},       Field{2, &FrameDef::immediateResponse},
    Field{4, &FrameDef::segmentCount},    Field{6, &FrameDef::name},
    Field{23, &FrameDef::reserved23},     Field{24, &FrameDef::area},
    Field{41, &FrameDef::reserved41},     Field{42, &FrameDef::totalLength},
    Field{44, &FrameDef::arrayLength},    Field{46, &FrameDef::responseFrameName},
    Field{63, &FrameDef::reserved63},     Field{64, &FrameDef::responseFrameOffset},
    Field{68, &FrameDef::segmentOffsets},
};

constexpr std::tuple kGroupFields{
    Field{0, &GroupRecord::name},        Field{17, &GroupRecord::reserved17}, Field{18, &GroupRecord::asciiConversion},
    Field{20, &GroupRecord::frameCount}, Field{22, &GroupRecord::reserved22}, Field{24, &GroupRecord::frameOffsets},
};

constexpr std::tuple kBasicParamsFields{
    Field{0, &BasicParams::ipAddress},
    Field{4, &BasicParams::stationNo},
    Field{6, &BasicParams::subnetMask},
    Field{10, &BasicParams::ttl},
    Field{12, &BasicParams::retryLimit},
    Field{14, &BasicParams::connectWaitTimeout},
    Field{16, &BasicParams::disconnectWaitTimeout},
    Field{18, &BasicParams::rxWaitTimeout},
    Field{20, &BasicParams::connectionNo},
    Field{22, &BasicParams::media},
    Field{24, &BasicParams::gateway},
    Field{28, &BasicParams::dnsServer},
    Field{32, &BasicParams::hsLinkMode},
    Field{33, &BasicParams::plcType},
    Field{34, &BasicParams::reserved},
};

constexpr std::tuple kEmailSettingsFields{
    Field{0, &EmailSettings::userName},       Field{66, &EmailSettings::mailAddress},
    Field{132, &EmailSettings::pop3Server},   Field{136, &EmailSettings::smtpServer},
    Field{140, &EmailSettings::userId},       Field{206, &EmailSettings::password},
    Field{240, &EmailSettings::readInterval}, Field{242, &EmailSettings::useEmail},
    Field{243, &EmailSettings::reserved243},  Field{244, &EmailSettings::eventScanTime},
    Field{246, &EmailSettings::eventFlags},   Field{247, &EmailSettings::reserved247},
    Field{248, &EmailSettings::eventAddress}, Field{254, &EmailSettings::eventMessage},
    Field{260, &EmailSettings::reserved260},
};

constexpr std::tuple kAddressEntryFields{
    Field{0, &AddressEntry::entryNumber}, Field{2, &AddressEntry::kind}, Field{4, &AddressEntry::memberCount},
    Field{6, &AddressEntry::reserved6},   Field{8, &AddressEntry::name}, Field{74, &AddressEntry::addressOrMembers},
};

constexpr std::tuple kMailItemFields{
    Field{0, &MailItem::type},      Field{2, &MailItem::length},      Field{4, &MailItem::text},
    Field{86, &MailItem::lineFeed}, Field{87, &MailItem::reserved87},
};

}  // namespace

void EncodeSegment(const Segment& s, uint8_t* out) { EncodeFields(s, out, kSegmentFields); }

Segment DecodeSegment(const uint8_t* in) {
  Segment s;
  DecodeFields(in, s, kSegmentFields);
  return s;
}

void EncodeFrameRecord(const FrameDef& f, uint8_t* out) { EncodeFields(f, out, kFrameFields); }

void DecodeFrameRecord(const uint8_t* in, FrameDef& f) { DecodeFields(in, f, kFrameFields); }

void EncodeGroupRecord(const GroupRecord& g, uint8_t* out) { EncodeFields(g, out, kGroupFields); }

void DecodeGroupRecord(const uint8_t* in, GroupRecord& g) { DecodeFields(in, g, kGroupFields); }

void EncodeBasicParams(const BasicParams& p, uint8_t* out) { EncodeFields(p, out, kBasicParamsFields); }

BasicParams DecodeBasicParams(const uint8_t* in) {
  BasicParams p;
  DecodeFields(in, p, kBasicParamsFields);
  return p;
}

void EncodeEmailSettings(const EmailSettings& e, uint8_t* out) { EncodeFields(e, out, kEmailSettingsFields); }

EmailSettings DecodeEmailSettings(const uint8_t* in) {
  EmailSettings e;
  DecodeFields(in, e, kEmailSettingsFields);
  return e;
}

void EncodeAddressEntry(const AddressEntry& a, uint8_t* out) { EncodeFields(a, out, kAddressEntryFields); }

AddressEntry DecodeAddressEntry(const uint8_t* in) {
  AddressEntry a;
  DecodeFields(in, a, kAddressEntryFields);
  return a;
}

void EncodeMailItem(const MailItem& m, uint8_t* out) { EncodeFields(m, out, kMailItemFields); }

MailItem DecodeMailItem(const uint8_t* in) {
  MailItem m;
  DecodeFields(in, m, kMailItemFields);
  return m;
}

}  // namespace orna
