// Dialog 300: the frame editor's view. It copies the controls to a FrameForm and
// back, keeps the visibility rules live, and on OK runs the logic's check and store.
#pragma once

#include <QDialog>
#include <array>

#include "edit/frame_form.h"
#include "model/project.h"
#include "platform/message_port.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLayout;
class QLabel;
class QLineEdit;

namespace orna {

class FieldChecks;

// What the frame editor works on: a group of the project, the edit (ADD_RECEIVE,
// INSERT_RECEIVE, EDIT_RECEIVE, ADD_SEND, EDIT_SEND) and the frame's slot.
struct FrameEdit {
  int group = -1;
  int mode = EDIT_NONE;
  int slot = 0;
};

class FrameEditorDialog : public QDialog {
  Q_OBJECT

 public:
  // Edits the frame at edit.slot of group edit.group for edit.mode.
  FrameEditorDialog(QWidget* parent, ProjectModel& model, const FrameEdit& edit, MessagePort& messages);
  ~FrameEditorDialog() override;

  FrameForm Form() const;
  void SetForm(const FrameForm& form);

 public slots:
  void accept() override;

 private:
  struct SegmentControls {
    QGroupBox* box = nullptr;
    QComboBox* kind = nullptr;
    QLabel* sizeLabel = nullptr;
    QLineEdit* size = nullptr;
    QCheckBox* ascii = nullptr;
    QLineEdit* data = nullptr;
    QLabel* count = nullptr;  // the segment's bytes
  };

  void Build();
  // The name, direction, response and area fields; one segment's box with its row.
  QLayout* BuildHeader();
  QGroupBox* BuildSegmentRow(int k);
  void ApplyVisibility();
  void ShowCounts();
  // The user turned the row's ASCII box: its data in the other form where the bytes allow.
  void ConvertData(int k);

  ProjectModel& model_;
  MessagePort& messages_;
  int group_;
  int mode_;
  int slot_;
  QLineEdit* name_ = nullptr;
  QComboBox* direction_ = nullptr;
  QLabel* responseLabel_ = nullptr;
  QLineEdit* response_ = nullptr;
  QLabel* areaLabel_ = nullptr;
  QLineEdit* area_ = nullptr;
  QCheckBox* immediate_ = nullptr;
  QLabel* total_ = nullptr;
  FieldChecks* checks_ = nullptr;
  std::array<SegmentControls, kSegments> rows_;
};

// Runs dialog 300 modally for the edit; true when the frame was stored (`modified`
// is then set). false at once for a group or a slot that does not exist.
bool OpenFrameEditor(QWidget* parent, ProjectModel& model, const FrameEdit& edit, MessagePort& messages);

}  // namespace orna
