#include "plant/plant_list.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "link/network_address.h"
#include "link/port_names.h"

namespace orna {
namespace {

// One record of the file: its fields and the row it starts on.
struct Record {
  int row = 0;
  std::vector<std::string> fields;
};

// Splits CSV text into records (RFC 4180 quoting, CRLF, LF or a lone CR). A fault of
// the quoting ends the file's reading there: what follows cannot be trusted to line up.
class RecordReader {
 public:
  RecordReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

  // The next record; nullopt at the end or after a fault (Fault() says which).
  std::optional<Record> Next() {
    if (at_ >= text_.size() || fault_) return std::nullopt;
    Record record;
    record.row = ++row_;
    std::string field;
    for (;;) {
      bool quoted = false;
      field.clear();
      if (at_ < text_.size() && text_[at_] == '"') {
        quoted = true;
        ++at_;
        for (;;) {
          if (at_ >= text_.size()) return Fail(record.row, "a quoted field is not closed");
          char c = text_[at_++];
          if (c == '"') {
            if (at_ < text_.size() && text_[at_] == '"') {
              ++at_;
            } else {
              break;
            }
          }
          if (!Keep(field, c)) return Fail(record.row, "a field is longer than 4096 bytes");
        }
      }
      while (at_ < text_.size() && text_[at_] != separator_ && text_[at_] != '\n' && text_[at_] != '\r') {
        char c = text_[at_++];
        if (quoted && c != ' ' && c != '\t') return Fail(record.row, "text follows a closing quote");
        if (!quoted && !Keep(field, c)) return Fail(record.row, "a field is longer than 4096 bytes");
      }
      if (record.fields.size() >= kMaxPlantColumns) return Fail(record.row, "more than 64 columns");
      record.fields.push_back(quoted ? field : Trim(field));
      if (at_ < text_.size() && text_[at_] == separator_) {
        ++at_;
        continue;
      }
      // The end of the record: CRLF, LF, CR or the end of the text.
      if (at_ < text_.size() && text_[at_] == '\r') ++at_;
      if (at_ < text_.size() && text_[at_] == '\n') ++at_;
      return record;
    }
  }

  const std::optional<PlantListError>& Fault() const { return fault_; }

 private:
  static bool Keep(std::string& field, char c) {
    if (field.size() >= kMaxPlantFieldBytes) return false;
    field += c;
    return true;
  }
  static std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
  }
  std::nullopt_t Fail(int row, std::string message) {
    fault_ = PlantListError{row, "", std::move(message)};
    return std::nullopt;
  }

  std::string_view text_;
  char separator_;
  size_t at_ = 0;
  int row_ = 0;
  std::optional<PlantListError> fault_;
};

// The separator of the header row: a semicolon where it has one outside quotes and
// no comma (a spreadsheet of a comma-decimal locale), else the comma.
char DetectSeparator(std::string_view text) {
  bool quoted = false;
  size_t commas = 0, semicolons = 0;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    commas += c == ',';
    semicolons += c == ';';
  }
  return semicolons > commas ? ';' : ',';
}

// Where the first byte that is not UTF-8 is; npos when the text is UTF-8.
size_t Utf8FaultAt(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 9;
    if (extra == 9 || (extra == 1 && c < 0xC2) || (extra > 0 && i + extra >= s.size())) return i;
    uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return i;
      code = code << 6 | (d & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
      return i;
    i += extra + 1;
  }
  return std::string_view::npos;
}

