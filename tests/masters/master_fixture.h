#pragma once
// The master-item windows through the real windows: the import fixture's
// state database (on SQLite or PostgreSQL) and district source, with the
// master code lists' library registered and the lists the tests fill.

#include <QLineEdit>

#include "masters/mastercodes_library.h"
#include "masters/w_masteritems.h"
#include "masters/w_masteritems_tavo.h"
#include "runtime/app.h"
#include "shared/globals.h"
#include "tests/import/import_fixture.h"

namespace velka::test {

// The import fixture with the master windows registered, no working year,
// and VELKA's School Category list holding `rows` ("code, 'name', sub").
class MasterFixture : public EitherVelka {
 protected:
  explicit MasterFixture(QStringList rows) : rows_(std::move(rows)) {}
  void SetUp() override {
    EitherVelka::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    mastercodes::registerLibrary();
    g().gyear.clear();
    for (const QString& row : rows_) runVelka("Insert Into VELKA_SCHCAT Values (" + row + ", 0)");
  }

 private:
  QStringList rows_;
};


// Opens a master window by name with `number` and runs what its open posted.
template <class W>
W* openMasters(const QString& name, double number) {
  if (rt::app().open(name, number) != 1) return nullptr;
  rt::processEvents();
  return static_cast<W*>(rt::app().window(name));
}

// Types `text` into the cell of `row` and `column` without leaving it: the
// value stays in the cell's editor. False when no editor opened.
inline bool typeWithoutLeaving(rt::dw::DataWindow& dw, int row, const QString& column,
                               const QString& text) {
  // Making the cell current opens its editor, as a click would.
  dw.setRow(row);
  dw.setColumn(column);
  QLineEdit* typing = nullptr;
  for (QLineEdit* e : dw.findChildren<QLineEdit*>())
    if (e->isVisible()) typing = e;
  if (!typing) return false;
  typing->setText(text);
  return true;
}

// The rows of a list control as "code:name:sub-category", in row order
// ("-" for an empty cell).
inline QStringList rowsOf(const rt::dw::DataWindow& dw) {
  QStringList out;
  for (int r = 1; r <= dw.rowCount(); ++r) {
    QStringList cells;
    for (int c = 1; c <= 3; ++c) {
      const rt::db::Value v = dw.getItem(r, c);
      cells << (v.isNull() ? QString("-") : v.toQString());
    }
    out << cells.join(':');
  }
  return out;
}

}  // namespace velka::test
