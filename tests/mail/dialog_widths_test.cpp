// The e-mail dialogs open wide enough for what their fields and lists hold.
#include <QLineEdit>
#include <QListWidget>
#include <functional>
#include <memory>

#include "mail/address_book.h"
#include "mail/address_book_dialog.h"
#include "mail/item_dialog.h"
#include "mail/mail_messages.h"
#include "mail/user_dialog.h"
#include "support/dialog_driver.h"
#include "support/scripted_messages.h"

namespace orna {
namespace {

using testing::Control;

// A long user, as a plant's address book holds them.
constexpr const char* kName = "Shift Supervisor North Hall";
constexpr const char* kAddress = "shift.supervisor.north@plant.example.org";

struct Fixture {
  ProjectModel model;
  testing::ScriptedMessages messages;
  MessageEditor editor;
  Fixture() {
    model.moduleKind = VORNA;
    StoreUser({kName, kAddress}, model, 0);
    editor = OpenMessageEditor(model, 0);
  }
};

struct WidthCase {
  const char* name;
  std::function<std::unique_ptr<QDialog>(Fixture&)> make;
  int control;
  const char* text;  // typed into an edit; nullptr: the list's first line
};

// Lets a failing case be reported by its name instead of as a dump of its bytes.
void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }

const WidthCase kCases[] = {
    {"AddressBookLine", [](Fixture& f) { return std::make_unique<AddressBookDialog>(nullptr, f.model, f.messages); },
     mail_ctl::kAddressList, nullptr},
    {"EditAddressName", [](Fixture& f) { return std::make_unique<UserDialog>(nullptr, f.model, 0); },
     mail_ctl::kUserNameEdit, kName},
    {"EditAddressAddress", [](Fixture& f) { return std::make_unique<UserDialog>(nullptr, f.model, 0); },
     mail_ctl::kUserAddress, kAddress},
    {"ItemData",
     [](Fixture& f) { return std::make_unique<ItemDialog>(nullptr, f.model, f.messages, f.editor, ADD_MAIL_ITEM, -1); },
     mail_ctl::kItemData, "Pump 3 stopped at the north hall, call the shift"},
};

// DialogTest already supplies the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class DialogWidths : public testing::DialogTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(DialogWidths, ShowTheWholeTextAsTheyOpen) {
  const WidthCase& c = GetParam();
  Fixture f;
  // Declared after the fixture, so the dialog is destroyed before the model, messages and editor
  // it was built on.
  std::unique_ptr<QDialog> dialog = c.make(f);
  if (c.text) {
    auto* edit = Control<QLineEdit>(dialog.get(), c.control);
    ASSERT_NE(edit, nullptr);
    // Set before show(), so the width measured is the one the dialog opens with.
    edit->setText(QString::fromLatin1(c.text));
    dialog->show();
    EXPECT_GE(testing::TextRoom(edit), edit->fontMetrics().horizontalAdvance(edit->text())) << c.text;
  } else {
    auto* list = Control<QListWidget>(dialog.get(), c.control);
    ASSERT_NE(list, nullptr);
    dialog->show();
    // The fixture's user in entry 0 is what gives the list a first line.
    QListWidgetItem* line = list->item(0);
    EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(line->text()))
        << line->text().toStdString();
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Fields, DialogWidths, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orna
