// Dialog 800: the module kind of the project, ORNA (index 0) or VORNA (1).
#pragma once

#include <QDialog>

class QComboBox;

namespace orna {

class TypeDialog : public QDialog {
  Q_OBJECT
 public:
  TypeDialog(QWidget* parent, int kind);
  int ChosenKind() const;

 private:
  QComboBox* list_ = nullptr;
};

// The chosen index on OK, -1 on Cancel.
int RunTypeDialog(QWidget* parent, int kind);

}  // namespace orna
