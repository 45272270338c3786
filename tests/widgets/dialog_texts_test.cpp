// What every editing dialog owes its user beyond its own behaviour: each text it
// shows comes through the translators (the string table's too), and each field
// is tied to its label and named for assistive tools.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTranslator>
#include <functional>
#include <memory>
#include <set>

#include "edit/frame_editor_dialog.h"
#include "edit/group_editor_dialog.h"
#include "mail/address_book_dialog.h"
#include "mail/group_dialog.h"
#include "mail/item_dialog.h"
#include "mail/mail_messages.h"
#include "mail/mail_settings_dialog.h"
#include "mail/message_dialog.h"
#include "mail/message_list_dialog.h"
#include "mail/user_dialog.h"
#include "params/basic_params.h"
#include "params/basic_params_dialog.h"
#include "print/about_dialog.h"
#include "print/preview_dialog.h"
#include "print/printing_window.h"
#include "print/report.h"
#include "res/strings.h"
#include "support/project_builders.h"
#include "support/qt_app.h"
#include "support/scripted_messages.h"
#include "widgets/dialog_support.h"

namespace orna {
namespace {

// Puts a mark before every text it is asked for, so that a text shown without
// the mark never went through translation. The mark is not Latin-1, so the
// texts' way from UTF-8 to the screen is tried too.
const QString kMark = QString::fromUtf8("\xE2\x80\xB9");  // U+2039

class MarkingTranslator : public QTranslator {
 public:
  // A QTranslator with no file loaded counts as empty, and installTranslator() returns false for
  // an empty one, which would fail the tests' ASSERT.
  bool isEmpty() const override { return false; }
  // Context, disambiguation and count are ignored: whatever the caller asks for, the source text
  // comes back with the mark in front.
  QString translate(const char*, const char* source, const char*, int) const override {
    return kMark + QString::fromUtf8(source);
  }
};

struct Fixture {
  ProjectModel model = testing::FullProject(VORNA);
  testing::ScriptedMessages messages;
  MessageEditor editor = OpenMessageEditor(model, 0);
  GroupEdit groupEdit{ADD_GROUP, 0};
};

struct DialogCase {
  // Also the last part of the test's name, so it must be unique in the table and hold only letters
  // and digits.
  const char* name;
  // Builds the dialog, and may first adjust the fixture's model to what the dialog expects.
  std::function<std::unique_ptr<QDialog>(Fixture&)> make;
  std::set<int> dataTexts = {};   // controls that show values, not words: never translated
  std::set<int> unlabelled = {};  // edits under a shared column heading: named, no buddy
};

const DialogCase kDialogs[] = {
    {"FrameEditor",
     [](Fixture& f) { return std::make_unique<FrameEditorDialog>(nullptr, f.model, FrameEdit{0, ADD_SEND, 0}, f.messages); },
     {},
     {frame_ctl::kData, frame_ctl::kData + 1, frame_ctl::kData + 2, frame_ctl::kData + 3, frame_ctl::kData + 4,
      frame_ctl::kData + 5, frame_ctl::kData + 6, frame_ctl::kData + 7}},
    {"GroupEditor",
     [](Fixture& f) { return std::make_unique<GroupEditorDialog>(nullptr, f.model, f.groupEdit, f.messages); }},
    {"BasicParameters",
     [](Fixture& f) { return std::make_unique<BasicParamsDialog>(nullptr, f.model, f.messages); },
     {basic_ctl::kPlcType, basic_ctl::kMedia}},  // model and media names
    {"MailSettings",
     [](Fixture& f) { return std::make_unique<MailSettingsDialog>(nullptr, f.model, f.messages); },
     {},
     {mail_ctl::kStopToRunAddress, mail_ctl::kStopToRunMessage, mail_ctl::kRunToStopAddress,
      mail_ctl::kRunToStopMessage, mail_ctl::kErrorAddress, mail_ctl::kErrorMessage}},
    {"AddressBook", [](Fixture& f) { return std::make_unique<AddressBookDialog>(nullptr, f.model, f.messages); }},
    {"EditAddress", [](Fixture& f) { return std::make_unique<UserDialog>(nullptr, f.model, 0); }},
    {"MailGroup", [](Fixture& f) { return std::make_unique<GroupDialog>(nullptr, f.model, f.messages, 1); }},
    {"MessageList", [](Fixture& f) { return std::make_unique<MessageListDialog>(nullptr, f.model, f.messages); }},
    {"Message", [](Fixture& f) { return std::make_unique<MessageDialog>(nullptr, f.model, f.messages, 0); }},
    {"Item",
     [](Fixture& f) {
       return std::make_unique<ItemDialog>(nullptr, f.model, f.messages, f.editor, ADD_MAIL_ITEM, -1);
     }},
    {"Preview", [](Fixture& f) { return std::make_unique<PreviewDialog>(nullptr, BuildReport(f.model)); }},
    {"Printing", [](Fixture&) { return std::make_unique<PrintingWindow>(nullptr); }},
    {"About",
     [](Fixture&) { return std::make_unique<AboutDialog>(nullptr); },
     {about_ctl::kVersion, about_ctl::kDate}},  // version and date
};

// GoogleTest finds this by the argument's namespace and prints the name in its messages; without
// it a case would show as raw bytes.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

// An object without the property gives 0, so 0 must not be listed in dataTexts or unlabelled: it
// would cover every control that has no id.
int IdOf(const QObject* o) { return o->property("controlId").toInt(); }

// Every word the dialog shows, with where it is shown.
std::vector<std::pair<QString, QString>> ShownTexts(QDialog& d, const std::set<int>& dataTexts) {
  // The title goes in directly, past the filter below, so a dialog without a title fails the test
  // for its missing mark.
  std::vector<std::pair<QString, QString>> texts{{"title", d.windowTitle()}};
  auto add = [&](const QObject* o, const QString& text) {
    // An empty text has nothing to translate. Items of a combo box are filtered by the id of the
    // box itself.
    if (!text.isEmpty() && !dataTexts.count(IdOf(o))) texts.emplace_back(o->metaObject()->className(), text);
  };
  // findChildren() searches all levels, so controls inside group boxes are covered. The contents
  // of line edits are values and are not collected.
  for (QLabel* l : d.findChildren<QLabel*>()) add(l, l->text());
  for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) add(b, b->text());
  for (QGroupBox* g : d.findChildren<QGroupBox*>()) add(g, g->title());
  for (QComboBox* c : d.findChildren<QComboBox*>())
    for (int i = 0; i < c->count(); ++i) add(c, c->itemText(i));
  return texts;
}

std::string CaseName(const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; }

class DialogTexts : public ::testing::TestWithParam<DialogCase> {
 protected:
  DialogTexts() { testing::TestApp<QApplication>(); }
};

TEST_P(DialogTexts, EveryWordShownComesThroughTheTranslators) {
  MarkingTranslator translator;
  // Installed before the fixture and the dialog exist, because texts set while they are built
  // would otherwise lack the mark.
  ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
  Fixture f;
  // Declared after the fixture, so the dialog is destroyed first, while the model and messages it
  // was given still exist.
  std::unique_ptr<QDialog> dialog = GetParam().make(f);
  dialog->show();
  // Collected while the translator is installed: removing it sends a language change, after which
  // a dialog could set its texts again.
  std::vector<std::pair<QString, QString>> texts = ShownTexts(*dialog, GetParam().dataTexts);
  QCoreApplication::removeTranslator(&translator);

  // The title alone makes one entry, so at least one more text must have been found; otherwise the
  // loop would prove next to nothing.
  EXPECT_GT(texts.size(), 1u);
  for (const auto& [where, text] : texts)
    EXPECT_TRUE(text.startsWith(kMark)) << where.toStdString() << ": " << text.toStdString();
}

TEST_P(DialogTexts, EveryFieldIsNamedAndTiedToItsLabel) {
  Fixture f;
  std::unique_ptr<QDialog> dialog = GetParam().make(f);
  std::set<QWidget*> buddies;
  for (QLabel* l : dialog->findChildren<QLabel*>())
    if (l->buddy()) buddies.insert(l->buddy());

  for (QLineEdit* e : dialog->findChildren<QLineEdit*>()) {
    // An editable combo box has a line edit as its child. The box itself is checked for its name
    // further down.
    if (e->parent() && qobject_cast<QComboBox*>(e->parent())) continue;  // a list's own edit
    EXPECT_FALSE(e->accessibleName().isEmpty()) << "edit " << IdOf(e);
    // An edit listed as unlabelled must have no label tied to it, and any other must have one.
    // Since buddies is a set, two labels tied to the same edit still count as 1.
    EXPECT_EQ(buddies.count(e), GetParam().unlabelled.count(IdOf(e)) ? 0u : 1u) << "edit " << IdOf(e);
  }
  // Combo boxes and lists are checked for a name only, not for a label tied to them.
  for (QComboBox* c : dialog->findChildren<QComboBox*>())
    EXPECT_FALSE(c->accessibleName().isEmpty()) << "list " << IdOf(c);
  for (QListWidget* l : dialog->findChildren<QListWidget*>())
    EXPECT_FALSE(l->accessibleName().isEmpty()) << "list " << IdOf(l);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogTexts, ::testing::ValuesIn(kDialogs), CaseName);

TEST(StringTableTranslation, FollowsTheInstalledTranslators) {
  testing::TestApp<QApplication>();
  MarkingTranslator translator;
  ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
  EXPECT_EQ(LoadString(str::kFrameEditor),
            "\xE2\x80\xB9"
            "Frame Editor");
  EXPECT_EQ(SourceString(str::kFrameEditor), "Frame Editor");
  EXPECT_EQ(InvalidEventMessageFormat(),
            "\xE2\x80\xB9"
            "Invalid Event Message[%s]");
  testing::ScriptedMessages messages;
  ShowMessageById(messages, nullptr, str::kInvalidSelfStationNo, str::kOrnaEditor, BoxStyle::WARNING_OK);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text,
            "\xE2\x80\xB9"
            "Editing Error : Self Station No [ 0 ~ 63 ]");
  EXPECT_EQ(messages.shown[0].caption,
            "\xE2\x80\xB9"
            "Orna Editor");

  QCoreApplication::removeTranslator(&translator);
  EXPECT_EQ(LoadString(str::kFrameEditor), "Frame Editor") << "without a translator the table's own texts come back";
  EXPECT_EQ(InvalidEventMessageFormat(), kInvalidEventMessage);
}

}  // namespace
}  // namespace orna
