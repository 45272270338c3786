#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <type_traits>
#include <vector>

#include "cli/project_json.h"
#include "common/c_number.h"
#include "common/text_field.h"
#include "fields/dotted_quad.h"
#include "fields/segment_codec.h"

namespace orna::cli {
namespace {

// The first failure, as "path: what is wrong", and the editor's rules that the
// text breaks: a frame file may break them and still open, so its JSON must
// import as it is, with the breaches told.
struct Errors {
  std::string first;
  std::vector<std::string> broken;
  // Returns false so that a reader can report and give up in one statement. Later messages are
  // ignored, which leaves the one closest to the cause.
  bool Fail(const std::string& path, const std::string& what) {
    if (first.empty()) first = path + ": " + what;
    return false;
  }
  // Returns true because the value is kept and reading continues.
  bool Rule(const std::string& path, const std::string& what) {
    broken.push_back(path + ": " + what);
    return true;
  }
};

// The root has an empty path, so its keys get no leading dot: "kind" at the top, "groups[2].name"
// further down.
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }
std::string At(const std::string& path, qsizetype i) { return path + "[" + std::to_string(i) + "]"; }
std::string Range(int64_t min, int64_t max) { return "must be " + std::to_string(min) + ".." + std::to_string(max); }

// The records hold single-byte text: one byte per character, U+0001..U+00FF.
bool ToBytes(const QString& s, std::string& out) {
  // U+00E9 becomes the byte 0xE9. NUL is refused because it would end the text early in its field.
  // A character beyond U+FFFF arrives as two surrogates, both above 0xFF, and is refused too.
  out.clear();
  for (QChar c : s) {
    if (c.unicode() == 0 || c.unicode() > 0xFF) return false;
    out += char(c.unicode());
  }
  return true;
}

bool FromHex(const std::string& text, std::vector<uint8_t>& out) {
  if (text.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    uint32_t v = 0;
    std::string pair = text.substr(i, 2);
    // A conversion in the manner of strtoul can accept a sign or a blank, as in "+5", so both
    // characters are tested as digits first. Either case of the letters passes.
    if (!std::isxdigit(uint8_t(pair[0])) || !std::isxdigit(uint8_t(pair[1])) || !ConvertsCompletely(pair, 16, v))
      return false;
    out.push_back(uint8_t(v));
  }
  return true;
}

// The fields of one JSON object, read by name; whatever is left unread at the
// end is an unknown field and refused, so that a misspelt name is not ignored.
class Fields {
 public:
  Fields(Errors& errors, const QJsonObject& object, std::string path)
      : e_(errors), o_(object), path_(std::move(path)) {}

  // Does not mark the key as read: a key that is only asked about is still refused by Done.
  bool Has(const char* key) const { return o_.contains(QLatin1String(key)); }
  std::string Path(const std::string& key) const { return Join(path_, key); }
  bool Fail(const std::string& key, const std::string& what) { return e_.Fail(Path(key), what); }
  bool Rule(const std::string& key, const std::string& what) { return e_.Rule(Path(key), what); }
  // A value the field holds, outside what the editor gives it.
  template <typename T>
  void Within(const char* key, T value, int64_t min, int64_t max) {
    // Runs after the value has been stored, so it reports and changes nothing.
    if (int64_t(value) < min || int64_t(value) > max) Rule(key, Range(min, max));
  }
  // The limits are those of the target type, 0..255 for a uint8_t. Narrower editor ranges are left
  // to Within.
  template <typename T>
  bool Number(const char* key, T& out, bool required = true) {
    return Number(key, int64_t(std::numeric_limits<T>::min()), int64_t(std::numeric_limits<T>::max()), out, required);
  }

  template <typename T>
  bool Number(const char* key, int64_t min, int64_t max, T& out, bool required = true) {
    if (!Has(key)) return !required || Fail(key, "missing");
    QJsonValue v = Use(key);
    double d = v.toDouble();
    if (!v.isDouble() || d != std::floor(d) || d < double(min) || d > double(max)) return Fail(key, Range(min, max));
    out = T(int64_t(d));
    return true;
  }

  // true or false; a file may hold another number, which the export writes as it is.
  template <typename T>
  bool Flag(const char* key, T& out, bool required = true) {
    if (!Has(key)) return !required || Fail(key, "missing");
    if constexpr (!std::is_same_v<T, bool>) {
      if (o_.value(QLatin1String(key)).isDouble()) {
        if (!Number(key, out)) return false;
        if (out > 1) Rule(key, "must be true or false");
        return true;
      }
    }
    QJsonValue v = Use(key);
    if (!v.isBool()) return Fail(key, "must be true or false");
    out = T(v.toBool() ? 1 : 0);
    return true;
  }

  bool String(const char* key, std::string& out, size_t maxLength, bool required = true) {
    out.clear();
    if (!Has(key)) return !required || Fail(key, "missing");
    QJsonValue v = Use(key);
    if (!v.isString()) return Fail(key, "must be text");
    if (!ToBytes(v.toString(), out)) return Fail(key, "must hold single-byte characters only (U+0001..U+00FF)");
    if (out.size() > maxLength) return Fail(key, "must be at most " + std::to_string(maxLength) + " characters");
    return true;
  }

