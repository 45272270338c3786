// The command line's message port: every box one line about its subject, and a
// question printed only when it is asked.
#include "cli/terminal_messages.h"

#include <gtest/gtest.h>

#include <sstream>

#include "res/strings.h"

namespace orna::cli {
namespace {

TEST(OneLineText, NamesTheSubjectOnceAndJoinsTheLines) {
  struct Case {
    const char* text;
    const char* subject;
    const char* line;
  } cases[] = {
      {"[/x.ent] Can't Open File! (No such file or directory)", "/x.ent",
       "Can't Open File! (No such file or directory)"},
      {"Can't open port\n\n/tmp/x: no such device", "/tmp/x", "Can't open port: no such device"},
      {"The file [/dev/full] could not be saved: No space left on device.", "/dev/full",
       "The file could not be saved: No space left on device."},
      {"Completed.\r\nSlot 3", "", "Completed. Slot 3"},
      // Another file's name stays: it is not the subject.
      {"[/y.ent] Can't Open File!", "/x.ent", "[/y.ent] Can't Open File!"},
  };
  for (const Case& c : cases) EXPECT_EQ(OneLineText(c.text, c.subject), c.line) << c.text;
}

MessageBoxRequest Box(BoxStyle style, std::string text, std::string caption = "Write", int textId = 0) {
  MessageBoxRequest box;
  box.style = style;
  box.text = std::move(text);
  box.caption = std::move(caption);
  box.textId = textId;
  return box;
}

TEST(TerminalMessages, AQuestionIsPrintedOnlyWhenItIsAsked) {
  const MessageBoxRequest question = Box(BoxStyle::QUESTION_OK_CANCEL, "Write basic parameters?");
  std::ostringstream err;
  TerminalMessages script(err, "orna write");
  script.SetSubject("/dev/ttyUSB0");
  EXPECT_EQ(script.Show(question), BUTTON_OK);
  EXPECT_EQ(err.str(), "");

  for (const auto& [typed, answer] : {std::pair{"y\n", BUTTON_OK}, {"\n", BUTTON_CANCEL}, {"no\n", BUTTON_CANCEL}}) {
    std::ostringstream asked;
    std::istringstream in(typed);
    TerminalMessages terminal(asked, "orna write");
    terminal.SetSubject("/dev/ttyUSB0");
    terminal.AskOn(&in);
    EXPECT_EQ(terminal.Show(question), answer) << typed;
    EXPECT_EQ(asked.str(), "orna write: /dev/ttyUSB0: Write basic parameters? [y/N] ") << typed;
  }
}

TEST(TerminalMessages, ABareCompletedKeepsItsCaptionAndQuietKeepsOnlyFailures) {
  const MessageBoxRequest done = Box(BoxStyle::INFORMATION_OK, std::string(LoadString(str::kBasicParamsWritten)),
                                     "Transfer basic parameters", str::kBasicParamsWritten);
  const MessageBoxRequest failed = Box(BoxStyle::INFORMATION_OK, "Time out error", "No Response");
  std::ostringstream err, quietErr;
  TerminalMessages messages(err, "orna write");
  TerminalMessages quiet(quietErr, "orna write", true, true);
  for (TerminalMessages* m : {&messages, &quiet}) {
    m->Show(done);
    m->Show(failed);
  }
  EXPECT_EQ(err.str(), "orna write: Transfer basic parameters: Completed.\norna write: Time out error\n");
  EXPECT_EQ(quietErr.str(), "orna write: Time out error\n");
}

}  // namespace
}  // namespace orna::cli
