/*
 * Shows the rows held by a Buffer in a table widget and carries what the operator types back into
 * that buffer. The buffer owns the values and statuses; the widget's cells are repainted from it
 * by refresh and refreshRow and are not read back. An entry travels from the cell editor through
 * commitEdit, parse and the event handlers to the buffer. The delegate and the grid share two
 * fields for this: the open editor and a flag saying its value was refused. An object and a
 * transaction must both be set before rows can be retrieved or written.
 */
#include "runtime/datawindow/datawindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "runtime/ui.h"
#include "runtime/units.h"
#include "runtime/window.h"

namespace rt::dw {

using db::Value;

// The cell editors: a line edit, or a list for a drop-down column. What the
// operator entered goes to DataWindow::commitEdit, never straight into the
// cell, so that the checks and events run.
class CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(DataWindow* dw) : QStyledItemDelegate(dw), dw_(dw) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    // Qt counts cells from 0 and the DataWindow from 1, so indexes are shifted by one wherever the
    // two meet.
    const int column = index.column() + 1;
    const ColumnDef& c = dw_->def_->columns[column - 1];
    QWidget* editor;
    if (c.edit == EditStyle::DropDownList) {
      auto* box = new QComboBox(parent);
      box->addItems(dw_->listTexts(column));
      editor = box;
    } else {
      auto* edit = new QLineEdit(parent);
      // A limit of 0 leaves the length open, here as in parse.
      if (c.limit > 0) edit->setMaxLength(c.limit);
      editor = edit;
    }
    // The grid remembers the open editor so that acceptText can commit it without the operator
    // leaving the cell.
    dw_->editor_ = editor;
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const Value v = dw_->getItem(index.row() + 1, index.column() + 1);
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      // A value the list lacks gives index -1, which shows the box with nothing chosen;
      // setModelData then leaves the cell alone.
      box->setCurrentIndex(dw_->listValues(index.column() + 1).indexOf(v.toQString()));
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      edit->setText(v.toQString());
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    QString text;
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      const int i = box->currentIndex();
      const QStringList values = dw_->listValues(index.column() + 1);
      if (i < 0 || i >= values.size()) {
        // Nothing chosen (the cell holds a value the list lacks): the
        // cell keeps it.
        dw_->editRefused_ = false;
        return;
      }
      text = values[i];
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      text = edit->text();
    }
    // This function cannot return a result, so the outcome is left in a flag that acceptText or
    // closeEditor reads and clears right after.
    dw_->editRefused_ = dw_->commitEdit(index.row() + 1, index.column() + 1, text) != 1;
  }

 private:
  DataWindow* dw_;
};

DataWindow::DataWindow(Window* win, const char* name, const Rect& r) : QTableWidget(win) {
  setObjectName(QString::fromLatin1(name));
  place(this, r);
  setItemDelegate(new CellDelegate(this));
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalHeader()->setDefaultSectionSize(20);
  // Follows the operator's own moves. The refreshing_ guard ignores the signals caused by the
  // grid's own repainting, which would otherwise overwrite row_ and column_ and start another
  // refresh. When no cell is current Qt reports -1, which becomes 0 here, the value for none.
  connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
    if (refreshing_) return;
    row_ = r + 1;
    column_ = c + 1;
    if (indicator_) refresh();
  });
}

int DataWindow::setDataObject(const QString& name) {
  const Definition* d = nullptr;
  if (!name.trimmed().isEmpty()) {
    d = findObject(name);
    if (!d) return -1;
  }
  // An open editor belongs to a column of the old object, so it is closed, without committing its
  // value, before def_ is replaced.
  if (editor_) closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
  def_ = d;
  buffer_.reset(d);
  // One list per column, empty for those without a drop-down, so that parse and display can index
  // lists_ by any valid column.
  lists_.assign(d ? d->columns.size() : 0, List{});
  errors_.clear();
  row_ = column_ = 0;
  refreshing_ = true;
  setRowCount(0);
  setColumnCount(d ? static_cast<int>(d->columns.size()) : 0);
  if (d) {
    QStringList headers;
    for (std::size_t c = 0; c < d->columns.size(); ++c) {
      headers << d->columns[c].header;
      setColumnWidth(static_cast<int>(c), units::toPixelsX(d->columns[c].width));
    }
    setHorizontalHeaderLabels(headers);
  }
  refreshing_ = false;
  return 1;
}

