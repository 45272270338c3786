// Each dialog as a screen reader finds it: the tree of accessible objects the
// offscreen platform exposes, walked as an assistive tool walks it. Every control
// is named, a field is tied to its label and described by its range and unit,
// every button has a mnemonic, and Tab goes in reading order.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
#include "online/memory_dialog.h"
#include "online/remote_dialog.h"
#include "online/scan_dialog.h"
#include "online/transfer_dialog.h"
#include "online/verify_dialog.h"
#include "online/window_thread.h"
#include "params/basic_params_dialog.h"
#include "print/about_dialog.h"
#include "print/preview_dialog.h"
#include "print/report.h"
#include "support/project_builders.h"
#include "support/qt_app.h"
#include "support/scripted_messages.h"
#include "res/strings.h"
#include "widgets/dialog_support.h"

namespace orna {
namespace {

struct Fixture {
  ProjectModel model = testing::FullProject(VORNA);
  testing::ScriptedMessages messages;
  MessageEditor editor = OpenMessageEditor(model, 0);
  LinkState link;
  WorkerPorts ports{messages, link};
  TransferChoice choice;
  GroupEdit groupEdit{ADD_GROUP, 0};
};

struct DialogCase {
  const char* name;
  std::function<std::unique_ptr<QDialog>(Fixture&)> make;
  std::set<int> unlabelled = {};  // fields under a shared column heading: named, no label of their own
};

const DialogCase kDialogs[] = {
    {"FrameEditor",
     [](Fixture& f) { return std::make_unique<FrameEditorDialog>(nullptr, f.model, FrameEdit{0, ADD_SEND, 0}, f.messages); },
     {frame_ctl::kData, frame_ctl::kData + 1, frame_ctl::kData + 2, frame_ctl::kData + 3, frame_ctl::kData + 4,
      frame_ctl::kData + 5, frame_ctl::kData + 6, frame_ctl::kData + 7}},
    {"GroupEditor", [](Fixture& f) { return std::make_unique<GroupEditorDialog>(nullptr, f.model, f.groupEdit, f.messages); }},
    {"BasicParameters", [](Fixture& f) { return std::make_unique<BasicParamsDialog>(nullptr, f.model, f.messages); }},
    {"MailSettings",
     [](Fixture& f) { return std::make_unique<MailSettingsDialog>(nullptr, f.model, f.messages); },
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
    {"Transfer",
     [](Fixture& f) {
       return std::make_unique<TransferDialog>(nullptr, str::kWriteDialogTitle, f.choice, [](const TransferChoice&, Owner) {});
     }},
    {"Memory", [](Fixture& f) { return std::make_unique<MemoryDialog>(nullptr, f.ports.ctx, f.link.slot); }},
    {"Scan", [](Fixture& f) { return std::make_unique<ScanDialog>(nullptr, f.ports.ctx); }},
    {"Remote", [](Fixture& f) { return std::make_unique<RemoteDialog>(nullptr, f.link, f.messages); }},
    {"Differences",
     [](Fixture&) {
       return std::make_unique<DifferencesWindow>(nullptr, QStringList{"a: 1 -> 2", "b: 3 -> 4"}, 3);
     }},
    {"Preview", [](Fixture& f) { return std::make_unique<PreviewDialog>(nullptr, BuildReport(f.model)); }},
    {"About", [](Fixture&) { return std::make_unique<AboutDialog>(nullptr); }},
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }
// Gives names such as Dialogs/AccessibleTree.TabGoesInReadingOrder/Scan in place of a bare index.
std::string CaseName(const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; }

// Every object below `root`, in the order a screen reader walks them.
void Walk(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& out) {
  // The size limit ends the recursion if a child ever leads back to one of its ancestors. It is
  // tested before the push, so the list holds 5001 nodes at most.
  if (!node || out.size() > 5000) return;
  out.push_back(node);
  // The node was pushed before its children, so the list is in pre-order: a container comes ahead
  // of what it holds.
  for (int i = 0; i < node->childCount(); ++i) Walk(node->child(i), out);
}

// Walk does not filter, so hidden controls can be among the nodes. The tests ask here before they
// demand anything of one.
bool Shown(QAccessibleInterface* node) {
  const QAccessible::State state = node->state();
  return !state.invisible && !state.offscreen;
}

std::string Where(QAccessibleInterface* node) {
  // A node need not have a QObject behind it, as with the items of a list or the cells of a table;
  // such a node is printed as "?" with its accessible name.
  QObject* o = node->object();
  return (o ? o->objectName().toStdString() + " " + o->metaObject()->className() : std::string("?")) + " \"" +
         node->text(QAccessible::Name).toStdString() + "\"";
}

// Lists, tables and trees count as a whole. Their rows and cells, like static text and group
// boxes, fall to the default and need no name here.
bool Interactive(QAccessible::Role role) {
  switch (role) {
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::Button:
    case QAccessible::SpinBox:
    case QAccessible::ProgressBar:
      return true;
    default:
      return false;
  }
}

// A mnemonic: an & that is not the escape of a shown &.
bool HasMnemonic(const QString& text) {
  // Stopping one short of the end keeps text[i + 1] in range, and means that a trailing & is not
  // taken for a mnemonic.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] != QLatin1Char('&')) return true;
    // Together with the loop's own step this jumps the whole pair. In "R&&D" the second & would
    // otherwise be seen in front of D and count as a mnemonic; in "A && &B" the pair is passed
    // over and the & before B is found.
    ++i;
  }
  return false;
}

// Holds one shown dialog and the flat list of its accessible nodes. The nodes are plain pointers
// that Qt owns, good only while the dialog lives. f is declared before dialog so that the dialog
// is destroyed first, while the model and messages it was given still exist.
class AccessibleTree : public ::testing::TestWithParam<DialogCase> {
 protected:
  // The application has to exist before SetUp makes a widget. The members of f are initialised
  // before this body runs, so nothing in Fixture may need a QApplication.
  AccessibleTree() { testing::TestApp<QApplication>(); }

