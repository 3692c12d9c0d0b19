#include "runtime/db/odbc/query.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace rt::db::odbc {
namespace {

bool parseInt(std::string_view s, long long& v) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

bool parseReal(std::string_view s, double& v) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

bool isInteger(SQLSMALLINT type) {
  return type == SQL_TINYINT || type == SQL_SMALLINT || type == SQL_INTEGER || type == SQL_BIGINT || type == SQL_BIT;
}
bool isFloating(SQLSMALLINT type) { return type == SQL_REAL || type == SQL_FLOAT || type == SQL_DOUBLE; }
bool isDecimal(SQLSMALLINT type) { return type == SQL_NUMERIC || type == SQL_DECIMAL; }

// The value of a cell read as text `s` from a column of SQL type `type`:
// a number where the column holds numbers and the text is one (a whole
// decimal is an integer), else the text (SQLite keeps what it is given).
void typedValue(std::string_view s, SQLSMALLINT type, Value& v) {
  long long i = 0;
  double d = 0;
  if (isInteger(type) && parseInt(s, i)) return v.setInt(i);
  if (isFloating(type) && parseReal(s, d)) return v.setReal(d);
  if (isDecimal(type)) {
    if (parseInt(s, i)) return v.setInt(i);
    if (parseReal(s, d)) {
      if (d == static_cast<double>(static_cast<long long>(d)) && s.find_first_of("eE") == std::string::npos)
        return v.setInt(static_cast<long long>(d));
      return v.setReal(d);
    }
  }
  v.setText(s.data(), s.size());
}

// Column `col` of the current row (or of the row SQLSetPos chose) read
// whole as text into `s`; false on SQL NULL.
Result readText(SQLHSTMT st, SQLUSMALLINT col, std::string& s, bool& null) {
  s.clear();
  null = false;
  char chunk[8192];
  for (;;) {
    SQLLEN ind = 0;
    const SQLRETURN rc = SQLGetData(st, col, SQL_C_CHAR, chunk, sizeof chunk, &ind);
    if (rc == SQL_NO_DATA) break;
    if (!succeeded(rc)) return diagnostics(SQL_HANDLE_STMT, st, {});
    if (ind == SQL_NULL_DATA) {
      null = true;
      return {};
    }
    // A read that fills the buffer (01004, truncated) is followed by more.
    const bool whole = ind != SQL_NO_TOTAL && ind < static_cast<SQLLEN>(sizeof chunk);
    s.append(chunk, whole ? static_cast<std::size_t>(ind) : std::strlen(chunk));
    if (whole) break;
  }
  return {};
}

}  // namespace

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

Result OdbcQuery::bind(Column& c, SQLUSMALLINT number) {
  c.data.assign(static_cast<std::size_t>(c.width) * blockRows_, 0);
  c.ind.assign(blockRows_, 0);
  const SQLSMALLINT target = c.as == As::Int ? SQL_C_SBIGINT : c.as == As::Real ? SQL_C_DOUBLE : SQL_C_CHAR;
  if (!succeeded(SQLBindCol(st_, number, target, c.data.data(), c.width, c.ind.data())))
    return diagnostics(SQL_HANDLE_STMT, st_, sql_);
  return {};
}

Result OdbcQuery::start() {
  SQLSMALLINT n = 0;
  if (!succeeded(SQLNumResultCols(st_, &n))) return diagnostics(SQL_HANDLE_STMT, st_, sql_);
  columns_.resize(n);
  for (SQLSMALLINT i = 0; i < n; ++i) {
    SQLCHAR name[256] = {};
    SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!succeeded(SQLDescribeCol(st_, i + 1, name, sizeof name, &nameLen, &type, &size, &digits, &nullable)))
      return diagnostics(SQL_HANDLE_STMT, st_, sql_);
    Column& c = columns_[i];
    c.name = reinterpret_cast<char*>(name);
    c.type = type;
    if (isInteger(type)) {
      c.as = As::Int;
      c.width = sizeof(SQLBIGINT);
    } else if (isFloating(type)) {
      c.as = As::Real;
      c.width = sizeof(SQLDOUBLE);
    } else {
      c.as = isDecimal(type) ? As::Decimal : As::Text;
      // Room for the declared size where it is small (a decimal's digits,
      // its sign and point), else a small first buffer that grows.
      const SQLULEN declared = size > 0 ? size + (c.as == As::Decimal ? 3 : 1) : kFirstText;
      c.width = static_cast<SQLLEN>(std::clamp<SQLULEN>(declared, 8, kFirstText));
    }
  }
  // A statement without a result set has no rows to fetch.
  if (n == 0) {
    endCode_ = 100;
    return {};
  }
  if (c_->blockRows() == 0) return {};

  // Column-wise arrays of one block of rows. A driver that takes fewer rows
  // per fetch says so (01S02); it is asked how many it took.
  if (!succeeded(SQLSetStmtAttr(st_, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)))
    return {};
  if (!succeeded(SQLSetStmtAttr(st_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(c_->blockRows()), 0)))
    return {};
  SQLULEN rows = 1;
  if (!succeeded(SQLGetStmtAttr(st_, SQL_ATTR_ROW_ARRAY_SIZE, &rows, 0, nullptr)) || rows == 0) rows = 1;
  blockRows_ = rows;
  status_.assign(blockRows_, 0);
  if (!succeeded(SQLSetStmtAttr(st_, SQL_ATTR_ROW_STATUS_PTR, status_.data(), 0)) ||
      !succeeded(SQLSetStmtAttr(st_, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0)))
    return diagnostics(SQL_HANDLE_STMT, st_, sql_);
  for (SQLSMALLINT i = 0; i < n; ++i) {
    Result r = bind(columns_[i], static_cast<SQLUSMALLINT>(i + 1));
    if (!r.ok()) return r;
  }
  bound_ = true;
  return {};
}