  // An absent key and an empty text both give no bytes. The limit of 1000 digits allows 500 bytes.
  bool Hex(const std::string& key, std::vector<uint8_t>& out, bool required = false) {
    out.clear();
    if (!Has(key.c_str())) return !required || Fail(key, "missing");
    std::string text;
    if (!String(key.c_str(), text, 1000)) return false;
    if (!FromHex(text, out)) return Fail(key, "must be pairs of hex digits");
    return true;
  }

  // A text field of a record: the text, then what its "...Tail" key says the field
  // held after the NUL (cut where the field ends; those bytes have no meaning).
  template <typename T, size_t N>
  bool Text(const char* key, T (&field)[N], size_t minLength, size_t maxLength, bool required = true) {
    // Clears the field first, so that the bytes behind the text are zero unless the tail key says
    // otherwise.
    std::memset(field, 0, N);
    std::string text;
    if (!String(key, text, maxLength, required)) return false;
    if (text.size() < minLength) return Fail(key, "must be " + Span(minLength, maxLength));
    // The copy has no bound of its own: callers must pass a `maxLength` no greater than N. A text
    // of exactly N bytes fills the field and leaves no NUL.
    std::memcpy(field, text.data(), text.size());
    return PutTail(std::string(key) + "Tail", field, text.size() + 1, N);
  }

  // Writes only the bytes given, so the caller must have zeroed the rest of the field. A `from` at
  // or past the end writes nothing, but the key still counts as read.
  bool PutTail(const std::string& key, void* field, size_t from, size_t size) {
    std::vector<uint8_t> tail;
    if (!Hex(key, tail)) return false;
    uint8_t* p = static_cast<uint8_t*>(field);
    for (size_t i = 0; i < tail.size() && from + i < size; ++i) p[from + i] = tail[i];
    return true;
  }

  // The bytes between a record's fields, as the export gives them; zero when absent.
  bool Reserved(std::initializer_list<uint8_t*> bytes) {
    std::vector<uint8_t> given;
    if (!Hex("reserved", given)) return false;
    // The count must match exactly, which also keeps the index below in range. The order of the
    // pointers has to be that of the export's list.
    if (!given.empty() && given.size() != bytes.size())
      return Fail("reserved", "must be " + std::to_string(bytes.size()) + " bytes in hex");
    size_t i = 0;
    for (uint8_t* b : bytes) *b = given.empty() ? 0 : given[i++];
    return true;
  }

  bool Quad(const char* key, uint8_t (&out)[4]) {
    std::string text;
    if (!String(key, text, 15)) return false;
    if (!ParseDottedQuad(text, out)) return Fail(key, "must be a dotted IPv4 address such as 192.168.0.1");
    return true;
  }

  // An ARRAY or SKIP length: 1..2048, or "FFFF" in any case for a length that runs to the end.
  bool Length(const char* key, uint16_t& out) {
    if (!Has(key)) return Fail(key, "missing");
    QJsonValue v = Use(key);
    double d = v.toDouble();
    if (v.isDouble() && d == std::floor(d) && d >= 0 && d <= 65535) {
      out = uint16_t(d);
      if (d < 1 || d > 2048) Rule(key, "must be 1..2048 or \"FFFF\"");
      return true;
    }
    if (v.isString() && v.toString().compare(QLatin1String("FFFF"), Qt::CaseInsensitive) == 0) {
      out = kLengthToEnd;
      return true;
    }
    return Fail(key, "must be 0..65535 or \"FFFF\"");
  }

  bool MbLength(const char* key, uint16_t& out) {
    if (!Has(key)) return Fail(key, "missing");
    QJsonValue v = Use(key);
    double d = v.toDouble();
    if (v.isDouble() && d == std::floor(d) && d >= 0 && d <= 65535) {
      out = uint16_t(d);
      if (d < 1 || d > 1499) Rule(key, "must be 1..1499 or \"FFFF\"");
      return true;
    }
    if (v.isString() && v.toString().compare(QLatin1String("FFFF"), Qt::CaseInsensitive) == 0) {
      out = kLengthToEnd;
      return true;
    }
    return Fail(key, "must be 0..65535 or \"FFFF\"");
  }

  bool Choice(const char* key, std::initializer_list<std::pair<const char*, int>> names, int& out, bool required = true,
              int absent = 0) {
    out = absent;
    if (!Has(key)) return !required || Fail(key, "missing");
    QJsonValue v = Use(key);
    std::string allowed;
    for (const auto& [name, value] : names) {
      if (v.isString() && v.toString() == QLatin1String(name)) {
        out = value;
        return true;
      }
      allowed += std::string(allowed.empty() ? "" : " or ") + "\"" + name + "\"";
    }
    return Fail(key, "must be " + allowed);
  }

  // A name, or the number the export writes for a value no name stands for.
  bool Named(const char* key, std::initializer_list<std::pair<const char*, int>> names, int& out, int64_t max,
             bool required = true, int absent = 0) {
    // Any number is noted as a broken rule, even one that equals a named value. Callers that
    // narrow the result to uint16_t pass 65535 as `max`, so their cast loses nothing.
    if (Has(key) && o_.value(QLatin1String(key)).isDouble()) {
      if (!Number(key, 0, max, out)) return false;
      Rule(key, "is a value the editor does not set");
      return true;
    }
    return Choice(key, names, out, required, absent);
  }

