#pragma once
// An ODBC query: the executed statement, fetched a block of rows at a time
// into typed column arrays (SQLBindCol with a row array), so that a row
// costs no call per cell and a number arrives as a number, not as text.
//
// Integer columns bind as 64-bit integers, floating columns as doubles;
// decimal columns and everything else bind as text (a decimal as text keeps
// every digit). Text columns start with a small buffer per cell; a longer
// value is read whole with SQLGetData and its column's buffer grows for the
// blocks after it (up to kMaxBoundText; longer values are always read
// apart), so memory follows the widest values, never the number of rows.
//
// A driver that reads a bound cell apart only outside a block (SQLGetData
// with SQL_GD_BOUND but not SQL_GD_BLOCK) fetches one row at a time into the
// same bound columns; one that cannot at all is read one row per fetch,
// each cell with SQLGetData in chunks, typed by its column's SQL type.

#include <string>
#include <vector>

#include "runtime/db/odbc/connection.h"

namespace rt::db::odbc {

class OdbcQuery final : public Query, public Child {
 public:
  // Rows per fetch, and the widest text cell kept in a block.
  static constexpr SQLULEN kRowsPerFetch = 256;
  static constexpr SQLLEN kFirstText = 64;
  static constexpr SQLLEN kMaxBoundText = 4096;

  // Takes the executed statement `st`.
  OdbcQuery(OdbcConnection* c, SQLHSTMT st, std::string sql);
  ~OdbcQuery() override;
  // Reads the column descriptions and binds the columns; -1 when the driver
  // cannot give or take them.
  Result start();
  int columnCount() const override { return static_cast<int>(columns_.size()); }
  std::string columnName(int i) const override { return columns_.at(i).name; }
  int next(std::vector<Value>& row) override;
  const Result& error() const override { return error_; }
  void orphan() override;

 private:
  enum class As { Int, Real, Decimal, Text };
  struct Column {
    std::string name;
    SQLSMALLINT type = 0;
    As as = As::Text;
    SQLLEN width = 0;           // bytes per cell in `data`
    std::vector<char> data;     // one cell per row of the block
    std::vector<SQLLEN> ind;    // length or SQL_NULL_DATA per row
    SQLLEN wanted = 0;          // a wider cell seen in this block: the next width
  };
  int fail(Result r);
  Result bind(Column& c, SQLUSMALLINT number);
  // Fetches the next block; 0, 100 or -1.
  int fetchBlock();
  // Cell `i` of row `at_` of the block into `v`.
  Result readBound(std::size_t i, Value& v);

  OdbcConnection* c_;
  SQLHSTMT st_;
  std::string sql_;
  std::vector<Column> columns_;
  bool bound_ = false;
  SQLULEN blockRows_ = 1;
  SQLULEN fetched_ = 0;
  SQLULEN at_ = 0;
  std::vector<SQLUSMALLINT> status_;
  std::string cell_;
  Result error_;
  int endCode_ = 0;
};

}  // namespace rt::db::odbc
