/*
 * Wraps the runtime's message box so that callers give an operation and a text, while title
 * prefix, icon and buttons are fixed here.
 */
#include "shared/messages.h"

#include "shared/globals.h"

namespace velka {

void message(const QString& operation, const QString& text) {
  rt::messageBox(g().gmodname + operation, text, rt::Icon::Information, rt::Buttons::OK, 1);
}

int question(const QString& operation, const QString& text, int defaultButton) {
  return rt::messageBox(g().gmodname + operation, text, rt::Icon::Question, rt::Buttons::YesNo,
                        defaultButton);
}

}  // namespace velka
