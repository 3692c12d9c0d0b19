/*
 * Runs the work of one database session over ODBC, and sends some reads of an SQLite data source
 * straight to its file through a second, read-only handle. Opening connects, runs the dialect's
 * session set-up and then tries to attach that file handle. A query outside a transaction is
 * prepared on the file handle first and falls back to the driver when it is not a read the file's
 * library can prepare. Statements that may write, and commits, first drain the open file queries
 * unless the file is in WAL mode. Values bound for the driver live in a binder shared by the
 * session's statements, so each statement is executed right after its binding.
 */
#include "runtime/db/odbc/connection.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "runtime/db/odbc/query.h"
#include "runtime/db/odbc/writer.h"
#include "runtime/db/sqlite/connection.h"
#include "runtime/db/odbc/file_query.h"

namespace rt::db::odbc {
namespace {

// One switch for the whole process, read only while a session is being opened.
bool& directSqliteReads() {
  static bool direct = true;
  return direct;
}

// Gives an empty string when the driver cannot answer. A driver reports the full length even of a
// value it had to cut, so the length is held to the buffer: a reported 600 yields 511 characters.
std::string info(SQLHDBC dbc, SQLUSMALLINT what) {
  char buf[512] = {};
  SQLSMALLINT len = 0;
  if (!succeeded(SQLGetInfo(dbc, what, buf, sizeof buf, &len))) return {};
  return std::string(buf, std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(len, 0)), sizeof buf - 1));
}

// Frees the statement on every return path of execute; a null handle is left alone.
struct Handle {
  SQLSMALLINT type;
  SQLHANDLE h = SQL_NULL_HANDLE;
  ~Handle() {
    if (h) SQLFreeHandle(type, h);
  }
};

}  // namespace

// Joins every record the handle holds, numbered from 1, with "; " between them, and keeps the
// native code of the first. Must run before the handle is freed or used for another ODBC call,
// since either discards the records.
Result diagnostics(SQLSMALLINT type, SQLHANDLE h, std::string_view sql) {
  std::string text;
  long long code = 0;
  for (SQLSMALLINT i = 1;; ++i) {
    SQLCHAR state[6] = {};
    SQLCHAR msg[SQL_MAX_MESSAGE_LENGTH] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    if (!succeeded(SQLGetDiagRec(type, h, i, state, &native, msg, sizeof msg, &len))) break;
    if (i == 1) code = native;
    if (!text.empty()) text += "; ";
    text += reinterpret_cast<char*>(msg);
  }
  if (text.empty()) text = "the ODBC driver gave no reason";
  return Result::failure(text, std::string(sql), code);
}

// SQLBindParameter keeps addresses, not values: `values`, numbers_ and ind_ must stay unchanged
// until the statement has executed. Both arrays get their size before the loop, because growing
// them later would move elements already bound. Binding another statement with the same binder
// overwrites them.
Result Binder::bind(SQLHSTMT st, const std::vector<Value>& values, std::string_view sql) {
  const std::size_t n = values.size();
  if (numbers_.size() < n) numbers_.resize(n);
  ind_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Value& v = values[i];
    SQLSMALLINT sqlType = SQL_VARCHAR;
    const std::string* text = &v.text();
    switch (v.kind()) {
      case Value::Kind::Null: ind_[i] = SQL_NULL_DATA; break;
      case Value::Kind::Text: ind_[i] = static_cast<SQLLEN>(text->size()); break;
      case Value::Kind::Int:
      case Value::Kind::Real:
        // Typed so the driver gives the server a number, not a text.
        sqlType = v.kind() == Value::Kind::Int ? SQL_BIGINT : SQL_DOUBLE;
        numbers_[i] = v.toText();
        text = &numbers_[i];
        ind_[i] = static_cast<SQLLEN>(text->size());
        break;
    }
    // A column size of 0 can be refused by drivers, so an empty text is declared with size 1 while
    // its indicator still says 0 characters; "abc" gives 3 for both.
    const SQLULEN size = std::max<SQLULEN>(text->size(), 1);
    const SQLRETURN rc = SQLBindParameter(st, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, sqlType,
                                          size, 0, const_cast<char*>(text->data()),
                                          static_cast<SQLLEN>(text->size()), &ind_[i]);
    if (!succeeded(rc)) return diagnostics(SQL_HANDLE_STMT, st, sql);
  }
  return {};
}

