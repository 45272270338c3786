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

class FrameEditorDialog : public QDialog {
  Q_OBJECT

 public:
  // Edits the frame at model.currentFrameSlot of the current group for model.editMode.
  FrameEditorDialog(QWidget* parent, ProjectModel& model, MessagePort& messages);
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

// Runs dialog 300 modally for model.editMode and model.currentFrameSlot on the
// current group; true when the frame was stored (`modified` is then set).
bool OpenFrameEditor(QWidget* parent, ProjectModel& model, MessagePort& messages);

}  // namespace orna
