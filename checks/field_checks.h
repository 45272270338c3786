// Checks while typing: each field a dialog's logic checks takes only the characters
// it may hold, its tooltip and accessible description give its range and unit, and
// once the text has left it a field whose text would not pass OK is marked (in
// its description as well as by colour). OK still runs the full check.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <set>
#include <vector>

#include "checks/field_check.h"

class QLineEdit;
class QWidget;

namespace orna {

class FieldChecks final : public QObject {
  Q_OBJECT
 public:
  using Checks = std::function<std::vector<FieldCheck>()>;
  // `checks` gives the checks of the dialog's values as they are now; the fields
  // are the QLineEdits below `dialog` tagged with the controls' ids.
  FieldChecks(QWidget* dialog, Checks checks);

  // Runs the checks again (after a change elsewhere that moves a range).
  void Refresh();
  // The dialog's destructor calls it first: while its base part goes, the fields'
  // last signals (a focus lost as it hides) must not reach what is already gone.
  void Stop() { stopped_ = true; }
  // Whether the field is marked as not passing.
  static bool Marked(const QLineEdit* edit);

 private:
  QLineEdit* Edit(int control) const;

  QWidget* dialog_;
  Checks checks_;
  std::set<int> left_;  // fields the text has left at least once
  bool stopped_ = false;
};

// "Allowed: 0 to 63": the line under a box whose own text gives no range.
std::string AllowedLine(const FieldCheck& check);

}  // namespace orna