// Returns null with the reason in `r` on failure. Until the OdbcConnection exists each failure
// frees the handles by hand; after that its destructor does.
std::unique_ptr<Connection> open(const std::string& connectString, Result& r) {
  SQLHENV env = SQL_NULL_HANDLE;
  SQLHDBC dbc = SQL_NULL_HANDLE;
  if (!succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    r = Result::failure("cannot start the ODBC driver manager");
    return nullptr;
  }
  // The ODBC version has to be set before a connection handle can be allocated from the
  // environment.
  if (!succeeded(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)) ||
      !succeeded(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    r = diagnostics(SQL_HANDLE_ENV, env, {});
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return nullptr;
  }
  SQLCHAR out[1024];
  SQLSMALLINT outLen = 0;
  const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(const_cast<char*>(connectString.c_str())),
                                        SQL_NTS, out, sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
  if (!succeeded(rc)) {
    r = diagnostics(SQL_HANDLE_DBC, dbc, {});
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return nullptr;
  }
  auto c = std::make_unique<OdbcConnection>(env, dbc, info(dbc, SQL_DBMS_NAME));
  for (const char* setup : c->dialect().sessionSetup) {
    r = c->execute(setup, {});
    if (!r.ok()) return nullptr;
  }
  // The file the driver opened for the data source, as the driver names it.
  if (directSqliteReads() && &c->dialect() == &sqlite::dialect() && info(dbc, SQL_DBMS_VER).rfind("3.", 0) == 0)
    c->readFrom(c->sqliteFile());
  // Drops what the last set-up statement left in `r`, such as a row count.
  r = {};
  return c;
}

// Sessions already open keep the way of reading they were opened with.
void readSqliteFilesDirectly(bool direct) { directSqliteReads() = direct; }

OdbcConnection::OdbcConnection(SQLHENV env, SQLHDBC dbc, std::string dbms)
    : env_(env), dbc_(dbc), dbms_(std::move(dbms)), dialect_(&dialectFor(dbms_)) {
  // A long text cell is read apart with SQLGetData on its bound column,
  // inside a block at the row SQLSetPos chose.
  SQLUINTEGER getData = 0;
  if (succeeded(SQLGetInfo(dbc_, SQL_GETDATA_EXTENSIONS, &getData, sizeof getData, nullptr)) &&
      (getData & SQL_GD_BOUND))
    blockRows_ = (getData & SQL_GD_BLOCK) ? OdbcQuery::kRowsPerFetch : 1;
}

// Every failure here is silent: reader_ stays null and reads go on through the driver. An empty
// name, as SQLite reports for an in-memory database, does the same.
void OdbcConnection::readFrom(const std::string& file) {
  if (file.empty() || reader_) return;
  sqlite3* db = nullptr;
  // Read-only, and no session set-up: the file keeps its journal mode and
  // everything else the data source's owner gave it.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    // A failed open usually still hands back a handle that must be closed; closing null does
    // nothing.
    sqlite3_close_v2(db);
    return;
  }
  sqlite3_extended_result_codes(db, 1);
  // Waits up to 10 seconds for a lock before a read fails as busy.
  sqlite3_busy_timeout(db, 10000);
  // Only a file this library can read replaces the driver's reads.
  if (sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return;
  }
  reader_ = db;
  std::error_code ec;
  // Links and relative paths resolve to one name, so sessions that reach the file differently
  // drain the same queries. If it cannot be resolved, the name as given serves.
  const auto canonical = std::filesystem::canonical(file, ec);
  readerFile_ = ec ? file : canonical.string();
}

void OdbcConnection::beforeWriting(std::string_view sql) {
  if (!reader_) return;
  // A statement that only reads takes no lock a reader could be in the way of.
  sqlite3_stmt* st = nullptr;
  // The text is only prepared to classify it, never run here. One the file's library cannot
  // prepare counts as a write, so doubt leads to draining.
  const bool reads = sqlite::prepare(reader_, sql, &st).ok() && sqlite3_stmt_readonly(st);
  sqlite3_finalize(st);
  if (!reads) drainReaders();
}

