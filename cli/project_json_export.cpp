#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "cli/json_writer.h"
#include "cli/project_json.h"
#include "common/text_field.h"
#include "fields/dotted_quad.h"
#include "fields/segment_codec.h"

namespace orna::cli {
namespace {

std::string Hex(const uint8_t* bytes, size_t n) { return HexBytes(bytes, n); }

// The bytes from `from` up to the last one that is not zero.
std::string Tail(const void* field, size_t from, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(field);
  // Trailing zeros are dropped because the import starts from a zeroed field. With `from` 3 and
  // the last non-zero byte at index 5, `end` stops at 6 and three bytes are written; zeros among
  // them stay, to hold the positions.
  size_t end = size;
  while (end > from && p[end - 1] == 0) --end;
  return end > from ? Hex(p + from, end - from) : std::string();
}

// A text may fill its field with no NUL at all, so the search is bounded by N and the length falls
// back to N. T must be a single-byte type, since memchr counts bytes.
template <typename T, size_t N>
std::string FieldText(const T (&field)[N]) {
  const void* nul = std::memchr(field, 0, N);
  size_t len = nul ? size_t(static_cast<const T*>(nul) - field) : N;
  return std::string(reinterpret_cast<const char*>(field), len);
}

class Exporter {
 public:
  Exporter(const ProjectModel& model, bool includePassword) : m_(model), includePassword_(includePassword) {}

  std::string Run() {
    w_.BeginDocument();
    w_.Field("kind", m_.moduleKind == VORNA ? "VORNA" : "ORNA");
    BasicParameters();
    w_.ArrayField("groups");
    for (const FrameGroup& g : m_.groups) Group(g);
    w_.EndArray();
    if (m_.moduleKind == VORNA) {
      Email();
      AddressBook();
      Messages();
    }
    w_.EndObject();
    return w_.Text();
  }

 private:
  template <typename T, size_t N>
  void Text(const char* key, const T (&field)[N]) {
    std::string text = FieldText(field);
    w_.Field(key, text);
    if (text.size() < N) TailKey(std::string(key) + "Tail", field, text.size() + 1, N);
  }

  void TailKey(const std::string& key, const void* field, size_t from, size_t size) {
    std::string tail = Tail(field, from, size);
    if (tail.empty()) return;
    w_.Field(key, tail);
  }

  // The bytes a record holds between its fields: no editor sets them, but a file
  // may hold them, and they go back into it.
  void Reserved(std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> all(bytes);
    if (std::all_of(all.begin(), all.end(), [](uint8_t b) { return b == 0; })) return;
    w_.Field("reserved", Hex(all.data(), all.size()));
  }

  void Number(const char* key, int64_t v) { w_.Field(key, v); }

  // A yes/no field; a value other than 0 and 1 stays a number.
  void Flag(const char* key, unsigned value) {
    w_.Key(key);
    if (value <= 1)
      w_.Bool(value == 1);
    else
      w_.Number(value);
  }

  void Quad(const char* key, const uint8_t (&q)[4]) { w_.Field(key, FormatDottedQuad(q)); }

  // A value the model names is written by its name; any other stays a number,
  // which the import refuses rather than the export dropping it.
  void Named(const char* key, unsigned value, std::initializer_list<std::pair<unsigned, const char*>> names) {
    w_.Key(key);
    for (const auto& [v, name] : names)
      if (v == value) return w_.String(name);
    // The import's own Named takes such a number back and lists it among the broken rules.
    w_.Number(value);
  }

  void BasicParameters() {
    const BasicParams& p = m_.basicParams;
    w_.ObjectField("basicParams");
    Number("plcType", p.plcType);
    Quad("ipAddress", p.ipAddress);
    Quad("subnetMask", p.subnetMask);
    Quad("gateway", p.gateway);
    Quad("dnsServer", p.dnsServer);
    Number("stationNo", p.stationNo);
    Number("retryLimit", p.retryLimit);
    Number("connectionNo", p.connectionNo);
    Number("ttl", p.ttl);
    Number("connectWaitTimeout", p.connectWaitTimeout);
    Number("disconnectWaitTimeout", p.disconnectWaitTimeout);
    Number("rxWaitTimeout", p.rxWaitTimeout);
    Number("media", p.media);
    Number("hsLinkMode", p.hsLinkMode);
    Reserved({p.reserved[0], p.reserved[1]});
    w_.EndObject();
  }

