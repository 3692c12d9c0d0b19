#include "runtime/db/sqlite/connection.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <set>
#include <system_error>

#include <sys/stat.h>

#include "runtime/db/sqlite/query.h"
#include "runtime/db/sqlite/writer.h"

namespace rt::db::sqlite {

Result failure(sqlite3* db, std::string_view sql) {
  return Result::failure(sqlite3_errmsg(db), std::string(sql), sqlite3_extended_errcode(db));
}

namespace {

// SQLite's CURRENT_DATE, CURRENT_TIME and CURRENT_TIMESTAMP are UTC. A
// server answers in its own local time, and the program names its files by
// the local date, so on the embedded engine the three words mean the
// machine's local time. Returns `sql` itself when it has none of them,
// else the rewritten text kept in `out`.
std::string_view localClock(std::string_view sql, std::string& out) {
  static constexpr std::pair<std::string_view, std::string_view> kLocal[] = {
      {"CURRENT_DATE", "date('now', 'localtime')"},
      {"CURRENT_TIME", "time('now', 'localtime')"},
      {"CURRENT_TIMESTAMP", "datetime('now', 'localtime')"},
  };
  auto upper = [](std::string_view w) {
    std::string u(w);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
  };
  if (upper(sql).find("CURRENT_") == std::string::npos) return sql;
  std::size_t copied = 0;
  bool afterDefault = false;
  for (const Token& t : scan(sql)) {
    const std::string word = t.kind == Token::Kind::Word ? upper(t.text(sql)) : std::string();
    for (const auto& [name, local] : kLocal) {
      if (word != name) continue;
      out.append(sql.substr(copied, t.pos - copied));
      // A column default that is an expression must be parenthesised.
      out.append(afterDefault ? "(" + std::string(local) + ")" : std::string(local));
      copied = t.end();
    }
    afterDefault = word == "DEFAULT";
  }
  if (copied == 0) return sql;
  out.append(sql.substr(copied));
  return out;
}

}  // namespace

Result prepare(sqlite3* db, std::string_view original, sqlite3_stmt** st) {
  std::string rewritten;
  const std::string_view sql = localClock(original, rewritten);
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), st, &tail) != SQLITE_OK) {
    Result r = failure(db, original);
    sqlite3_finalize(*st);
    *st = nullptr;
    return r;
  }
  if (!*st) return Result::failure("no statement to run", std::string(original));
  // A second statement in the text would be silently ignored by SQLite.
  const std::size_t used = static_cast<std::size_t>(tail - sql.data());
  const std::string_view rest = sql.substr(used);
  sqlite3_stmt* more = nullptr;
  const char* ignored = nullptr;
  const int rc = sqlite3_prepare_v2(db, rest.data(), static_cast<int>(rest.size()), &more, &ignored);
  if (rc != SQLITE_OK || more) {
    sqlite3_finalize(more);
    sqlite3_finalize(*st);
    *st = nullptr;
    return Result::failure("only one statement can be run at a time", std::string(original));
  }
  return {};
}

int bindValue(sqlite3_stmt* st, int index, const Value& v, bool copy) {
  switch (v.kind()) {
    case Value::Kind::Null: return sqlite3_bind_null(st, index);
    case Value::Kind::Int: return sqlite3_bind_int64(st, index, v.toInt());
    case Value::Kind::Real: return sqlite3_bind_double(st, index, v.toReal());
    case Value::Kind::Text:
      return sqlite3_bind_text(st, index, v.text().data(), static_cast<int>(v.text().size()),
                               copy ? SQLITE_TRANSIENT : SQLITE_STATIC);
  }
  return SQLITE_MISUSE;
}

Result bindValues(sqlite3_stmt* st, const std::vector<Value>& params, std::string_view sql, bool copy) {
  const int n = sqlite3_bind_parameter_count(st);
  if (n != static_cast<int>(params.size()))
    return Result::failure("the statement has " + std::to_string(n) + " placeholders for " +
                               std::to_string(params.size()) + " values",
                           std::string(sql));
  for (int i = 0; i < n; ++i)
    if (bindValue(st, i + 1, params[i], copy) != SQLITE_OK) return failure(sqlite3_db_handle(st), sql);
  return {};
}