int DataWindow::retrieve(const std::vector<Value>& arguments) {
  if (!def_ || !trans_) return -1;
  // Checked before the buffer is reset, so a wrong count of arguments leaves the rows in place.
  if (static_cast<int>(arguments.size()) != def_->arguments)
    return trans_->record(db::Result::failure(
        (def_->name + " takes " + QString::number(def_->arguments) + " retrieval argument(s)")
            .toStdString()));
  buffer_.reset(def_);
  errors_.clear();
  row_ = column_ = 0;
  // The lists must be filled before the rows are read, because parse looks up the values of
  // drop-down columns in them.
  fillLists();
  int rows = 0;
  auto q = trans_->query(def_->select, arguments);
  if (!q) {
    refresh();
    return -1;
  }
  std::vector<Value> row;
  int rc;
  // next() gives 0 for a row; a negative result is an error, and any other ends the rows normally.
  while ((rc = q->next(row)) == 0) {
    // Numbers come back as numbers whatever the engine's own type is, so
    // that an entry of the same number is no change.
    for (std::size_t c = 0; c < row.size() && c < def_->columns.size(); ++c) {
      if (def_->columns[c].type != ColumnType::Number || row[c].kind() != Value::Kind::Text) continue;
      QString why;
      Value v;
      // A text that parse refuses is kept as it was read; it does not stop the retrieve.
      if (parse(static_cast<int>(c) + 1, row[c].toQString(), v, why)) row[c] = v;
    }
    buffer_.appendRetrieved(row);
    ++rows;
  }
  // An error midway discards the rows read so far, so the grid never shows part of a result.
  if (rc < 0) {
    trans_->record(q->error());
    buffer_.reset(def_);
    refresh();
    return -1;
  }
  db::Result ok;
  trans_->record(ok);
  // With no rows the current row and column stay 0.
  if (rows > 0) {
    row_ = 1;
    column_ = 1;
  }
  refresh();
  // Runs after the repaint, so the handler finds the new rows and the current cell in place. A
  // failed retrieve does not reach it.
  if (retrieveEnd_) retrieveEnd_(rows);
  return rows;
}

// Runs the select of each drop-down column's child object, without arguments. A child that is not
// found or cannot be queried leaves the list empty and does not fail the retrieve.
void DataWindow::fillLists() {
  for (std::size_t c = 0; c < def_->columns.size(); ++c) {
    const ColumnDef& col = def_->columns[c];
    lists_[c] = List{};
    if (col.edit != EditStyle::DropDownList) continue;
    const Definition* child = findObject(col.child);
    if (!child) continue;
    // These are positions counted from 0. A missing or unknown data column falls back to the
    // child's first column; with no display column named, the data value itself is shown.
    const int data = col.childData.isEmpty() ? 0 : std::max(0, child->column(col.childData));
    const int shown = col.childDisplay.isEmpty() ? data : std::max(0, child->column(col.childDisplay));
    auto q = trans_->query(child->select);
    if (!q) continue;
    std::vector<Value> row;
    while (q->next(row) == 0) {
      if (data >= static_cast<int>(row.size()) || shown >= static_cast<int>(row.size())) break;
      // Both lists grow together, so the same index pairs a value with its text.
      lists_[c].values << row[data].toQString();
      lists_[c].texts << row[shown].toQString();
    }
  }
}

int DataWindow::insertRow(int before) {
  if (!def_) return -1;
  const int r = buffer_.insertRow(before);
  refresh();
  return r;
}

int DataWindow::deleteRow(int row) {
  const int rc = buffer_.deleteRow(row);
  if (rc == 1) {
    // Keeps the current row inside the grid: deleting row 5 of 5 while on it makes row 4 current,
    // and deleting the sole row gives 0. Otherwise row_ keeps its number, even when the rows below
    // have moved up.
    if (row_ > rowCount()) row_ = rowCount();
    refresh();
  }
  return rc;
}

int DataWindow::rowsDiscard(int row) {
  const int rc = buffer_.discardRow(row);
  if (rc == 1) {
    if (row_ > rowCount()) row_ = rowCount();
    refresh();
  }
  return rc;
}

int DataWindow::columnNumber(const QString& name) const {
  // The definition counts columns from 0. The result is 0 when no object is set, which names no
  // cell.
  return def_ ? def_->column(name) + 1 : 0;
}

