#pragma once
// Message boxes as the system shows them: the title is gmodname followed
// directly by the operation's name.

#include <QString>

#include "runtime/ui.h"

namespace velka {

// Information icon, OK button.
void message(const QString& operation, const QString& text);
// Question icon, Yes and No; returns 1 for Yes, 2 for No.
int question(const QString& operation, const QString& text, int defaultButton);

}  // namespace velka