  void Group(const FrameGroup& g) {
    w_.BeginObject();
    Text("name", g.name);
    Named("asciiConversion", g.asciiConversion, {{1, "none"}, {2, "set"}});
    Reserved({g.reserved17, g.reserved22[0], g.reserved22[1]});
    w_.ArrayField("frames");
    int last = kFrameSlots - 1;
    while (last >= 0 && !g.frames[last]) --last;
    for (int k = 0; k <= last; ++k) {
      if (g.frames[k])
        Frame(g, *g.frames[k]);
      else
        w_.Null();
    }
    w_.EndArray();
    w_.EndObject();
  }

  // Whether the build writes the response position itself (the name finds a frame).
  static bool ResponseLinked(const FrameGroup& g, const FrameDef& f) {
    // Without this, a blank response name could match a frame whose own name is blank.
    if (TextEmpty(f.responseFrameName)) return false;
    std::string name = GetText(f.responseFrameName);
    for (const auto& other : g.frames)
      if (other && TextEquals(other->name, name)) return true;
    return false;
  }

  void Frame(const FrameGroup& g, const FrameDef& f) {
    w_.BeginObject();
    Text("name", f.name);
    Named("direction", f.direction, {{SEND, "SEND"}, {RECEIVE, "RECEIVE"}});
    if (f.direction == SEND || f.immediateResponse != 0) Flag("immediateResponse", f.immediateResponse);
    Text("area", f.area);
    if (f.direction != SEND || !Tail(f.responseFrameName, 0, sizeof f.responseFrameName).empty())
      Text("responseFrameName", f.responseFrameName);
    if (f.responseFrameOffset != 0 && !ResponseLinked(g, f)) Number("responseFrameOffset", f.responseFrameOffset);
    Reserved({f.reserved23, f.reserved41, f.reserved63});
    w_.ArrayField("segments");
    int last = kSegments - 1;
    while (last >= 0 && f.segments[last].kind == SEGMENT_NONE) --last;
    for (int j = 0; j <= last; ++j) Segment(f.segments[j]);
    w_.EndArray();
    w_.EndObject();
  }

  void Segment(const orna::Segment& s) {
    w_.BeginObject();
    Named("kind", s.kind, {{SEGMENT_NONE, "NONE"}, {CONST, "CONST"}, {ARRAY, "ARRAY"}, {SKIP, "SKIP"}});
    if (s.kind != SEGMENT_NONE) {
      Named("format", s.dataFormat, {{HEX, "HEX"}, {ASCII, "ASCII"}});
      size_t meaningful = 0;
      if (s.kind == CONST) {
        meaningful = s.length < kConstDataMax ? s.length : kConstDataMax;
        if (s.length > kConstDataMax) Number("length", s.length);
        w_.Field("data", Hex(s.data, meaningful));
        std::string ascii;
        if (FormatAsciiData(s.data, meaningful, ascii) >= 0) {
          w_.Field("ascii", ascii);
        }
      } else {
        w_.Key("length");
        if (s.length == kLengthToEnd)
          w_.String("FFFF");
        else
          w_.Number(s.length);
      }
      TailKey("dataTail", s.data, meaningful, kConstDataMax);
    }
    w_.EndObject();
  }

