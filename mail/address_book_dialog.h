// Dialog 1200 "Address Book": the 128 entries, and the editors it opens.
#pragma once

#include <QDialog>

#include "mail/address_book.h"

class QListWidget;

namespace orna {

class AddressBookDialog : public QDialog {
  Q_OBJECT

 public:
  AddressBookDialog(QWidget* parent, ProjectModel& model, MessagePort& messages);

 private:
  void OnEdit();
  void OnGroup();
  void OnDelete();
  void RunEditor(EntryEditor editor, int entry);
  void RefreshLine(int entry);

  ProjectModel& model_;
  MessagePort& messages_;
  QListWidget* list_;
};

}  // namespace orna
