#pragma once
// PostgreSQL writers.
//
// PgCopyWriter: COPY ... FROM STDIN in text format, sent in large chunks,
// under a savepoint. Upsert copies into a temporary staging table, then
// INSERT ... SELECT ... ON CONFLICT (key) DO UPDATE (the last row of a key
// wins). The server judges the rows only in finish(): a refused row fails
// the whole COPY (rowsKnown() false).
//
// PgRowWriter: one prepared INSERT (or upsert) per row under a savepoint;
// every refused row shows in add().

#include <string>

#include "runtime/db/postgres/connection.h"

namespace rt::db::postgres {

class PgCopyWriter final : public BulkWriter, public Child {
 public:
  PgCopyWriter(PgConnection* c, WriteLayout layout);
  ~PgCopyWriter() override;
  Result begin() override;
  Result add(const std::vector<Value>& row) override;
  Result finish() override;
  long long written() const override { return written_; }
  bool rowsKnown() const override { return false; }
  void orphan() override { c_ = nullptr; }

 private:
  bool flush();
  Result abandon(Result why);

  PgConnection* c_;
  WriteLayout layout_;
  std::string stage_;
  std::string buf_;
  std::size_t chunk_ = 0;  // the size at which buf_ is sent
  bool open_ = false;
  bool savepoint_ = false;
  bool sendFailed_ = false;
  long long written_ = 0;
};

class PgRowWriter final : public BulkWriter, public Child {
 public:
  PgRowWriter(PgConnection* c, WriteLayout layout);
  ~PgRowWriter() override;
  Result begin() override;
  Result add(const std::vector<Value>& row) override;
  Result finish() override;
  long long written() const override { return written_; }
  bool rowsKnown() const override { return true; }
  void orphan() override { c_ = nullptr; }

 private:
  Result deallocate();

  PgConnection* c_;
  WriteLayout layout_;
  std::string sql_;
  std::string name_;
  Params params_;
  long long written_ = 0;
};

}  // namespace rt::db::postgres