  void SetUp() override {
    dialog = GetParam().make(f);
    // Visibility and geometry are settled only once the dialog is shown and its events are
    // processed, so both steps come before the walk.
    dialog->show();
    QApplication::processEvents();
    Walk(QAccessible::queryAccessibleInterface(dialog.get()), nodes);
  }

  Fixture f;
  std::unique_ptr<QDialog> dialog;
  std::vector<QAccessibleInterface*> nodes;
};

TEST_P(AccessibleTree, EveryControlIsNamedAndEveryFieldLabelledAndDescribed) {
  int fields = 0;
  for (QAccessibleInterface* node : nodes) {
    if (!Shown(node) || !Interactive(node->role())) continue;
    EXPECT_FALSE(node->text(QAccessible::Name).trimmed().isEmpty()) << Where(node);
    if (node->role() != QAccessible::EditableText) continue;
    auto* edit = qobject_cast<QLineEdit*>(node->object());
    if (!edit || edit->isReadOnly()) continue;
    ++fields;
    EXPECT_FALSE(node->text(QAccessible::Description).isEmpty()) << "no range or unit: " << Where(node);
    if (!GetParam().unlabelled.count(edit->property("controlId").toInt())) {
      EXPECT_FALSE(node->relations(QAccessible::Label).isEmpty()) << "no label: " << Where(node);
    }
  }
  if (std::string(GetParam().name) == "BasicParameters") {
    EXPECT_EQ(fields, 11);
  }
}

TEST_P(AccessibleTree, EveryButtonHasAMnemonic) {
  for (QAccessibleInterface* node : nodes) {
    auto* button = qobject_cast<QAbstractButton*>(node->object());
    // The cast gives null for nodes that are not buttons. A button without text, such as one with
    // only an icon, has nowhere to carry a mnemonic.
    if (!button || !Shown(node) || button->text().isEmpty()) continue;
    // A button without a letter (an arrow) has a key of its own instead.
    EXPECT_TRUE(HasMnemonic(button->text()) || !button->shortcut().isEmpty())
        << Where(node) << " text " << button->text().toStdString();
  }
}

// Tab never goes back up a column: the next control is below the one before,
// beside it on its line, or at the top of a column further right.
TEST_P(AccessibleTree, TabGoesInReadingOrder) {
  std::vector<QWidget*> chain;
  QWidget* w = dialog.get();
  // The focus chain is a ring, so the walk ends when it is back at the dialog; the bound stops it
  // if it never gets there.
  for (int i = 0; i < 500; ++i) {
    w = w->nextInFocusChain();
    if (w == dialog.get()) break;
    // Keeps the widgets Tab would really stop at. The mask accepts every policy that includes Tab,
    // and the window test leaves out children that live in a window of their own, such as a combo
    // box's popup.
    if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == dialog.get())
      chain.push_back(w);
  }
  for (size_t i = 1; i < chain.size(); ++i) {
    // Positions are relative to the parent widget, so both are mapped to the dialog before they
    // are compared.
    const QRect a(chain[i - 1]->mapTo(dialog.get(), QPoint()), chain[i - 1]->size());
    const QRect b(chain[i]->mapTo(dialog.get(), QPoint()), chain[i]->size());
    // Half a height of slack lets controls on one line differ a little in position: after a
    // control at top 100 and 24 high, the next may start at 88 or lower down.
    const bool below = b.top() >= a.top() - a.height() / 2;
    const bool nextColumn = b.left() >= a.right();
    EXPECT_TRUE(below || nextColumn) << chain[i - 1]->objectName().toStdString() << " "
                                     << chain[i - 1]->metaObject()->className() << " then "
                                     << chain[i]->objectName().toStdString() << " "
                                     << chain[i]->metaObject()->className();
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, AccessibleTree, ::testing::ValuesIn(kDialogs), CaseName);

// What a screen reader tells of a field: its range and unit, as the logic checks them.
TEST(FieldDescriptions, GiveTheRangeAndUnitTheChecksUse) {
  testing::TestApp<QApplication>();
  struct Row {
    const char* dialog;
    int control;
    const char* description;
  };
  const Row rows[] = {
      {"BasicParameters", basic_ctl::kIpAddress, "Allowed: four numbers 0 to 255 with dots between, as 192.168.0.10"},
      {"BasicParameters", basic_ctl::kStationNo, "Allowed: 0 to 63"},
      {"BasicParameters", basic_ctl::kRxWaitTimeout,
       "Allowed: 0, or 7 to 320"},  // 0 passes although the box names only 7 to 320
      {"BasicParameters", basic_ctl::kTtl, "Allowed: 1 to 255"},
      {"FrameEditor", frame_ctl::kName, "Allowed: 1 to 16 characters"},
      {"FrameEditor", frame_ctl::kData, "Allowed: 1 to 32 bytes as 2 to 64 hex digits"},
      {"FrameEditor", frame_ctl::kSize, "Allowed: 1 to 2048 bytes, or FFFF to the end of the frame"},
      {"MailSettings", mail_ctl::kUserName, "Allowed: 1 to 64 characters"},
      {"MailSettings", mail_ctl::kPassword, "Allowed: up to 32 characters"},
      {"MailSettings", mail_ctl::kReadInterval, "Allowed: 0 to 65535 min"},
      {"MailSettings", mail_ctl::kEventScanTime, "Allowed: 30 to 65535 s"},
      {"Item", mail_ctl::kItemLength, "Allowed: 1 to 1499, or FFFF for the rest"},
      {"Remote", remote_ctl::kSelfStation, "Allowed: 0 to 63"},
  };
  for (const Row& row : rows) {
    const auto c = std::find_if(std::begin(kDialogs), std::end(kDialogs),
                                [&](const DialogCase& d) { return std::string(d.name) == row.dialog; });
    ASSERT_NE(c, std::end(kDialogs)) << row.dialog;
    Fixture f;
    std::unique_ptr<QDialog> dialog = c->make(f);
    auto* edit = FindControl<QLineEdit>(dialog.get(), row.control);
    ASSERT_NE(edit, nullptr) << row.dialog << " " << row.control;
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(edit);
    EXPECT_EQ(node->text(QAccessible::Description).toStdString(), row.description) << row.dialog << " " << row.control;
    EXPECT_EQ(edit->toolTip().toStdString(), row.description);
  }
}

// A field is marked once the text has left it with a value OK would refuse, in
// its description as well as by colour, and the mark goes as soon as it passes.
TEST(FieldDescriptions, AFieldLeftWithABadValueIsMarkedUntilItPasses) {
  testing::TestApp<QApplication>();
  Fixture f;
  BasicParamsDialog dialog(nullptr, f.model, f.messages);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* station = FindControl<QLineEdit>(&dialog, basic_ctl::kStationNo);
  auto* ttl = FindControl<QLineEdit>(&dialog, basic_ctl::kTtl);
  ASSERT_TRUE(station && ttl);
  const QColor base = station->palette().color(QPalette::Base);
  station->setFocus();
  station->selectAll();
  QTest::keyClicks(station, "64x");  // the letter is not taken
  EXPECT_EQ(station->text(), "64");
  EXPECT_EQ(station->accessibleDescription(), "Allowed: 0 to 63") << "not marked while the text is still in it";
  QTest::keyClick(station, Qt::Key_Tab);
  EXPECT_EQ(station->accessibleDescription(), "Not valid. Allowed: 0 to 63");
  EXPECT_NE(station->palette().color(QPalette::Base), base);
  station->setFocus();
  QTest::keyClick(station, Qt::Key_Backspace);
  EXPECT_EQ(station->accessibleDescription(), "Allowed: 0 to 63");
  EXPECT_EQ(station->palette().color(QPalette::Base), base);
  // The box at OK stays the table's, with nothing more to say: its text names the range.
  QTest::keyClicks(station, "99");
  f.messages.Clear();
  dialog.accept();
  ASSERT_EQ(f.messages.Texts().size(), 1u);
  EXPECT_EQ(f.messages.Texts()[0], "Editing Error : High Speed Station Number must be an integer between 0 and 63.");
}

}  // namespace
}  // namespace orna
