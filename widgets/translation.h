// The string table in the user's language: the table's texts go through the
// translators installed in the application, now and whenever they change.
#pragma once

#include <QString>

namespace orna {

// Hands the table to Qt's translators and follows later changes of them. Runs
// by itself when the application object is made; calling it again does no harm.
void FollowTranslatorsForStringTable();

// The table's text of an id as the views show it.
QString TableText(int id);

}  // namespace orna