bool HasControl(std::string_view s, bool linesAllowed) {
  return std::any_of(s.begin(), s.end(), [&](char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (linesAllowed && (c == '\n' || c == '\r' || c == '\t')) return false;
    return c < 0x20 || c == 0x7F;
  });
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Why a name cannot be a module's: it names its backup file, so it must be one file
// name on every system.
std::optional<std::string> NameFault(const std::string& name) {
  if (name.empty()) return "the name is empty";
  if (name.find_first_of("/\\:*?\"<>|") != std::string::npos)
    return "the name holds one of / \\ : * ? \" < > | (it names the module's backup file)";
  if (name == "." || name == ".." || name.back() == '.' || name.back() == ' ')
    return "the name ends with a dot or a space (it names the module's backup file)";
  return std::nullopt;
}

std::optional<std::string> PortFault(const std::string& port) {
  if (port.empty()) return "the port is empty";
  if (IsNetworkPortName(port)) {
    std::string error;
    if (!ParseNetworkAddress(port, error)) return error;
    return std::nullopt;
  }
  if (port.find('/') != std::string::npos) return std::nullopt;  // a device path
  if (!ResolvePortDevice(port, nullptr).empty()) return std::nullopt;
  return "unknown port \"" + port + "\" (COM1..COM8, a device path, tcp://HOST:PORT or rfc2217://HOST:PORT)";
}

// "com3" as the port names it, "COM3": a spreadsheet's cell is typed by hand.
std::string ComSpelling(std::string port) {
  if (port.size() == 4 && Lower(port.substr(0, 3)) == "com")
    for (char& c : port) c = char(std::toupper(static_cast<unsigned char>(c)));
  return port;
}

std::optional<int16_t> ParseCpu(const std::string& text) {
  std::string t = Lower(text);
  if (t.empty() || t == "single") return int16_t(0);
  if (t == "a") return int16_t(1);
  if (t == "b") return int16_t(2);
  return std::nullopt;
}

std::optional<int> ParseSlot(const std::string& text) {
  if (text.empty() || text.size() > 2) return std::nullopt;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v <= 55 ? std::optional<int>(v) : std::nullopt;
}

class ErrorList {
 public:
  explicit ErrorList(PlantListParse& parse) : parse_(parse) {}
  void Add(int row, std::string column, std::string message) {
    if (parse_.errors.size() < kMaxPlantListErrors)
      parse_.errors.push_back({row, std::move(column), std::move(message)});
    else
      ++parse_.moreErrors;
  }

 private:
  PlantListParse& parse_;
};

}  // namespace

std::string_view CpuName(int16_t cpu) { return cpu == 1 ? "a" : cpu == 2 ? "b" : "single"; }

std::string PortKey(std::string_view port) {
  if (IsNetworkPortName(port)) {
    std::string error;
    if (auto address = ParseNetworkAddress(port, error)) return "net:" + Lower(FormatHostPort(*address));
  }
  if (port.find('/') == std::string_view::npos) return Lower(port);
  return std::string(port);
}

std::string FormatPlantListError(const PlantListError& error) {
  std::string text = "row " + std::to_string(error.row);
  if (!error.column.empty()) text += ", column " + error.column;
  return text + ": " + error.message;
}

namespace {

// The size and the encoding of the whole text; a leading byte-order mark is dropped.
bool CheckText(std::string_view& text, ErrorList& errors) {
  if (text.size() > kMaxPlantListBytes) {
    errors.Add(0, "", "the list is larger than 4 MiB");
    return false;
  }
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (size_t bad = Utf8FaultAt(text); bad != std::string_view::npos) {
    // Told by the line that holds the first bad byte.
    int row = 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(bad), '\n'));
    errors.Add(row, "", "the text is not UTF-8 (save the list as \"CSV UTF-8\")");
    return false;
  }
  return true;
}

// The header row's columns, found by their lower-case names.
struct Columns {
  std::vector<std::string> names;        // as the header row spells them
  std::map<std::string, size_t> known;  // lower-case name -> column

  std::string Of(const Record& r, const char* key) const {
    auto it = known.find(key);
    if (it == known.end() || it->second >= r.fields.size()) return {};
    return r.fields[it->second];
  }
};

void ReadHeader(const Record& header, Columns& columns, ErrorList& errors) {
  columns.names = header.fields;
  for (size_t c = 0; c < header.fields.size(); ++c) {
    std::string key = Lower(header.fields[c]);
    if (key.empty()) continue;
    if (!columns.known.emplace(key, c).second) errors.Add(1, header.fields[c], "the column is named twice");
  }
  for (const char* required : {"name", "port", "slot", "project"})
    if (!columns.known.count(required)) errors.Add(1, required, "the header row has no such column");
}

