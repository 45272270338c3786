#include "mail/mail_messages.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "common/c_format.h"
#include "common/c_number.h"
#include "common/text_field.h"
#include "mail/mail_fields.h"
#include "res/strings.h"

namespace orna {
namespace {

constexpr size_t kMbLengthFieldMax = 79;

bool ValidSlot(int slot) { return slot >= 0 && slot < kMessageSlots; }

// Sorting comes first because unique drops only neighbouring duplicates. A row left in twice would
// delete two lines: with 2 and 2, the second pass removes the line that moved up into row 2.
void SortUnique(std::vector<int>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// Mixed case such as "FFff" does not count as open and goes on to the number check.
bool IsOpenLength(std::string_view text) { return text == "FFFF" || text == "ffff"; }

std::string DataAllowed() { return FormatC(LoadString(str::kAllowedCharacters), {unsigned(kItemTextMax)}); }
std::string LengthAllowed() { return FormatC(LoadString(str::kAllowedItemLength), {kMbLengthMax}); }

// The table's text names the field; what it takes goes on a second line.
ItemStoreResult Refuse(MessagePort& messages, Owner owner, int textId, int control, const std::string& allowed) {
  ShowMessageById(messages, owner, textId, str::kOrnaEditor, BoxStyle::ERROR_OK,
                  FormatC(LoadString(str::kAllowedRange), {allowed}));
  return {-1, control};
}

// Besides the open length, 1 to 1499 pass; 0, 1500 and text that does not read as a number fail.
bool LengthPasses(std::string_view text) {
  if (IsOpenLength(text)) return true;
  std::optional<uint32_t> n = ReadDialogUnsigned(text);
  return n && *n >= 1 && *n <= kMbLengthMax;
}

}  // namespace

void DeleteMessage(ProjectModel& model, int slot) {
  if (ValidSlot(slot)) model.mailMessages[slot].reset();
}

// Emptying a slot moves no other message, so the numbers by which mail events name their messages
// stay valid. Numbers outside the slots are ignored.
void DeleteMessages(ProjectModel& model, std::vector<int> chosen) {
  SortUnique(chosen);
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) DeleteMessage(model, *it);
  model.modified = true;
}

MessageEditor OpenMessageEditor(const ProjectModel& model, int slot) {
  MessageEditor e;
  e.slot = slot;
  if (!ValidSlot(slot) || !model.mailMessages[slot]) return e;
  const MailMessage& m = *model.mailMessages[slot];
  e.title = GetText(m.title);
  e.lines = m.items;
  return e;
}

// The title is checked before the slot is touched, so a refused store changes nothing. Without
// withTitle an existing message keeps its old title and still takes the new lines.
int StoreMessage(ProjectModel& model, const MessageEditor& editor, bool withTitle) {
  if (!ValidSlot(editor.slot)) return -1;
  std::string_view title = ReadField(editor.title, kMessageTitleMax);
  if (withTitle && title.empty()) return -1;
  std::optional<MailMessage>& slot = model.mailMessages[editor.slot];
  if (!slot) {
    // Cancel on an empty slot leaves it empty: a message without a title
    // would be one the user never made.
    if (!withTitle) return 0;
    slot.emplace();
  }
  if (withTitle) SetText(slot->title, title);
  // "Add" keeps a message at 128 items; more can only come from a foreign
  // file, and those are kept rather than cut.
  slot->items = editor.lines;
  return 0;
}

int AcceptMessage(ProjectModel& model, const MessageEditor& editor) {
  if (StoreMessage(model, editor, true) != 0) return -1;
  model.modified = true;
  return 0;
}

void DeleteItems(ProjectModel& model, MessageEditor& editor, std::vector<int> rows) {
  model.modified = true;
  SortUnique(rows);
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it >= 0 && *it < int(editor.lines.size())) editor.lines.erase(editor.lines.begin() + *it);
}

bool CanAddItem(const MessageEditor& editor, MessagePort& messages, Owner owner) {
  if (editor.lines.size() < size_t(kMaxItems)) return true;
  ShowMessageById(messages, owner, str::kMessageItemsFull, str::kOrnaEditor, BoxStyle::ERROR_OK);
  return false;
}

ItemForm NewItemForm() { return ItemForm{}; }

std::vector<FieldCheck> ItemChecks(const ItemForm& form) {
  const ItemFields used = EnabledItemFields(form.type);
  return {{mail_ctl::kItemLength, LengthAllowed(),
           !used.length || LengthPasses(ReadField(form.length, kMbLengthFieldMax)), " 0123456789Ff"},
          {mail_ctl::kItemData, DataAllowed(), !used.data || !ReadField(form.data, kItemTextMax).empty(), {}}};
}

ItemForm LoadItemForm(const MailItem& item) {
  ItemForm f;
  // A type only a foreign file can hold is offered as String.
  f.type = item.type <= ITEM_MB ? int(item.type) : int(ITEM_STRING);
  if (f.type == ITEM_STRING) f.data = GetText(item.text);
  // Turns an open length back into the text that StoreItem accepts for it, so an unchanged MB item
  // is stored with the same length again.
  f.length = f.type == ITEM_MB && item.length == kLengthToEnd ? "FFFF" : std::to_string(item.length);
  f.lineFeed = item.lineFeed != 0;
  return f;
}

ItemFields EnabledItemFields(int type) { return {type == ITEM_MB, type == ITEM_STRING}; }

ItemStoreResult StoreItem(const ItemForm& form, ProjectModel& model, MessageEditor& editor, int mode, int caretRow,
                          MessagePort& messages, Owner owner) {
  bool edit = mode == EDIT_MAIL_ITEM;
  if (edit && (caretRow < 0 || caretRow >= int(editor.lines.size()))) return {-1, 0};
  if (!edit && !CanAddItem(editor, messages, owner)) return {-1, 0};

  MailItem stored;
  stored.type = uint16_t(form.type);
  std::string_view text = "";  // MX keeps it empty
  switch (form.type) {
    case ITEM_STRING:
      text = ReadField(form.data, kItemTextMax);
      if (text.empty()) return Refuse(messages, owner, str::kInvalidItemData, mail_ctl::kItemData, DataAllowed());
      stored.length = uint16_t(text.size());
      break;
    case ITEM_MB: {
      text = ReadField(form.length, kMbLengthFieldMax);
      if (IsOpenLength(text)) {
        // "FFFF" stands for an open length, as it does for a frame segment.
        stored.length = kLengthToEnd;
        break;
      }
      if (!LengthPasses(text))
        return Refuse(messages, owner, str::kInvalidItemLength, mail_ctl::kItemLength, LengthAllowed());
      stored.length = uint16_t(*ReadDialogUnsigned(text));
      break;
    }
    case ITEM_MX:
      stored.length = 1;
      break;
    default:
      return {-1, mail_ctl::kItemType};
  }
  SetText(stored.text, text);
  stored.lineFeed = form.lineFeed ? 1 : 0;

  int row;
  if (edit) {
    MailItem& item = editor.lines[caretRow];
    item.type = stored.type;
    item.length = stored.length;
    std::memcpy(item.text, stored.text, sizeof item.text);
    item.lineFeed = stored.lineFeed;
    row = caretRow;
  } else {
    editor.lines.push_back(stored);
    row = int(editor.lines.size()) - 1;
  }
  model.modified = true;
  return {row, 0};
}

}  // namespace orna