std::unique_ptr<Connection> open(const std::string& path, bool create, Result& r) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(path, ec);
  if (!create && !existed) {
    r = Result::failure("database file " + path + " does not exist");
    return nullptr;
  }
  sqlite3* db = nullptr;
  // A session is used by one thread at a time: without its own mutex every
  // call on the row path (each column read, each bind) stops locking and
  // unlocking one, a large part of what a pipeline row costs.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    r = Result::failure(db ? sqlite3_errmsg(db) : "out of memory", {}, db ? sqlite3_errcode(db) : 0);
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 10000);
  auto c = std::make_unique<SqliteConnection>(db);
  // A write-protected file opens read-only; it keeps its journal mode.
  if (sqlite3_db_readonly(db, "main") == 0) {
    // A database this session creates is put in WAL, which lets readers go
    // on while another session writes. The journal mode is kept in the
    // file: one that exists keeps its own, so that reading a district's
    // export file leaves it as its maker wrote it (no -wal or -shm files
    // beside it, even after a crash).
    if (!existed) {
      r = c->execute("PRAGMA journal_mode=WAL", {});
      if (!r.ok()) return nullptr;
    }
    for (const char* setup : dialect().sessionSetup) {
      r = c->execute(setup, {});
      // Also where a file that is not a database shows.
      if (!r.ok()) return nullptr;
    }
  } else {
    // Still make sure the file is a database before calling it connected.
    r = c->execute("PRAGMA schema_version", {});
    if (!r.ok()) return nullptr;
  }
  r = {};
  return c;
}

SqliteConnection::~SqliteConnection() {
  // v2: statements of queries still alive keep the handle until finalized.
  sqlite3_close_v2(db_);
}

Result SqliteConnection::execute(std::string_view sql, const std::vector<Value>& params) {
  sqlite3_stmt* st = nullptr;
  Result r = prepare(db_, sql, &st);
  if (r.ok()) r = bindValues(st, params, sql, false);
  if (!r.ok()) {
    sqlite3_finalize(st);
    return r;
  }
  const sqlite3_int64 before = sqlite3_total_changes64(db_);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) r = failure(db_, sql);
  // changes() keeps the count of the last write, even when this statement
  // wrote nothing; only a moved total means this one wrote.
  else if (sqlite3_total_changes64(db_) != before) r.rows = sqlite3_changes64(db_);
  sqlite3_finalize(st);
  return r;
}

std::unique_ptr<Query> SqliteConnection::query(std::string_view sql, const std::vector<Value>& params,
                                               Result& r) {
  sqlite3_stmt* st = nullptr;
  r = prepare(db_, sql, &st);
  if (r.ok()) r = bindValues(st, params, sql, true);
  if (!r.ok()) {
    sqlite3_finalize(st);
    return nullptr;
  }
  return std::make_unique<SqliteQuery>(st, std::string(sql));
}

Result SqliteConnection::plain(const char* sql) {
  char* msg = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) == SQLITE_OK) return {};
  Result r = Result::failure(msg ? msg : sqlite3_errmsg(db_), sql, sqlite3_extended_errcode(db_));
  sqlite3_free(msg);
  return r;
}

Result SqliteConnection::describe(std::string_view sql, std::vector<ColumnInfo>& columns) {
  columns.clear();
  sqlite3_stmt* st = nullptr;
  Result r = prepare(db_, sql, &st);
  if (!r.ok()) return r;
  auto has = [](const std::string& type, const char* part) { return type.find(part) != std::string::npos; };
  for (int i = 0; i < sqlite3_column_count(st); ++i) {
    ColumnInfo c;
    const char* name = sqlite3_column_name(st, i);
    c.name = name ? name : "";
    std::string type;
    if (const char* t = sqlite3_column_decltype(st, i))
      for (const char* p = t; *p; ++p) type += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    else
      c.known = false;
    if (has(type, "INT")) c.kind = Value::Kind::Int;
    else if (type.empty() || has(type, "CHAR") || has(type, "CLOB") || has(type, "TEXT") || has(type, "BLOB"))
      c.kind = Value::Kind::Text;
    else if (has(type, "DATE") || has(type, "TIME")) c.kind = Value::Kind::Text;
    else c.kind = Value::Kind::Real;  // REAL, FLOAT, DOUBLE, NUMERIC, DECIMAL, Number(p, s)
    columns.push_back(std::move(c));
  }
  sqlite3_finalize(st);
  return r;
}

int SqliteConnection::progress(void* self) {
  auto* c = static_cast<SqliteConnection*>(self);
  const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
  if (now - c->lastWait_ >= 50) {
    c->lastWait_ = now;
    c->waiting_();
  }
  return 0;  // a stop comes through sqlite3_interrupt
}

void SqliteConnection::setWaiting(std::function<void()> waiting) {
  waiting_ = std::move(waiting);
  lastWait_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
  // Some thousand virtual-machine steps take well under a millisecond.
  sqlite3_progress_handler(db_, waiting_ ? 4000 : 0, waiting_ ? &SqliteConnection::progress : nullptr, this);
}

bool SqliteConnection::cancel() {
  sqlite3_interrupt(db_);
  return true;
}

Result SqliteConnection::beginReading() { return plain("BEGIN"); }

