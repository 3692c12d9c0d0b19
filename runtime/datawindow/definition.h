#pragma once
// A DataWindow object: what an editable grid reads, shows, lets the
// operator change and writes back. It is data, not code: a window names the
// object it wants ("Dw_DistList") and the grid builds itself from the
// definition registered under that name.
//
//   select       the retrieve statement; `?` stands for each retrieval
//                argument, in order (values are always bound)
//   columns      in the order of the select's columns; the grid shows them
//                in this order
//   updateTable  the table Update writes to; empty for a read-only object
//   keyColumns   the columns that identify a row in updateTable; Update
//                finds a row by the values these had when it was read
//
// Names are matched without regard to case, as the select's columns and
// the object names are.

#include <vector>

#include <QString>
#include <QStringList>

namespace rt::dw {

enum class ColumnType {
  Text,    // a text value; empty text is NULL
  Number,  // a whole or decimal number; text that is not one is refused
};

enum class EditStyle {
  Edit,          // typed in place
  DropDownList,  // chosen from the values of a child object (see ColumnDef)
};

// Where the operator may change a column that is in the tab order.
enum class Protect {
  Never,      // on every row
  Retrieved,  // only on rows inserted in the grid, never on rows read
};

struct ColumnDef {
  QString name = {};          // the select's column, and the update table's
  QString header = {};        // the heading shown above the column
  int width = 300;       // window units
  ColumnType type = ColumnType::Text;
  int limit = 0;         // most characters the edit takes; 0 for no limit
  EditStyle edit = EditStyle::Edit;
  // DropDownList: the child object whose rows fill the list, and its
  // columns holding the value stored and the value shown (the first column
  // when empty).
  QString child = {};
  QString childData = {};
  QString childDisplay = {};
  // The operator's order of columns (Tab); 0 keeps the column out of it, so
  // the operator cannot change it.
  int tabOrder = 0;
  Protect protect = Protect::Never;
  bool updatable = true;  // written by Update
};

struct Definition {
  QString name = {};
  QString select = {};
  int arguments = 0;  // how many `?` the select takes
  std::vector<ColumnDef> columns = {};
  QString updateTable = {};
  QStringList keyColumns = {};

  // The column's index (0-based), or -1.
  int column(const QString& name) const;
};

// The object registry. Registering a name again replaces the definition.
void registerObject(const Definition& d);
// The definition of that name, or null.
const Definition* findObject(const QString& name);

}  // namespace rt::dw
