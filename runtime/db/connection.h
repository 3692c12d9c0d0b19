#pragma once
// The engine-facing side of the database layer. A Connection is one open
// session of one engine; the Transaction object (transaction.h) owns one and
// adds the 4GL semantics on top. Code outside runtime/db uses Transaction,
// never a Connection directly.
//
// Placeholders in every SQL text handed to a Connection are `?`, in order;
// each driver rewrites them into its engine's own style. A `?` inside a quoted
// literal is not a placeholder.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/db/value.h"

namespace rt::db {

enum class Engine { None, SQLite, PostgreSQL, ODBC };

struct Dialect;

// Outcome of one operation: our code (0 success, 100 no row, -1 error), the
// engine's own code and text, and the statement that failed.
struct Result {
  int code = 0;
  long long dbCode = 0;
  std::string text;
  std::string statement;
  long long rows = 0;  // rows touched by a write, where the engine says

  bool ok() const { return code == 0; }
  static Result failure(std::string text, std::string statement = {}, long long dbCode = 0) {
    Result r;
    r.code = -1;
    r.dbCode = dbCode;
    r.text = std::move(text);
    r.statement = std::move(statement);
    return r;
  }
};

// An executing query whose rows are streamed: the whole result is never held
// in memory. Destroying it ends the query. A query may outlive its session:
// it never touches the closed session, delivers at most the rows still in
// reach, then ends (100, or -1 "the session was closed").
class Query {
 public:
  virtual ~Query() = default;
  virtual int columnCount() const = 0;
  virtual std::string columnName(int i) const = 0;
  // Reads the next row into `row` (resized to columnCount()).
  // Returns 0 with a row, 100 after the last row, -1 on error (see error()).
  virtual int next(std::vector<Value>& row) = 0;
  virtual const Result& error() const = 0;
};

// How a bulk writer puts rows into its table.
enum class WriteMode {
  Insert,  // plain inserts; a duplicate key is a rejected row
  Upsert,  // by key: update the carried cells of an existing row, insert a missing one
};

struct WriteLayout {
  std::string table;
  std::vector<std::string> columns;  // in the order rows are added
  std::vector<std::string> key;      // required for Upsert
  WriteMode mode = WriteMode::Insert;
  // Upsert: columns written into a row it inserts and left as they are in
  // a row that exists (a flag the destination keeps). Empty: none.
  std::vector<std::string> insertOnly;
};

// Writes rows into one table inside the connection's open transaction.
// begin() → add()* → finish(); the caller commits or rolls back the
// transaction afterwards. A writer never commits by itself. A failed
// begin() or finish() leaves the transaction as it was before begin().
// Table and column names must be plain or double-quoted names; begin()
// refuses (-1) any other text rather than put it into a statement.
// PostgreSQL's COPY holds the session from begin() to finish(): other
// statements on that session fail (-1) until then.
class BulkWriter {
 public:
  virtual ~BulkWriter() = default;
  // Prepares the write. -1 when the table or a column does not exist.
  virtual Result begin() = 0;
  // Adds one row (size == columns.size()). A writer that can tell at once
  // returns -1 for a row the database refuses, with the database's reason;
  // the transaction stays usable and later rows may still be added.
  // A writer that buffers (COPY) may accept the row here and fail in finish().
  virtual Result add(const std::vector<Value>& row) = 0;
  // Adds `rows` in order, exactly as add() on each of them in turn would:
  // results[i] is what add(rows[i]) would have returned, and the table ends
  // up the same. A writer may put several rows into one statement (far less
  // work per row than one statement each); the default calls add().
  virtual void addRows(std::span<const std::vector<Value>> rows, std::vector<Result>& results) {
    results.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) results[i] = add(rows[i]);
  }
  // Flushes what is buffered. -1 when the database refused the buffered rows
  // as a whole; then `rowsKnown()` is false and the caller must find the
  // refused rows another way (see Connection::rowByRowWriter).
  virtual Result finish() = 0;
  // Rows accepted so far (for progress); exact after a successful finish().
  virtual long long written() const = 0;
  // True when add() reports every refused row itself.
  virtual bool rowsKnown() const = 0;
};

