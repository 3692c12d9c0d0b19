/*
 * Converts libpq's text results into typed values and carries one streamed query from its first
 * result to its end. start() takes the first result, next() delivers buffered rows before it asks
 * pull() for more, and end() closes the stream and settles the savepoint. While rows remain, the
 * connection holds a pointer to the query through setStreaming(). Once the stream is over,
 * endCode_ keeps the answer that next() repeats.
 */
#include "runtime/db/postgres/query.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace rt::db::postgres {
namespace {

// Type OIDs from the server's catalog (pg_type.h), stable across releases.
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701, kNumeric = 1700;

// The whole text must be used up: an empty string, "12a" or a number beyond long long gives false.
bool parseInt(const char* p, int n, long long& v) {
  const auto [end, ec] = std::from_chars(p, p + n, v);
  return ec == std::errc() && end == p + n;
}

// from_chars leaves d at 0 for a number out of double's range; strtod then supplies infinity or
// the nearest small value instead.
void setReal(Value& v, const char* p, int n) {
  double d = 0;
  const auto [end, ec] = std::from_chars(p, p + n, d);
  if (ec != std::errc() || end != p + n) d = std::strtod(std::string(p, n).c_str(), nullptr);
  v.setReal(d);
}

// "12.00" has only zeros after the point, so "12" is parsed and stored as Int 12; "12.50" becomes
// Real 12.5. A whole number too large for long long, or NaN, also falls through to setReal().
void setNumeric(Value& v, const char* p, int n) {
  const char* dot = static_cast<const char*>(std::memchr(p, '.', n));
  const int whole = dot ? static_cast<int>(dot - p) : n;
  bool fractionIsZero = true;
  for (const char* q = dot ? dot + 1 : p + n; q < p + n; ++q) fractionIsZero = fractionIsZero && *q == '0';
  long long i = 0;
  if (fractionIsZero && parseInt(p, whole, i)) v.setInt(i);
  else setReal(v, p, n);
}

}  // namespace

Value::Kind columnKind(Oid type) {
  switch (type) {
    case kInt2:
    case kInt4:
    case kInt8: return Value::Kind::Int;
    case kFloat4:
    case kFloat8:
    case kNumeric: return Value::Kind::Real;
    default: return Value::Kind::Text;
  }
}

void readRow(const PGresult* res, int r, const std::vector<Oid>& types, std::vector<Value>& row) {
  const int n = static_cast<int>(types.size());
  row.resize(n);
  for (int c = 0; c < n; ++c) {
    // NULL is tested first because PQgetvalue gives an empty string for it, which would read as
    // empty text.
    if (PQgetisnull(res, r, c)) {
      row[c].setNull();
      continue;
    }
    const char* p = PQgetvalue(res, r, c);
    const int len = PQgetlength(res, r, c);
    long long i = 0;
    switch (types[c]) {
      case kInt2:
      case kInt4:
      case kInt8:
        if (parseInt(p, len, i)) row[c].setInt(i);
        else row[c].setText(p, len);
        break;
      case kFloat4:
      case kFloat8: setReal(row[c], p, len); break;
      case kNumeric: setNumeric(row[c], p, len); break;
      default: row[c].setText(p, len);
    }
  }
}

PgQuery::PgQuery(PgConnection* c, std::string sql, bool savepoint)
    : c_(c), sql_(std::move(sql)), savepoint_(savepoint) {
  c_->adopt(this);
}

PgQuery::~PgQuery() {
  if (!c_) return;
  // The rest of the result must be read before the session can be used.
  std::vector<Value> scratch;
  while (streaming_ && pull(scratch) == 0) {
  }
  c_->release(this);
}

// Rows already in the buffer can still be fetched; only after them does next() return -1. A query
// that had already ended keeps its end code.
void PgQuery::orphan() {
  c_ = nullptr;
  if (streaming_) {
    streaming_ = false;
    endCode_ = -1;
    error_ = Result::failure("the session was closed", sql_);
  }
}

void PgQuery::columns(const PGresult* res) {
  const int n = PQnfields(res);
  names_.resize(n);
  types_.resize(n);
  for (int i = 0; i < n; ++i) {
    names_[i] = PQfname(res, i);
    types_[i] = PQftype(res, i);
  }
}

Result PgQuery::start() {
  c_->awaitResult();
  PGresult* res = PQgetResult(c_->handle());
  const ExecStatusType s = PQresultStatus(res);
  // In single-row mode the first row arrives with the first result, so it is buffered for next().
  if (s == PGRES_SINGLE_TUPLE) {
    columns(res);
    buffer_.emplace_back();
    readRow(res, 0, types_, buffer_.back());
    PQclear(res);
    c_->setStreaming(this);
    return {};
  }
  if (s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK) {
    columns(res);
    PQclear(res);
    while ((res = PQgetResult(c_->handle()))) PQclear(res);
    end(false);
    // end() can still turn success into -1 when releasing the savepoint fails.
    return endCode_ == -1 ? error_ : Result();
  }
  error_ = failure(c_->handle(), res, sql_);
  PQclear(res);
  while ((res = PQgetResult(c_->handle()))) PQclear(res);
  end(true);
  return error_;
}

void PgQuery::end(bool failed) {
  streaming_ = false;
  endCode_ = failed ? -1 : 100;
  if (c_) c_->setStreaming(nullptr);
  if (!savepoint_ || !c_) return;
  savepoint_ = false;
  if (failed) {
    const Result undo = c_->command("ROLLBACK TO SAVEPOINT velka_sp");
    if (!undo.ok()) {
      error_.text += " (and rolling back to the savepoint before it failed: " + undo.text + ")";
      return;
    }
  }
  // ROLLBACK TO leaves the savepoint itself in place, so it is released after a failure too.
  const Result rel = c_->command("RELEASE SAVEPOINT velka_sp");
  if (!rel.ok()) {
    error_ = rel;
    endCode_ = -1;
  }
}

int PgQuery::pull(std::vector<Value>& row) {
  c_->awaitResult();
  PGresult* res = PQgetResult(c_->handle());
  const ExecStatusType s = PQresultStatus(res);
  if (s == PGRES_SINGLE_TUPLE) {
    readRow(res, 0, types_, row);
    PQclear(res);
    return 0;
  }
  // A stream that ends well closes with a PGRES_TUPLES_OK result that holds no rows.
  const bool failed = s != PGRES_TUPLES_OK;
  if (failed) error_ = failure(c_->handle(), res, sql_);
  PQclear(res);
  while ((res = PQgetResult(c_->handle()))) PQclear(res);
  end(failed);
  return endCode_;
}

// Rows go to the back of the buffer, so next() keeps the server's order.
void PgQuery::drain() {
  while (streaming_) {
    std::vector<Value> row;
    if (pull(row) != 0) break;
    buffer_.push_back(std::move(row));
  }
}

int PgQuery::next(std::vector<Value>& row) {
  if (!buffer_.empty()) {
    row = std::move(buffer_.front());
    buffer_.pop_front();
    return 0;
  }
  if (streaming_) return pull(row);
  return endCode_;
}

}  // namespace rt::db::postgres
