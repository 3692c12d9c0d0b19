#pragma once
// The "Total : n" line under a list grid: the rows the database holds, so a
// row the window appended for a new entry, and any other row not yet
// written, is not counted.

#include <QString>

#include "runtime/datawindow/datawindow.h"

namespace velka {

// The rows of `dw` that were read from the database or written to it.
int storedRows(const rt::dw::DataWindow& dw);
// "Total : " and storedRows(dw).
QString totalText(const rt::dw::DataWindow& dw);

}  // namespace velka