// Outside WAL mode an open reader's lock keeps a writer from committing. If the mode cannot be
// read, `wal` stays false and the readers are drained.
void OdbcConnection::drainReaders() {
  if (!reader_) return;
  // In WAL mode readers and a writer go on side by side.
  sqlite3_stmt* st = nullptr;
  bool wal = false;
  if (sqlite3_prepare_v2(reader_, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* mode = sqlite3_column_text(st, 0);
    wal = mode && std::string(reinterpret_cast<const char*>(mode)) == "wal";
  }
  sqlite3_finalize(st);
  if (!wal) FileQuery::drainAll(readerFile_);
}

OdbcConnection::~OdbcConnection() {
  // v2: statements of queries still alive keep the file open until they end.
  sqlite3_close_v2(reader_);
  // Children learn that the connection is going while its handles still exist.
  for (Child* c : children_) c->orphan();
  if (inTransaction_) {
    // Whoever wanted the work kept has committed it by now.
    SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
  }
  // Disconnecting fails while a transaction is open, hence the rollback first; the handles then go
  // in the reverse order of their allocation.
  SQLDisconnect(dbc_);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

void OdbcConnection::release(Child* c) {
  children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

// The caller owns the returned handle and must free it. `r` is set only on failure.
SQLHSTMT OdbcConnection::statement(Result& r) {
  SQLHSTMT st = SQL_NULL_HANDLE;
  if (!succeeded(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st))) {
    r = diagnostics(SQL_HANDLE_DBC, dbc_, {});
    return SQL_NULL_HANDLE;
  }
  return st;
}

namespace {

// Prepares `sql` on `st` and binds `params`, checking their number.
Result prepare(SQLHSTMT st, std::string_view sql, const std::vector<Value>& params, Binder& binder) {
  // The length is passed because a string_view need not end in a null character.
  if (!succeeded(SQLPrepare(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.data())),
                            static_cast<SQLINTEGER>(sql.size()))))
    return diagnostics(SQL_HANDLE_STMT, st, sql);
  SQLSMALLINT n = 0;
  // A mismatch, such as 2 placeholders for 3 values, is refused before anything is bound. With a
  // driver that cannot count placeholders the check is skipped.
  if (succeeded(SQLNumParams(st, &n)) && n != static_cast<SQLSMALLINT>(params.size()))
    return Result::failure("the statement has " + std::to_string(n) + " placeholders for " +
                               std::to_string(params.size()) + " values",
                           std::string(sql));
  return binder.bind(st, params, sql);
}

}  // namespace

Result OdbcConnection::execute(std::string_view sql, const std::vector<Value>& params) {
  beforeWriting(sql);
  Result r;
  Handle st{SQL_HANDLE_STMT, statement(r)};
  if (!st.h) return r;
  r = prepare(st.h, sql, params, binder_);
  if (!r.ok()) return r;
  const SQLRETURN rc = SQLExecute(st.h);
  // SQL_NO_DATA: a searched update or delete that touched no row.
  if (rc == SQL_NO_DATA) return r;
  if (!succeeded(rc)) return diagnostics(SQL_HANDLE_STMT, st.h, sql);
  SQLLEN rows = 0;
  // Drivers report -1 when they do not know the count, which must not reach the caller as a number
  // of rows.
  if (succeeded(SQLRowCount(st.h, &rows)) && rows > 0) r.rows = rows;
  return r;
}

std::unique_ptr<Query> OdbcConnection::query(std::string_view sql, const std::vector<Value>& params, Result& r) {
  // Inside a transaction reads stay with the driver: the file handle is another session and would
  // not see this one's uncommitted changes.
  if (reader_ && !inTransaction_) {
    sqlite3_stmt* lite = nullptr;
    // A text the file's own library cannot prepare goes to the driver, which
    // gives its reason as it always did.
    if (sqlite::prepare(reader_, sql, &lite).ok() && sqlite3_stmt_readonly(lite)) {
      // A binding failure is final here and is not tried again through the driver.
      r = sqlite::bindValues(lite, params, sql, true);
      if (!r.ok()) {
        sqlite3_finalize(lite);
        return nullptr;
      }
      return std::make_unique<FileQuery>(lite, std::string(sql), readerFile_);
    }
    // `lite` is null when preparing failed, which finalize accepts.
    sqlite3_finalize(lite);
    // Not a read of the file (or not one its library knows): it may write.
    drainReaders();
  }
  SQLHSTMT st = statement(r);
  if (!st) return nullptr;
  // Values are read at execute, so `params` need not outlive this call.
  r = prepare(st, sql, params, binder_);
  if (r.ok() && !succeeded(SQLExecute(st))) r = diagnostics(SQL_HANDLE_STMT, st, sql);
  if (!r.ok()) {
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return nullptr;
  }
  // From here the statement handle belongs to the query, so a failed start frees nothing here.
  auto q = std::make_unique<OdbcQuery>(this, st, std::string(sql));
  r = q->start();
  if (!r.ok()) return nullptr;
  return q;
}