// The number of distinct texts of one column, counted as the rows pass
// without holding them: valid (`adjacent`) only when equal values came side
// by side and in rising order, as a grouped or ordered selection gives
// them. NULLs are not counted; a value that is no text makes the count
// invalid (a number and a text of the same digits are two values).
struct DistinctTally {
  int column = -1;  // the place of the counted column in the rows; -1: no count
  long long count = 0;
  bool adjacent = true;
  std::string last;

  void addNull() {}
  void addText(std::string_view text) {
    if (!adjacent) return;
    if (count > 0 && text == last) return;
    if (count > 0 && text < last) {
      adjacent = false;
      return;
    }
    last = text;
    ++count;
  }
  void addOther() { adjacent = false; }
  void add(const Value& v) {
    if (v.isNull()) addNull();
    else if (v.kind() == Value::Kind::Text) addText(v.text());
    else addOther();
  }
};

// A CHECK constraint of a table: `expression` holds (or is NULL) for every
// value `column` may take.
struct Check {
  std::string name;        // the constraint's name, unique in its table
  std::string column;
  std::string expression;
  // When set, the column's type, given to an existing column before the
  // check is added (PostgreSQL: a Numeric(n) would round a fraction before
  // a check could see it).
  std::string type;
};

// A column of a statement's result, as the prepared statement declares it.
struct ColumnInfo {
  std::string name;
  // Int, Real or Text; Text also where the engine cannot tell before the
  // statement runs (an SQLite expression has no declared type).
  Value::Kind kind = Value::Kind::Text;
  // False where the engine could not tell the kind (the Text above is then
  // only a stand-in until values are read).
  bool known = true;
};

class Connection {
 public:
  virtual ~Connection() = default;
  virtual Engine engine() const = 0;
  // The rules this session's SQL follows (dialect.h); pass-through where
  // an engine does not say.
  virtual const Dialect& dialect() const;

  // Runs one statement with bound values. Result.rows = rows touched.
  // A failed statement leaves an open transaction usable (engines that
  // would abort the whole transaction run the statement under a savepoint).
  virtual Result execute(std::string_view sql, const std::vector<Value>& params) = 0;

  // Starts a streamed query. On failure returns null and fills `r`.
  virtual std::unique_ptr<Query> query(std::string_view sql, const std::vector<Value>& params,
                                       Result& r) = 0;

  virtual Result begin() = 0;
  // A transaction that takes no lock for writing when it begins (the start
  // of a read-only one); begin() where the two are the same.
  virtual Result beginReading() { return begin(); }
  virtual Result commit() = 0;
  virtual Result rollback() = 0;
  virtual bool inTransaction() const = 0;

  // A text naming the database this session works on, equal for two
  // sessions on the same database and user schema however each reached it
  // (native or ODBC, socket or network, any path or link to one file):
  // "file:<device>:<inode>", "pg:<server start>:<port>/<db>/<schema>".
  // Empty when the engine cannot say.
  virtual std::string identity() = 0;
  // The SQLite database file this session works on, as it opened it; empty
  // for every other engine and for a database that is no file.
  virtual std::string sqliteFile() { return {}; }

  // The fastest writer this engine has for `layout` (COPY, prepared inserts).
  virtual std::unique_ptr<BulkWriter> bulkWriter(const WriteLayout& layout) = 0;
  // A writer that reports every refused row in add() (one statement per row,
  // each under a savepoint where needed). Slow; used to find refused rows.
  virtual std::unique_ptr<BulkWriter> rowByRowWriter(const WriteLayout& layout) = 0;

