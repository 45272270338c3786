/*
 * Keeps the line edits of a dialog in step with the checks its logic returns. The constructor ties
 * each field's signals to Refresh, which asks for all the checks again, since one field's text may
 * change what another allows. Whether a field is marked is kept as a property on the widget
 * itself, and left_ holds the fields that may be marked at all.
 */
#include "checks/field_checks.h"

#include <QLineEdit>
#include <QPalette>
#include <QValidator>

#include "common/c_format.h"
#include "res/strings.h"

namespace orna {

namespace {

// Only the characters the field may hold, each one byte; capitals stay as typed.
class CharacterValidator final : public QValidator {
 public:
  CharacterValidator(const QValidator* inner, QString characters, QObject* parent)
      : QValidator(parent), inner_(inner), characters_(std::move(characters)) {}
  // A character outside the set gives Invalid, which makes the line edit refuse the input. What
  // passes goes on to the field's earlier validator, whose limits therefore still hold.
  State validate(QString& input, int& pos) const override {
    if (!characters_.isEmpty())
      for (QChar c : input)
        if (!characters_.contains(c)) return Invalid;
    return inner_ ? inner_->validate(input, pos) : Acceptable;
  }

 private:
  const QValidator* inner_;
  QString characters_;
};

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

std::string AllowedLine(const FieldCheck& check) { return FormatC(LoadString(str::kAllowedRange), {check.allowed}); }

FieldChecks::FieldChecks(QWidget* dialog, Checks checks)
    : QObject(dialog), dialog_(dialog), checks_(std::move(checks)) {
  for (const FieldCheck& check : checks_()) {
    QLineEdit* edit = Edit(check.control);
    if (!edit) continue;
    if (!check.characters.empty())
      edit->setValidator(new CharacterValidator(edit->validator(), Text(check.characters), edit));
    const int control = check.control;
    // Captures the number, not `check`, which is gone when the constructor returns. The field must
    // be in left_ before Refresh, or this first leaving would not mark it.
    connect(edit, &QLineEdit::editingFinished, this, [this, control] {
      left_.insert(control);
      Refresh();
    });
    connect(edit, &QLineEdit::textChanged, this, &FieldChecks::Refresh);
  }
  Refresh();
}

QLineEdit* FieldChecks::Edit(int control) const {
  return dialog_->findChild<QLineEdit*>(QStringLiteral("id_%1").arg(control));
}

bool FieldChecks::Marked(const QLineEdit* edit) { return edit->property("fieldMarked").toBool(); }

void FieldChecks::Refresh() {
  if (stopped_) return;
  for (const FieldCheck& check : checks_()) {
    QLineEdit* edit = Edit(check.control);
    if (!edit) continue;
    const QString allowed = Text(AllowedLine(check));
    // Marked once the text has left the field; typing there may clear the mark, never set it.
    const bool marked = !check.ok && edit->isEnabled() && (left_.count(check.control) || Marked(edit));
    const QString shown =
        marked ? Text(std::string(LoadString(str::kFieldNotValid))) + QLatin1Char(' ') + allowed : allowed;
    if (edit->toolTip() != shown) edit->setToolTip(shown);
    if (edit->accessibleDescription() != shown) edit->setAccessibleDescription(shown);
    // The palette is touched just when the mark changes, not at every key.
    if (Marked(edit) == marked) continue;
    edit->setProperty("fieldMarked", marked);
    QPalette palette = edit->palette();
    if (marked) {
      palette.setColor(QPalette::Base, QColor(0xFF, 0xE0, 0xE0));
      palette.setColor(QPalette::Text, QColor(0x80, 0x00, 0x00));
      edit->setPalette(palette);
    } else {
      edit->setPalette(QPalette());  // back to the window's own colours
    }
  }
}

}  // namespace orna
