#pragma once
// The ODBC writer: one prepared INSERT executed per row; Upsert runs a
// prepared UPDATE by key first and inserts when it touched no row. Every
// refused row shows in add(), so it is also the row-by-row writer.

#include "runtime/db/odbc/connection.h"

namespace rt::db::odbc {

class OdbcWriter final : public BulkWriter, public Child {
 public:
  OdbcWriter(OdbcConnection* c, WriteLayout layout);
  ~OdbcWriter() override;
  Result begin() override;
  Result add(const std::vector<Value>& row) override;
  Result finish() override;
  long long written() const override { return written_; }
  bool rowsKnown() const override { return true; }
  void orphan() override;

 private:
  void freeStatements();
  Result run(SQLHSTMT st, const std::vector<Value>& values, const std::string& sql, SQLLEN* rows);

  OdbcConnection* c_;
  WriteLayout layout_;
  SQLHSTMT insert_ = nullptr;
  SQLHSTMT update_ = nullptr;
  std::string insertSql_, updateSql_;
  std::vector<std::size_t> updateOrder_;  // row cell for each UPDATE value
  std::vector<Value> updateRow_;
  Binder binder_;
  long long written_ = 0;
};

}  // namespace rt::db::odbc