  bool Array(const char* key, QJsonArray& out, qsizetype maxCount, bool required = true) {
    out = {};
    if (!Has(key)) return !required || Fail(key, "missing");
    QJsonValue v = Use(key);
    if (!v.isArray()) return Fail(key, "must be a list");
    out = v.toArray();
    if (out.size() > maxCount) return Fail(key, "must hold at most " + std::to_string(maxCount) + " entries");
    return true;
  }

  bool Object(const char* key, QJsonObject& out, bool required = true) {
    out = {};
    if (!Has(key)) return !required || Fail(key, "missing");
    QJsonValue v = Use(key);
    if (!v.isObject()) return Fail(key, "must be an object");
    out = v.toObject();
    return true;
  }

  // Must come after the last read of the object, or a key still to be read would be refused as
  // unknown.
  bool Done() {
    for (auto it = o_.begin(); it != o_.end(); ++it)
      if (!used_.count(it.key())) return e_.Fail(Join(path_, it.key().toStdString()), "unknown field");
    return true;
  }

  static std::string Span(size_t min, size_t max) {
    return std::to_string(min) + ".." + std::to_string(max) + " characters";
  }

 private:
  QJsonValue Use(const char* key) {
    used_.insert(QLatin1String(key));
    return o_.value(QLatin1String(key));
  }

  Errors& e_;
  // A copy, so the reader does not depend on the life of the object passed in; Qt shares the data
  // behind it, which keeps the copy cheap.
  QJsonObject o_;
  std::string path_;
  std::set<QString> used_;
};

bool ObjectAt(Errors& e, const QJsonArray& a, qsizetype i, const std::string& path, QJsonObject& out) {
  if (!a[i].isObject()) return e.Fail(At(path, i), "must be an object");
  out = a[i].toObject();
  return true;
}

// "%MB" in any case and a number in the manner of strtoul; empty passes.
bool IsArea(const std::string& area) {
  if (area.empty()) return true;
  uint32_t v;
  return area.size() >= 3 && area[0] == '%' && std::toupper(uint8_t(area[1])) == 'M' &&
         std::toupper(uint8_t(area[2])) == 'B' && ConvertsCompletely(std::string_view(area).substr(3), 10, v);
}

// Text between two marks, as the e-mail dialogs store names and addresses.
template <size_t N>
bool IsWrapped(const char (&field)[N], char open, char close, bool emptyAllowed) {
  std::string t = GetText(field);
  if (t.empty()) return emptyAllowed;
  // The limit of 63 includes both marks and leaves 61 for the text. At least 2 are needed because
  // a lone quotation mark would otherwise count as opening and closing at once.
  return t.size() >= 2 && t.size() <= 63 && t.front() == open && t.back() == close;
}

class Importer {
 public:
  explicit Importer(Errors& errors) : e_(errors) {}

  bool Run(const QJsonObject& root, ProjectModel& m) {
    Fields f(e_, root, "");
    // A file written before the JSON had versions has none; a later version may
    // mean fields this program would read wrongly.
    int version = 1;
    if (!f.Number("formatVersion", 1, 1, version, false)) return false;
    int kind;
    if (!f.Choice("kind", {{"ORNA", ORNA}, {"VORNA", VORNA}}, kind)) return false;
    m.moduleKind = ModuleKind(kind);
    QJsonObject params;
    QJsonArray groups;
    if (!f.Object("basicParams", params) || !BasicParameters(params, "basicParams", m)) return false;
    if (!f.Array("groups", groups, kMaxGroups) || !Groups(groups, "groups", m)) return false;
    if (m.moduleKind == VORNA) {
      QJsonObject email;
      QJsonArray book, messages;
      if (!f.Object("email", email, false) || (f.Has("email") && !Email(email, "email", m.emailSettings))) return false;
      if (!f.Array("addressBook", book, kAddressEntries, false) || !AddressBook(book, "addressBook", m)) return false;
      if (!f.Array("messages", messages, kMessageSlots, false) || !Messages(messages, "messages", m)) return false;
    } else {
      for (const char* key : {"email", "addressBook", "messages"})
        if (f.Has(key)) return f.Fail(key, "only a VORNA project carries e-mail data");
    }
    return f.Done();
  }

