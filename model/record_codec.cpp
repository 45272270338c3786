#include "model/record_codec.h"

#include <cstring>

#include "common/bytes.h"

namespace orna {
namespace {

template <typename T, size_t N>
void Put(uint8_t* out, const T (&field)[N]) {
  static_assert(sizeof(T) == 1);
  std::memcpy(out, field, N);
}

template <typename T, size_t N>
void Get(const uint8_t* in, T (&field)[N]) {
  static_assert(sizeof(T) == 1);
  std::memcpy(field, in, N);
}

}  // namespace

void EncodeSegment(const Segment& s, uint8_t* out) {
  StoreLe16(out + 0, s.dataFormat);
  StoreLe16(out + 2, s.index);
  StoreLe16(out + 4, s.kind);
  StoreLe16(out + 6, s.length);
  Put(out + 8, s.data);
}

Segment DecodeSegment(const uint8_t* in) {
  Segment s;
  s.dataFormat = LoadLe16(in + 0);
  s.index = LoadLe16(in + 2);
  s.kind = LoadLe16(in + 4);
  s.length = LoadLe16(in + 6);
  Get(in + 8, s.data);
  return s;
}

void EncodeFrameRecord(const FrameDef& f, uint8_t* out) {
  StoreLe16(out + 0, f.direction);
  StoreLe16(out + 2, f.immediateResponse);
  StoreLe16(out + 4, f.segmentCount);
  Put(out + 6, f.name);
  out[23] = f.reserved23;
  Put(out + 24, f.area);
  out[41] = f.reserved41;
  StoreLe16(out + 42, f.totalLength);
  StoreLe16(out + 44, f.arrayLength);
  Put(out + 46, f.responseFrameName);
  out[63] = f.reserved63;
  StoreLe32(out + 64, f.responseFrameOffset);
  for (int j = 0; j < kSegments; ++j) StoreLe32(out + 68 + 4 * j, f.segmentOffsets[j]);
}

void DecodeFrameRecord(const uint8_t* in, FrameDef& f) {
  f.direction = LoadLe16(in + 0);
  f.immediateResponse = LoadLe16(in + 2);
  f.segmentCount = LoadLe16(in + 4);
  Get(in + 6, f.name);
  f.reserved23 = in[23];
  Get(in + 24, f.area);
  f.reserved41 = in[41];
  f.totalLength = LoadLe16(in + 42);
  f.arrayLength = LoadLe16(in + 44);
  Get(in + 46, f.responseFrameName);
  f.reserved63 = in[63];
  f.responseFrameOffset = LoadLe32(in + 64);
  for (int j = 0; j < kSegments; ++j) f.segmentOffsets[j] = LoadLe32(in + 68 + 4 * j);
}

void EncodeGroupRecord(const GroupRecord& g, uint8_t* out) {
  Put(out + 0, g.name);
  out[17] = g.reserved17;
  StoreLe16(out + 18, g.asciiConversion);
  StoreLe16(out + 20, g.frameCount);
  Put(out + 22, g.reserved22);
  for (int k = 0; k < kFrameSlots; ++k) StoreLe32(out + 24 + 4 * k, g.frameOffsets[k]);
}

void DecodeGroupRecord(const uint8_t* in, GroupRecord& g) {
  Get(in + 0, g.name);
  g.reserved17 = in[17];
  g.asciiConversion = LoadLe16(in + 18);
  g.frameCount = LoadLe16(in + 20);
  Get(in + 22, g.reserved22);
  for (int k = 0; k < kFrameSlots; ++k) g.frameOffsets[k] = LoadLe32(in + 24 + 4 * k);
}

void EncodeBasicParams(const BasicParams& p, uint8_t* out) {
  Put(out + 0, p.ipAddress);
  StoreLe16(out + 4, p.stationNo);
  Put(out + 6, p.subnetMask);
  StoreLe16(out + 10, p.ttl);
  StoreLe16(out + 12, p.retryLimit);
  StoreLe16(out + 14, p.connectWaitTimeout);
  StoreLe16(out + 16, p.disconnectWaitTimeout);
  StoreLe16(out + 18, p.rxWaitTimeout);
  StoreLe16(out + 20, p.connectionNo);
  StoreLe16(out + 22, p.media);
  Put(out + 24, p.gateway);
  Put(out + 28, p.dnsServer);
  out[32] = p.hsLinkMode;
  out[33] = p.plcType;
  Put(out + 34, p.reserved);
}

BasicParams DecodeBasicParams(const uint8_t* in) {
  BasicParams p;
  Get(in + 0, p.ipAddress);
  p.stationNo = LoadLe16(in + 4);
  Get(in + 6, p.subnetMask);
  p.ttl = LoadLe16(in + 10);
  p.retryLimit = LoadLe16(in + 12);
  p.connectWaitTimeout = LoadLe16(in + 14);
  p.disconnectWaitTimeout = LoadLe16(in + 16);
  p.rxWaitTimeout = LoadLe16(in + 18);
  p.connectionNo = LoadLe16(in + 20);
  p.media = LoadLe16(in + 22);
  Get(in + 24, p.gateway);
  Get(in + 28, p.dnsServer);
  p.hsLinkMode = in[32];
  p.plcType = in[33];
  Get(in + 34, p.reserved);
  return p;
}

void EncodeEmailSettings(const EmailSettings& e, uint8_t* out) {
  Put(out + 0, e.userName);
  Put(out + 66, e.mailAddress);
  Put(out + 132, e.pop3Server);
  Put(out + 136, e.smtpServer);
  Put(out + 140, e.userId);
  Put(out + 206, e.password);
  StoreLe16(out + 240, e.readInterval);
  out[242] = e.useEmail;
  out[243] = e.reserved243;
  StoreLe16(out + 244, e.eventScanTime);
  out[246] = e.eventFlags;
  out[247] = e.reserved247;
  for (int i = 0; i < 3; ++i) StoreLe16(out + 248 + 2 * i, e.eventAddress[i]);
  for (int i = 0; i < 3; ++i) StoreLe16(out + 254 + 2 * i, e.eventMessage[i]);
  Put(out + 260, e.reserved260);
}

EmailSettings DecodeEmailSettings(const uint8_t* in) {
  EmailSettings e;
  Get(in + 0, e.userName);
  Get(in + 66, e.mailAddress);
  Get(in + 132, e.pop3Server);
  Get(in + 136, e.smtpServer);
  Get(in + 140, e.userId);
  Get(in + 206, e.password);
  e.readInterval = LoadLe16(in + 240);
  e.useEmail = in[242];
  e.reserved243 = in[243];
  e.eventScanTime = LoadLe16(in + 244);
  e.eventFlags = in[246];
  e.reserved247 = in[247];
  for (int i = 0; i < 3; ++i) e.eventAddress[i] = LoadLe16(in + 248 + 2 * i);
  for (int i = 0; i < 3; ++i) e.eventMessage[i] = LoadLe16(in + 254 + 2 * i);
  Get(in + 260, e.reserved260);
  return e;
}

void EncodeAddressEntry(const AddressEntry& a, uint8_t* out) {
  StoreLe16(out + 0, a.entryNumber);
  StoreLe16(out + 2, a.kind);
  StoreLe16(out + 4, a.memberCount);
  StoreLe16(out + 6, a.reserved6);
  Put(out + 8, a.name);
  Put(out + 74, a.addressOrMembers);
}

AddressEntry DecodeAddressEntry(const uint8_t* in) {
  AddressEntry a;
  a.entryNumber = LoadLe16(in + 0);
  a.kind = LoadLe16(in + 2);
  a.memberCount = LoadLe16(in + 4);
  a.reserved6 = LoadLe16(in + 6);
  Get(in + 8, a.name);
  Get(in + 74, a.addressOrMembers);
  return a;
}

void EncodeMailItem(const MailItem& m, uint8_t* out) {
  StoreLe16(out + 0, m.type);
  StoreLe16(out + 2, m.length);
  Put(out + 4, m.text);
  out[86] = m.lineFeed;
  out[87] = m.reserved87;
}

MailItem DecodeMailItem(const uint8_t* in) {
  MailItem m;
  m.type = LoadLe16(in + 0);
  m.length = LoadLe16(in + 2);
  Get(in + 4, m.text);
  m.lineFeed = in[86];
  m.reserved87 = in[87];
  return m;
}

}  // namespace orna
