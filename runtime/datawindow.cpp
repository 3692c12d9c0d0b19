/*
 * Shows rows of text in a table grid and writes them to a file. setColumns() comes first, because
 * appendRow() fills only the columns that exist. Callers count rows and columns from 1, and item()
 * converts to the table's 0-based cells. The folder form of saveAs() asks for name and format and
 * then passes both to the file form, which reads the grid through columns() and row().
 */
#include "runtime/datawindow.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QSaveFile>
#include <QTextStream>

#include "runtime/report/export.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace rt {

DataWindow::DataWindow(Window* win, const char* name, const Rect& r) : QTableWidget(win) {
  setObjectName(QString::fromLatin1(name));
  place(this, r);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalHeader()->setDefaultSectionSize(18);
}

void DataWindow::setColumns(const QStringList& names) {
  // The rows go first, so that no old cell is left under a new heading.
  setRowCount(0);
  setColumnCount(names.size());
  setHorizontalHeaderLabels(names);
}

QStringList DataWindow::columns() const {
  QStringList names;
  for (int c = 0; c < columnCount(); ++c) {
    const QTableWidgetItem* h = horizontalHeaderItem(c);
    // A column without a header item gives an empty name, which keeps the names in step with the
    // column positions.
    names << (h ? h->text() : QString());
  }
  return names;
}

void DataWindow::resetRows() { setRowCount(0); }

int DataWindow::appendRow(const QStringList& cells) {
  const int r = QTableWidget::rowCount();
  insertRow(r);
  // Cells beyond the last column are dropped: with 2 columns, "a", "b", "c" stores "a" and "b".
  // The table takes ownership of each new item.
  for (int c = 0; c < columnCount(); ++c)
    setItem(r, c, new QTableWidgetItem(c < cells.size() ? cells[c] : QString()));
  return r + 1;
}

QString DataWindow::item(int row, int column) const {
  // Row or column 0 becomes -1, for which Qt returns null, so it reads as empty text.
  const QTableWidgetItem* i = QTableWidget::item(row - 1, column - 1);
  return i ? i->text() : QString();
}

// A row outside the grid gives one empty text per column, not an empty list.
QStringList DataWindow::row(int r) const {
  QStringList cells;
  for (int c = 1; c <= columnCount(); ++c) cells << item(r, c);
  return cells;
}

int DataWindow::saveAs(const QString& folder) {
  QString path = folder;
  QString format;
  const int rc = ui().saveFileDialog(
      "Save Rows As", path, format, "TXT",
      "Text with tabs (*.TXT),*.TXT,Comma separated values (*.CSV),*.CSV,HTML table (*.HTM),*.HTM");
  if (rc != 1) return rc == 0 ? 0 : -1;
  // The typed extension names the format before the type chosen, as in the
  // report's save; one the grid cannot write (a workbook, a PDF) is refused
  // rather than filled with text.
  Format f = Format::Text;
  // When no format can be told from the type or the name, the rows are saved as text.
  switch (report::formatFor(format, path).value_or(report::FileFormat::Text)) {
    case report::FileFormat::Text: f = Format::Text; break;
    case report::FileFormat::CSV: f = Format::CSV; break;
    case report::FileFormat::HTML: f = Format::HTML; break;
    default:
      messageBox("Save Rows As", "The rows cannot be saved as " + QFileInfo(path).fileName() +
                                     ": choose one of the file types offered.",
                 Icon::StopSign);
      return -1;
  }
  return saveAs(path, f);
}

int DataWindow::saveAs(const QString& file, Format format, bool headings) {
  // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
  // save leaves an existing file as it was.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return -1;
  QTextStream s(&out);
  auto line = [&](const QStringList& cells) {
    switch (format) {
      case Format::Text: {
        QStringList clean;
        // A tab or line break inside a cell would split it into further cells or rows, so each
        // becomes a space.
        for (QString c : cells) clean << c.replace('\t', ' ').replace('\n', ' ');
        s << clean.join('\t') << '\n';
        break;
      }
      case Format::CSV: {
        QStringList q;
        for (const QString& c : cells) q << report::csvField(c);
        s << q.join(',') << '\n';
        break;
      }
      case Format::HTML: {
        s << "<tr>";
        for (const QString& c : cells) s << "<td>" << report::htmlEscaped(c) << "</td>";
        s << "</tr>\n";
        break;
      }
    }
  };
  if (format == Format::HTML) s << "<table>\n";
  if (headings) line(columns());
  for (int r = 1; r <= rowCount(); ++r) line(row(r));
  if (format == Format::HTML) s << "</table>\n";
  // The stream holds text back in its own buffer; it must reach the file before commit(), or the
  // end would be lost.
  s.flush();
  return out.commit() ? 1 : -1;
}

}  // namespace rt