 private:
  bool BasicParameters(const QJsonObject& o, const std::string& path, ProjectModel& m) {
    Fields f(e_, o, path);
    BasicParams& p = m.basicParams;
    bool ok = f.Number("plcType", p.plcType) && f.Quad("ipAddress", p.ipAddress) &&
              f.Quad("subnetMask", p.subnetMask) && f.Quad("gateway", p.gateway) && f.Quad("dnsServer", p.dnsServer) &&
              f.Number("stationNo", p.stationNo) && f.Number("retryLimit", p.retryLimit) &&
              f.Number("connectionNo", p.connectionNo) && f.Number("ttl", p.ttl) &&
              f.Number("connectWaitTimeout", p.connectWaitTimeout) &&
              f.Number("disconnectWaitTimeout", p.disconnectWaitTimeout) &&
              f.Number("rxWaitTimeout", p.rxWaitTimeout) && f.Number("media", p.media) &&
              f.Number("hsLinkMode", p.hsLinkMode) && f.Reserved({&p.reserved[0], &p.reserved[1]});
    if (!ok) return false;
    // The dialog's ranges: a file may hold other values, which are taken and told.
    f.Within("plcType", p.plcType, 0, 4);
    f.Within("stationNo", p.stationNo, 0, 63);
    f.Within("retryLimit", p.retryLimit, 0, 7);
    f.Within("connectionNo", p.connectionNo, 0, 16);
    f.Within("ttl", p.ttl, 1, 255);
    f.Within("connectWaitTimeout", p.connectWaitTimeout, 1, 320);
    f.Within("disconnectWaitTimeout", p.disconnectWaitTimeout, 1, 320);
    f.Within("hsLinkMode", p.hsLinkMode, 0, 1);
    // 0 passes, 1..6 and anything above 320 are noted.
    if (p.rxWaitTimeout > 320 || (p.rxWaitTimeout >= 1 && p.rxWaitTimeout <= 6))
      f.Rule("rxWaitTimeout", "must be 0 or 7..320");
    if (m.moduleKind == ORNA && p.media != 0 && p.media != 128) f.Rule("media", "must be 0 (10B-2/5) or 128 (10B-T)");
    if (m.moduleKind == VORNA && p.media > 6) f.Rule("media", Range(0, 6));
    return f.Done();
  }

  bool Groups(const QJsonArray& a, const std::string& path, ProjectModel& m) {
    for (qsizetype i = 0; i < a.size(); ++i) {
      QJsonObject o;
      FrameGroup g;
      if (!ObjectAt(e_, a, i, path, o) || !Group(o, At(path, i), g)) return false;
      // Compares with the earlier groups only and stops at the first match, so a repeated name is
      // noted once, at the later group. Index j is valid in both lists because groups are appended
      // in the order they are read.
      for (qsizetype j = 0; j < i; ++j)
        if (GetText(m.groups[j].name) == GetText(g.name)) {
          e_.Rule(At(path, i) + ".name", "is already the name of " + At(path, j));
          break;
        }
      m.groups.push_back(std::move(g));
    }
    return true;
  }

  // The editor gives 16 characters and the NUL; a file may fill all 17 bytes, with
  // any byte but NUL (U+0080..U+00FF stand for the bytes 0x80..0xFF).
  bool Name(Fields& f, char (&field)[17]) {
    if (!f.Text("name", field, 0, sizeof field)) return false;
    if (TextEmpty(field)) f.Rule("name", "must be 1..17 characters");
    return true;
  }

  bool Group(const QJsonObject& o, const std::string& path, FrameGroup& g) {
    Fields f(e_, o, path);
    int ascii;
    QJsonArray frames;
    if (!Name(f, g.name) || !f.Named("asciiConversion", {{"none", 1}, {"set", 2}}, ascii, 65535) ||
        !f.Reserved({reinterpret_cast<uint8_t*>(&g.reserved17), &g.reserved22[0], &g.reserved22[1]}))
      return false;
    g.asciiConversion = uint16_t(ascii);
    std::string framesPath = f.Path("frames");
    // A file has room for 20 frames; the editor uses 16 of them.
    if (!f.Array("frames", frames, kFrameSlots)) return false;
    if (frames.size() > kMaxFrames) f.Rule("frames", "must hold at most " + std::to_string(kMaxFrames) + " entries");
    int receive = 0;
    bool sendSeen = false;
    for (qsizetype k = 0; k < frames.size(); ++k) {
      std::string at = At(framesPath, k);
      if (frames[k].isNull()) {
        // The slot stays empty and the index moves on, so the frames behind the gap return to
        // their own slots.
        e_.Rule(at, "an empty slot: the editor's frames fill their slots without gaps");
        continue;
      }
      QJsonObject fo;
      FrameDef frame;
      if (!ObjectAt(e_, frames, k, framesPath, fo) || !Frame(fo, at, frame)) return false;
      if (frame.direction == RECEIVE) {
        if (sendSeen) e_.Rule(at + ".direction", "a receive frame must come before every send frame");
        // The equality holds once, at the first receive frame past the limit, so further ones do
        // not repeat the message.
        if (++receive == kMaxReceiveFrames + 1) e_.Rule(at, "a group holds at most 8 receive frames");
      }
      sendSeen = sendSeen || frame.direction == SEND;
      for (qsizetype j = 0; j < k; ++j)
        if (g.frames[j] && GetText(g.frames[j]->name) == GetText(frame.name)) {
          e_.Rule(at + ".name", "is already the name of " + At(framesPath, j));
          break;
        }
      g.frames[k] = frame;
    }
    // Has to wait until the whole list is read: a receive frame names a send frame, which by the
    // editor's order comes later.
    return Responses(g, framesPath) && f.Done();
  }

