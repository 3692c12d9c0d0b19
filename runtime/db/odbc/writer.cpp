/*
 * Writes rows through prepared ODBC statements: an INSERT, and for upserts an UPDATE tried first,
 * with the INSERT run only when the UPDATE reports no row. begin() must succeed before add(), and
 * finish() frees the statements, so writing more needs another begin(). The connection keeps the
 * writer in its child list; once orphaned, the writer refuses further work.
 */
#include "runtime/db/odbc/writer.h"

#include <algorithm>
#include <cctype>

namespace rt::db::odbc {
namespace {

// Ignores case, so a key given as "ID" finds the column "Id".
bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

OdbcWriter::OdbcWriter(OdbcConnection* c, WriteLayout layout) : c_(c), layout_(std::move(layout)) { c_->adopt(this); }

OdbcWriter::~OdbcWriter() {
  if (!c_) return;
  freeStatements();
  c_->release(this);
}

void OdbcWriter::orphan() {
  freeStatements();
  c_ = nullptr;
}

// Nulling the handles makes a repeated call harmless: begin(), finish(), orphan() and the
// destructor can each follow one another.
void OdbcWriter::freeStatements() {
  if (insert_) SQLFreeHandle(SQL_HANDLE_STMT, insert_);
  if (update_) SQLFreeHandle(SQL_HANDLE_STMT, update_);
  insert_ = update_ = SQL_NULL_HANDLE;
}

Result OdbcWriter::begin() {
  if (!c_) return Result::failure("the session was closed");
  Result r = checkWriteLayout(layout_);
  if (!r.ok()) return r;
  freeStatements();
  written_ = 0;
  insertSql_ = insertStatement(layout_);
  auto prepare = [&](SQLHSTMT& st, const std::string& sql) {
    st = c_->statement(r);
    if (!st) return r;
    if (!succeeded(SQLPrepare(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS)))
      return diagnostics(SQL_HANDLE_STMT, st, sql);
    return Result();
  };
  // Drivers may put preparing off until the first execute (SQLite's does):
  // ask for the columns now so a missing table or column shows here.
  r = c_->execute("SELECT " + nameList(layout_.columns) + " FROM " + layout_.table + " WHERE 1 = 0", {});
  if (!r.ok()) return r;
  c_->drainReaders();  // an INSERT always writes
  r = prepare(insert_, insertSql_);
  if (r.ok() && layout_.mode == WriteMode::Upsert) {
    updateSql_ = updateByKeyStatement(layout_);
    // Positions in the caller's row, in the order of the UPDATE's parameters: the columns to set,
    // then the keys. With columns id, name, qty, key id, and name and qty to update, this is 1, 2,
    // 0, so the row (7, "a", 3) is bound as ("a", 3, 7).
    updateOrder_.clear();
    for (std::size_t i = 0; i < layout_.columns.size(); ++i)
      if (updatesExisting(layout_, layout_.columns[i])) updateOrder_.push_back(i);
    // No column to update: the UPDATE sets the first key to itself.
    if (updateOrder_.empty()) {
      for (std::size_t i = 0; i < layout_.columns.size(); ++i)
        if (sameName(layout_.columns[i], layout_.key.front())) updateOrder_.push_back(i);
    }
    for (const std::string& k : layout_.key)
      for (std::size_t i = 0; i < layout_.columns.size(); ++i)
        if (sameName(layout_.columns[i], k)) {
          updateOrder_.push_back(i);
          break;
        }
    updateRow_.resize(updateOrder_.size());
    r = prepare(update_, updateSql_);
  }
  // A failed prepare can leave a handle allocated; freeing both also makes add() refuse rows until
  // a begin() succeeds.
  if (!r.ok()) freeStatements();
  return r;
}

Result OdbcWriter::run(SQLHSTMT st, const std::vector<Value>& values, const std::string& sql, SQLLEN* rows) {
  Result r = binder_.bind(st, values, sql);
  if (!r.ok()) return r;
  const SQLRETURN rc = SQLExecute(st);
  *rows = 0;
  // ODBC 3 reports an UPDATE that matched nothing this way; it counts as success with 0 rows,
  // which sends add() on to the INSERT.
  if (rc == SQL_NO_DATA) return r;
  if (!succeeded(rc)) return diagnostics(SQL_HANDLE_STMT, st, sql);
  SQLRowCount(st, rows);
  // Closes any cursor but keeps the statement prepared for the next row.
  SQLFreeStmt(st, SQL_CLOSE);
  return r;
}

Result OdbcWriter::add(const std::vector<Value>& row) {
  if (!c_ || !insert_) return Result::failure("the writer is not begun", insertSql_);
  // The positions in updateOrder_ index this row, so its size is checked before any cell is
  // copied.
  if (row.size() != layout_.columns.size())
    return Result::failure("a row of " + std::to_string(row.size()) + " cells for " +
                           std::to_string(layout_.columns.size()) + " columns", insertSql_);
  SQLLEN rows = 0;
  if (update_) {
    for (std::size_t i = 0; i < updateOrder_.size(); ++i) updateRow_[i] = row[updateOrder_[i]];
    Result r = run(update_, updateRow_, updateSql_, &rows);
    if (!r.ok()) return r;
    if (rows > 0) {
      ++written_;
      return r;
    }
  }
  Result r = run(insert_, row, insertSql_, &rows);
  if (r.ok()) ++written_;
  return r;
}

Result OdbcWriter::finish() {
  if (!c_ || !insert_) return Result::failure("the writer is not begun", insertSql_);
  freeStatements();
  Result r;
  r.rows = written_;
  return r;
}

}  // namespace rt::db::odbc
