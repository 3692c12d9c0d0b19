/*
 * Counts the rows whose status shows a database record behind them, and words that count for
 * display.
 */
#include "shared/row_total.h"

namespace velka {

int storedRows(const rt::dw::DataWindow& dw) {
  int stored = 0;
  for (int r = 1; r <= dw.rowCount(); ++r) {
    // Item 0 asks for the status of the row as a whole.
    const rt::dw::Status s = dw.getItemStatus(r, 0);
    if (s == rt::dw::Status::NotModified || s == rt::dw::Status::DataModified) ++stored;
  }
  return stored;
}

QString totalText(const rt::dw::DataWindow& dw) {
  return "Total : " + QString::number(storedRows(dw));
}

}  // namespace velka
