// A message port for tests: records every box and answers from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/message_port.h"

#ifdef ORNA_CHECK_BOX_TEXTS
#include <gtest/gtest.h>

#include "res/strings.h"
#endif

namespace orna::testing {

class ScriptedMessages : public MessagePort {
 public:
  // Answers given in order; once they run out, OK for OK boxes, Yes for questions
  // with Yes, OK otherwise.
  std::deque<int> answers;
  std::vector<MessageBoxRequest> shown;
  // The boxes may hold the system's or a server's own words alone (a network
  // channel's reason for a lost line), which no table has.
  bool systemWords = false;

  int Show(const MessageBoxRequest& box) override {
#ifdef ORNA_CHECK_BOX_TEXTS
    // What a user reads in a box comes from the string table; the system's own
    // words (why a port did not open) may follow it after a blank line.
    EXPECT_TRUE(systemWords || IsTableText(box.text) ||
                IsTableText(std::string_view(box.text).substr(0, box.text.find("\n\n"))))
        << "a box text that is not in the string table: " << box.text;
    EXPECT_TRUE(IsTableText(box.caption)) << "a box caption that is not in the string table: " << box.caption;
#endif
    shown.push_back(box);
    if (!answers.empty()) {
      int a = answers.front();
      answers.pop_front();
      return a;
    }
    return UnattendedAnswer(box.style);
  }

  // The texts of the boxes shown so far, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (const auto& b : shown) t.push_back(b.text);
    return t;
  }
  // The first line of each: the table's own text of a box that adds a line of its own.
  std::vector<std::string> FirstLines() const {
    std::vector<std::string> t;
    for (const auto& b : shown) t.push_back(FirstLine(b.text));
    return t;
  }
  static std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
  std::vector<int> TextIds() const {
    std::vector<int> t;
    for (const auto& b : shown) t.push_back(b.textId);
    return t;
  }
  void Clear() { shown.clear(); }
};

}  // namespace orna::testing
