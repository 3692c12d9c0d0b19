#include "runtime/db/sqlite/writer.h"

#include <algorithm>
#include <cctype>

#include "runtime/db/dialect.h"
#include "runtime/db/sqlite/connection.h"

namespace rt::db::sqlite {
namespace {

// Rows per multi-row statement: enough that the cost of a statement's start
// and end is spread thin, few enough that the statement stays small.
constexpr std::size_t kBatchRows = 64;

// The first column of the one row `sql` returns with `name` bound to ?1; -1
// when it cannot be read.
long long scalarFor(sqlite3* db, const char* sql, const std::string& name) {
  sqlite3_stmt* st = nullptr;
  long long v = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_bind_text(st, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return v;
}

}  // namespace

SqliteWriter::~SqliteWriter() {
  sqlite3_finalize(st_);
  sqlite3_finalize(batch_);
}

// Rows of one statement are judged together where a trigger could see them,
// a reference from the table to itself is checked at the statement's end,
// and a conflict clause in the table's definition (FAIL, ROLLBACK) would
// keep part of a failed statement or end the transaction: there, rows go
// one statement each.
bool SqliteWriter::manyRowsAreSafe() { return rowsMayShareAStatement(db_, layout_.table); }

bool rowsMayShareAStatement(sqlite3* db, const std::string& t) {
  if (t.find('.') != std::string::npos || t.find('"') != std::string::npos) return false;
  const long long triggers = scalarFor(db,
                                       "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND "
                                       "tbl_name = ?1 COLLATE NOCASE) + (SELECT count(*) FROM sqlite_temp_master "
                                       "WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE)",
                                       t);
  const long long toItself = scalarFor(
      db, "SELECT count(*) FROM pragma_foreign_key_list(?1) WHERE \"table\" = ?1 COLLATE NOCASE", t);
  const long long conflictClause = scalarFor(db,
                                             "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                                             "COLLATE NOCASE AND upper(sql) LIKE '%CONFLICT%'",
                                             t);
  return triggers == 0 && toItself == 0 && conflictClause == 0;
}

Result SqliteWriter::begin() {
  Result r = checkWriteLayout(layout_);
  if (!r.ok()) return r;
  sql_ = layout_.mode == WriteMode::Upsert ? upsertStatement(layout_) : insertStatement(layout_);
  sqlite3_finalize(st_);
  sqlite3_finalize(batch_);
  st_ = batch_ = nullptr;
  batchRows_ = 0;
  written_ = 0;
  r = prepare(db_, sql_, &st_);
  if (!r.ok()) return r;

  const std::size_t columns = layout_.columns.size();
  const int limit = sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
  const std::size_t rows = std::min<std::size_t>(kBatchRows, limit > 0 ? static_cast<std::size_t>(limit) / columns : 0);
  if (rows >= 2 && manyRowsAreSafe()) {
    std::string tuple = "(";
    for (std::size_t i = 0; i < columns; ++i) tuple += i ? ", ?" : "?";
    tuple += ")";
    std::string multi = "INSERT INTO " + layout_.table + " (" + nameList(layout_.columns) + ") VALUES ";
    for (std::size_t i = 0; i < rows; ++i) multi += (i ? ", " : "") + tuple;
    if (layout_.mode == WriteMode::Upsert) multi += " " + conflictClause(layout_);
    // Without it every row still goes in, one statement each.
    if (prepare(db_, multi, &batch_).ok()) batchRows_ = rows;
  }
  return {};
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

bool SqliteWriter::addBatch(std::span<const std::vector<Value>> rows, Result* results) {
  const std::size_t columns = layout_.columns.size();
  int at = 1;
  for (const std::vector<Value>& row : rows) {
    // add() has the words for a row of the wrong size.
    if (row.size() != columns) return false;
    for (const Value& v : row)
      if (bindValue(batch_, at++, v, false) != SQLITE_OK) return false;
  }
  const bool inTransaction = sqlite3_get_autocommit(db_) == 0;
  const int rc = sqlite3_step(batch_);
  const Result failed = rc == SQLITE_DONE ? Result() : failure(db_, sql_);
  sqlite3_reset(batch_);
  if (rc == SQLITE_DONE) {
    for (std::size_t i = 0; i < rows.size(); ++i) results[i] = Result();
    written_ += static_cast<long long>(rows.size());
    return true;
  }
  // An error that ended the transaction (disk full, I/O) took the rows with
  // it: written again one by one they would be committed each on its own.
  if (inTransaction && sqlite3_get_autocommit(db_) != 0) {
    for (std::size_t i = 0; i < rows.size(); ++i) results[i] = failed;
    return true;
  }
  // The statement undid itself; the rows go again one by one.
  return false;
}

void SqliteWriter::addRows(std::span<const std::vector<Value>> rows, std::vector<Result>& results) {
  results.resize(rows.size());
  std::size_t i = 0;
  if (batch_) {
    for (; rows.size() - i >= batchRows_; i += batchRows_) {
      const auto some = rows.subspan(i, batchRows_);
      if (!addBatch(some, results.data() + i))
        for (std::size_t k = 0; k < some.size(); ++k) results[i + k] = add(some[k]);
    }
  }
  for (; i < rows.size(); ++i) results[i] = add(rows[i]);
}

Result SqliteWriter::finish() {
  Result r;
  r.rows = written_;
  sqlite3_finalize(st_);
  sqlite3_finalize(batch_);
  st_ = batch_ = nullptr;
  return r;
}

}  // namespace rt::db::sqlite
