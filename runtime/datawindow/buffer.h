#pragma once
// The rows of a DataWindow with what happened to them since they were read:
// the primary buffer (the rows shown) and the delete buffer (rows the
// operator deleted that are still in the database), each row with its
// original and current values and a status per row and per column.
//
// Row and column numbers start at 1, as the 4GL counts them.
//
// Statuses:
//   NotModified  read and unchanged (a column: its value is the original)
//   DataModified read and changed (a column: changed since read or reset)
//   New          inserted in the grid, nothing set yet (never written)
//   NewModified  inserted and given a value (written as an insert)
//
// update() writes, through the transaction and inside its open
// transaction, the deleted rows (Delete by key), then the primary rows in
// order: DataModified as an Update of the changed columns by key,
// NewModified as an Insert of the updatable columns that hold a value. A
// row is found by the values its key columns had when it was read, so a
// changed key is written as an update of the key. It never commits or
// rolls back: the caller does, after looking at the result.

#include <vector>

#include <QString>

#include "runtime/datawindow/definition.h"
#include "runtime/db/transaction.h"
#include "runtime/db/value.h"

namespace rt::dw {

enum class Status { NotModified, DataModified, New, NewModified };

// The database's refusal of one row.
struct RowError {
  int row = 0;          // primary row number, or 0 for a deleted row
  bool deleted = false; // the row came from the delete buffer
  long sqlCode = -1;
  long dbCode = 0;
  QString text;         // the database's own text
  QString statement;    // the statement that failed
};

class Buffer {
 public:
  // Empties both buffers and takes the definition's columns.
  void reset(const Definition* def);
  const Definition* definition() const { return def_; }

  int rowCount() const { return static_cast<int>(rows_.size()); }
  int deletedCount() const { return static_cast<int>(deleted_.size()); }
  // Rows that update() would write (deleted, DataModified and NewModified).
  int modifiedCount() const;

  // Appends a row read from the database (NotModified).
  void appendRetrieved(std::vector<db::Value> values);
  // Inserts a New row before `before` (0 or past the end: at the end);
  // returns its number.
  int insertRow(int before);
  // Moves the row to the delete buffer (a New or NewModified row is simply
  // dropped). -1 for a row that does not exist.
  int deleteRow(int row);
  // Takes the row out of the primary buffer without keeping it for a
  // delete: what the database holds of it stays. -1 for a row that does not
  // exist.
  int discardRow(int row);

  // The value of a cell; NULL outside the buffer.
  db::Value item(int row, int column) const;
  // The value the cell had when it was read or last written (NULL on an
  // inserted row, and outside the buffer).
  db::Value originalItem(int row, int column) const;
  // Sets a cell and marks it changed when it differs from what it held.
  // -1 outside the buffer.
  int setItem(int row, int column, const db::Value& v);

  // column 0 asks for the row's status.
  Status status(int row, int column = 0) const;

  // Writes the changes (see above). Returns 1 when every row was written,
  // -1 when any row was refused; `errors` then holds one entry per refused
  // row with the database's reason, and nothing is marked written. With
  // resetFlags true a complete write clears the delete buffer and marks
  // every row NotModified (its values become the originals).
  int update(db::Transaction& t, std::vector<RowError>& errors, bool resetFlags = true);
  // Forgets the changes without writing them: deleted rows are dropped,
  // every row becomes NotModified with its current values as originals.
  void resetUpdate();

 private:
  struct Row {
    std::vector<db::Value> original;
    std::vector<db::Value> current;
    std::vector<bool> changed;
    bool inserted = false;
  };
  bool rowModified(const Row& r) const;
  // The statement and values that write `r`; empty text when nothing is to
  // be written, -1 with `why` when the definition cannot write it.
  int statementFor(const Row& r, bool deleting, QString& sql, std::vector<db::Value>& values,
                   QString& why) const;

  const Definition* def_ = nullptr;
  std::vector<Row> rows_;
  std::vector<Row> deleted_;
};

}  // namespace rt::dw
