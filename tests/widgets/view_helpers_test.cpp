/*
 * Pins what the caption and label helpers must give back for names holding "&" or markup.
 * QKeySequence::mnemonic serves as the probe: an empty result means that Qt finds no shortcut
 * letter to underline. The fixture creates the application first, because the label tests build
 * widgets.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>

#include "support/qt_app.h"
#include "widgets/plain_text.h"

namespace orna {
namespace {

class ViewHelpers : public ::testing::Test {
 protected:
  ViewHelpers() { testing::TestApp<QApplication>(); }
};

TEST_F(ViewHelpers, PlainCaptionShowsEveryAmpersandAndUnderlinesNothing) {
  for (const char* name : {"R&D", "&", "A&&B", "Pump&"}) {
    QString caption = PlainCaption(QString::fromLatin1(name));
    EXPECT_TRUE(QKeySequence::mnemonic(caption).isEmpty()) << name;
    // What a group box draws: each "&&" as one '&'.
    QString drawn = caption;
    // "A&&B" has to survive too, so each '&' is doubled singly: "A&&&&B" collapses to "A&&B"
    // again.
    drawn.replace(QStringLiteral("&&"), QStringLiteral("&"));
    EXPECT_EQ(drawn, QString::fromLatin1(name));
  }
  EXPECT_EQ(PlainCaption("Frame information[00:Req]"), "Frame information[00:Req]");
}

TEST_F(ViewHelpers, PlainTextLabelsReadNoMarkup) {
  QLabel free;
  SetPlainText(&free, "<b>Pump</b> & Co");
  EXPECT_EQ(free.textFormat(), Qt::PlainText);
  EXPECT_EQ(free.text(), "<b>Pump</b> & Co");

  QLineEdit field;
  QLabel buddy;
  buddy.setBuddy(&field);
  SetPlainText(&buddy, "R&D");
  EXPECT_TRUE(QKeySequence::mnemonic(buddy.text()).isEmpty()) << "a buddy label would underline D";
}

}  // namespace
}  // namespace orna
