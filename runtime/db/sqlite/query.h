#pragma once
// A SQLite query: the prepared statement itself, stepped row by row.

#include <sqlite3.h>

#include "runtime/db/connection.h"

namespace rt::db::sqlite {

// Reads the current row of `st` into `row` (resized to its column count).
void readRow(sqlite3_stmt* st, std::vector<Value>& row);

class SqliteQuery final : public Query {
 public:
  // Takes ownership of `st` (bound, not yet stepped).
  SqliteQuery(sqlite3_stmt* st, std::string sql) : st_(st), sql_(std::move(sql)) {}
  ~SqliteQuery() override { sqlite3_finalize(st_); }
  int columnCount() const override { return sqlite3_column_count(st_); }
  std::string columnName(int i) const override;
  int next(std::vector<Value>& row) override;
  const Result& error() const override { return error_; }

 private:
  sqlite3_stmt* st_;
  std::string sql_;
  Result error_;
  bool done_ = false;
};

}  // namespace rt::db::sqlite
