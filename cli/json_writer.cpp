#include "cli/json_writer.h"

#include <cstdio>

namespace orna::cli {

std::string HexBytes(const uint8_t* bytes, size_t count) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < count; ++i) {
    s += kHex[bytes[i] >> 4];
    s += kHex[bytes[i] & 15];
  }
  return s;
}

void JsonWriter::Indent() { out_.append(2 * empty_.size(), ' '); }

void JsonWriter::BeforeValue() {
  // A value after a key stays on the key's line and takes no comma, since the key has already set
  // both.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (empty_.empty()) return;
  if (!empty_.back()) out_ += ',';
  empty_.back() = false;
  out_ += '\n';
  Indent();
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  out_ += bracket;
  empty_.push_back(true);
}

void JsonWriter::Close(char bracket) {
  bool wasEmpty = empty_.back();
  // Popped before Indent, so that the bracket lines up with the parent's level. An empty container
  // closes on the same line, as [].
  empty_.pop_back();
  if (!wasEmpty) {
    out_ += '\n';
    Indent();
  }
  out_ += bracket;
  if (empty_.empty()) out_ += '\n';
}

void JsonWriter::BeginObject() { Open('{'); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::BeginArray() { Open('['); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  Quote(key);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::String(std::string_view bytes) {
  BeforeValue();
  Quote(bytes);
}

void JsonWriter::Quote(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  out_ += '"';
  for (unsigned char c : bytes) {
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          out_ += "\\u00";
          out_ += kHex[c >> 4];
          out_ += kHex[c & 15];
        } else {
          out_ += char(c);
        }
    }
  }
  out_ += '"';
}

void JsonWriter::Number(int64_t value) {
  BeforeValue();
  out_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

void JsonWriter::NumberList(const std::vector<int>& values) {
  BeforeValue();
  out_ += '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out_ += ", ";
    out_ += std::to_string(values[i]);
  }
  out_ += ']';
}

void JsonWriter::Decimal(double value, int digits) {
  BeforeValue();
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  out_ += text;
}

void JsonWriter::Field(std::string_view key, std::string_view text) {
  Key(key);
  String(text);
}

void JsonWriter::Field(std::string_view key, bool value) {
  Key(key);
  Bool(value);
}

void JsonWriter::NullField(std::string_view key) {
  Key(key);
  Null();
}

void JsonWriter::CodedField(std::string_view key, std::string_view name, int64_t value) {
  ObjectField(key);
  if (!name.empty()) Field("name", name);
  Field("value", value);
  EndObject();
}

void JsonWriter::ObjectField(std::string_view key) {
  Key(key);
  BeginObject();
}

void JsonWriter::ArrayField(std::string_view key) {
  Key(key);
  BeginArray();
}

void JsonWriter::BeginDocument() {
  BeginObject();
  Field("formatVersion", kJsonFormatVersion);
}

}  // namespace orna::cli