Value DataWindow::getItem(int row, int column) const { return buffer_.item(row, column); }
Value DataWindow::getItem(int row, const QString& column) const {
  return buffer_.item(row, columnNumber(column));
}
QString DataWindow::getItemString(int row, const QString& column) const {
  return getItem(row, column).toQString();
}

int DataWindow::setItem(int row, int column, const Value& v) {
  const int rc = buffer_.setItem(row, column, v);
  if (rc == 1) refreshRow(row);
  return rc;
}
int DataWindow::setItem(int row, const QString& column, const Value& v) {
  return setItem(row, columnNumber(column), v);
}

Status DataWindow::getItemStatus(int row, const QString& column) const {
  // A column number of 0 asks the buffer for the status of the whole row.
  return buffer_.status(row, columnNumber(column));
}

QString DataWindow::getColumnName() const {
  return def_ && column_ > 0 ? def_->columns[column_ - 1].name : QString();
}

int DataWindow::setRow(int row) {
  if (row < 1 || row > rowCount()) return -1;
  row_ = row;
  // showCurrent needs both a row and a column, so the first column is taken when none is current
  // yet.
  if (column_ == 0) column_ = 1;
  showCurrent();
  return 1;
}

int DataWindow::setColumn(int column) {
  if (!def_ || column < 1 || column > static_cast<int>(def_->columns.size())) return -1;
  column_ = column;
  // While no row is current this shows nothing; the column is remembered for a later setRow.
  showCurrent();
  return 1;
}
int DataWindow::setColumn(const QString& column) { return setColumn(columnNumber(column)); }

int DataWindow::scrollToRow(int row) {
  if (setRow(row) != 1) return -1;
  scrollToItem(item(row - 1, std::max(0, column_ - 1)));
  return 1;
}

void DataWindow::setRowFocusIndicator(bool on) {
  indicator_ = on;
  refresh();
}

bool DataWindow::isEditable(int row, int column) const {
  if (!def_ || row < 1 || row > rowCount() || column < 1 ||
      column > static_cast<int>(def_->columns.size()))
    return false;
  const ColumnDef& c = def_->columns[column - 1];
  if (displayOnly_ || c.tabOrder <= 0) return false;
  // Such a column is open on rows inserted here and closed on rows that came from the database.
  if (c.protect == Protect::Retrieved) {
    const Status s = buffer_.status(row);
    return s == Status::New || s == Status::NewModified;
  }
  return true;
}

QStringList DataWindow::listValues(int column) const {
  return column >= 1 && column <= static_cast<int>(lists_.size()) ? lists_[column - 1].values
                                                                  : QStringList();
}
QStringList DataWindow::listTexts(int column) const {
  return column >= 1 && column <= static_cast<int>(lists_.size()) ? lists_[column - 1].texts
                                                                  : QStringList();
}

// The column must be in range; callers check that first. On a refusal v may already have been set,
// as the number limit is tested last, so use it only when the result is true.
bool DataWindow::parse(int column, const QString& text, Value& v, QString& why) const {
  const ColumnDef& c = def_->columns[column - 1];
  QString t = text;
  if (c.edit == EditStyle::DropDownList && !t.trimmed().isEmpty()) {
    const List& l = lists_[column - 1];
    // Values are tried before texts. With values "1", "2" and texts "Open", "Closed", the entry
    // "Closed" is found at index 1 and becomes "2", which then goes through the column's type
    // check. A blank entry skips the list.
    int i = l.values.indexOf(t.trimmed());
    if (i < 0) i = l.texts.indexOf(t.trimmed());
    if (i < 0) {
      why = "\"" + t.trimmed() + "\" is not one of the values of " + c.header + ".";
      return false;
    }
    t = l.values[i];
  }
  if (c.type == ColumnType::Number) {
    const QString s = t.trimmed();
    if (s.isEmpty()) {
      // A blank entry in a number column means NULL; in a text column it stays a text.
      v = Value();
      return true;
    }
    bool ok = false;
    // Whole numbers are tried first, so "12" is kept as an integer and "12.5" as a double.
    const long long whole = s.toLongLong(&ok);
    if (ok) {
      v = Value(whole);
    } else {
      const double d = s.toDouble(&ok);
      if (!ok) {
        why = c.header + " must be a number: \"" + s + "\" is not one.";
        return false;
      }
      v = Value(d);
    }
    // The limit counts characters, sign and decimal point included: with a limit of 4, "-12.5" has
    // 5 and is refused.
    if (c.limit > 0 && s.size() > c.limit) {
      why = c.header + " takes at most " + QString::number(c.limit) + " digit(s).";
      return false;
    }
    return true;
  }
  if (c.limit > 0 && t.size() > c.limit) {
    why = c.header + " takes at most " + QString::number(c.limit) + " characters.";
    return false;
  }
  v = Value(t);
  return true;
}

