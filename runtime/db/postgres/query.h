#pragma once
// A PostgreSQL query streamed in single-row mode. Rows the session had to
// read ahead (another statement came while this one was open) are kept in
// a buffer and delivered first.

#include <deque>
#include <string>
#include <vector>

#include <libpq-fe.h>

#include "runtime/db/postgres/connection.h"

namespace rt::db::postgres {

// Row `r` of `res` as values typed by column type: integers as Int,
// floats as Real, numeric as Int when whole else Real, the rest as Text.
void readRow(const PGresult* res, int r, const std::vector<Oid>& types, std::vector<Value>& row);

// The kind of value readRow gives for a column of `type` (Int, Real or
// Text; a numeric column as Real, though a whole value reads as Int).
Value::Kind columnKind(Oid type);

class PgQuery final : public Query, public Child {
 public:
  // The query has been sent in single-row mode on `c`; `savepoint` says a
  // savepoint was set before it and must be released when it ends.
  PgQuery(PgConnection* c, std::string sql, bool savepoint);
  ~PgQuery() override;
  // Reads the first result: -1 when the query failed.
  Result start();
  int columnCount() const override { return static_cast<int>(names_.size()); }
  std::string columnName(int i) const override { return names_.at(i); }
  int next(std::vector<Value>& row) override;
  const Result& error() const override { return error_; }
  // Reads every remaining row into the buffer (the session is needed).
  void drain();
  void orphan() override;

 private:
  // One row from the session: 0, or 100 / -1 when the stream ended.
  int pull(std::vector<Value>& row);
  void columns(const PGresult* res);
  void end(bool failed);

  PgConnection* c_;
  std::string sql_;
  bool savepoint_;
  bool streaming_ = true;
  int endCode_ = 100;
  std::vector<std::string> names_;
  std::vector<Oid> types_;
  std::deque<std::vector<Value>> buffer_;
  Result error_;
};

}  // namespace rt::db::postgres
