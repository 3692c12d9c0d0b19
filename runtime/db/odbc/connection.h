#pragma once
// ODBC sessions (unixODBC). The connection string goes to SQLDriverConnect
// as it is; the data source's kind (SQLGetInfo SQL_DBMS_NAME) picks the
// dialect: SQLite and PostgreSQL sources rewrite as those engines do, any
// other source gets the texts unchanged. The session stays in autocommit
// mode except while a transaction is open, so reads outside a transaction
// see the latest data.
//
// A data source on an SQLite file (the district export's TavoXprt) is
// still named and opened through ODBC, so the driver resolves it as
// configured; but its queries are read from the file through libsqlite3,
// on a read-only session of our own that leaves the file's journal mode as
// it is. The SQLite driver would first copy a whole result into memory, as
// text. Statements that write, and every statement while this session has
// a transaction open (its reads must see its own pending writes), still go
// through the driver.

#include <memory>
#include <string>
#include <vector>

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include "runtime/db/connection.h"
#include "runtime/db/dialect.h"

namespace rt::db::odbc {

// The dialect for a data source whose SQL_DBMS_NAME is `dbms`.
const Dialect& dialectFor(const std::string& dbms);

// Null with `r` set (the driver manager's or driver's reason) on failure.
std::unique_ptr<Connection> open(const std::string& connectString, Result& r);

// Whether sessions opened from now on read an SQLite data source's file
// through libsqlite3 (true, the default) or through the driver, fetched as
// any other data source is. The tests and the benchmark compare the two.
void readSqliteFilesDirectly(bool direct);

// The diagnostics of `h` as a failure: the first record's native code and
// every record's message.
Result diagnostics(SQLSMALLINT type, SQLHANDLE h, std::string_view sql);

inline bool succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Binds values as SQL_C_CHAR parameters (NULL as SQL_NULL_DATA). Keeps the
// number texts and indicators it points the driver at, reused per row.
class Binder {
 public:
  Result bind(SQLHSTMT st, const std::vector<Value>& values, std::string_view sql);

 private:
  std::vector<std::string> numbers_;
  std::vector<SQLLEN> ind_;
};

class Child {
 public:
  virtual ~Child() = default;
  // The session is closing: free the statement handles now.
  virtual void orphan() = 0;
};

class OdbcConnection final : public Connection {
 public:
  OdbcConnection(SQLHENV env, SQLHDBC dbc, std::string dbms);
  ~OdbcConnection() override;
  Engine engine() const override { return Engine::ODBC; }
  Result execute(std::string_view sql, const std::vector<Value>& params) override;
  std::unique_ptr<Query> query(std::string_view sql, const std::vector<Value>& params, Result& r) override;
  Result begin() override;
  Result commit() override;
  Result rollback() override;
  bool inTransaction() const override { return inTransaction_; }
  std::string identity() override;
  std::string sqliteFile() override;
  std::unique_ptr<BulkWriter> bulkWriter(const WriteLayout& layout) override;
  std::unique_ptr<BulkWriter> rowByRowWriter(const WriteLayout& layout) override;
  Result rewrite(std::string_view text, std::vector<std::string>& out) override;
  // SQLPrepare and SQLDescribeCol (a driver may run the statement to
  // describe it).
  Result describe(std::string_view sql, std::vector<ColumnInfo>& columns) override;

  SQLHDBC handle() const { return dbc_; }
  // Rows a query fetches at a time into bound columns (see query.h): many
  // where the driver reads a bound cell apart inside a block (SQLGetData
  // on bound columns of a block), one where it does so only for one row,
  // none (0: every cell read with SQLGetData) where it cannot at all.
  SQLULEN blockRows() const { return blockRows_; }
  // Opens the read-only session on `file` that queries are read from.
  void readFrom(const std::string& file);
  // Called before `sql` goes to the driver: when it writes to a file that
  // is not in WAL mode, the queries still reading the file are drained
  // first (see file_query.h), so that they cannot hold the write up.
  void beforeWriting(std::string_view sql);
  // Drains the queries reading the file unless it is in WAL mode.
  void drainReaders();
  const Dialect& dialect() const override { return *dialect_; }
  // A new statement handle, or null with `r` set.
  SQLHSTMT statement(Result& r);
  void adopt(Child* c) { children_.push_back(c); }
  void release(Child* c);

 private:
  Result endTransaction(SQLSMALLINT how, const char* what);
  std::string firstValue(const std::string& sql, int column);

  SQLHENV env_;
  SQLHDBC dbc_;
  std::string dbms_;
  const Dialect* dialect_;
  bool inTransaction_ = false;
  SQLULEN blockRows_ = 0;
  sqlite3* reader_ = nullptr;
  std::string readerFile_;  // its canonical path
  Binder binder_;
  std::vector<Child*> children_;
};

}  // namespace rt::db::odbc
