#include "runtime/db/odbc/query.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace rt::db::odbc {
namespace {

bool parseInt(const std::string& s, long long& v) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

bool parseReal(const std::string& s, double& v) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

Result readCell(SQLHSTMT st, SQLUSMALLINT col, SQLSMALLINT type, std::string& s, Value& v) {
  s.clear();
  char chunk[8192];
  for (;;) {
    SQLLEN ind = 0;
    const SQLRETURN rc = SQLGetData(st, col, SQL_C_CHAR, chunk, sizeof chunk, &ind);
    if (rc == SQL_NO_DATA) break;
    if (!succeeded(rc)) return diagnostics(SQL_HANDLE_STMT, st, {});
    if (ind == SQL_NULL_DATA) {
      v.setNull();
      return {};
    }
    // A read that fills the buffer (01004, truncated) is followed by more.
    const bool whole = ind != SQL_NO_TOTAL && ind < static_cast<SQLLEN>(sizeof chunk);
    s.append(chunk, whole ? static_cast<std::size_t>(ind) : std::strlen(chunk));
    if (whole) break;
  }
  long long i = 0;
  double d = 0;
  switch (type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT:
      if (parseInt(s, i)) { v.setInt(i); return {}; }
      break;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
      if (parseReal(s, d)) { v.setReal(d); return {}; }
      break;
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      if (parseInt(s, i)) { v.setInt(i); return {}; }
      if (parseReal(s, d)) {
        if (d == static_cast<double>(static_cast<long long>(d)) && s.find_first_of("eE") == std::string::npos)
          v.setInt(static_cast<long long>(d));
        else
          v.setReal(d);
        return {};
      }
      break;
    default: break;
  }
  // Not a number after all (SQLite keeps what it is given): the text.
  v.setText(s.data(), s.size());
  return {};
}

OdbcQuery::OdbcQuery(OdbcConnection* c, SQLHSTMT st, std::string sql) : c_(c), st_(st), sql_(std::move(sql)) {
  c_->adopt(this);
}

OdbcQuery::~OdbcQuery() {
  if (!c_) return;
  SQLFreeHandle(SQL_HANDLE_STMT, st_);
  c_->release(this);
}

void OdbcQuery::orphan() {
  SQLFreeHandle(SQL_HANDLE_STMT, st_);
  st_ = SQL_NULL_HANDLE;
  c_ = nullptr;
  if (endCode_ == 0) fail(Result::failure("the session was closed", sql_));
}

int OdbcQuery::fail(Result r) {
  if (r.statement.empty()) r.statement = sql_;
  error_ = std::move(r);
  endCode_ = -1;
  return -1;
}

Result OdbcQuery::start() {
  SQLSMALLINT n = 0;
  if (!succeeded(SQLNumResultCols(st_, &n))) return diagnostics(SQL_HANDLE_STMT, st_, sql_);
  names_.resize(n);
  types_.resize(n);
  for (SQLSMALLINT i = 0; i < n; ++i) {
    SQLCHAR name[256] = {};
    SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!succeeded(SQLDescribeCol(st_, i + 1, name, sizeof name, &nameLen, &type, &size, &digits, &nullable)))
      return diagnostics(SQL_HANDLE_STMT, st_, sql_);
    names_[i] = reinterpret_cast<char*>(name);
    types_[i] = type;
  }
  // A statement without a result set has no rows to fetch.
  if (n == 0) endCode_ = 100;
  return {};
}

int OdbcQuery::next(std::vector<Value>& row) {
  if (endCode_ != 0) return endCode_;
  const SQLRETURN rc = SQLFetch(st_);
  if (rc == SQL_NO_DATA) return endCode_ = 100;
  if (!succeeded(rc)) return fail(diagnostics(SQL_HANDLE_STMT, st_, sql_));
  row.resize(names_.size());
  for (std::size_t i = 0; i < names_.size(); ++i) {
    Result r = readCell(st_, static_cast<SQLUSMALLINT>(i + 1), types_[i], cell_, row[i]);
    if (!r.ok()) return fail(std::move(r));
  }
  return 0;
}

}  // namespace rt::db::odbc
