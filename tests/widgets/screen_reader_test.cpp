// What the screen-reader helpers hand to assistive tools: a labelled combo box's
// value as its description, a notification that carries the text said, Return
// on the focused button rather than on the dialog's default.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "support/qt_app.h"
#include "widgets/screen_reader.h"

namespace orna {
namespace {

class ScreenReader : public ::testing::Test {
 protected:
  ScreenReader() { testing::TestApp<QApplication>(); }
};

TEST_F(ScreenReader, ALabelledComboSaysItsValueAndKeepsItsOwnDescription) {
  QDialog dialog;
  auto* slot = new QComboBox(&dialog);
  slot->addItems({"SLOT 0", "SLOT 1"});
  (new QLabel("Slot No. :", &dialog))->setBuddy(slot);
  auto* kind = new QComboBox(&dialog);
  kind->addItems({"CONST", "ARRAY"});
  kind->setAccessibleDescription("What the segment holds");
  (new QLabel("Kind", &dialog))->setBuddy(kind);
  auto* alone = new QComboBox(&dialog);  // no label: its name is its value already
  alone->addItems({"Conveyor", "Labeler"});
  ServeScreenReaders(&dialog);

  EXPECT_EQ(slot->accessibleDescription(), "SLOT 0");
  EXPECT_EQ(kind->accessibleDescription(), "CONST. What the segment holds");
  EXPECT_EQ(alone->accessibleDescription(), "");
  slot->setCurrentIndex(1);
  kind->setCurrentIndex(1);
  alone->setCurrentIndex(1);
  EXPECT_EQ(slot->accessibleDescription(), "SLOT 1");
  EXPECT_EQ(kind->accessibleDescription(), "ARRAY. What the segment holds");
  EXPECT_EQ(alone->accessibleDescription(), "");
}

TEST_F(ScreenReader, AnAnnouncementIsANotificationOfTheWindowThatTakesNoFocus) {
  QDialog dialog;
  auto* button = new QPushButton("Read", &dialog);
  new QHBoxLayout(&dialog);
  dialog.layout()->addWidget(button);
  dialog.show();
  button->setFocus();
  EXPECT_EQ(LastAnnouncement(button), "");

  Announce(button, "SLOT 3, address 0000 - 017F");
  Announce(button, "SLOT 3, address 0180 - 02FF");
  EXPECT_EQ(LastAnnouncement(&dialog), "SLOT 3, address 0180 - 02FF");
  // One notification a window, shown again for each text, under the window itself.
  const QList<QWidget*> said = dialog.findChildren<QWidget*>("screenReaderAnnouncer");
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said[0]->isVisible());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(said[0])->role(), QAccessible::Notification);
  EXPECT_EQ(said[0]->focusPolicy(), Qt::NoFocus);
}

TEST_F(ScreenReader, ReturnPressesTheFocusedButtonNotTheDefault) {
  QDialog dialog;
  auto* ok = new QPushButton("OK", &dialog);
  auto* close = new QPushButton("Close", &dialog);
  ok->setDefault(true);
  close->setAutoDefault(false);
  int pressedOk = 0, pressedClose = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++pressedOk; });
  QObject::connect(close, &QPushButton::clicked, [&] { ++pressedClose; });
  ServeScreenReaders(&dialog);
  for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) QTest::keyClick(close, Qt::Key(key));
  EXPECT_EQ(pressedClose, 2);
  EXPECT_EQ(pressedOk, 0);
  close->setEnabled(false);  // a grayed button leaves Return to the dialog
  QTest::keyClick(close, Qt::Key_Return);
  EXPECT_EQ(pressedClose, 2);
}

}  // namespace
}  // namespace orna
