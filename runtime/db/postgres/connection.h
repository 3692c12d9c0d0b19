#pragma once
// PostgreSQL sessions (libpq). Values go as text parameters of no declared
// type, so the server infers each from its use. Inside an open transaction
// every statement runs under a savepoint: PostgreSQL would otherwise abort
// the whole transaction on the first failed statement.
//
// One session runs one statement at a time. A streamed query that is still
// open when the next statement comes reads its remaining rows into its own
// buffer first, so both stay correct. A COPY writer holds the session from
// begin() to finish(): other statements fail (-1) until then.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <libpq-fe.h>

#include "runtime/db/connection.h"
#include "runtime/db/dialect.h"

namespace rt::db::postgres {

struct Login {
  // libpq keywords and values; a first "dbname" may be a whole connection
  // string that later keywords override.
  std::vector<std::pair<std::string, std::string>> params;
  // When set, the session's search_path becomes this schema, then public.
  std::string schema;
};

// Null with `r` set (libpq's reason) when the session cannot be opened.
std::unique_ptr<Connection> open(const Login& login, Result& r);

// A failed result (or, without one, the session's last error) as a Result.
Result failure(PGconn* conn, const PGresult* res, std::string_view sql);

// Values as libpq wants them: text pointers and lengths, NULL as null.
// Reused from statement to statement so the row path does not allocate.
class Params {
 public:
  void set(const std::vector<Value>& values);
  int count() const { return static_cast<int>(ptr_.size()); }
  const char* const* values() const { return ptr_.data(); }
  const int* lengths() const { return len_.data(); }

 private:
  std::vector<std::string> numbers_;
  std::vector<const char*> ptr_;
  std::vector<int> len_;
};

// Something that lives on a session (a query, a writer) and must let go of
// it when the session closes first.
class Child {
 public:
  virtual ~Child() = default;
  virtual void orphan() = 0;
};

class PgQuery;

// A column of a statement's result or of a table, as the catalog types it.
struct TypedColumn {
  std::string name;
  Oid type = 0;
  int modifier = -1;  // the length or precision of its type; -1: none
};

class PgConnection final : public Connection {
 public:
  explicit PgConnection(PGconn* conn) : conn_(conn), cancel_(PQgetCancel(conn)) {}
  ~PgConnection() override;
  Engine engine() const override { return Engine::PostgreSQL; }
  const Dialect& dialect() const override { return postgres::dialect(); }
  Result execute(std::string_view sql, const std::vector<Value>& params) override;
  std::unique_ptr<Query> query(std::string_view sql, const std::vector<Value>& params, Result& r) override;
  Result begin() override;
  Result commit() override;
  Result rollback() override;
  bool inTransaction() const override;
  std::string identity() override;
  std::unique_ptr<BulkWriter> bulkWriter(const WriteLayout& layout) override;
  std::unique_ptr<BulkWriter> rowByRowWriter(const WriteLayout& layout) override;
  Result rewrite(std::string_view text, std::vector<std::string>& out) override;
  std::vector<std::string> missingChecks(std::string_view table,
                                         const std::vector<Check>& checks) override;
  Result addChecks(std::string_view table, const std::vector<Check>& checks) override;
  // PQprepare and PQdescribePrepared of the unnamed statement.
  Result describe(std::string_view sql, std::vector<ColumnInfo>& columns) override;
  // One INSERT ... SELECT on this session under a savepoint (copy.cpp).
  Result copyWithin(const std::string& select, const std::vector<Value>& params, const WriteLayout& layout,
                    const std::function<void(long long)>& progress, DistinctTally* tally = nullptr) override;
  void setWaiting(std::function<void()> waiting) override { waiting_ = std::move(waiting); }
  // PQcancel: the server ends the statement with "canceling statement due
  // to user request".
  bool cancel() override;
  Result runPlain(std::string_view sql) override { return command(std::string(sql)); }

  PGconn* handle() const { return conn_; }
  // Makes the session free for a new statement: drains an open streamed
  // query into its buffer. -1 while a COPY holds the session.
  Result settle();
  // A statement without values or rows (BEGIN, SAVEPOINT, DROP ...).
  Result command(const std::string& sql);
  // Runs the one command `send` sends (PQsend..., returning its success)
  // under a savepoint when a transaction is open. The result's row count
  // goes into Result.rows. A savepoint that cannot be set, released or
  // rolled back to is reported as the failure.
  Result guarded(const std::function<int()>& send, std::string_view sql);
  // The first value of a one-row query without values; -1 on failure.
  Result scalar(const std::string& sql, std::string& out);
  // Returns once a result can be read without blocking, calling the
  // waiting hook meanwhile; at once when there is none.
  void awaitResult();

  // The columns `sql` would give with their types, as describe().
  Result describeTypes(std::string_view sql, std::vector<TypedColumn>& columns);

  void adopt(Child* c) { children_.push_back(c); }
  void release(Child* c);
  void setStreaming(PgQuery* q) { streaming_ = q; }
  void setCopying(bool on) { copying_ = on; }

 private:
  PGconn* conn_;
  PGcancel* cancel_;  // made at once: PQcancel may then be called from any thread
  std::function<void()> waiting_;
  Params params_;
  PgQuery* streaming_ = nullptr;
  bool copying_ = false;
  bool lastInTransaction_ = false;
  std::vector<Child*> children_;
};

}  // namespace rt::db::postgres
