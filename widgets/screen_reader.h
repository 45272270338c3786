// What a screen reader needs beyond the names and labels: the value of a combo
// box that a label names, the current line of a list as it takes the focus, a
// line said as it changes, and Return on a focused button.
#pragma once

#include <QString>

class QAbstractItemView;
class QWidget;

namespace orna {

// For every combo box below `root` that a label names, its accessible
// description is its current item, kept so as the choice changes: the label
// alone would be read, not the value. For every list and table below `root`, its
// current line is announced as the view takes the focus. Return and Enter on a
// focused push button press it. Call it once the window holds all its controls.
void ServeScreenReaders(QWidget* root);

// Says `text` once, as a notification of the window that holds `widget`; nothing
// moves the focus. The text stays the notification's name until the next one.
void Announce(QWidget* widget, const QString& text);

// The text last announced in the window of `widget`; empty before the first.
QString LastAnnouncement(const QWidget* widget);

// The current line of `view` announced as if it had just taken the focus: after a
// change that left the focus on the view but its line elsewhere.
void AnnounceCurrentLine(QAbstractItemView* view);

}  // namespace orna
