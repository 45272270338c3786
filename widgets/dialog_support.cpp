#include "widgets/dialog_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "common/c_format.h"
#include "res/strings.h"

namespace orna {

void FocusControl(QWidget* dialog, int id) {
  QWidget* control = FindControl(dialog, id);
  // An id that no control below the dialog carries leaves the focus where it is.
  if (!control) return;
  control->setFocus(Qt::OtherFocusReason);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

QDialogButtonBox* MakeOkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  TagControl(buttons->button(QDialogButtonBox::Ok), kOkButtonId);
  TagControl(buttons->button(QDialogButtonBox::Cancel), kCancelButtonId);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

namespace {

// The mnemonic letter of a text, or a null character.
QChar MnemonicOf(const QString& text) {
  // Stops one short of the end, so a trailing '&' marks nothing and text[i + 1] stays in range.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] != QLatin1Char('&')) return text[i + 1].toLower();
    // Skips the second half of "&&", a literal ampersand; "A && &B" therefore yields 'b'.
    ++i;
  }
  return {};
}

// Where a mnemonic can go in the text: word starts first, then any letter or digit.
qsizetype MnemonicPlace(const QString& text, const QString& used) {
  // The first pass accepts only word starts, the second any free letter or digit. For "Open" with
  // 'o' used, the first pass finds nothing and the second returns 1, giving "O&pen".
  for (int pass = 0; pass < 2; ++pass) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (!c.isLetterOrNumber() || used.contains(c.toLower())) continue;
      const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
      if (pass == 1 || wordStart) return i;
    }
  }
  return -1;
}

}  // namespace

void GiveMnemonics(QWidget* root) {
  QString used;
  // Push buttons choose first: their letters are the ones people learn.
  QList<QAbstractButton*> buttons = root->findChildren<QAbstractButton*>();
  // Stable, so push buttons move to the front while the order within both groups stays as
  // findChildren gave it.
  std::stable_sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
    return bool(qobject_cast<QPushButton*>(a)) > bool(qobject_cast<QPushButton*>(b));
  });
  // All existing mnemonics are gathered before any is assigned; otherwise a new one could take a
  // letter that a later control already has.
  for (QAbstractButton* b : buttons)
    if (QChar m = MnemonicOf(b->text()); !m.isNull()) used += m;
  // A label's letter counts only with a buddy, since without one it moves the focus nowhere.
  for (QLabel* l : root->findChildren<QLabel*>())
    if (QChar m = MnemonicOf(l->text()); !m.isNull() && l->buddy()) used += m;
  for (QGroupBox* g : root->findChildren<QGroupBox*>())
    if (QChar m = MnemonicOf(g->title()); !m.isNull()) used += m;
  for (QAbstractButton* b : buttons) {
    const QString text = b->text();
    if (text.isEmpty() || !MnemonicOf(text).isNull()) continue;
    const qsizetype at = MnemonicPlace(text, used);
    // With every usable letter taken, the button stays without a mnemonic.
    if (at < 0) continue;
    used += text[at].toLower();
    QString marked = text;
    marked.replace(QStringLiteral("&"), QStringLiteral("&&"));
    b->setText(marked.insert(at + text.left(at).count(QLatin1Char('&')), QLatin1Char('&')));
  }
}

void ShowFocusRings(QWidget* root) {
  for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
    if (qobject_cast<QComboBox*>(view->parentWidget()) || view->window() != root->window()) continue;  // a popup
    view->setStyleSheet(QStringLiteral("QAbstractItemView:focus { border: 2px solid palette(highlight); }"));
  }
}

void DescribeField(QWidget* field, std::string_view allowed) {
  const QString text = QString::fromStdString(FormatC(LoadString(str::kAllowedRange), {allowed}));
  field->setToolTip(text);
  field->setAccessibleDescription(text);
}

namespace {

// Event filter that turns Return and Enter into a call of open_ and passes on all other events.
class ReturnOpens final : public QObject {
 public:
  ReturnOpens(QObject* parent, std::function<void()> open) : QObject(parent), open_(std::move(open)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // Qt sends ShortcutOverride ahead of the key press. Accepting it claims the key for the view,
    // so it arrives as a KeyPress instead of triggering a shortcut.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    event->accept();
    // Only the KeyPress opens; acting on both events would open twice for one keystroke.
    if (event->type() == QEvent::KeyPress) open_();
    return true;
  }

 private:
  std::function<void()> open_;
};

}  // namespace

void OpenOnReturn(QWidget* view, std::function<void()> open) {
  // The view owns the filter, so whatever `open` captures must stay valid as long as the view
  // lives.
  view->installEventFilter(new ReturnOpens(view, std::move(open)));
}

std::string ToRecordText(const QString& text) {
  QByteArray bytes = text.toLatin1();
  // The explicit size keeps zero bytes inside the text.
  return std::string(bytes.constData(), size_t(bytes.size()));
}

QString FromRecordText(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// Edits the input in place and never answers Intermediate; empty text is Acceptable.
QValidator::State SingleByteValidator::validate(QString& input, int&) const {
  for (QChar& c : input) {
    if (c.unicode() > 0xFF) return Invalid;
    if (capitals_) {
      QChar upper = c.toUpper();
      // Some capitals lie outside Latin-1: U+00FF becomes U+0178, so that letter is left small.
      if (upper.unicode() <= 0xFF) c = upper;
    }
  }
  return Acceptable;
}

}  // namespace orna
