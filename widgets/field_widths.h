// Widths that let a field show what it holds, in the font and scale in use.
#pragma once

class QLineEdit;
class QListWidget;

namespace orna {

// What a field mostly holds: numbers and hex digits are sized by the
// widest of them, names and prose by the font's average character.
enum class FieldText { DIGITS, WORDS };

// The edit is never narrower than `characters` characters of its kind of text,
// so that a full value is visible at once.
void ShowCharacters(QLineEdit* edit, int characters, FieldText text = FieldText::DIGITS);

// The list is never narrower than its longest line (at least `minCharacters`
// and at most `maxCharacters` wide), so that no line is cut off as it opens.
void FitLinesWidth(QListWidget* list, int minCharacters, int maxCharacters);

}  // namespace orna
