// A small JSON writer that keeps the order in which fields are written, so that
// an exported project reads like the editor shows it. Strings are byte strings
// of the records: bytes outside printable ASCII are written as \u00XX escapes.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orna::cli {

// The version of the JSON that `orna` prints; it grows when a shape changes.
inline constexpr int kJsonFormatVersion = 1;

// Bytes as the JSON gives them: two upper-case hex digits each, no separator.
std::string HexBytes(const uint8_t* bytes, size_t count);

class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);
  void String(std::string_view bytes);
  void Number(int64_t value);
  // A number with `digits` places after the point ("1700000000.250000").
  void Decimal(double value, int digits);
  void Bool(bool value);
  void Null();
  // A short array of numbers on one line.
  void NumberList(const std::vector<int>& values);

  // A key with its value: the one way the outputs write a field.
  void Field(std::string_view key, std::string_view text);
  void Field(std::string_view key, const char* text) { Field(key, std::string_view(text)); }
  void Field(std::string_view key, bool value);
  template <std::integral T>
  requires(!std::same_as<T, bool>) void Field(std::string_view key, T value) {
    Key(key);
    Number(int64_t(value));
  }
  void NullField(std::string_view key);
  // A value the file or the module holds as a number from a list: {"name": .., "value": ..},
  // the name left out for a value outside the list.
  void CodedField(std::string_view key, std::string_view name, int64_t value);
  void ObjectField(std::string_view key);
  void ArrayField(std::string_view key);
  // The object every output of `orna` is: it starts with its format's version.
  void BeginDocument();

  // The text written so far, ended by a line break once the top value is closed.
  const std::string& Text() const { return out_; }

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);
  void Indent();
  void Quote(std::string_view bytes);

  std::string out_;
  std::vector<bool> empty_;  // per open container: nothing written into it yet
  bool afterKey_ = false;
};

}  // namespace orna::cli