int OdbcQuery::fetchBlock() {
  // Cells wider than their buffer in the last block widen it for the next.
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    Column& c = columns_[i];
    if (c.wanted <= c.width) continue;
    c.width = c.wanted;
    Result r = bind(c, static_cast<SQLUSMALLINT>(i + 1));
    if (!r.ok()) return fail(std::move(r));
  }
  fetched_ = 0;
  at_ = 0;
  const SQLRETURN rc = SQLFetch(st_);
  if (rc == SQL_NO_DATA) return endCode_ = 100;
  if (!succeeded(rc)) return fail(diagnostics(SQL_HANDLE_STMT, st_, sql_));
  if (fetched_ == 0) return endCode_ = 100;
  return 0;
}

Result OdbcQuery::readBound(std::size_t i, Value& v) {
  Column& c = columns_[i];
  const SQLLEN ind = c.ind[at_];
  if (ind == SQL_NULL_DATA) {
    v.setNull();
    return {};
  }
  const char* cell = c.data.data() + static_cast<std::size_t>(c.width) * at_;
  switch (c.as) {
    case As::Int: {
      SQLBIGINT x;
      std::memcpy(&x, cell, sizeof x);
      v.setInt(x);
      return {};
    }
    case As::Real: {
      SQLDOUBLE x;
      std::memcpy(&x, cell, sizeof x);
      v.setReal(x);
      return {};
    }
    case As::Decimal:
    case As::Text: break;
  }
  std::string_view text;
  if (ind != SQL_NO_TOTAL && ind < c.width) {
    text = std::string_view(cell, static_cast<std::size_t>(ind));
  } else {
    // Longer than its buffer: read it whole from its row.
    if (blockRows_ > 1 &&
        !succeeded(SQLSetPos(st_, static_cast<SQLSETPOSIROW>(at_ + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
      return diagnostics(SQL_HANDLE_STMT, st_, sql_);
    bool null = false;
    Result r = readText(st_, static_cast<SQLUSMALLINT>(i + 1), cell_, null);
    if (!r.ok()) return r;
    if (null) {
      v.setNull();
      return {};
    }
    const SQLLEN need = static_cast<SQLLEN>(cell_.size()) + 1;
    c.wanted = std::max(c.wanted, std::min(std::max(need, c.width * 2), kMaxBoundText));
    text = cell_;
  }
  if (c.as == As::Decimal) typedValue(text, c.type, v);
  else v.setText(text.data(), text.size());
  return {};
}

int OdbcQuery::next(std::vector<Value>& row) {
  if (endCode_ != 0) return endCode_;
  row.resize(columns_.size());
  if (!bound_) {
    const SQLRETURN rc = SQLFetch(st_);
    if (rc == SQL_NO_DATA) return endCode_ = 100;
    if (!succeeded(rc)) return fail(diagnostics(SQL_HANDLE_STMT, st_, sql_));
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      bool null = false;
      Result r = readText(st_, static_cast<SQLUSMALLINT>(i + 1), cell_, null);
      if (!r.ok()) return fail(std::move(r));
      if (null) row[i].setNull();
      else typedValue(cell_, columns_[i].type, row[i]);
    }
    return 0;
  }
  for (;;) {
    if (at_ >= fetched_) {
      const int rc = fetchBlock();
      if (rc != 0) return rc;
    }
    const SQLUSMALLINT s = status_[at_];
    if (s == SQL_ROW_ERROR) return fail(diagnostics(SQL_HANDLE_STMT, st_, sql_));
    if (s == SQL_ROW_NOROW || s == SQL_ROW_DELETED) {
      ++at_;
      continue;
    }
    break;
  }
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    Result r = readBound(i, row[i]);
    if (!r.ok()) return fail(std::move(r));
  }
  ++at_;
  return 0;
}

}  // namespace rt::db::odbc