// What the rows so far have taken: a name and a slot are one row's each.
struct TakenSoFar {
  std::map<std::string, int> names;                          // lower-case name -> row
  std::map<std::tuple<std::string, int16_t, int>, int> used;  // port, CPU, slot -> row
};

// One row's module, or nothing when a field of it is at fault (each fault told).
std::optional<PlantModule> ReadModule(const Record& r, const Columns& columns, TakenSoFar& taken,
                                      ErrorList& errors) {
  bool sound = true;
  auto fault = [&](const char* col, std::string message) {
    errors.Add(r.row, col, std::move(message));
    sound = false;
  };
  if (r.fields.size() > columns.names.size()) fault("", "the row has more fields than the header has columns");
  PlantModule m;
  m.row = r.row;
  m.name = columns.Of(r, "name");
  m.port = ComSpelling(columns.Of(r, "port"));
  m.project = columns.Of(r, "project");
  m.line = columns.Of(r, "line");
  m.notes = columns.Of(r, "notes");
  for (const char* col : {"name", "port", "project", "line", "cpu", "slot"})
    if (HasControl(columns.Of(r, col), false)) fault(col, "the field holds a control character");
  if (auto why = NameFault(m.name)) fault("name", *why);
  if (!m.name.empty()) {
    auto [it, fresh] = taken.names.emplace(Lower(m.name), r.row);
    if (!fresh) fault("name", "the name \"" + m.name + "\" is already that of row " + std::to_string(it->second));
  }
  if (auto why = PortFault(m.port)) fault("port", *why);
  std::optional<int16_t> cpu = ParseCpu(columns.Of(r, "cpu"));
  if (!cpu) fault("cpu", "the CPU is single, a or b");
  std::optional<int> slot = ParseSlot(columns.Of(r, "slot"));
  if (!slot) fault("slot", "the slot is a number from 0 to 55");
  if (m.project.empty()) fault("project", "the project is empty");
  if (cpu && slot && !m.port.empty()) {
    auto [it, fresh] = taken.used.emplace(std::make_tuple(PortKey(m.port), *cpu, *slot), r.row);
    if (!fresh)
      fault("slot", "slot " + std::to_string(*slot) + " on " + m.port + " (CPU " + std::string(CpuName(*cpu)) +
                        ") is already that of row " + std::to_string(it->second));
  }
  for (size_t c = 0; c < columns.names.size(); ++c) {
    std::string key = Lower(columns.names[c]);
    if (key == "name" || key == "port" || key == "cpu" || key == "slot" || key == "project" || key == "line" ||
        key == "notes")
      continue;
    m.other.emplace_back(columns.names[c], c < r.fields.size() ? r.fields[c] : std::string());
  }
  if (!sound) return std::nullopt;
  m.cpu = *cpu;
  m.slot = *slot;
  return m;
}

}  // namespace

PlantListParse ParsePlantList(std::string_view text) {
  PlantListParse parse;
  ErrorList errors(parse);
  if (!CheckText(text, errors)) return parse;
  RecordReader reader(text, DetectSeparator(text));
  std::optional<Record> header = reader.Next();
  if (!header) {
    if (reader.Fault())
      errors.Add(reader.Fault()->row, "", reader.Fault()->message);
    else
      errors.Add(1, "", "the list is empty: it needs a header row naming the columns");
    return parse;
  }
  Columns columns;
  ReadHeader(*header, columns, errors);
  parse.list.columns = columns.names;
  if (!parse.Ok()) return parse;

  TakenSoFar taken;
  while (std::optional<Record> record = reader.Next()) {
    const Record& r = *record;
    if (std::all_of(r.fields.begin(), r.fields.end(), [](const std::string& f) { return f.empty(); })) continue;
    if (parse.list.modules.size() >= kMaxPlantModules) {
      errors.Add(r.row, "", "more than 5000 modules in one list (split it by line)");
      break;
    }
    if (std::optional<PlantModule> m = ReadModule(r, columns, taken, errors))
      parse.list.modules.push_back(std::move(*m));
  }
  if (reader.Fault()) errors.Add(reader.Fault()->row, "", reader.Fault()->message);
  return parse;
}

}  // namespace orna
