// Dialog 200 "Edit Group" and the group commands of the main window.
#pragma once

#include <QDialog>

#include "edit/group_editor.h"
#include "model/project.h"
#include "platform/message_port.h"

class QCheckBox;
class QLineEdit;

namespace orna {

class GroupEditorDialog : public QDialog {
  Q_OBJECT

 public:
  // For edit.mode ADD_GROUP or EDIT_GROUP; OK leaves the group added or renamed in edit.group.
  GroupEditorDialog(QWidget* parent, ProjectModel& model, GroupEdit& edit, MessagePort& messages);

 public slots:
  void accept() override;

 private:
  ProjectModel& model_;
  GroupEdit& edit_;
  MessagePort& messages_;
  QLineEdit* name_ = nullptr;
  QCheckBox* ascii_ = nullptr;
};

// Carries out edit.mode (ADD_GROUP, EDIT_GROUP, DELETE_GROUP) on edit.group; true
// when the groups changed, with edit.group the group to show. Sets `modified` on
// OK and on a delete.
bool RunGroupCommand(QWidget* parent, ProjectModel& model, GroupEdit& edit, MessagePort& messages);

}  // namespace orna
