/*
 * Keeps the rows of a DataWindow object with their values as read, their current values and a
 * changed flag per cell, and writes the differences to the database. reset() sets the definition
 * first; rows then arrive through appendRetrieved() or insertRow() and change through setItem()
 * and deleteRow(). update() has statementFor() build one statement per pending row, and
 * resetUpdate() makes the current values the new starting point. Callers count rows and columns
 * from 1, the vectors from 0.
 */
#include "runtime/datawindow/buffer.h"

#include "runtime/db/dialect.h"

namespace rt::dw {

using db::Value;

// Only the pointer is kept, so the definition must outlive its use here. The rows are dropped with
// the old definition, because their cells are matched to its columns by position.
void Buffer::reset(const Definition* def) {
  def_ = def;
  rows_.clear();
  deleted_.clear();
}

bool Buffer::rowModified(const Row& r) const {
  for (bool c : r.changed)
    if (c) return true;
  return false;
}

// Inserted rows with no cell set are not counted, just as update() does not write them.
int Buffer::modifiedCount() const {
  int n = deletedCount();
  for (const Row& r : rows_)
    if (rowModified(r)) ++n;
  return n;
}

void Buffer::appendRetrieved(std::vector<Value> values) {
  const std::size_t n = def_ ? def_->columns.size() : values.size();
  // Each row is made exactly as wide as the definition: with 3 columns, 2 values gain an empty
  // third and 4 lose the last. statementFor() indexes cells by column and relies on this.
  values.resize(n);
  Row r;
  // The copy must come before the move below, which leaves `values` without its contents.
  r.original = values;
  r.current = std::move(values);
  r.changed.assign(n, false);
  rows_.push_back(std::move(r));
}

int Buffer::insertRow(int before) {
  const std::size_t n = def_ ? def_->columns.size() : 0;
  Row r;
  r.original.resize(n);
  r.current.resize(n);
  r.changed.assign(n, false);
  r.inserted = true;
  // With 3 rows, 2 puts the new row second and moves the later ones down; 0 or 4 appends it as row
  // 4.
  if (before <= 0 || before > rowCount()) {
    rows_.push_back(std::move(r));
    return rowCount();
  }
  rows_.insert(rows_.begin() + (before - 1), std::move(r));
  return before;
}

int Buffer::deleteRow(int row) {
  if (row < 1 || row > rowCount()) return -1;
  Row r = std::move(rows_[row - 1]);
  rows_.erase(rows_.begin() + (row - 1));
  // A row inserted here was never in the database, so it simply goes; one that was read is kept
  // for update() to delete.
  if (!r.inserted) deleted_.push_back(std::move(r));
  return 1;
}

// Unlike deleteRow() it keeps no trace of the row, so update() leaves the database row alone.
int Buffer::discardRow(int row) {
  if (row < 1 || row > rowCount()) return -1;
  rows_.erase(rows_.begin() + (row - 1));
  return 1;
}

Value Buffer::originalItem(int row, int column) const {
  if (row < 1 || row > rowCount() || column < 1) return {};
  const Row& r = rows_[row - 1];
  // An inserted row was not read from anywhere and so has no original values.
  if (r.inserted || column > static_cast<int>(r.original.size())) return {};
  return r.original[column - 1];
}

Value Buffer::item(int row, int column) const {
  if (row < 1 || row > rowCount() || column < 1) return {};
  const Row& r = rows_[row - 1];
  if (column > static_cast<int>(r.current.size())) return {};
  return r.current[column - 1];
}

int Buffer::setItem(int row, int column, const Value& v) {
  if (row < 1 || row > rowCount() || column < 1) return -1;
  Row& r = rows_[row - 1];
  if (column > static_cast<int>(r.current.size())) return -1;
  // An equal value succeeds without setting the flag, so it causes no write.
  if (r.current[column - 1] == v) return 1;
  r.current[column - 1] = v;
  // Setting a cell back to what was read leaves it changed, as the 4GL
  // does: only Update or resetUpdate clear the flags.
  r.changed[column - 1] = true;
  return 1;
}

Status Buffer::status(int row, int column) const {
  if (row < 1 || row > rowCount()) return Status::NotModified;
  const Row& r = rows_[row - 1];
  // A cell is never New: in an inserted row it is DataModified or NotModified. Column 0 or less
  // asks for the row as a whole.
  if (column > 0) {
    if (column > static_cast<int>(r.changed.size())) return Status::NotModified;
    return r.changed[column - 1] ? Status::DataModified : Status::NotModified;
  }
  if (r.inserted) return rowModified(r) ? Status::NewModified : Status::New;
  return rowModified(r) ? Status::DataModified : Status::NotModified;
}

// Returns -1 with the reason in `why`, or 0 with the statement in `sql`; an empty `sql` with 0
// means there is nothing to write. The values must stand in the order of the "?" marks.
int Buffer::statementFor(const Row& r, bool deleting, QString& sql, std::vector<Value>& values,
                         QString& why) const {
  sql.clear();
  values.clear();
  const Definition& d = *def_;
  if (d.updateTable.isEmpty()) {
    why = "the DataWindow object " + d.name + " names no table to update";
    return -1;
  }
  // Names go into the statement text itself, where no "?" can stand in for them, so they are
  // checked before use.
  auto safe = [&](const QString& name) {
    if (db::isSafeName(name.toStdString())) return true;
    why = "\"" + name + "\" is not a name the DataWindow object may write";
    return false;
  };
  if (!safe(d.updateTable)) return -1;

  auto whereKey = [&](QString& text) {
    if (d.keyColumns.isEmpty()) {
      why = "the DataWindow object " + d.name + " names no key columns";
      return false;
    }
    QStringList terms;
    for (const QString& k : d.keyColumns) {
      const int c = d.column(k);
      if (c < 0) {
        why = "the key column " + k + " is not a column of " + d.name;
        return false;
      }
      if (!safe(k)) return false;
      // In SQL "= Null" matches no row, so a null key needs "Is Null" and adds no value.
      if (r.original[c].isNull()) {
        terms << k + " Is Null";
      } else {
        terms << k + " = ?";
        // The key as read finds the row even when the key itself was changed: from 5 to 7 gives
        // "Set id = ? Where id = ?" with 7 and 5.
        values.push_back(r.original[c]);
      }
    }
    text = " Where " + terms.join(" And ");
    return true;
  };

  if (deleting) {
    QString where;
    if (!whereKey(where)) return -1;
    sql = "Delete From " + d.updateTable + where;
    return 0;
  }
  if (r.inserted) {
    QStringList names, marks;
    for (std::size_t c = 0; c < d.columns.size(); ++c) {
      // Null cells are left out, so the database applies the column's own default.
      if (!d.columns[c].updatable || r.current[c].isNull()) continue;
      if (!safe(d.columns[c].name)) return -1;
      names << d.columns[c].name;
      marks << "?";
      values.push_back(r.current[c]);
    }
    if (names.isEmpty()) return 0;
    sql = "Insert Into " + d.updateTable + " (" + names.join(", ") + ") Values (" +
          marks.join(", ") + ")";
    return 0;
  }
  QStringList sets;
  for (std::size_t c = 0; c < d.columns.size(); ++c) {
    if (!d.columns[c].updatable || !r.changed[c]) continue;
    if (!safe(d.columns[c].name)) return -1;
    sets << d.columns[c].name + " = ?";
    values.push_back(r.current[c]);
  }
  if (sets.isEmpty()) return 0;
  QString where;
  // Called after the Set part, so that the key values follow the new values, as their marks do.
  if (!whereKey(where)) return -1;
  sql = "Update " + d.updateTable + " Set " + sets.join(", ") + where;
  return 0;
}

int Buffer::update(db::Transaction& t, std::vector<RowError>& errors, bool resetFlags) {
  errors.clear();
  if (!def_) return -1;
  auto write = [&](const Row& r, bool deleting, int rowNumber) {
    QString sql, why;
    std::vector<Value> values;
    RowError e;
    e.row = rowNumber;
    e.deleted = deleting;
    // A failed row is recorded and the run goes on, so one call reports the errors of all rows.
    if (statementFor(r, deleting, sql, values, why) != 0) {
      e.text = why;
      errors.push_back(e);
      return;
    }
    if (sql.isEmpty()) return;
    if (t.execute(sql, values) != 0) {
      // The transaction's fields are copied now, before the next statement runs on it.
      e.sqlCode = t.SQLCode;
      e.dbCode = t.SQLDBCode;
      e.text = t.SQLErrText;
      e.statement = sql;
      errors.push_back(e);
      return;
    }
    // An update or delete that finds no row did not write what it was asked.
    if (!r.inserted && t.SQLNRows == 0) {
      e.text = "the row is no longer in " + def_->updateTable + " as it was read";
      e.statement = sql;
      errors.push_back(e);
    }
  };
  // Deletes go first, so a key they free can be used again by a new row in the same run. Row
  // number 0 is given because a deleted row has no place in the buffer any more.
  for (const Row& r : deleted_) write(r, true, 0);
  for (int i = 0; i < rowCount(); ++i)
    if (rowModified(rows_[i])) write(rows_[i], false, i + 1);
  // After an error the flags stay, so the next update() sends every pending row again. Nothing is
  // committed or rolled back here.
  if (!errors.empty()) return -1;
  if (resetFlags) resetUpdate();
  return 1;
}

void Buffer::resetUpdate() {
  deleted_.clear();
  for (Row& r : rows_) {
    r.original = r.current;
    r.changed.assign(r.changed.size(), false);
    // From now on a change to this row leads to an Update instead of an Insert.
    r.inserted = false;
  }
}

}  // namespace rt::dw
