#pragma once
// The DataWindow control: a grid of rows and named columns. A pipeline puts
// the rows it could not write into one (with the database's reason), and
// the operator saves them to a file.

#include <QStringList>
#include <QTableWidget>

#include "runtime/controls.h"
#include "runtime/db/value.h"

namespace rt {

class DataWindow : public QTableWidget {
  Q_OBJECT
 public:
  DataWindow(Window* win, const char* name, const Rect& r);
  void setFocus() { focus(this); }

  // Replaces the columns; every row is dropped.
  void setColumns(const QStringList& names);
  QStringList columns() const;
  // Drops every row, keeping the columns. (Not reset(): that name is the
  // item view's own slot.)
  void resetRows();
  int rowCount() const { return QTableWidget::rowCount(); }
  // Appends a row of texts (missing cells empty); returns its number (1-based).
  int appendRow(const QStringList& cells);
  // The text of a cell (1-based row and column); "" outside the grid.
  QString item(int row, int column) const;
  QStringList row(int row) const;

  // File formats of saveAs.
  enum class Format { Text, CSV, HTML };
  // Saves every row: without a file name the platform's save dialog lets
  // the operator choose name and format, starting in `folder` (empty: the
  // platform's choice). Returns 1 saved, 0 cancelled, -1 when the file could
  // not be written.
  int saveAs(const QString& folder = {});
  int saveAs(const QString& file, Format format, bool headings = true);
};

}  // namespace rt
