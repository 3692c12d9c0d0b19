/*
 * Opens a database session from a connection profile and runs statements through it, keeping the
 * outcome of the last one in the object's SQL fields. connect() picks the engine from DBMS and
 * stores the session in conn_, which the other operations test before they use it. Results from
 * the engine pass through record(), so the returned code and SQLCode agree. run() decides from a
 * statement's kind whether to begin or commit a transaction around it. A Cursor uses the session
 * of its Transaction by reference and records into the same fields, so the Transaction must
 * outlive its use.
 */
#include "runtime/db/transaction.h"

#include <QFileInfo>

#include "runtime/db/dialect.h"
#include "runtime/db/odbc/connection.h"
#include "runtime/db/postgres/connection.h"
#include "runtime/db/sqlite/connection.h"
#include "runtime/settings.h"

namespace rt::db {
namespace {

std::string str(const QString& s) { return s.toStdString(); }

// DBParm is "Key=Value,Key='Value, with commas'": values may be quoted
// with ' or ", and a quoted value keeps what is between the quotes verbatim.
QString dbParm(const QString& parm, const QString& key) {
  // Walks the list pair by pair and returns the first value whose key matches. In "Create=Yes,
  // Connectstring='DSN=a;B=1,2'" the key Connectstring gives DSN=a;B=1,2 with its comma. An absent
  // key and a key without a value both give an empty string.
  int i = 0;
  const int n = parm.size();
  while (i < n) {
    while (i < n && (parm[i].isSpace() || parm[i] == ',')) ++i;
    const int keyStart = i;
    while (i < n && parm[i] != '=' && parm[i] != ',') ++i;
    const QString k = parm.mid(keyStart, i - keyStart).trimmed();
    QString v;
    if (i < n && parm[i] == '=') {
      ++i;
      while (i < n && parm[i].isSpace()) ++i;
      if (i < n && (parm[i] == '\'' || parm[i] == '"')) {
        const QChar q = parm[i++];
        // Without a closing quote the value runs to the end of the text, and i = n then ends the
        // outer loop. With one, anything between the quote and the next comma is skipped, so that
        // it is not read as a key.
        const int end = parm.indexOf(q, i);
        v = parm.mid(i, end < 0 ? -1 : end - i);
        i = end < 0 ? n : end + 1;
        while (i < n && parm[i] != ',') ++i;
      } else {
        const int start = i;
        while (i < n && parm[i] != ',') ++i;
        v = parm.mid(start, i - start).trimmed();
      }
    }
    if (k.compare(key, Qt::CaseInsensitive) == 0) return v;
  }
  return {};
}

Result notFound() {
  Result r;
  r.code = 100;
  return r;
}

}  // namespace

bool isServerProfile(const QString& dbms) {
  const QString d = dbms.trimmed().toUpper();
  return d.contains("ORACLE") || d.startsWith("O7");
}

// The casts hold because the constructor that stored the address in p_ also set kind_. The target
// is borrowed, so it must still exist here. Integer targets go through toInt(), so the text "2.5"
// arrives in an int as 3.
void Into::assign(const Value& v) const {
  switch (kind_) {
    case K::QStr: *static_cast<QString*>(p_) = v.toQString(); break;
    case K::Str: *static_cast<std::string*>(p_) = v.toText(); break;
    case K::Int: *static_cast<int*>(p_) = static_cast<int>(v.toInt()); break;
    case K::Long: *static_cast<long*>(p_) = static_cast<long>(v.toInt()); break;
    case K::LongLong: *static_cast<long long*>(p_) = v.toInt(); break;
    case K::Double: *static_cast<double*>(p_) = v.toReal(); break;
    case K::Val: *static_cast<Value*>(p_) = v; break;
  }
}

namespace {

// The Oracle-style profile: a server alias the settings map to an engine.
std::unique_ptr<Connection> openServer(const Transaction& t, Result& r) {
  const QString alias = t.ServerName.trimmed();
  if (alias.isEmpty()) {
    r = Result::failure("no server given (ServerName is empty)");
    return nullptr;
  }
  const QString group = "Servers/" + alias + "/";
  const QString engine = rt::settings::value(group + "Engine").trimmed().toLower();
  if (engine.isEmpty()) {
    r = Result::failure(str("unknown server " + alias + " (no " + group + "Engine in " + rt::settings::file() + ")"));
    return nullptr;
  }
  const QString user = t.LogID.trimmed();
  if (user.isEmpty()) {
    r = Result::failure("no user given (LogID is empty)");
    return nullptr;
  }
  if (engine == "sqlite") {
    const QString folder = rt::settings::path(group + "Folder");
    // A LogID of "SALES" looks for sales.db in the folder. The file is tested before opening and
    // create is passed as false, so an unknown user gets a clear error and no new file.
    const QString file = folder + "/" + user.toLower() + ".db";
    if (folder.isEmpty() || !QFileInfo(file).isFile()) {
      r = Result::failure(str("User " + user.toUpper() + " does not exist on server " + alias));
      return nullptr;
    }
    return sqlite::open(str(file), false, r);
  }
  if (engine == "postgres" || engine == "postgresql") {
    // Oracle user names are case-insensitive; unquoted role names are lower case.
    const std::string role = str(user.toLower());
    postgres::Login login;
    login.params = {{"host", str(rt::settings::value(group + "Host"))},
                    {"port", str(rt::settings::value(group + "Port"))},
                    {"dbname", str(rt::settings::value(group + "Database"))},
                    {"user", role}};
    if (!t.LogPass.isEmpty()) login.params.push_back({"password", str(t.LogPass)});
    login.schema = role;
    return postgres::open(login, r);
  }
  r = Result::failure(str("server " + alias + " has an unknown engine \"" + engine + "\""));
  return nullptr;
}

std::unique_ptr<Connection> openProfile(const Transaction& t, Result& r) {
  const QString dbms = t.DBMS.trimmed().toUpper();
  // This test comes first, so any DBMS containing ORACLE goes to the server aliases, even one that
  // also names another engine.
  if (isServerProfile(dbms)) return openServer(t, r);
  if (dbms == "ODBC") {
    const QString cs = dbParm(t.DBParm, "Connectstring");
    if (cs.isEmpty()) {
      r = Result::failure("no ODBC connection string (DBParm Connectstring='...')");
      return nullptr;
    }
    return odbc::open(str(cs), r);
  }
  if (dbms == "SQLITE" || dbms == "SQLITE3") {
    if (t.Database.trimmed().isEmpty()) {
      r = Result::failure("no database file given (Database is empty)");
      return nullptr;
    }
    const bool create = dbParm(t.DBParm, "Create").compare("yes", Qt::CaseInsensitive) == 0;
    return sqlite::open(str(t.Database.trimmed()), create, r);
  }
  if (dbms == "POSTGRESQL" || dbms == "POSTGRES") {
    postgres::Login login;
    // The first dbname is read as a whole connection string by libpq;
    // later keywords override what it says.
    login.params = {{"dbname", str(t.DBParm)}};
    if (!t.LogID.isEmpty()) login.params.push_back({"user", str(t.LogID)});
    if (!t.LogPass.isEmpty()) login.params.push_back({"password", str(t.LogPass)});
    return postgres::open(login, r);
  }
  r = Result::failure(str("unknown DBMS \"" + t.DBMS + "\""));
  return nullptr;
}

}  // namespace

// Goes through disconnect(), so pending work is committed, not dropped. Call rollback() first to
// discard it, or disconnect() directly where the result of that commit matters.
Transaction::~Transaction() {
  if (conn_) disconnect();
}

Engine Transaction::engine() const { return conn_ ? conn_->engine() : Engine::None; }

// Overwrites all five outcome fields, so nothing from an earlier operation survives. The statement
// text is kept only for -1; a 100 clears it.
int Transaction::record(const Result& r) {
  SQLCode = r.code;
  SQLDBCode = static_cast<long>(r.dbCode);
  SQLErrText = QString::fromStdString(r.text);
  SQLNRows = static_cast<long>(r.rows);
  SQLStatement = r.code == -1 ? QString::fromStdString(r.statement) : QString();
  return r.code;
}

int Transaction::notConnected() { return record(Result::failure("not connected")); }

int Transaction::connect() {
  if (conn_) return record(Result::failure("already connected"));
  Result r;
  std::unique_ptr<Connection> c = openProfile(*this, r);
  // openProfile() normally explains a null in r. The fallback turns a null that came with a
  // successful r into a failure, so connect() cannot return 0 without a session.
  if (!c) return record(r.ok() ? Result::failure("could not connect") : r);
  conn_ = std::move(c);
  return record({});
}

int Transaction::disconnect() {
  if (!conn_) return notConnected();
  Result r;
  if (conn_->inTransaction()) r = conn_->commit();
  // The session is closed even when the commit failed; r still carries that failure to the caller.
  // The row count is cleared because a disconnect touches no rows.
  conn_.reset();
  r.rows = 0;
  return record(r);
}

int Transaction::commit() {
  if (!conn_) return notConnected();
  return record(conn_->inTransaction() ? conn_->commit() : Result());
}

int Transaction::rollback() {
  if (!conn_) return notConnected();
  return record(conn_->inTransaction() ? conn_->rollback() : Result());
}

// Does nothing under AutoCommit or inside an open transaction, so it may be called before each
// write.
int Transaction::beginWrite() {
  if (!conn_) return notConnected();
  return record(!AutoCommit && !conn_->inTransaction() ? conn_->begin() : Result());
}

namespace {

// One statement with the transaction rules its kind calls for.
Result run(Connection& c, bool autoCommit, std::string_view sql, const std::vector<Value>& params,
           StatementKind kind) {
  // With autoCommit false, a first Insert begins a transaction and leaves it open; a second finds
  // it open and joins it. A failed begin returns at once, so the write does not run outside a
  // transaction. Reads go straight to the engine and open nothing.
  switch (kind) {
    case StatementKind::Commit: return c.inTransaction() ? c.commit() : Result();
    case StatementKind::Rollback: return c.inTransaction() ? c.rollback() : Result();
    case StatementKind::Definition:
      if (c.inTransaction()) {
        // Pending work must be committed before the definition runs. If that fails, the definition
        // is not run at all.
        Result r = c.commit();
        if (!r.ok()) return r;
      }
      break;
    case StatementKind::Write:
      if (!autoCommit && !c.inTransaction()) {
        Result r = c.begin();
        if (!r.ok()) return r;
      }
      break;
    case StatementKind::Read: break;
  }
  return c.execute(sql, params);
}

}  // namespace

int Transaction::execute(const QString& sql, const std::vector<Value>& params) {
  if (!conn_) return notConnected();
  const std::string s = str(sql);
  return record(run(*conn_, AutoCommit, s, params, classify(s)));
}

int Transaction::executeImmediate(const QString& text) {
  if (!conn_) return notConnected();
  const std::string s = str(text);
  std::vector<std::string> stmts;
  // Rewriting comes before any begin or commit here, so a text that is refused does not cause
  // pending work to be committed.
  Result r = conn_->rewrite(s, stmts);
  if (!r.ok()) return record(r);
  if (stmts.empty()) return record(Result::failure("no statement to run", s));
  // The kind of the text as sent: a Truncate stays a definition even where
  // it is run as a Delete.
  const StatementKind kind = classify(s);
  if (stmts.size() == 1) return record(run(*conn_, AutoCommit, stmts.front(), {}, kind));

  // Several statements for one text: all of them or none.
  const bool definition = kind == StatementKind::Definition;
  if (definition && conn_->inTransaction()) {
    r = conn_->commit();
    if (!r.ok()) return record(r);
  }
  // Remembers whether this call begins the transaction. Only then does it roll back or commit
  // below; a transaction that was already open holds earlier work and stays the caller's to end.
  const bool own = !conn_->inTransaction();
  if (own) {
    r = conn_->begin();
    if (!r.ok()) return record(r);
  }
  long long rows = 0;
  for (const std::string& stmt : stmts) {
    r = conn_->execute(stmt, {});
    if (!r.ok()) {
      if (own) {
        const Result undo = conn_->rollback();
        // The first error stays the reported one; a failed rollback is only added to its text.
        if (!undo.ok()) r.text += " (and undoing the statements before it failed: " + undo.text + ")";
      }
      return record(r);
    }
    rows += r.rows;
  }
  // Ordinary writes without AutoCommit stay pending until the caller's commit(), even in a
  // transaction begun here. The row counts are summed: statements touching 3 and 2 rows report 5.
  if (own && (definition || AutoCommit)) {
    r = conn_->commit();
    if (!r.ok()) return record(r);
  }
  Result done;
  done.rows = rows;
  return record(done);
}

int Transaction::selectInto(const QString& sql, const std::vector<Value>& params,
                            const std::vector<Into>& into) {
  if (!conn_) return notConnected();
  const std::string s = str(sql);
  Result r;
  std::unique_ptr<Query> q = conn_->query(s, params, r);
  if (!q) return record(r);
  if (q->columnCount() != static_cast<int>(into.size()))
    return record(Result::failure("the select gives " + std::to_string(q->columnCount()) + " columns for " +
                                      std::to_string(into.size()) + " targets",
                                  s));
  std::vector<Value> row, extra;
  const int rc = q->next(row);
  if (rc == 100) return record(notFound());
  if (rc != 0) return record(q->error());
  // Only a second next() can show that the row was the only one. It reads into a separate vector
  // so the first row survives, and the targets are assigned after it, which keeps them unchanged
  // on every failure.
  const int more = q->next(extra);
  if (more == 0) return record(Result::failure("more than one row was returned by the select", s));
  if (more != 100) return record(q->error());
  for (std::size_t i = 0; i < into.size(); ++i) into[i].assign(row[i]);
  Result ok;
  ok.rows = 1;
  return record(ok);
}

// Records only the start of the query. Errors met while stepping through the rows are read from
// the Query's own error().
std::unique_ptr<Query> Transaction::query(const QString& sql, const std::vector<Value>& params) {
  if (!conn_) {
    notConnected();
    return nullptr;
  }
  Result r;
  std::unique_ptr<Query> q = conn_->query(str(sql), params, r);
  record(r);
  return q;
}

// An unconnected object also gives an empty list, so check isConnected() before taking empty to
// mean that nothing is missing.
QStringList Transaction::missingChecks(const QString& table, const std::vector<Check>& checks) {
  QStringList out;
  if (!conn_) {
    notConnected();
    return out;
  }
  for (const std::string& name : conn_->missingChecks(str(table), checks))
    out << QString::fromStdString(name);
  return out;
}

int Transaction::addChecks(const QString& table, const std::vector<Check>& checks) {
  if (!conn_) return notConnected();
  if (conn_->inTransaction()) {
    const Result c = conn_->commit();
    if (!c.ok()) return record(c);
  }
  return record(conn_->addChecks(str(table), checks));
}

int Transaction::beginReadOnly() {
  if (!conn_) return notConnected();
  return record(conn_->beginReadOnly());
}

int Transaction::endReadOnly() {
  if (!conn_) return notConnected();
  return record(conn_->endReadOnly());
}

int Transaction::describe(const QString& sql, std::vector<ColumnInfo>& columns) {
  columns.clear();
  if (!conn_) return notConnected();
  return record(conn_->describe(str(sql), columns));
}

// Without a session the hook is dropped, not kept for later, so set it after connect() and again
// after each reconnect.
void Transaction::setWaiting(std::function<void()> waiting) {
  if (conn_) conn_->setWaiting(std::move(waiting));
}

// Leaves the SQL fields alone, since the call may come from another thread while the running
// statement's outcome is being recorded.
bool Transaction::cancel() { return conn_ && conn_->cancel(); }

void Transaction::setProfile(const Transaction& other) {
  DBMS = other.DBMS;
  ServerName = other.ServerName;
  LogID = other.LogID;
  LogPass = other.LogPass;
  UserID = other.UserID;
  Database = other.Database;
  DBParm = other.DBParm;
  AutoCommit = other.AutoCommit;
}

QString Transaction::identity() const {
  return conn_ ? QString::fromStdString(conn_->identity()) : QString();
}

Cursor::Cursor(Transaction& t, QString sql, std::vector<Value> params)
    : t_(t), sql_(std::move(sql)), params_(std::move(params)) {}

Cursor::~Cursor() = default;

int Cursor::open() {
  // The old query is released first, so a reopen that fails leaves the cursor closed. The
  // statement and its values are kept, so reopening runs the same query again.
  q_.reset();
  if (!t_.conn_) return t_.notConnected();
  Result r;
  q_ = t_.conn_->query(str(sql_), params_, r);
  return t_.record(r);
}

int Cursor::fetch(const std::vector<Into>& into) {
  if (!q_) return t_.record(Result::failure("the cursor is not open", str(sql_)));
  // The row is read before its width is compared with the targets, so a mismatch still uses up
  // that row. At 100 the query stays held until close(), a reopen or destruction.
  const int rc = q_->next(row_);
  if (rc == 100) return t_.record(notFound());
  if (rc != 0) return t_.record(q_->error());
  if (row_.size() != into.size())
    return t_.record(Result::failure("the cursor gives " + std::to_string(row_.size()) + " columns for " +
                                         std::to_string(into.size()) + " targets",
                                     str(sql_)));
  for (std::size_t i = 0; i < into.size(); ++i) into[i].assign(row_[i]);
  Result ok;
  ok.rows = 1;
  return t_.record(ok);
}

int Cursor::close() {
  if (!q_) return t_.record(Result::failure("the cursor is not open", str(sql_)));
  q_.reset();
  return t_.record({});
}

}  // namespace rt::db