QString DataWindow::display(int column, const Value& v) const {
  const QString s = v.toQString();
  const List& l = lists_[column - 1];
  // Shows a stored value by its list text; a value not in the list, or a column without one, shows
  // as itself.
  const int i = l.values.indexOf(s);
  return i >= 0 ? l.texts[i] : s;
}

int DataWindow::commitEdit(int row, int column, const QString& text) {
  if (!isEditable(row, column)) return -1;
  Value v;
  QString why;
  bool ok = parse(column, text, v, why);
  int changed = 0;
  // The item-changed event runs only for a value that parse accepted.
  if (ok && itemChanged_) changed = itemChanged_(row, column, text);
  // Rejected without an error: the buffer is untouched, the old value is painted again, and 1 lets
  // the editor close.
  if (changed == 2) {
    refreshRow(row);
    return 1;
  }
  if (!ok || changed == 1) {
    // Without a handler the answer is 0, so the message box appears. It shows parse's reason, or
    // the general text when the event made the refusal.
    const int answer = itemError_ ? itemError_(row, column, text) : 0;
    if (answer != 2) {
      if (answer == 0)
        rt::messageBox("DataWindow Error",
                       why.isEmpty() ? "Item '" + text + "' does not pass validation test." : why,
                       Icon::Exclamation);
      return -1;
    }
    // Accepted after all although parse failed: the raw text is stored, even in a number column.
    // When only the event refused, v still holds the parsed value.
    if (!ok) v = Value(text);
  }
  buffer_.setItem(row, column, v);
  refreshRow(row);
  return 1;
}

int DataWindow::acceptText() {
  if (!editor_) return 1;
  QWidget* editor = editor_;
  // Calls the delegate's setModelData before returning, so editRefused_ already tells the outcome
  // on the next line.
  commitData(editor);
  if (editRefused_) {
    editRefused_ = false;
    return -1;
  }
  // The base class is called directly, so this neither consults the refusal flag nor moves on to
  // another column.
  QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
  editor_ = nullptr;
  return 1;
}

int DataWindow::enterText(int row, const QString& column, const QString& text) {
  const int c = columnNumber(column);
  if (!isEditable(row, c)) return -1;
  // The cell is made current before the entry, so the event handlers see it as the current row and
  // column.
  setRow(row);
  setColumn(c);
  return commitEdit(row, c, text);
}

int DataWindow::update(bool resetFlags) {
  errors_.clear();  // a refusal before the write leaves none of an earlier one
  if (!def_ || !trans_) return -1;
  // The value still being typed must reach the buffer first, or the write would miss it.
  if (acceptText() != 1) return -1;
  const int rc = buffer_.update(*trans_, errors_, resetFlags);
  if (rc != 1 && dbError_)
    for (const RowError& e : errors_) dbError_(e);
  // A write can change which cells are open: an inserted row that becomes NotModified closes its
  // columns protected on retrieved rows.
  refresh();
  return rc;
}

int DataWindow::updateAndCommit(QString* why) {
  QString reason;
  if (!def_ || !trans_) {
    reason = "not connected to the database";
  } else if (update(false) != 1) {
    QStringList reasons;
    for (const RowError& e : errors_)
      reasons << (e.deleted ? QString("Deleted row") : "Row " + QString::number(e.row)) + " : " +
                     e.text;
    // With object and transaction present, a failure without row errors comes from acceptText,
    // before anything was written.
    reason = reasons.isEmpty() ? QString("the value being entered was refused")
                               : reasons.join("\r");
    trans_->rollback();
  } else if (trans_->commit() != 0) {
    // Copied before the rollback, so the reason given is the commit's own.
    reason = trans_->SQLErrText;
    trans_->rollback();
  } else {
    // The flags are cleared only once the commit has succeeded; until then the rows still count as
    // changed.
    resetUpdate();
    return 1;
  }
  if (why) *why = reason;
  return -1;
}

