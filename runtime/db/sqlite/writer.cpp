#include "runtime/db/sqlite/writer.h"

#include "runtime/db/dialect.h"
#include "runtime/db/sqlite/connection.h"

namespace rt::db::sqlite {

Result SqliteWriter::begin() {
  Result r = checkWriteLayout(layout_);
  if (!r.ok()) return r;
  sql_ = layout_.mode == WriteMode::Upsert ? upsertStatement(layout_) : insertStatement(layout_);
  sqlite3_finalize(st_);
  st_ = nullptr;
  written_ = 0;
  return prepare(db_, sql_, &st_);
}

Result SqliteWriter::add(const std::vector<Value>& row) {
  if (!st_) return Result::failure("the writer is not begun", sql_);
  // The row outlives the step, so its texts are bound without a copy.
  Result r = bindValues(st_, row, sql_, false);
  if (r.ok()) {
    if (sqlite3_step(st_) == SQLITE_DONE) ++written_;
    else r = failure(db_, sql_);
  }
  sqlite3_reset(st_);
  return r;
}

Result SqliteWriter::finish() {
  Result r;
  r.rows = written_;
  sqlite3_finalize(st_);
  st_ = nullptr;
  return r;
}

}  // namespace rt::db::sqlite
