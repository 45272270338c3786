/*
 * Converts segment bytes to hex or bracketed ASCII text and back. FormatHexData and ParseHexData
 * work on digit pairs. FormatAsciiData writes control codes, space, DEL and both brackets in
 * bracketed form, and ParseAsciiData hands each '[' to ParseControlMnemonic, which returns how
 * many characters to skip. The two data parsers write as they go, so after a failure the output
 * may hold the bytes before it.
 */
#include "fields/segment_codec.h"

#include <array>

namespace orna {
namespace {

// Names of the codes 0x00..0x20; "SP" stands for the space.
constexpr std::array<std::string_view, 33> kControlMnemonics = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT",  "LF",  "VT", "FF", "CR", "SO", "SI", "DLE",
    "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US", "SP"};

constexpr std::string_view kDelName = "DEL";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

}  // namespace

std::string FormatHexData(const uint8_t* data, size_t length) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(length * 2);
  for (size_t i = 0; i < length; ++i) {
    text += kDigits[data[i] >> 4];
    text += kDigits[data[i] & 0x0F];
  }
  return text;
}

int ParseHexData(std::string_view text, uint8_t* out) {
  for (size_t i = 0; i < text.size(); i += 2) {
    int high = HexValue(text[i]);
    if (high < 0) return 0;
    if (i + 1 >= text.size()) return 0;  // odd length: the last pair is half a byte
    int low = HexValue(text[i + 1]);
    if (low < 0) return 0;
    // For "3C" this is 3 * 16 + 12, which is 0x3C.
    out[i / 2] = uint8_t(high * 16 + low);
  }
  return int(text.size() / 2);
}

int FormatAsciiData(const uint8_t* data, size_t length, std::string& text) {
  text.clear();
  for (size_t i = 0; i < length; ++i) {
    uint8_t b = data[i];
    // A bare bracket would read back as the start or end of a name, so both get a form of their
    // own.
    if (b == 0x5B) {
      text += "[[]";
    } else if (b == 0x5D) {
      text += "[]]";
    } else if (b == 0x7F) {
      text += "[DEL]";
    } else if (b <= 0x20) {
      text += '[';
      // The branch limits b to 0x20, the last of the 33 names; 0x0D gives "[CR]".
      text += kControlMnemonics[b];
      text += ']';
    } else if (b >= 0x80) {
      return -1;  // only the hex form can show these; the text keeps what came before
    } else {
      text += char(b);
    }
  }
  return int(text.size());
}

int ParseAsciiData(std::string_view text, uint8_t* out) {
  size_t pos = 0;
  int count = 0;
  while (pos < text.size()) {
    char c = text[pos];
    if (c == '[') {
      uint8_t byte = 0;
      int taken = ParseControlMnemonic(text.substr(pos), byte);
      if (taken < 0) return -1;
      out[count++] = byte;
      pos += size_t(taken);
    } else if (c == ']') {
      return -1;  // a closing bracket belongs inside a bracketed form
    } else {
      // Any other character stands for itself, so a plain space is taken as well as "[SP]".
      out[count++] = uint8_t(c);
      ++pos;
    }
  }
  return count;
}

int ParseControlMnemonic(std::string_view text, uint8_t& byte) {
  if (text.empty() || text[0] != '[') return -1;
  std::string_view rest = text.substr(1);
  if (rest.size() < 2) return -1;
  // The bracket forms come before the search for ']': in "[[]" it would find the name "[", and in
  // "[]]" an empty one.
  if (rest.substr(0, 2) == "[]") {
    byte = 0x5B;
    return 3;
  }
  if (rest.substr(0, 2) == "]]") {
    byte = 0x5D;
    return 3;
  }
  size_t close = rest.find(']');
  if (close == std::string_view::npos) return -1;
  std::string_view name = rest.substr(0, close);
  if (name.empty()) return -1;
  if (EqualsIgnoringCase(name, kDelName)) {
    byte = 0x7F;
    return 5;
  }
  for (size_t code = 0; code < kControlMnemonics.size(); ++code) {
    if (EqualsIgnoringCase(name, kControlMnemonics[code])) {
      byte = uint8_t(code);
      // The name plus its two brackets, so "[CR]" takes 4.
      return int(name.size() + 2);
    }
  }
  return -1;
}

}  // namespace orna