// Picks the lowest tab order above the current one among the editable columns, 0 when there is
// none. With orders 10, 30, 20 the path from column 1 is column 3, then column 2, then 0. Columns
// sharing the current column's order are skipped, and among equal candidates the leftmost wins.
// Column 0 starts from the beginning.
int DataWindow::nextTabColumn(int row, int column) const {
  if (!def_) return 0;
  const int current = column >= 1 ? def_->columns[column - 1].tabOrder : 0;
  int best = 0;
  for (int c = 1; c <= static_cast<int>(def_->columns.size()); ++c) {
    const int order = def_->columns[c - 1].tabOrder;
    if (order <= current || !isEditable(row, c)) continue;
    if (best == 0 || order < def_->columns[best - 1].tabOrder) best = c;
  }
  return best;
}

void DataWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Tab && def_ && row_ > 0) {
    // A refused value stops the move, and the editor stays open.
    if (acceptText() != 1) return;
    int next = nextTabColumn(row_, column_);
    int row = row_;
    // Past the last column the search starts again on the following row. Just that one row is
    // tried; if it has no open column, the key does nothing more.
    if (next == 0 && row < rowCount()) {
      ++row;
      next = nextTabColumn(row, 0);
    }
    if (next > 0) {
      setRow(row);
      setColumn(next);
      edit(currentIndex());
    }
    return;
  }
  QTableWidget::keyPressEvent(e);
}

void DataWindow::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (editRefused_) {
    // The value was refused: the operator stays in the cell to correct it.
    editRefused_ = false;
    editor->setFocus();
    return;
  }
  editor_ = nullptr;
  // Tab pressed inside an editor arrives as this hint. The base class would move by cell position,
  // so it is told to just close, and the tab order decides the next cell. This stays on the same
  // row.
  if (hint == QAbstractItemDelegate::EditNextItem && row_ > 0) {
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    const int next = nextTabColumn(row_, column_);
    if (next > 0) {
      setColumn(next);
      edit(currentIndex());
    }
    return;
  }
  QTableWidget::closeEditor(editor, hint);
}

void DataWindow::refreshRow(int row) {
  // Tests the widget's own row count, so setRowCount must have run before new rows can be painted.
  if (!def_ || row < 1 || row > QTableWidget::rowCount()) return;
  refreshing_ = true;
  for (int c = 1; c <= columnCount(); ++c) {
    QTableWidgetItem* cell = QTableWidget::item(row - 1, c - 1);
    // Cells are created when first painted, and the table owns them from then on.
    if (!cell) {
      cell = new QTableWidgetItem;
      QTableWidget::setItem(row - 1, c - 1, cell);
    }
    cell->setText(display(c, buffer_.item(row, c)));
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without this flag Qt opens no editor on the cell, which is how isEditable takes effect for
    // the operator.
    if (isEditable(row, c)) f |= Qt::ItemIsEditable;
    cell->setFlags(f);
  }
  refreshing_ = false;
}

void DataWindow::refresh() {
  refreshing_ = true;
  // The widget gets its rows first, since refreshRow skips rows it does not have.
  setRowCount(buffer_.rowCount());
  refreshing_ = false;
  for (int r = 1; r <= buffer_.rowCount(); ++r) {
    refreshRow(r);
    // refreshRow has cleared the flag, so it is set again for the header change.
    refreshing_ = true;
    setVerticalHeaderItem(r - 1, new QTableWidgetItem(indicator_ && r == row_ ? QString(u'\u25B6')
                                                                               : QString()));
    refreshing_ = false;
  }
  showCurrent();
}

void DataWindow::showCurrent() {
  // Row and column may be 0, or beyond the widget's cells; the current cell is then left as it is.
  if (row_ < 1 || column_ < 1 || row_ > QTableWidget::rowCount() || column_ > columnCount()) return;
  refreshing_ = true;
  setCurrentCell(row_ - 1, column_ - 1);
  refreshing_ = false;
  // All headers are gone through, because the mark must also be taken off the row that was current
  // before.
  if (indicator_)
    for (int r = 1; r <= QTableWidget::rowCount(); ++r)
      if (QTableWidgetItem* h = verticalHeaderItem(r - 1))
        h->setText(r == row_ ? QString(u'\u25B6') : QString());
}

}  // namespace rt::dw
