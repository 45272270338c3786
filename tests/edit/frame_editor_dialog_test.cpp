#include "edit/frame_editor_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>

#include "common/text_field.h"
#include "support/dialog_driver.h"
#include "support/project_builders.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

using testing::Click;
using testing::Control;
using testing::FocusedAndSelected;
using testing::OnModal;
using testing::ScriptedMessages;
using testing::ShowActive;
using testing::TextRoom;
using testing::Type;
using Texts = std::vector<std::string>;

// The frames of these tests hold the byte 5A.
FrameDef Frame(const char* name, FrameDirection dir, int immediate = 0, const char* response = "") {
  return testing::LinkedFrame(name, dir, immediate, response, 0x5A);
}

// One group "G", which the frame editor works in.
ProjectModel OneGroup() {
  ProjectModel m;
  m.groups.emplace_back();
  SetText(m.groups[0].name, "G");
  return m;
}

// Every dialog test needs the application before its first widget.
class FrameEditorDialogTest : public testing::DialogTest {};

// isVisible() is true only when every ancestor is shown as well, so this means something only
// after ShowActive.
bool Shown(QWidget& d, int id) { return FindControl(&d, id)->isVisible(); }

TEST_F(FrameEditorDialogTest, NewSendFrameFromTypingToStore) {
  ProjectModel model = OneGroup();
  FrameEdit edit{0, ADD_SEND, 0};
  ScriptedMessages messages;
  FrameEditorDialog dialog(nullptr, model, edit, messages);
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(dialog.windowTitle(), "New Frame");

  auto* direction = Control<QComboBox>(dialog, frame_ctl::kDirection);
  EXPECT_FALSE(direction->isEnabled());
  EXPECT_EQ(direction->currentText(), "Send");
  EXPECT_FALSE(Shown(dialog, frame_ctl::kResponse));
  EXPECT_FALSE(Shown(dialog, frame_ctl::kResponseLabel));
  EXPECT_TRUE(Shown(dialog, frame_ctl::kImmediate));
  EXPECT_FALSE(Shown(dialog, frame_ctl::kArea)) << "the area waits for Immediate Res. Sending";
  for (int k = 0; k < kSegments; ++k) {
    EXPECT_EQ(Control<QComboBox>(dialog, frame_ctl::kKind + k)->currentText(), "NONE");
    EXPECT_FALSE(Shown(dialog, frame_ctl::kData + k));
    EXPECT_FALSE(Shown(dialog, frame_ctl::kSize + k));
    EXPECT_FALSE(Shown(dialog, frame_ctl::kSizeLabel + k));
    EXPECT_FALSE(Shown(dialog, frame_ctl::kAscii + k));
  }

  Click(dialog, frame_ctl::kImmediate);
  EXPECT_TRUE(Shown(dialog, frame_ctl::kArea));
  EXPECT_EQ(Control<QLabel>(dialog, frame_ctl::kAreaLabel)->text(), "Sending Area");
  Type(dialog, frame_ctl::kArea, "%mb5");
  EXPECT_EQ(Control<QLineEdit>(dialog, frame_ctl::kArea)->text(), "%MB5") << "the area takes capitals only";

  Type(dialog, frame_ctl::kName, "ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(Control<QLineEdit>(dialog, frame_ctl::kName)->text(), "ABCDEFGHIJKLMNOP")
      << "17 characters cannot be typed";
  Control<QComboBox>(dialog, frame_ctl::kKind)->setCurrentIndex(CONST);
  EXPECT_TRUE(Shown(dialog, frame_ctl::kData));
  EXPECT_TRUE(Shown(dialog, frame_ctl::kAscii));
  EXPECT_FALSE(Shown(dialog, frame_ctl::kSize));
  Type(dialog, frame_ctl::kData, "01G2");

  Click(dialog, kOkButtonId);
  EXPECT_EQ(messages.FirstLines(), Texts{"Editing Error : Data of Segment1 is invalid!"});
  EXPECT_TRUE(FocusedAndSelected(dialog, frame_ctl::kData));
  EXPECT_TRUE(dialog.isVisible());

  messages.Clear();
  Type(dialog, frame_ctl::kData, "0102");
  Click(dialog, kOkButtonId);
  EXPECT_EQ(messages.Texts(), Texts{"Editing Error : You should select ARRAY!"});
  EXPECT_TRUE(FocusedAndSelected(dialog, frame_ctl::kKind));

  messages.Clear();
  Control<QComboBox>(dialog, frame_ctl::kKind + 1)->setCurrentIndex(ARRAY);
  EXPECT_TRUE(Shown(dialog, frame_ctl::kSize + 1));
  EXPECT_TRUE(Shown(dialog, frame_ctl::kSizeLabel + 1));
  EXPECT_FALSE(Shown(dialog, frame_ctl::kData + 1));
  Type(dialog, frame_ctl::kSize + 1, "13999");
  EXPECT_EQ(Control<QLineEdit>(dialog, frame_ctl::kSize + 1)->text(), "1399");
  Click(dialog, kOkButtonId);
  EXPECT_EQ(messages.Texts(), Texts{"Editing Error : Frame data maxium size is 1400l."});
  EXPECT_TRUE(FocusedAndSelected(dialog, frame_ctl::kSize + 1));

  messages.Clear();
  Type(dialog, frame_ctl::kSize + 1, "8");
  Click(dialog, kOkButtonId);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(model.modified);
  ASSERT_TRUE(model.groups[0].frames[0]);
  const FrameDef& f = *model.groups[0].frames[0];
  EXPECT_EQ(GetText(f.name), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(f.direction, SEND);
  EXPECT_EQ(f.immediateResponse, 1);
  EXPECT_EQ(GetText(f.area), "%MB5");
  EXPECT_EQ(f.segments[0].length, 2);
  EXPECT_EQ(f.segments[1].kind, ARRAY);
  EXPECT_EQ(f.segments[1].length, 8);
}

TEST_F(FrameEditorDialogTest, TheAsciiBoxSetsTheDataLimitWithoutCuttingTheText) {
  ProjectModel model = OneGroup();
  FrameEdit edit{0, ADD_SEND, 0};
  ScriptedMessages messages;
  FrameEditorDialog dialog(nullptr, model, edit, messages);
  ASSERT_TRUE(ShowActive(dialog));
  Control<QComboBox>(dialog, frame_ctl::kKind)->setCurrentIndex(CONST);
  auto* data = Control<QLineEdit>(dialog, frame_ctl::kData);
  EXPECT_EQ(data->maxLength(), 64);
  Click(dialog, frame_ctl::kAscii);
  EXPECT_EQ(data->maxLength(), 160);
  Type(dialog, frame_ctl::kData, QString(100, 'x'));
  EXPECT_EQ(data->text().size(), 100);
  Click(dialog, frame_ctl::kAscii);
  EXPECT_EQ(data->text().size(), 100) << "text already typed is neither cut nor converted";
  Type(dialog, frame_ctl::kData, QString(70, 'A'));
  EXPECT_EQ(data->text().size(), 64);
}

TEST_F(FrameEditorDialogTest, RenamingALinkedSendFrameAsksBeforeItStores) {
  ProjectModel model = OneGroup();
  FrameEdit edit{0, EDIT_SEND, 2};
  FrameGroup& g = model.groups[0];
  g.frames[0] = Frame("R0", RECEIVE, 0, "S1");
  g.frames[1] = Frame("R1", RECEIVE, 0, "S1");
  g.frames[2] = Frame("S1", SEND, 1);
  ScriptedMessages messages;
  FrameEditorDialog dialog(nullptr, model, edit, messages);
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(Control<QLineEdit>(dialog, frame_ctl::kName)->text(), "S1");
  EXPECT_TRUE(Control<QCheckBox>(dialog, frame_ctl::kImmediate)->isChecked());
  EXPECT_EQ(Control<QLineEdit>(dialog, frame_ctl::kData)->text(), "5A");

  Type(dialog, frame_ctl::kName, "S9");
  messages.answers = {BUTTON_OK, BUTTON_NO};
  Click(dialog, kOkButtonId);
  EXPECT_EQ(messages.Texts(),
            (Texts{"This frame is for immediate response!", "Change immediate response [S1] into [S9]?"}));
  EXPECT_TRUE(FocusedAndSelected(dialog, frame_ctl::kName));
  EXPECT_EQ(GetText(g.frames[0]->responseFrameName), "S1");
  EXPECT_FALSE(model.modified);

  messages.Clear();
  messages.answers = {BUTTON_OK, BUTTON_YES};
  Click(dialog, kOkButtonId);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(GetText(g.frames[2]->name), "S9");
  EXPECT_EQ(GetText(g.frames[0]->responseFrameName), "S9");
  EXPECT_EQ(GetText(g.frames[1]->responseFrameName), "S9");
}

TEST_F(FrameEditorDialogTest, AReceiveFrameShowsItsLinkAndArea) {
  ProjectModel model = OneGroup();
  FrameEdit edit{0, EDIT_RECEIVE, 0};
  FrameDef r = Frame("R0", RECEIVE, 0, "S1");
  SetText(r.area, "%MB7");
  r.segments[1].kind = SKIP;
  r.segments[1].length = 0xFFFF;
  model.groups[0].frames[0] = r;
  model.groups[0].frames[1] = Frame("S1", SEND, 1);
  ScriptedMessages messages;
  FrameEditorDialog dialog(nullptr, model, edit, messages);
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(Control<QComboBox>(dialog, frame_ctl::kDirection)->currentText(), "Receive");
  EXPECT_EQ(Control<QLabel>(dialog, frame_ctl::kAreaLabel)->text(), "Receiving Area");
  EXPECT_TRUE(Shown(dialog, frame_ctl::kArea));
  EXPECT_TRUE(Shown(dialog, frame_ctl::kResponse));
  EXPECT_TRUE(Shown(dialog, frame_ctl::kResponseLabel));
  EXPECT_FALSE(Shown(dialog, frame_ctl::kImmediate));
  EXPECT_EQ(Control<QLineEdit>(dialog, frame_ctl::kResponse)->text(), "S1");
  EXPECT_EQ(Control<QLineEdit>(dialog, frame_ctl::kArea)->text(), "%MB7");
  EXPECT_EQ(Control<QLineEdit>(dialog, frame_ctl::kSize + 1)->text(), "FFFF");

  Type(dialog, frame_ctl::kResponse, "R0");
  Click(dialog, kOkButtonId);
  EXPECT_EQ(messages.Texts(), Texts{"Editing Error : Frame [R0] is receivig frame!"});
  EXPECT_TRUE(FocusedAndSelected(dialog, frame_ctl::kResponse));
}

TEST_F(FrameEditorDialogTest, OpenFrameEditorRunsModally) {
  ProjectModel model = OneGroup();
  FrameEdit edit{0, ADD_RECEIVE, 0};
  ScriptedMessages messages;
  OnModal cancel([](QDialog* d) { Click(d, kCancelButtonId); });
  EXPECT_FALSE(OpenFrameEditor(nullptr, model, edit, messages));
  EXPECT_TRUE(cancel.ran());
  EXPECT_FALSE(model.groups[0].frames[0]);
  EXPECT_FALSE(model.modified);

  OnModal add([](QDialog* d) {
    Type(d, frame_ctl::kName, "R0");
    Control<QComboBox>(d, frame_ctl::kKind + 2)->setCurrentIndex(CONST);
    Click(d, frame_ctl::kAscii + 2);
    Type(d, frame_ctl::kData + 2, "A[CR]");
    Click(d, kOkButtonId);
  });
  EXPECT_TRUE(OpenFrameEditor(nullptr, model, edit, messages));
  EXPECT_TRUE(add.ran());
  EXPECT_TRUE(model.modified);
  ASSERT_TRUE(model.groups[0].frames[0]);
  const Segment& s = model.groups[0].frames[0]->segments[2];
  EXPECT_EQ(s.dataFormat, ASCII);
  EXPECT_EQ(s.length, 2);
  EXPECT_EQ(s.data[1], 0x0D);
  EXPECT_TRUE(messages.shown.empty());

  // Not a frame mode, no such group, no such slot: nothing opens.
  for (const FrameEdit& none : {FrameEdit{0, ADD_GROUP, 0}, FrameEdit{1, ADD_RECEIVE, 0}, FrameEdit{-1, ADD_RECEIVE, 0},
                                FrameEdit{0, ADD_RECEIVE, kMaxFrames}})
    EXPECT_FALSE(OpenFrameEditor(nullptr, model, none, messages));
}

// Room for `count` of the widest hex digit, as the field's font draws them.
int WidestDigits(const QLineEdit* edit, int count) {
  // Measures a whole run of each digit instead of multiplying one width by count, because
  // horizontalAdvance returns whole pixels and a rounding error would grow 64 times.
  int widest = 0;
  for (QChar c : QStringLiteral("0123456789ABCDEF"))
    widest = std::max(widest, edit->fontMetrics().horizontalAdvance(QString(count, c)));
  return widest;
}

// Also run at twice the scale (QT_SCALE_FACTOR=2, tests/edit/CMakeLists.txt).
TEST_F(FrameEditorDialogTest, ConstDataShowsAllSixtyFourDigitsFromTheStartNewOrReopened) {
  ProjectModel model = OneGroup();
  FrameEdit edit{0, EDIT_SEND, 0};
  model.groups[0].frames[0] = testing::MakeFrame(
      "S", SEND, {testing::ConstSegment({0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                                         0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15,
                                         0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F})});
  ScriptedMessages messages;
  FrameEditorDialog reopened(nullptr, model, edit, messages);
  ASSERT_TRUE(ShowActive(reopened));
  auto* stored = Control<QLineEdit>(reopened, frame_ctl::kData);
  EXPECT_EQ(stored->text().size(), 64);
  EXPECT_EQ(stored->cursorPosition(), 0) << "an opened frame shows the start of its data";
#ifndef _WIN32
  // The offscreen platform on Windows has no font database to find a fixed-pitch font in.
  EXPECT_TRUE(QFontInfo(stored->font()).fixedPitch());
#endif
  EXPECT_GE(TextRoom(stored), WidestDigits(stored, 64));
  const int reopenedWidth = stored->width();
  // The whole dialog fits 1366x768 device-independent pixels: a 1366x768 screen at
  // 1x, a 2732x1536 one at 2x.
  EXPECT_LE(reopened.width(), 1366) << "at scale " << reopened.devicePixelRatioF();
  EXPECT_LE(reopened.height(), 768 - 60) << "room left for a panel and the title bar";

  edit = {0, ADD_SEND, 1};
  FrameEditorDialog dialog(nullptr, model, edit, messages);
  ASSERT_TRUE(ShowActive(dialog));
  auto* data = Control<QLineEdit>(dialog, frame_ctl::kData + 7);
  Control<QComboBox>(dialog, frame_ctl::kKind + 7)->setCurrentIndex(CONST);  // the last row, which held nothing
  QApplication::processEvents();
  ASSERT_TRUE(data->isVisible());
  Type(dialog, frame_ctl::kData + 7, QString(64, 'F'));
  EXPECT_GE(TextRoom(data), WidestDigits(data, 64));
  EXPECT_EQ(data->width(), reopenedWidth) << "a new frame's field is as wide as a stored one's";

  int before = data->width();
  dialog.resize(dialog.width() + 400, dialog.height());
  QApplication::processEvents();
  EXPECT_GT(data->width(), before + 150) << "the field takes the room a wider dialog gives";
}

// The counts follow the typing: each segment's bytes and the frame against its limit.
TEST_F(FrameEditorDialogTest, CountsTheBytesOfEachSegmentAndTheFrame) {
  ProjectModel model = OneGroup();
  FrameEdit edit{0, ADD_SEND, 0};
  ScriptedMessages messages;
  FrameEditorDialog dialog(nullptr, model, edit, messages);
  ASSERT_TRUE(ShowActive(dialog));
  auto* total = dialog.findChild<QLabel*>("frameTotal");
  ASSERT_NE(total, nullptr);
  auto count = [&](int k) {
    return qobject_cast<QLabel*>(
               Control<QLineEdit>(dialog, frame_ctl::kData + k)->parentWidget()->findChildren<QLabel*>().last())
        ->text();
  };
  struct Row {
    int kind;
    bool ascii;
    const char* data;  // CONST data, or the size of an ARRAY
    const char* shown;
  };
  const Row rows[] = {
      {CONST, false, "0102", "2 bytes"},
      {CONST, true, "AB[CR]", "3 bytes"},
      {CONST, false, "0G1", "? bytes"},  // not hex: no bytes yet
      {ARRAY, false, "1000", "1000 bytes"},
  };
  for (int k = 0; k < int(std::size(rows)); ++k) {
    const Row& r = rows[k];
    Control<QComboBox>(dialog, frame_ctl::kKind + k)->setCurrentIndex(r.kind);
    if (r.kind == CONST) {
      if (r.ascii) Click(dialog, frame_ctl::kAscii + k);
      Type(dialog, frame_ctl::kData + k, r.data);
    } else {
      Type(dialog, frame_ctl::kSize + k, r.data);
    }
    EXPECT_EQ(count(k), r.shown) << "segment " << k + 1;
  }
  EXPECT_EQ(total->text(), "Frame: 1005 of 2048 bytes");
  Click(dialog, frame_ctl::kImmediate);  // an immediate-response send frame is held to 1400
  EXPECT_EQ(total->text(), "Frame: 1005 of 1400 bytes");
  Control<QComboBox>(dialog, frame_ctl::kKind + 4)->setCurrentIndex(ARRAY);
  Type(dialog, frame_ctl::kSize + 4, "800");
  EXPECT_EQ(total->text(), "Frame: 1805 of 1400 bytes - too long");
}

TEST_F(FrameEditorDialogTest, TheAsciiBoxConvertsTheDataWhereTheBytesAllow) {
  ProjectModel model = OneGroup();
  FrameEdit edit{0, ADD_SEND, 0};
  ScriptedMessages messages;
  FrameEditorDialog dialog(nullptr, model, edit, messages);
  ASSERT_TRUE(ShowActive(dialog));
  Control<QComboBox>(dialog, frame_ctl::kKind)->setCurrentIndex(CONST);
  auto* data = Control<QLineEdit>(dialog, frame_ctl::kData);
  struct Case {
    const char* typed;
    const char* turned;  // after a click on the box
    const char* back;    // after a second click
  };
  const Case cases[] = {
      {"41420D20", "AB[CR][SP]", "41420D20"},
      {"7f00", "[DEL][NUL]", "7F00"},
      {"80", "80", "80"},        // no ASCII form: the box stays at hex
      {"0G1", "0G1", "304731"},  // not hex: taken as the ASCII it is, then shown in hex
  };
  for (const Case& c : cases) {
    Type(dialog, frame_ctl::kData, c.typed);
    Click(dialog, frame_ctl::kAscii);
    EXPECT_EQ(data->text(), c.turned) << c.typed;
    EXPECT_EQ(Control<QCheckBox>(dialog, frame_ctl::kAscii)->isChecked(), c.typed != std::string("80")) << c.typed;
    Click(dialog, frame_ctl::kAscii);
    EXPECT_EQ(data->text(), c.back) << c.typed;
  }
  EXPECT_FALSE(Control<QCheckBox>(dialog, frame_ctl::kAscii)->isChecked());
}

}  // namespace
}  // namespace orna
