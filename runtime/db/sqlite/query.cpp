#include "runtime/db/sqlite/query.h"

namespace rt::db::sqlite {

void readRow(sqlite3_stmt* st, std::vector<Value>& row) {
  const int n = sqlite3_column_count(st);
  row.resize(n);
  for (int i = 0; i < n; ++i) {
    switch (sqlite3_column_type(st, i)) {
      case SQLITE_INTEGER: row[i].setInt(sqlite3_column_int64(st, i)); break;
      case SQLITE_FLOAT: row[i].setReal(sqlite3_column_double(st, i)); break;
      case SQLITE_NULL: row[i].setNull(); break;
      default: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        row[i].setText(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
      }
    }
  }
}

std::string SqliteQuery::columnName(int i) const {
  const char* n = sqlite3_column_name(st_, i);
  return n ? n : "";
}

int SqliteQuery::next(std::vector<Value>& row) {
  if (done_) return error_.code;
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) {
    readRow(st_, row);
    return 0;
  }
  done_ = true;
  if (rc == SQLITE_DONE) {
    error_.code = 100;
    return 100;
  }
  sqlite3* db = sqlite3_db_handle(st_);
  error_ = Result::failure(sqlite3_errmsg(db), sql_, sqlite3_extended_errcode(db));
  return -1;
}

}  // namespace rt::db::sqlite
