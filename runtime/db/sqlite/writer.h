#pragma once
// The SQLite writer: one prepared INSERT (or INSERT ... ON CONFLICT DO
// UPDATE for Upsert), rebound and stepped per row. In-process, so it is both
// the fast writer and the row-by-row one: every refused row shows in add().

#include <sqlite3.h>

#include "runtime/db/connection.h"

namespace rt::db::sqlite {

class SqliteWriter final : public BulkWriter {
 public:
  SqliteWriter(sqlite3* db, WriteSpec layout) : db_(db), layout_(std::move(layout)) {}
  ~SqliteWriter() override { sqlite3_finalize(st_); }
  Result begin() override;
  Result add(const std::vector<Value>& row) override;
  Result finish() override;
  long long written() const override { return written_; }
  bool rowsKnown() const override { return true; }

 private:
  sqlite3* db_;
  WriteSpec layout_;
  sqlite3_stmt* st_ = nullptr;
  std::string sql_;
  long long written_ = 0;
};

}  // namespace rt::db::sqlite
