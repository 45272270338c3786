#include "edit/frame_editor_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

ProjectModel OneGroup(int mode, int slot) {
  ProjectModel m;
  m.groups.emplace_back();
  SetText(m.groups[0].name, "G");
  m.currentGroup = 0;
  m.editMode = int16_t(mode);
  m.currentFrameSlot = int16_t(slot);
  return m;
}

// Every dialog test needs the application before its first widget.
class FrameEditorDialogTest : public testing::DialogTest {};

bool Shown(QWidget& d, int id) { return FindControl(&d, id)->isVisible(); }

TEST_F(FrameEditorDialogTest, NewSendFrameFromTypingToStore) {
  ProjectModel model = OneGroup(ADD_SEND, 0);
  ScriptedMessages messages;
  FrameEditorDialog dialog(nullptr, model, messages);
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(dialog.windowTitle(), "Orna Editor");

  auto* direction = Control<QComboBox>(dialog, 302);
  EXPECT_FALSE(direction->isEnabled());
  EXPECT_EQ(direction->currentText(), "Send");
  EXPECT_FALSE(Shown(dialog, 305));
  EXPECT_FALSE(Shown(dialog, 306));
  EXPECT_TRUE(Shown(dialog, 307));
  EXPECT_FALSE(Shown(dialog, 303)) << "the area waits for Immediate Res. Sending";
  for (int k = 0; k < kSegments; ++k) {
    EXPECT_EQ(Control<QComboBox>(dialog, 310 + k)->currentText(), "NONE");
    EXPECT_FALSE(Shown(dialog, 320 + k));
    EXPECT_FALSE(Shown(dialog, 330 + k));
    EXPECT_FALSE(Shown(dialog, 340 + k));
    EXPECT_FALSE(Shown(dialog, 350 + k));
  }

  Click(dialog, 307);
  EXPECT_TRUE(Shown(dialog, 303));
  EXPECT_EQ(Control<QLabel>(dialog, 304)->text(), "Sending Area");
  Type(dialog, 303, "%mb5");
  EXPECT_EQ(Control<QLineEdit>(dialog, 303)->text(), "%MB5") << "the area takes capitals only";

  Type(dialog, 301, "ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(Control<QLineEdit>(dialog, 301)->text(), "ABCDEFGHIJKLMNOP") << "17 characters cannot be typed";
  Control<QComboBox>(dialog, 310)->setCurrentIndex(CONST);
  EXPECT_TRUE(Shown(dialog, 320));
  EXPECT_TRUE(Shown(dialog, 350));
  EXPECT_FALSE(Shown(dialog, 330));
  Type(dialog, 320, "01G2");

  Click(dialog, 1);
  EXPECT_EQ(messages.Texts(), Texts{"Editing Error : Data of Segment1 is invalid!"});
  EXPECT_TRUE(FocusedAndSelected(dialog, 320));
  EXPECT_TRUE(dialog.isVisible());

  messages.Clear();
  Type(dialog, 320, "0102");
  Click(dialog, 1);
  EXPECT_EQ(messages.Texts(), Texts{"Editing Error : You should select ARRAY!"});
  EXPECT_TRUE(FocusedAndSelected(dialog, 310));

  messages.Clear();
  Control<QComboBox>(dialog, 311)->setCurrentIndex(ARRAY);
  EXPECT_TRUE(Shown(dialog, 331));
  EXPECT_TRUE(Shown(dialog, 341));
  EXPECT_FALSE(Shown(dialog, 321));
  Type(dialog, 331, "13999");
  EXPECT_EQ(Control<QLineEdit>(dialog, 331)->text(), "1399");
  Click(dialog, 1);
  EXPECT_EQ(messages.Texts(), Texts{"Editing Error : Frame data maxium size is 1400l."});
  EXPECT_TRUE(FocusedAndSelected(dialog, 331));

  messages.Clear();
  Type(dialog, 331, "8");
  Click(dialog, 1);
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
  ProjectModel model = OneGroup(ADD_SEND, 0);
  ScriptedMessages messages;
  FrameEditorDialog dialog(nullptr, model, messages);
  ASSERT_TRUE(ShowActive(dialog));
  Control<QComboBox>(dialog, 310)->setCurrentIndex(CONST);
  auto* data = Control<QLineEdit>(dialog, 320);
  EXPECT_EQ(data->maxLength(), 64);
  Click(dialog, 350);
  EXPECT_EQ(data->maxLength(), 160);
  Type(dialog, 320, QString(100, 'x'));
  EXPECT_EQ(data->text().size(), 100);
  Click(dialog, 350);
  EXPECT_EQ(data->text().size(), 100) << "text already typed is neither cut nor converted";
  Type(dialog, 320, QString(70, 'A'));
  EXPECT_EQ(data->text().size(), 64);
}

TEST_F(FrameEditorDialogTest, RenamingALinkedSendFrameAsksBeforeItStores) {
  ProjectModel model = OneGroup(EDIT_SEND, 2);
  FrameGroup& g = model.groups[0];
  g.frames[0] = Frame("R0", RECEIVE, 0, "S1");
  g.frames[1] = Frame("R1", RECEIVE, 0, "S1");
  g.frames[2] = Frame("S1", SEND, 1);
  ScriptedMessages messages;
  FrameEditorDialog dialog(nullptr, model, messages);
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(Control<QLineEdit>(dialog, 301)->text(), "S1");
  EXPECT_TRUE(Control<QCheckBox>(dialog, 307)->isChecked());
  EXPECT_EQ(Control<QLineEdit>(dialog, 320)->text(), "5A");

  Type(dialog, 301, "S9");
  messages.answers = {BUTTON_OK, BUTTON_NO};
  Click(dialog, 1);
  EXPECT_EQ(messages.Texts(),
            (Texts{"This frame is for immediate response!", "Change immediate response [S1] into [S9]?"}));
  EXPECT_TRUE(FocusedAndSelected(dialog, 301));
  EXPECT_EQ(GetText(g.frames[0]->responseFrameName), "S1");
  EXPECT_FALSE(model.modified);

  messages.Clear();
  messages.answers = {BUTTON_OK, BUTTON_YES};
  Click(dialog, 1);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(GetText(g.frames[2]->name), "S9");
  EXPECT_EQ(GetText(g.frames[0]->responseFrameName), "S9");
  EXPECT_EQ(GetText(g.frames[1]->responseFrameName), "S9");
}

TEST_F(FrameEditorDialogTest, AReceiveFrameShowsItsLinkAndArea) {
  ProjectModel model = OneGroup(EDIT_RECEIVE, 0);
  FrameDef r = Frame("R0", RECEIVE, 0, "S1");
  SetText(r.area, "%MB7");
  r.segments[1].kind = SKIP;
  r.segments[1].length = 0xFFFF;
  model.groups[0].frames[0] = r;
  model.groups[0].frames[1] = Frame("S1", SEND, 1);
  ScriptedMessages messages;
  FrameEditorDialog dialog(nullptr, model, messages);
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(Control<QComboBox>(dialog, 302)->currentText(), "Receive");
  EXPECT_EQ(Control<QLabel>(dialog, 304)->text(), "Receiving Area");
  EXPECT_TRUE(Shown(dialog, 303));
  EXPECT_TRUE(Shown(dialog, 305));
  EXPECT_TRUE(Shown(dialog, 306));
  EXPECT_FALSE(Shown(dialog, 307));
  EXPECT_EQ(Control<QLineEdit>(dialog, 305)->text(), "S1");
  EXPECT_EQ(Control<QLineEdit>(dialog, 303)->text(), "%MB7");
  EXPECT_EQ(Control<QLineEdit>(dialog, 331)->text(), "FFFF");

  Type(dialog, 305, "R0");
  Click(dialog, 1);
  EXPECT_EQ(messages.Texts(), Texts{"Editing Error : Frame [R0] is receivig frame!"});
  EXPECT_TRUE(FocusedAndSelected(dialog, 305));
}

TEST_F(FrameEditorDialogTest, OpenFrameEditorRunsModally) {
  ProjectModel model = OneGroup(ADD_RECEIVE, 0);
  ScriptedMessages messages;
  OnModal cancel([](QDialog* d) { Click(d, 2); });
  EXPECT_FALSE(OpenFrameEditor(nullptr, model, messages));
  EXPECT_TRUE(cancel.ran());
  EXPECT_FALSE(model.groups[0].frames[0]);
  EXPECT_FALSE(model.modified);

  OnModal add([](QDialog* d) {
    Type(d, 301, "R0");
    Control<QComboBox>(d, 312)->setCurrentIndex(CONST);
    Click(d, 352);
    Type(d, 322, "A[CR]");
    Click(d, 1);
  });
  EXPECT_TRUE(OpenFrameEditor(nullptr, model, messages));
  EXPECT_TRUE(add.ran());
  EXPECT_TRUE(model.modified);
  ASSERT_TRUE(model.groups[0].frames[0]);
  const Segment& s = model.groups[0].frames[0]->segments[2];
  EXPECT_EQ(s.dataFormat, ASCII);
  EXPECT_EQ(s.length, 2);
  EXPECT_EQ(s.data[1], 0x0D);
  EXPECT_TRUE(messages.shown.empty());

  model.editMode = ADD_GROUP;  // not a frame mode: nothing opens
  EXPECT_FALSE(OpenFrameEditor(nullptr, model, messages));
}

// Room for 32 of the widest hex digit, as the field's font draws them.
int ThirtyTwoDigits(const QLineEdit* edit) {
  int widest = 0;
  for (QChar c : QStringLiteral("0123456789ABCDEF"))
    widest = std::max(widest, edit->fontMetrics().horizontalAdvance(QString(32, c)));
  return widest;
}

TEST_F(FrameEditorDialogTest, ConstDataShowsThirtyTwoDigitsNewOrReopenedAndStretches) {
  ProjectModel model = OneGroup(EDIT_SEND, 0);
  model.groups[0].frames[0] = Frame("S", SEND);
  ScriptedMessages messages;
  FrameEditorDialog reopened(nullptr, model, messages);
  ASSERT_TRUE(ShowActive(reopened));
  int reopenedWidth = Control<QLineEdit>(reopened, 320)->width();

  model.editMode = ADD_SEND;
  model.currentFrameSlot = 1;
  FrameEditorDialog dialog(nullptr, model, messages);
  ASSERT_TRUE(ShowActive(dialog));
  auto* data = Control<QLineEdit>(dialog, 323);
  Control<QComboBox>(dialog, 313)->setCurrentIndex(1);  // CONST, in a row that held nothing
  QApplication::processEvents();
  ASSERT_TRUE(data->isVisible());
  Type(dialog, 323, QString(64, 'F'));
  EXPECT_GE(TextRoom(data), ThirtyTwoDigits(data));
  EXPECT_EQ(data->width(), reopenedWidth) << "a new frame's field is as wide as a stored one's";

  int before = data->width();
  dialog.resize(dialog.width() + 400, dialog.height());
  QApplication::processEvents();
  EXPECT_GT(data->width(), before + 150) << "the field takes the room a wider dialog gives";
}

}  // namespace
}  // namespace orna
