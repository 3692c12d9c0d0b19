#pragma once
// The SQLite writer: one prepared INSERT (or INSERT ... ON CONFLICT DO
// UPDATE for Upsert), rebound and stepped per row. In-process, so it is both
// the fast writer and the row-by-row one: every refused row shows in add().
//
// addRows() puts a run of rows into one multi-row INSERT where that cannot
// turn out differently from one INSERT per row (no triggers, no reference
// from the table to itself, no conflict clause of its own in the table's
// definition). A multi-row statement that fails undoes itself as a whole;
// its rows are then written again one by one, so each refused row gets
// exactly the result add() gives it.

#include <sqlite3.h>

#include "runtime/db/connection.h"

namespace rt::db::sqlite {

class SqliteWriter final : public BulkWriter {
 public:
  SqliteWriter(sqlite3* db, WriteLayout layout) : db_(db), layout_(std::move(layout)) {}
  ~SqliteWriter() override;
  Result begin() override;
  Result add(const std::vector<Value>& row) override;
  void addRows(std::span<const std::vector<Value>> rows, std::vector<Result>& results) override;
  Result finish() override;
  long long written() const override { return written_; }
  bool rowsKnown() const override { return true; }

 private:
  bool manyRowsAreSafe();
  // One multi-row statement for `rows` (batchRows_ of them); false when the
  // rows must be written one by one instead.
  bool addBatch(std::span<const std::vector<Value>> rows, Result* results);

  sqlite3* db_;
  WriteLayout layout_;
  sqlite3_stmt* st_ = nullptr;
  sqlite3_stmt* batch_ = nullptr;
  std::size_t batchRows_ = 0;
  std::string sql_;
  long long written_ = 0;
};

}  // namespace rt::db::sqlite
