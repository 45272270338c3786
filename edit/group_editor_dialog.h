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
  // For model.editMode ADD_GROUP or EDIT_GROUP.
  GroupEditorDialog(QWidget* parent, ProjectModel& model, MessagePort& messages);

 public slots:
  void accept() override;

 private:
  ProjectModel& model_;
  MessagePort& messages_;
  QLineEdit* name_ = nullptr;
  QCheckBox* ascii_ = nullptr;
};

// Carries out model.editMode (ADD_GROUP, EDIT_GROUP, DELETE_GROUP) on the current
// group; true when the groups changed. Sets `modified` on OK and on a delete.
bool RunGroupCommand(QWidget* parent, ProjectModel& model, MessagePort& messages);

}  // namespace orna