  // A response name must name a send frame of the group that is sent as an immediate response.
  bool Responses(const FrameGroup& g, const std::string& framesPath) {
    for (int k = 0; k < kFrameSlots; ++k) {
      if (!g.frames[k] || TextEmpty(g.frames[k]->responseFrameName)) continue;
      std::string wanted = GetText(g.frames[k]->responseFrameName);
      const FrameDef* target = nullptr;
      // There is no break, so among frames of the same name the last one is the one judged.
      for (const auto& other : g.frames)
        if (other && TextEquals(other->name, wanted)) target = &*other;
      std::string at = At(framesPath, k) + ".responseFrameName";
      if (!target)
        e_.Rule(at, "names no frame of this group");
      else if (target->direction != SEND)
        e_.Rule(at, "names a receive frame");
      else if (target->immediateResponse != 1)
        e_.Rule(at, "names a send frame that is not sent as an immediate response");
    }
    // What this method finds breaks only rules of the editor, so it does not stop the import.
    return true;
  }

  bool Frame(const QJsonObject& o, const std::string& path, FrameDef& frame) {
    Fields f(e_, o, path);
    int direction;
    QJsonArray segments;
    if (!Name(f, frame.name) || !f.Named("direction", {{"SEND", SEND}, {"RECEIVE", RECEIVE}}, direction, 65535))
      return false;
    frame.direction = uint16_t(direction);
    if (!f.Flag("immediateResponse", frame.immediateResponse, false)) return false;
    if (direction == RECEIVE && frame.immediateResponse)
      f.Rule("immediateResponse", "only a send frame is sent as an immediate response");
    if (!f.Text("area", frame.area, 0, sizeof frame.area, false)) return false;
    if (!IsArea(GetText(frame.area))) f.Rule("area", "must be empty or \"%MB\" followed by a number");
    if (!f.Text("responseFrameName", frame.responseFrameName, 0, sizeof frame.responseFrameName, false) ||
        !f.Reserved({&frame.reserved23, &frame.reserved41, &frame.reserved63}))
      return false;
    if (direction == SEND && !TextEmpty(frame.responseFrameName))
      f.Rule("responseFrameName", "only a receive frame names a response frame");
    // The full unsigned 32-bit range. The export leaves the key out for an offset of 0 or a
    // response name that finds a frame.
    if (!f.Number("responseFrameOffset", 0, 0xFFFFFFFF, frame.responseFrameOffset, false)) return false;
    std::string segmentsPath = f.Path("segments");
    if (!f.Array("segments", segments, kSegments)) return false;
    for (qsizetype j = 0; j < segments.size(); ++j) {
      QJsonObject so;
      // Segments are read straight into the frame at the index they have in the list.
      if (!ObjectAt(e_, segments, j, segmentsPath, so) || !Segment(so, At(segmentsPath, j), frame.segments[j]))
        return false;
    }
    return f.Done();
  }

  bool Segment(const QJsonObject& o, const std::string& path, orna::Segment& s) {
    Fields f(e_, o, path);
    int kind, format;
    if (!f.Named("kind", {{"NONE", SEGMENT_NONE}, {"CONST", CONST}, {"ARRAY", ARRAY}, {"SKIP", SKIP}}, kind, 65535))
      return false;
    // Clears all of the segment before anything is stored. For NONE that is the whole result, and
    // any key besides "kind" is then refused.
    s = orna::Segment{};
    if (kind == SEGMENT_NONE) return f.Done();
    // Data given only in its ASCII form is shown in that form, unless told otherwise.
    int shown = kind == CONST && !f.Has("data") && f.Has("ascii") ? ASCII : HEX;
    if (!f.Named("format", {{"HEX", HEX}, {"ASCII", ASCII}}, format, 65535, false, shown)) return false;
    s.kind = uint16_t(kind);
    s.dataFormat = uint16_t(format);
    size_t meaningful = 0;
    if (kind == CONST) {
      if (!ConstData(f, s)) return false;
      meaningful = s.length;
    } else if (!f.Length("length", s.length)) {
      return false;
    }
    // The tail starts behind the data of a CONST segment and at byte 0 for the other kinds, as the
    // export writes it.
    return f.PutTail("dataTail", s.data, meaningful, kConstDataMax) && f.Done();
  }

  bool ConstData(Fields& f, orna::Segment& s) {
    std::vector<uint8_t> hex;
    std::string ascii;
    if (!f.Hex("data", hex) || !f.String("ascii", ascii, 200, false)) return false;
    bool haveHex = f.Has("data"), haveAscii = f.Has("ascii");
    if (!haveHex && !haveAscii) return f.Fail("data", "missing (give the data in hex, or as \"ascii\")");
    std::vector<uint8_t> bytes = hex;
    if (haveAscii) {
      // The extra byte keeps the buffer from being empty when the text is.
      std::vector<uint8_t> parsed(ascii.size() + 1);
      int n = ParseAsciiData(ascii, parsed.data());
      if (n < 0) return f.Fail("ascii", "is not valid ASCII data");
      parsed.resize(size_t(n));
      // Either form is enough; when both are given they must agree, as nothing tells which one is
      // meant.
      if (haveHex && parsed != hex) return f.Fail("ascii", "gives other bytes than \"data\"");
      bytes = parsed;
    }
    const char* key = haveHex ? "data" : "ascii";
    // Too many bytes have no room in the segment and are refused. No bytes at all can be stored,
    // so that is only noted.
    if (bytes.size() > size_t(kConstDataMax)) return f.Fail(key, "must be 1..32 bytes");
    if (bytes.empty()) f.Rule(key, "must be 1..32 bytes");
    // Starts as the real count, so an absent "length" passes the comparison; a given one can
    // confirm the count but not change it.
    uint16_t length = uint16_t(bytes.size());
    if (!f.Number("length", 0, kConstDataMax, length, false)) return false;
    if (length != bytes.size()) return f.Fail("length", "must be the number of data bytes");
    // An empty vector may hand out a null pointer, which memcpy must not get even for a size of 0.
    if (!bytes.empty()) std::memcpy(s.data, bytes.data(), bytes.size());
    s.length = length;
    return true;
  }

