#include "runtime/db/sqlite/query.h"

namespace rt::db::sqlite {

void readRow(sqlite3_stmt* st, std::vector<Value>& row) {
  const int n = sqlite3_column_count(st);
  row.resize(n);
  for (int i = 0; i < n; ++i) {
    // One call per cell reaches its value; reading its type and content
    // from the value itself spares two more calls through the statement,
    // which is most of what fetching a row costs. The session is used by
    // one thread at a time (it is opened without a mutex), so the value
    // needs no protection while it is read.
    sqlite3_value* v = sqlite3_column_value(st, i);
    switch (sqlite3_value_type(v)) {
      case SQLITE_INTEGER: row[i].setInt(sqlite3_value_int64(v)); break;
      case SQLITE_FLOAT: row[i].setReal(sqlite3_value_double(v)); break;
      case SQLITE_NULL: row[i].setNull(); break;
      default: {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        row[i].setText(p ? p : "", static_cast<std::size_t>(sqlite3_value_bytes(v)));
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