  // Copies the rows `select` (with `params`) gives on the SQLite database
  // file `file` into the table of `layout` with one statement, inside the
  // open transaction, where that writes exactly what writing the rows one
  // by one would. `progress` is told now and then how many rows are written
  // so far. Success (0) gives the rows written in `rows`. Failure (-1: a row
  // the table refuses, a statement that does not fit the table, or a copy
  // this engine cannot make) leaves the transaction as it was: the caller
  // writes the rows one by one instead, which names each refused row.
  // `tally`, when given, counts the distinct values of its column of the
  // rows copied.
  virtual Result copyFromFile(const std::string& file, const std::string& select, const std::vector<Value>& params,
                              const WriteLayout& layout, const std::function<void(long long)>& progress,
                              DistinctTally* tally = nullptr) {
    (void)file, (void)select, (void)params, (void)layout, (void)progress, (void)tally;
    return Result::failure("this engine copies rows one by one");
  }
  // The same for a `select` on this session's own database, inside the open
  // transaction, for a source session on that database that sees what is
  // committed: where the selection would read the table it writes (whose
  // pending writes this session sees), the copy fails as above.
  virtual Result copyWithin(const std::string& select, const std::vector<Value>& params, const WriteLayout& layout,
                            const std::function<void(long long)>& progress, DistinctTally* tally = nullptr) {
    (void)select, (void)params, (void)layout, (void)progress, (void)tally;
    return Result::failure("this engine copies rows one by one");
  }

  // Per-engine rewriting of a statement text sent for immediate
  // execution: the original server's type names and statement forms that
  // cannot be written portably (see dialect.h). May expand one text into
  // several statements that must run as one unit.
  // Success (0) fills `out`; a text the engine has no equivalent for gives
  // -1 with the engine's reason and leaves `out` empty.
  virtual Result rewrite(std::string_view text, std::vector<std::string>& out) = 0;
  // The names of those of `checks` that `table` has no constraint of (all
  // of them when the engine cannot tell).
  virtual std::vector<std::string> missingChecks(std::string_view table,
                                                 const std::vector<Check>& checks) {
    (void)table;
    std::vector<std::string> names;
    for (const Check& c : checks) names.push_back(c.name);
    return names;
  }
  // Gives an existing `table` those of `checks` it lacks, as one unit, with
  // nothing pending on the session. The rows it holds must satisfy them:
  // when one does not, -1 says why and the table is left as it was (its
  // rows, columns, keys and indexes). Engines without the means refuse.
  virtual Result addChecks(std::string_view table, const std::vector<Check>& checks) {
    (void)table;
    (void)checks;
    return Result::failure("this engine cannot add constraints to a table");
  }

  // Reading only. beginReadOnly() opens a transaction in which the engine
  // itself refuses every write, whatever makes it (a statement, a function a
  // query calls, a sequence moved): that statement fails with the engine's
  // reason. The transaction is never committed: endReadOnly() rolls it
  // back, and with it every setting made inside it (PostgreSQL's
  // set_config, SET), and then undoes what beginReadOnly() set on the
  // session. Statements are run through the dialect's readOnly* texts.
  // beginReadOnly() is -1 with nothing begun when work is pending, or when
  // the dialect has no read-only transaction (an ODBC source of an unknown
  // kind: a driver's read-only access mode is only a hint to the driver).
  // A lock a query takes for the session (PostgreSQL's pg_advisory_lock)
  // outlives the rollback: only ending the session ends it.
  Result beginReadOnly();
  Result endReadOnly();
  // A statement of the session's own set-up, without values, run exactly as
  // it stands (no savepoint around it: a SET TRANSACTION must be the
  // transaction's first statement).
  virtual Result runPlain(std::string_view sql) { return execute(sql, {}); }

  // The columns `sql` would give, from the prepared statement alone:
  // nothing is run. -1 with the engine's reason when it does not prepare.
  virtual Result describe(std::string_view sql, std::vector<ColumnInfo>& columns) {
    (void)sql;
    columns.clear();
    return Result::failure("this engine cannot describe a statement without running it");
  }

  // While a statement of this session waits for the engine, `waiting` is
  // called about every 50 ms on the thread that runs it, so that a window
  // goes on painting and can take the operator's Cancel. It must not use
  // this session. Null: the session simply waits. ODBC sessions wait for
  // the driver without calling it.
  virtual void setWaiting(std::function<void()> waiting) { (void)waiting; }
  // Stops the statement this session is running; callable from `waiting`
  // and from any other thread while the session is open. The statement
  // then fails with the engine's reason; with none running nothing
  // happens. False where the engine cannot stop one (ODBC).
  virtual bool cancel() { return false; }

  // The statements of rewrite(); empty when the text has no equivalent.
  std::vector<std::string> translate(std::string_view text) {
    std::vector<std::string> out;
    rewrite(text, out);
    return out;
  }
};

}  // namespace rt::db
