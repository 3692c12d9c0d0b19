#pragma once
// SQLite sessions (libsqlite3). One file is one database; a session opens
// it with a 10 s busy timeout, and write transactions begin IMMEDIATE so
// two writers queue up instead of failing on upgrade. A file the session
// creates is put in WAL mode; an existing file keeps its journal mode (a
// session never changes it).
// CURRENT_DATE, CURRENT_TIME and CURRENT_TIMESTAMP give the machine's local
// time (SQLite's own are UTC), as a server gives its own.

#include <memory>
#include <string>

#include <sqlite3.h>

#include "runtime/db/connection.h"
#include "runtime/db/dialect.h"

namespace rt::db::sqlite {

// Opens `path`. Without `create` the file must exist (-1, "database file
// ... does not exist"). Null with `r` set on failure.
std::unique_ptr<Connection> open(const std::string& path, bool create, Result& r);

// An engine error as a Result: SQLite's message and extended code.
Result failure(sqlite3* db, std::string_view sql);
// Prepares exactly one statement; trailing text other than blanks and
// comments is refused.
Result prepare(sqlite3* db, std::string_view sql, sqlite3_stmt** st);
// Binds `params` in order; -1 when their number differs from the
// statement's placeholders. `copy` keeps private copies of texts (for
// statements that outlive `params`).
Result bindValues(sqlite3_stmt* st, const std::vector<Value>& params, std::string_view sql, bool copy);
// Binds one value to placeholder `index` (1-based); SQLite's result code.
int bindValue(sqlite3_stmt* st, int index, const Value& v, bool copy);
// Whether the rows written into `table` in one statement are judged as they
// would be one statement each (see writer.h).
bool rowsMayShareAStatement(sqlite3* db, const std::string& table);
// The identity of the database file at `path`: the file itself (device and
// inode), so that every path to it, through links too, names it alike.
// Empty for an empty path or a file that cannot be examined.
std::string fileIdentity(const std::string& path);

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  ~SqliteConnection() override;
  Engine engine() const override { return Engine::SQLite; }
  const Dialect& dialect() const override { return sqlite::dialect(); }
  Result execute(std::string_view sql, const std::vector<Value>& params) override;
  std::unique_ptr<Query> query(std::string_view sql, const std::vector<Value>& params, Result& r) override;
  Result begin() override;
  // A deferred BEGIN: it takes the write lock only at a first write.
  Result beginReading() override;
  Result commit() override;
  Result rollback() override;
  bool inTransaction() const override;
  std::string identity() override;
  std::string sqliteFile() override;
  std::unique_ptr<BulkWriter> bulkWriter(const WriteLayout& layout) override;
  std::unique_ptr<BulkWriter> rowByRowWriter(const WriteLayout& layout) override;
  Result rewrite(std::string_view text, std::vector<std::string>& out) override;
  std::vector<std::string> missingChecks(std::string_view table,
                                         const std::vector<Check>& checks) override;
  Result addChecks(std::string_view table, const std::vector<Check>& checks) override;
  // The column names of the prepared statement; the declared type of a
  // table's column gives its kind (by SQLite's affinity rules), an
  // expression's is Text, not known (ColumnInfo::known).
  Result describe(std::string_view sql, std::vector<ColumnInfo>& columns) override;
  // A progress handler calls `waiting` between the engine's steps.
  void setWaiting(std::function<void()> waiting) override;
  // sqlite3_interrupt: the statement fails with "interrupted".
  bool cancel() override;
  // The source file is attached (read only by the copy) and stays so until
  // the transaction ends; the copy runs under a savepoint, so that a failed
  // one leaves the transaction as it was.
  Result copyFromFile(const std::string& file, const std::string& select, const std::vector<Value>& params,
                      const WriteLayout& layout, const std::function<void(long long)>& progress,
                      DistinctTally* tally) override;
  Result copyWithin(const std::string& select, const std::vector<Value>& params, const WriteLayout& layout,
                    const std::function<void(long long)>& progress, DistinctTally* tally) override;

 private:
  Result plain(const char* sql);
  // Whether rows for `layout` may go in one statement; -1 says why not.
  Result copyMayRun(const WriteLayout& layout);
  // The one statement of a copy, under a savepoint: the rows of `select`
  // into the table of `layout`.
  Result copyRows(const std::string& select, const std::vector<Value>& params, const WriteLayout& layout,
                  const std::function<void(long long)>& progress, DistinctTally* tally);
  // The name and Create Table text of `table` (found without regard to
  // case); false when there is none.
  bool tableSql(std::string_view table, std::string& name, std::string& sql);
  // Detaches the file of the last copy once no transaction needs it.
  void detach();
  static int progress(void* self);
  sqlite3* db_;
  std::function<void()> waiting_;
  long long lastWait_ = 0;  // steady-clock milliseconds of the last call of waiting_
  std::string attached_;  // the file attached as the copy's source
};

}  // namespace rt::db::sqlite
