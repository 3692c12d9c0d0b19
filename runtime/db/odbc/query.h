#pragma once
// An ODBC query: the executed statement, fetched row by row; each cell is
// read with SQLGetData in chunks, so a text may be of any length.

#include <string>
#include <vector>

#include "runtime/db/odbc/connection.h"

namespace rt::db::odbc {

class OdbcQuery final : public Query, public Child {
 public:
  // Takes the executed statement `st`.
  OdbcQuery(OdbcConnection* c, SQLHSTMT st, std::string sql);
  ~OdbcQuery() override;
  // Reads the column descriptions; -1 when the driver cannot give them.
  Result start();
  int columnCount() const override { return static_cast<int>(names_.size()); }
  std::string columnName(int i) const override { return names_.at(i); }
  int next(std::vector<Value>& row) override;
  const Result& error() const override { return error_; }
  void orphan() override;

 private:
  int fail(Result r);

  OdbcConnection* c_;
  SQLHSTMT st_;
  std::string sql_;
  std::vector<std::string> names_;
  std::vector<SQLSMALLINT> types_;
  std::string cell_;
  Result error_;
  int endCode_ = 0;
};

// Reads column `col` (1-based) of the current row into `v`, typed by the
// column's SQL type. -1 with the driver's reason when the read fails.
Result readCell(SQLHSTMT st, SQLUSMALLINT col, SQLSMALLINT type, std::string& scratch, Value& v);

}  // namespace rt::db::odbc