// Prepares the text without executing it. A statement with no result set succeeds with no columns,
// and a failure partway clears those already collected.
Result OdbcConnection::describe(std::string_view sql, std::vector<ColumnInfo>& columns) {
  columns.clear();
  Result r;
  SQLHSTMT st = statement(r);
  if (!st) return r;
  const std::string text(sql);
  SQLSMALLINT n = 0;
  if (!succeeded(SQLPrepare(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())), SQL_NTS)) ||
      !succeeded(SQLNumResultCols(st, &n)))
    r = diagnostics(SQL_HANDLE_STMT, st, sql);
  for (SQLSMALLINT i = 1; r.ok() && i <= n; ++i) {
    SQLCHAR name[256] = {};
    SQLSMALLINT len = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!succeeded(SQLDescribeCol(st, static_cast<SQLUSMALLINT>(i), name, sizeof name, &len, &type, &size, &digits,
                                  &nullable))) {
      r = diagnostics(SQL_HANDLE_STMT, st, sql);
      break;
    }
    ColumnInfo c;
    c.name = reinterpret_cast<char*>(name);
    switch (type) {
      case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT: c.kind = Value::Kind::Int; break;
      // Exact decimals count as Real whatever their scale, so a DECIMAL(5,0) column is Real, not
      // Int.
      case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: case SQL_NUMERIC: case SQL_DECIMAL:
        c.kind = Value::Kind::Real;
        break;
      default: c.kind = Value::Kind::Text;
    }
    columns.push_back(std::move(c));
  }
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  if (!r.ok()) columns.clear();
  return r;
}

Result OdbcConnection::begin() {
  // ODBC has no call to begin: with autocommit off, the next statement opens the transaction.
  // "BEGIN" only labels an error.
  if (!succeeded(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
    return diagnostics(SQL_HANDLE_DBC, dbc_, "BEGIN");
  inTransaction_ = true;
  return {};
}

Result OdbcConnection::endTransaction(SQLSMALLINT how, const char* what) {
  // A reader that began after this session's first write would hold up its commit.
  if (how == SQL_COMMIT) drainReaders();
  // On failure inTransaction_ stays true and autocommit stays off, so the caller can still roll
  // back, and otherwise the destructor does.
  if (!succeeded(SQLEndTran(SQL_HANDLE_DBC, dbc_, how))) return diagnostics(SQL_HANDLE_DBC, dbc_, what);
  // Cleared before autocommit is restored, because the transaction is over even if that next call
  // fails.
  inTransaction_ = false;
  if (!succeeded(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0)))
    return diagnostics(SQL_HANDLE_DBC, dbc_, what);
  return {};
}

Result OdbcConnection::commit() { return endTransaction(SQL_COMMIT, "COMMIT"); }
Result OdbcConnection::rollback() { return endTransaction(SQL_ROLLBACK, "ROLLBACK"); }

// `column` counts from 0. A failed query, no row and a column out of range all give an empty
// string, so callers cannot tell them from an empty value.
std::string OdbcConnection::firstValue(const std::string& sql, int column) {
  Result r;
  std::unique_ptr<Query> q = query(sql, {}, r);
  std::vector<Value> row;
  if (!q || q->columnCount() <= column || q->next(row) != 0) return {};
  return row[column].toText();
}

std::string OdbcConnection::sqliteFile() {
  if (!readerFile_.empty()) return readerFile_;
  if (dialect_ != &sqlite::dialect()) return {};
  Result r;
  std::unique_ptr<Query> q = query("PRAGMA database_list", {}, r);
  std::vector<Value> row;
  // Rows are sequence number, schema name and file; attached databases are passed over until
  // "main" is found.
  while (q && q->next(row) == 0)
    if (row.size() >= 3 && row[1].toText() == "main") return row[2].toText();
  return {};
}

std::string OdbcConnection::identity() {
  // As the engine's own sessions name it, so that both ways to one database
  // give one name.
  if (dialect_ == &sqlite::dialect()) return sqlite::fileIdentity(sqliteFile());
  if (dialect_->identityQuery) return firstValue(dialect_->identityQuery, 0);
  // For server s, database d and user u on a DBMS named X this gives "odbc:X:s/d/u"; a part the
  // driver does not report stays empty.
  return "odbc:" + dbms_ + ":" + info(dbc_, SQL_SERVER_NAME) + "/" + info(dbc_, SQL_DATABASE_NAME) + "/" +
         info(dbc_, SQL_USER_NAME);
}

std::unique_ptr<BulkWriter> OdbcConnection::bulkWriter(const WriteLayout& layout) {
  return std::make_unique<OdbcWriter>(this, layout);
}

std::unique_ptr<BulkWriter> OdbcConnection::rowByRowWriter(const WriteLayout& layout) {
  return std::make_unique<OdbcWriter>(this, layout);
}

Result OdbcConnection::rewrite(std::string_view text, std::vector<std::string>& out) {
  auto schema = [this] {
    if (dialect_ == &sqlite::dialect()) return std::string("main");
    std::string s = firstValue("SELECT current_schema()", 0);
    // current_schema() is null when no schema of the search path exists.
    if (s.empty()) s = "public";
    std::string quoted = "\"";
    // A quote inside the name is doubled, so my"s becomes "my""s" and cannot end the identifier
    // early.
    for (char ch : s) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return quoted + "\"";
  };
  return rewriteStatement(*dialect_, text, schema, out);
}

}  // namespace rt::db::odbc