  void Email() {
    const EmailSettings& e = m_.emailSettings;
    w_.ObjectField("email");
    Flag("useEmail", e.useEmail);
    Text("userName", e.userName);
    Text("mailAddress", e.mailAddress);
    Quad("pop3Server", e.pop3Server);
    Quad("smtpServer", e.smtpServer);
    Text("userId", e.userId);
    if (includePassword_) Text("password", e.password);
    Number("readInterval", e.readInterval);
    Number("eventScanTime", e.eventScanTime);
    Reserved({e.reserved243, e.reserved247, e.reserved260[0], e.reserved260[1], e.reserved260[2], e.reserved260[3],
              e.reserved260[4], e.reserved260[5], e.reserved260[6], e.reserved260[7], e.reserved260[8],
              e.reserved260[9], e.reserved260[10], e.reserved260[11], e.reserved260[12], e.reserved260[13],
              e.reserved260[14], e.reserved260[15]});
    w_.ObjectField("events");
    const char* names[3] = {"runToStop", "stopToRun", "error"};
    const uint8_t bits[3] = {kEventRunToStop, kEventStopToRun, kEventError};
    for (int i = 0; i < 3; ++i) {
      w_.ObjectField(names[i]);
      w_.Field("enabled", (e.eventFlags & bits[i]) != 0);
      Number("address", e.eventAddress[i]);
      Number("message", e.eventMessage[i]);
      w_.EndObject();
    }
    const unsigned other = e.eventFlags & ~unsigned(kEventRunToStop | kEventStopToRun | kEventError);
    if (other != 0) Number("otherBits", other);
    w_.EndObject();
    w_.EndObject();
  }

  void AddressBook() {
    w_.ArrayField("addressBook");
    for (int k = 0; k < kAddressEntries; ++k) {
      const AddressEntry& a = m_.addressBook[k];
      if (a.kind == ADDRESS_EMPTY) continue;
      w_.BeginObject();
      Number("entry", k);
      Named("kind", a.kind, {{ADDRESS_USER, "USER"}, {ADDRESS_GROUP, "GROUP"}});
      if (a.entryNumber != k) Number("entryNumber", a.entryNumber);
      Reserved({uint8_t(a.reserved6 & 0xFF), uint8_t(a.reserved6 >> 8)});
      Text("name", a.name);
      if (a.kind == ADDRESS_GROUP) {
        size_t count = a.memberCount < sizeof a.addressOrMembers ? a.memberCount : sizeof a.addressOrMembers;
        if (count != a.memberCount) Number("memberCount", a.memberCount);
        std::vector<int> members(a.addressOrMembers, a.addressOrMembers + count);
        w_.Key("members");
        w_.NumberList(members);
        TailKey("membersTail", a.addressOrMembers, count, sizeof a.addressOrMembers);
      } else {
        if (a.memberCount != 0) Number("memberCount", a.memberCount);
        Text("address", a.addressOrMembers);
      }
      w_.EndObject();
    }
    w_.EndArray();
  }

  void Messages() {
    w_.ArrayField("messages");
    for (int k = 0; k < kMessageSlots; ++k) {
      if (!m_.mailMessages[k]) continue;
      const MailMessage& message = *m_.mailMessages[k];
      w_.BeginObject();
      Number("slot", k);
      w_.Field("title", GetText(message.title));
      w_.ArrayField("items");
      for (const MailItem& item : message.items) Item(item);
      w_.EndArray();
      w_.EndObject();
    }
    w_.EndArray();
  }

  void Item(const MailItem& item) {
    w_.BeginObject();
    Named("type", item.type, {{ITEM_STRING, "STRING"}, {ITEM_MX, "MX"}, {ITEM_MB, "MB"}});
    std::string text = FieldText(item.text);
    bool lengthFollows =
        (item.type == ITEM_STRING && item.length == text.size()) || (item.type == ITEM_MX && item.length == 1);
    if (item.type == ITEM_MB && item.length == kLengthToEnd) {
      w_.Field("length", "FFFF");  // an open length, written as the item editor takes it
    } else if (!lengthFollows) {
      Number("length", item.length);
    }
    if (item.type != ITEM_MX || !text.empty() || !Tail(item.text, 0, sizeof item.text).empty()) Text("text", item.text);
    Flag("lineFeed", item.lineFeed);
    Reserved({item.reserved87});
    w_.EndObject();
  }

  // Held by reference, so the model must outlive the exporter.
  const ProjectModel& m_;
  bool includePassword_;
  JsonWriter w_;
};

}  // namespace

std::string ExportProjectJson(const ProjectModel& model, bool includePassword) {
  return Exporter(model, includePassword).Run();
}

}  // namespace orna::cli