  bool Email(const QJsonObject& o, const std::string& path, EmailSettings& e) {
    Fields f(e_, o, path);
    QJsonObject events;
    bool ok = f.Flag("useEmail", e.useEmail) && f.Text("userName", e.userName, 0, sizeof e.userName) &&
              f.Text("mailAddress", e.mailAddress, 0, sizeof e.mailAddress) && f.Quad("pop3Server", e.pop3Server) &&
              f.Quad("smtpServer", e.smtpServer) && f.Text("userId", e.userId, 0, sizeof e.userId) &&
              f.Text("password", e.password, 0, sizeof e.password, false) &&
              f.Number("readInterval", 0, 65535, e.readInterval) &&
              f.Number("eventScanTime", 0, 65535, e.eventScanTime) &&
              f.Reserved({&e.reserved243, &e.reserved247, &e.reserved260[0], &e.reserved260[1], &e.reserved260[2],
                          &e.reserved260[3], &e.reserved260[4], &e.reserved260[5], &e.reserved260[6], &e.reserved260[7],
                          &e.reserved260[8], &e.reserved260[9], &e.reserved260[10], &e.reserved260[11],
                          &e.reserved260[12], &e.reserved260[13], &e.reserved260[14], &e.reserved260[15]}) &&
              f.Object("events", events);
    if (!ok) return false;
    if (!IsWrapped(e.userName, '"', '"', true))
      f.Rule("userName", "must be empty or the name between quotation marks, at most 61 characters");
    if (!IsWrapped(e.mailAddress, '<', '>', true))
      f.Rule("mailAddress", "must be empty or the address between '<' and '>', at most 61 characters");
    // 0 passes, 1..29 is noted.
    if (e.eventScanTime != 0 && e.eventScanTime < 30) f.Rule("eventScanTime", "must be 30..65535 (0: never set)");
    // strnlen, because a field that is filled to its end has no NUL. The same holds for the
    // password below.
    if (strnlen(e.userId, sizeof e.userId) > 64) f.Rule("userId", "must be at most 64 characters");
    if (strnlen(e.password, sizeof e.password) > 32) f.Rule("password", "must be at most 32 characters");
    // The events object has a reader of its own, so both it and the reader around it need their
    // Done at the end.
    Fields ev(e_, events, f.Path("events"));
    const char* names[3] = {"runToStop", "stopToRun", "error"};
    const uint8_t bits[3] = {kEventRunToStop, kEventStopToRun, kEventError};
    // The flags are built anew: each enabled event adds its bit, then the other bits are added.
    e.eventFlags = 0;
    for (int i = 0; i < 3; ++i) {
      QJsonObject one;
      bool enabled = false;
      if (!ev.Object(names[i], one)) return false;
      Fields x(e_, one, ev.Path(names[i]));
      if (!x.Flag("enabled", enabled) || !x.Number("address", 0, 65535, e.eventAddress[i]) ||
          !x.Number("message", 0, 65535, e.eventMessage[i]) || !x.Done())
        return false;
      if (enabled) e.eventFlags |= bits[i];
    }
    // Bits no event names travel too, so that the file comes back whole.
    uint8_t other = 0;
    if (!ev.Number("otherBits", 0, 255, other, false)) return false;
    // An event's bit here could contradict its "enabled" value. 8 passes; 9 contains bit 1 and is
    // refused.
    if (other & (kEventRunToStop | kEventStopToRun | kEventError))
      return ev.Fail("otherBits", "must leave the bits 1, 2 and 4 to the three events");
    e.eventFlags |= other;
    return ev.Done() && f.Done();
  }

  bool AddressBook(const QJsonArray& a, const std::string& path, ProjectModel& m) {
    std::set<int> seen;
    for (qsizetype i = 0; i < a.size(); ++i) {
      QJsonObject o;
      if (!ObjectAt(e_, a, i, path, o)) return false;
      Fields f(e_, o, At(path, i));
      int entry = 0, kind;
      if (!f.Number("entry", 0, kAddressEntries - 1, entry)) return false;
      // The entries live in a fixed array that does not show which ones this run has filled, so
      // the set remembers them.
      if (!seen.insert(entry).second) return f.Fail("entry", "entry " + std::to_string(entry) + " is listed twice");
      if (!f.Named("kind", {{"USER", ADDRESS_USER}, {"GROUP", ADDRESS_GROUP}}, kind, 65535)) return false;
      AddressEntry& x = m.addressBook[entry];
      x = AddressEntry{};
      x.kind = uint16_t(kind);
      // The index is the default; the export writes "entryNumber" only where it differs.
      x.entryNumber = uint16_t(entry);
      uint8_t reserved[2] = {};
      if (!f.Number("entryNumber", 0, 65535, x.entryNumber, false) || !f.Reserved({&reserved[0], &reserved[1]}))
        return false;
      // Low byte first, as the export writes it: "3412" gives 0x1234.
      x.reserved6 = uint16_t(reserved[0] | reserved[1] << 8);
      // The export writes an entry of another kind as a user's.
      if (kind == ADDRESS_GROUP ? !UserGroup(f, x) : !User(f, x)) return false;
      if (!f.Done()) return false;
    }
    return true;
  }

