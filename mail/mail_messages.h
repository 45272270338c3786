// The message list (dialog 1400), the message editor (1500) and the item
// editor (1600) as logic: deleting messages and items, storing a message with
// or without its title, and storing an item with its rules.
#pragma once

#include "checks/field_check.h"

#include <string>
#include <vector>

#include "model/project.h"
#include "platform/message_port.h"

namespace orna {

namespace mail_ctl {
inline constexpr int kMessageListDialog = 1400;
inline constexpr int kMessageList = 1402;
inline constexpr int kMessageEdit = 1405;
inline constexpr int kMessageDelete = 1406;
inline constexpr int kMessageDialog = 1500;
inline constexpr int kMessageTitle = 1501;
inline constexpr int kItemList = 1502;
inline constexpr int kItemAdd = 1503;
inline constexpr int kItemEdit = 1505;
inline constexpr int kItemDelete = 1506;
inline constexpr int kItemDialog = 1600;
inline constexpr int kItemType = 1601;
inline constexpr int kItemLength = 1602;
inline constexpr int kItemData = 1603;
inline constexpr int kItemLineFeed = 1604;
}  // namespace mail_ctl

inline constexpr size_t kMessageTitleMax = 79;
inline constexpr size_t kItemTextMax = 80;
inline constexpr uint32_t kMbLengthMax = 1499;

// Our own refusal of a 129th item (the string table has no text for it).

// The message slot becomes empty, its items discarded.
void DeleteMessage(ProjectModel& model, int slot);

// "Delete" of the message list: the listed slots from the last to the first,
// then the project is marked modified (also for an empty selection).
void DeleteMessages(ProjectModel& model, std::vector<int> chosen);

// What dialog 1500 holds while it is open: the Title edit and the item list,
// one line per item. The lines are the message's items themselves: the item
// editor changes them in place, and both OK and Cancel give them back to the
// message, so Cancel keeps item changes and drops only the title.
struct MessageEditor {
  int slot = 0;
  std::string title;
  std::vector<MailItem> lines;
};

// The editor for a slot: its title and items when the slot holds a message.
MessageEditor OpenMessageEditor(const ProjectModel& model, int slot);

// 0, or -1 when the title (read as 79 characters) is needed and empty.
// Without the title an empty slot stays empty and the listed items are dropped.
int StoreMessage(ProjectModel& model, const MessageEditor& editor, bool withTitle);

// OK of the message editor: StoreMessage with the title, then modified. 0 or -1.
int AcceptMessage(ProjectModel& model, const MessageEditor& editor);

// "Delete" of the message editor: marks the project modified, then removes the
// lines at the given rows, from the last to the first.
void DeleteItems(ProjectModel& model, MessageEditor& editor, std::vector<int> rows);

// "Add" refuses a 129th item with str::kMessageItemsFull (caption str::kOrnaEditor, error icon).
bool CanAddItem(const MessageEditor& editor, MessagePort& messages, Owner owner);

struct ItemForm {
  int type = ITEM_STRING;  // the type list position
  std::string length;
  std::string data;
  bool lineFeed = true;
};

// What the length and the data allow and whether they pass, for the checks while typing.
std::vector<FieldCheck> ItemChecks(const ItemForm& form);

// Add mode: "String" with "Line Feed" checked.
ItemForm NewItemForm();

// Edit mode: the item's type, stored length, text (String only) and line feed.
ItemForm LoadItemForm(const MailItem& item);

struct ItemFields {
  bool length;
  bool data;
};

// Data only for String, Length only for MB, neither for MX.
ItemFields EnabledItemFields(int type);

struct ItemStoreResult {
  int row = -1;          // the line of the stored item; -1 when refused
  int focusControl = 0;  // the field to focus after a refusal
};

// OK of the item editor in the given mode (ADD_MAIL_ITEM, EDIT_MAIL_ITEM):
// checks the form and stores the item into the caret line or a new last line.
// The project is marked modified on success.
ItemStoreResult StoreItem(const ItemForm& form, ProjectModel& model, MessageEditor& editor, int mode, int caretRow,
                          MessagePort& messages, Owner owner);

}  // namespace orna
