// A small JSON writer that keeps the order in which fields are written, so that
// an exported project reads like the editor shows it. Strings are byte strings
// of the records: bytes outside printable ASCII are written as \u00XX escapes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orna::cli {

class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);
  void String(std::string_view bytes);
  void Number(int64_t value);
  void Bool(bool value);
  void Null();
  // A short array of numbers on one line.
  void NumberList(const std::vector<int>& values);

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