  bool User(Fields& f, AddressEntry& x) {
    // An empty name or address ("" or <>) is what the editor stores for a blank field.
    if (!f.Text("name", x.name, 0, sizeof x.name)) return false;
    if (!IsWrapped(x.name, '"', '"', false)) f.Rule("name", "must be the name between quotation marks");
    if (!f.Number("memberCount", 0, 65535, x.memberCount, false)) return false;
    if (!f.Text("address", x.addressOrMembers, 0, sizeof x.addressOrMembers)) return false;
    const char* text = reinterpret_cast<const char*>(x.addressOrMembers);
    // The field is shared with the member numbers and holds bytes, not char, so IsWrapped does not
    // take it. The same test on marks and length is spelled out here, with an empty address not
    // allowed.
    std::string address(text, strnlen(text, sizeof x.addressOrMembers));
    if (address.size() < 2 || address.size() > 63 || address.front() != '<' || address.back() != '>')
      f.Rule("address", "must be the address between '<' and '>'");
    return true;
  }

  bool UserGroup(Fields& f, AddressEntry& x) {
    QJsonArray members;
    if (!f.Text("name", x.name, 0, sizeof x.name)) return false;
    if (TextEmpty(x.name)) f.Rule("name", "must be 1..64 characters");
    std::string membersPath = f.Path("members");
    if (!f.Array("members", members, 64)) return false;
    if (members.isEmpty()) f.Rule("members", "must name 1..64 entries");
    for (qsizetype i = 0; i < members.size(); ++i) {
      // A member that is not a number becomes -1. Numbers up to 255 fit the byte and are stored,
      // but those past the last entry of the book are noted.
      double d = members[i].toDouble(-1);
      if (!members[i].isDouble() || d != std::floor(d) || d < 0 || d > 255)
        return e_.Fail(At(membersPath, i), Range(0, 255));
      if (d > kAddressEntries - 1) e_.Rule(At(membersPath, i), Range(0, kAddressEntries - 1));
      x.addressOrMembers[i] = uint8_t(d);
    }
    // The count comes from the list. A "memberCount" in the text may only repeat it.
    x.memberCount = uint16_t(members.size());
    uint16_t count = x.memberCount;
    if (!f.Number("memberCount", 0, 65535, count, false)) return false;
    if (count != x.memberCount) return f.Fail("memberCount", "must be the number of members");
    // No NUL follows the members, so the tail starts right after the last one. The bytes it does
    // not give are zero because AddressBook has reset the entry.
    return f.PutTail("membersTail", x.addressOrMembers, members.size(), sizeof x.addressOrMembers);
  }

  bool Messages(const QJsonArray& a, const std::string& path, ProjectModel& m) {
    for (qsizetype i = 0; i < a.size(); ++i) {
      QJsonObject o;
      if (!ObjectAt(e_, a, i, path, o)) return false;
      Fields f(e_, o, At(path, i));
      int slot = 0;
      std::string title;
      QJsonArray items;
      if (!f.Number("slot", 0, kMessageSlots - 1, slot)) return false;
      // A filled slot can only come from this same list as long as the model starts without
      // messages.
      if (m.mailMessages[slot]) return f.Fail("slot", "slot " + std::to_string(slot) + " is listed twice");
      if (!f.String("title", title, sizeof MailMessage{}.title) || !f.Array("items", items, kMaxItems)) return false;
      MailMessage message;
      SetText(message.title, title);
      std::string itemsPath = f.Path("items");
      for (qsizetype k = 0; k < items.size(); ++k) {
        QJsonObject io;
        MailItem item;
        if (!ObjectAt(e_, items, k, itemsPath, io) || !Item(io, At(itemsPath, k), item)) return false;
        message.items.push_back(item);
      }
      if (!f.Done()) return false;
      // Stored once the message has passed completely.
      m.mailMessages[slot] = std::move(message);
    }
    return true;
  }