// IMMEDIATE takes the write lock now: a deferred transaction that reads
// first could not upgrade later while another session writes.
Result SqliteConnection::begin() { return plain("BEGIN IMMEDIATE"); }
Result SqliteConnection::commit() {
  Result r = plain("COMMIT");
  detach();
  return r;
}
Result SqliteConnection::rollback() {
  Result r = plain("ROLLBACK");
  detach();
  return r;
}
bool SqliteConnection::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

std::string fileIdentity(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
  return "file:" + std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(st.st_ino));
}

std::string SqliteConnection::sqliteFile() {
  const char* f = sqlite3_db_filename(db_, "main");
  return f ? f : "";
}

std::string SqliteConnection::identity() {
  const char* f = sqlite3_db_filename(db_, "main");
  return f ? fileIdentity(f) : std::string();
}

bool SqliteConnection::tableSql(std::string_view table, std::string& name, std::string& sql) {
  Result r;
  auto q = query("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE",
                 {Value(table)}, r);
  std::vector<Value> row;
  if (!q || q->next(row) != 0) return false;
  name = row[0].toText();
  sql = row[1].toText();
  return true;
}

namespace {

// The checks of `checks` whose names are no word of the table definition
// `sql`.
std::vector<std::string> checksNotIn(std::string_view sql, const std::vector<Check>& checks) {
  // The words of the definition, once: a table has a check per column.
  auto lower = [](std::string_view w) {
    std::string s(w);
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  std::set<std::string> words;
  for (const Token& t : scan(sql))
    if (t.kind == Token::Kind::Word) words.insert(lower(t.text(sql)));
  std::vector<std::string> missing;
  for (const Check& c : checks)
    if (!words.count(lower(c.name))) missing.push_back(c.name);
  return missing;
}

}  // namespace

std::vector<std::string> SqliteConnection::missingChecks(std::string_view table,
                                                         const std::vector<Check>& checks) {
  std::string name, sql;
  tableSql(table, name, sql);
  return checksNotIn(sql, checks);
}

Result SqliteConnection::addChecks(std::string_view table, const std::vector<Check>& checks) {
  std::string name, sql;
  if (!tableSql(table, name, sql)) return Result::failure("there is no table " + std::string(table));
  const std::vector<std::string> missing = checksNotIn(sql, checks);
  if (missing.empty()) return {};
  if (inTransaction()) return Result::failure("work is pending on the session");
  const std::size_t open = sql.find('('), close = sql.rfind(')');
  if (!isSafeName(name) || open == std::string::npos || close == std::string::npos || close < open)
    return Result::failure("the definition of " + name + " cannot be read");

  // SQLite adds no constraint to an existing table: the table is made again
  // with them, and its rows copied into it, in one transaction.
  const std::string copy = name + "_checked";
  std::string create = "CREATE TABLE " + copy + " " + sql.substr(open, close - open);
  for (const Check& c : checks)
    if (std::find(missing.begin(), missing.end(), c.name) != missing.end())
      create += ", CONSTRAINT " + c.name + " CHECK (" + c.expression + ")";
  create += sql.substr(close);
  std::vector<std::string> rebuilt;  // its indexes and triggers
  {
    Result r;
    auto q = query("SELECT sql FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE "
                   "AND type IN ('index', 'trigger') AND sql IS NOT NULL",
                   {Value(name)}, r);
    std::vector<Value> row;
    while (q && q->next(row) == 0) rebuilt.push_back(row[0].toText());
  }

  Result r = begin();
  if (!r.ok()) return r;
  auto undo = [&](Result why) {
    rollback();
    plain("PRAGMA legacy_alter_table=OFF");
    return why;
  };
  if (!(r = execute(create, {})).ok()) return undo(r);
  if (!(r = execute("INSERT INTO " + copy + " SELECT * FROM " + name, {})).ok()) {
    r.text = "the rows of " + name + " do not all fit its columns: " + r.text;
    return undo(r);
  }
  if (!(r = execute("DROP TABLE " + name, {})).ok()) return undo(r);
  // The rename must not rewrite views that name the table.
  if (!(r = plain("PRAGMA legacy_alter_table=ON")).ok()) return undo(r);
  if (!(r = execute("ALTER TABLE " + copy + " RENAME TO " + name, {})).ok()) return undo(r);
  plain("PRAGMA legacy_alter_table=OFF");
  for (const std::string& s : rebuilt)
    if (!(r = execute(s, {})).ok()) return undo(r);
  return commit();
}

std::unique_ptr<BulkWriter> SqliteConnection::bulkWriter(const WriteLayout& layout) {
  return std::make_unique<SqliteWriter>(db_, layout);
}

std::unique_ptr<BulkWriter> SqliteConnection::rowByRowWriter(const WriteLayout& layout) {
  return std::make_unique<SqliteWriter>(db_, layout);
}

Result SqliteConnection::rewrite(std::string_view text, std::vector<std::string>& out) {
  return rewriteStatement(dialect(), text, [] { return std::string("main"); }, out);
}

}  // namespace rt::db::sqlite