  bool Item(const QJsonObject& o, const std::string& path, MailItem& item) {
    Fields f(e_, o, path);
    int type;
    if (!f.Named("type", {{"STRING", ITEM_STRING}, {"MX", ITEM_MX}, {"MB", ITEM_MB}}, type, 65535)) return false;
    item.type = uint16_t(type);
    if (!f.Flag("lineFeed", item.lineFeed, false) || !f.Reserved({&item.reserved87})) return false;
    if (type == ITEM_STRING) {
      if (!f.Text("text", item.text, 0, sizeof item.text)) return false;
      // The length comes from the text, and an explicit one replaces it below: "ABC" with length 5
      // is stored as 5 and noted, so that a file holding such an item comes back the same.
      item.length = uint16_t(strnlen(item.text, sizeof item.text));
      if (item.length == 0 || item.length > 80) f.Rule("text", "must be 1..80 characters");
      uint16_t length = item.length;
      if (!f.Number("length", length, false)) return false;
      if (length != item.length) f.Rule("length", "must be the number of characters of the text");
      item.length = length;
    } else if (type == ITEM_MX) {
      // The value for an absent "length", which the export leaves out when it is 1.
      item.length = 1;
      if (!f.Number("length", item.length, false) || !f.Text("text", item.text, 0, sizeof item.text, false))
        return false;
      if (item.length != 1) f.Rule("length", "must be 1");
      if (!TextEmpty(item.text)) f.Rule("text", "must be empty");
    } else {
      // 1..1499 bytes, or "FFFF" for an open length, as the item editor takes it.
      if (!f.MbLength("length", item.length)) return false;
      // Without a text the item gets its length in decimal: 100 gives the text "100".
      if (!f.Has("text"))
        SetText(item.text, std::to_string(item.length));
      else if (!f.Text("text", item.text, 0, sizeof item.text))
        return false;
    }
    return f.Done();
  }

  Errors& e_;
};

// QJsonDocument keeps the last of two equal keys without a word; a project that
// says one thing twice is refused instead. Run on text that has parsed, so only
// the structure is followed; every read is still bounded by the text.
class DuplicateKeys {
 public:
  explicit DuplicateKeys(std::string_view text) : t_(text) {}

  // Empty when every object names each of its keys once, else "path: ...".
  std::string Find() {
    Value("", 0);
    return found_;
  }

 private:
  static constexpr int kMaxDepth = 2048;

  // Gives NUL at the end of the text, so the comparisons with brackets and commas simply fail
  // there.
  char Peek() const { return pos_ < t_.size() ? t_[pos_] : '\0'; }
  void Skip() {
    while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r')) ++pos_;
  }

  // The string at the cursor, its escapes decoded the way the parser decodes them.
  std::string String() {
    // Expects the cursor on the opening quotation mark and leaves it behind the closing one.
    size_t start = pos_++;
    bool escaped = false;
    while (pos_ < t_.size() && t_[pos_] != '"') {
      if (t_[pos_] == '\\') {
        escaped = true;
        // Steps over the character after a backslash, so that an escaped quotation mark does not
        // end the string.
        ++pos_;
      }
      ++pos_;
    }
    pos_ = std::min(pos_ + 1, t_.size());
    std::string_view raw = t_.substr(start, pos_ - start);
    if (!escaped) return std::string(raw.substr(1, raw.size() >= 2 ? raw.size() - 2 : 0));
    QByteArray list = "[" + QByteArray(raw.data(), qsizetype(raw.size())) + "]";
    return QJsonDocument::fromJson(list).array().at(0).toString().toStdString();
  }

  void Value(const std::string& path, int depth) {
    Skip();
    if (!found_.empty() || depth > kMaxDepth) return;
    char c = Peek();
    if (c == '{' || c == '[') {
      bool object = c == '{';
      ++pos_;
      std::set<std::string> keys;
      for (qsizetype i = 0; found_.empty() && pos_ < t_.size(); ++i) {
        Skip();
        if (Peek() == (object ? '}' : ']')) break;
        std::string at = At(path, i);
        if (object) {
          std::string key = String();
          at = Join(path, key);
          // Once something is found, the loops of all outer levels end through their test of
          // `found_`, and the Value call below returns at once.
          if (!keys.insert(key).second) found_ = at + ": is given twice";
          Skip();
          if (Peek() == ':') ++pos_;
        }
        Value(at, depth + 1);
        Skip();
        if (Peek() == ',') ++pos_;
      }
      // Steps over the closing bracket; each nested value thus leaves the cursor right behind
      // itself.
      ++pos_;
    } else if (c == '"') {
      String();
    } else {
      while (pos_ < t_.size() && !std::strchr(",]} \t\n\r", t_[pos_])) ++pos_;
    }
  }

  std::string_view t_;
  size_t pos_ = 0;
  std::string found_;
};

std::string Where(std::string_view json, int offset) {
  int line = 1, column = 1;
  for (int i = 0; i < offset && i < int(json.size()); ++i) {
    if (json[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool ImportProjectJson(std::string_view json, ProjectModel& model, std::string& error,
                       std::vector<std::string>* broken) {
  QJsonParseError parse;
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json.data(), qsizetype(json.size())), &parse);
  if (parse.error != QJsonParseError::NoError) {
    error = Where(json, parse.offset) + ": " + parse.errorString().toStdString();
    return false;
  }
  if (!doc.isObject()) {
    error = "the project must be a JSON object";
    return false;
  }
  if (std::string twice = DuplicateKeys(json).Find(); !twice.empty()) {
    error = twice;
    return false;
  }
  // Built apart and taken only when the whole text passed.
  ProjectModel m;
  ClearMailData(m);
  Errors errors;
  if (!Importer(errors).Run(doc.object(), m)) {
    error = errors.first;
    return false;
  }
  TakeProjectContent(model, std::move(m));
  if (broken) *broken = std::move(errors.broken);
  return true;
}

}  // namespace orna::cli
