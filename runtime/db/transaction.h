#pragma once
// The transaction object: a connection profile plus the outcome of the last
// statement, with the semantics the windows and functions of the system are
// written against.
//
// After every operation:
//   SQLCode    0 success; 100 not found (only selectInto and Cursor::fetch
//              give 100; a write that touches no row is 0); -1 error
//   SQLDBCode  the engine's own error code (0 on success)
//   SQLErrText the engine's own error text (empty on success)
//   SQLNRows   rows touched by a write, 1 for a row read, else 0
// Every operation also returns the SQLCode it set.
//
// Connection profiles (DBMS decides the engine):
//   "O72 ORACLE v7.2" (any DBMS naming ORACLE or beginning with "O7"): a
//       server by alias. ServerName is the alias; the settings group
//       Servers/<alias> says which engine serves it:
//         Engine=sqlite, Folder=<dir>: one SQLite file per user,
//             <dir>/<lower(LogID)>.db; the file must exist (no logins: the
//             engine has no passwords, LogPass is not checked).
//         Engine=postgres, Host, Port, Database: LogID is the role, LogPass
//             its password (empty: libpq's own password file); the session's
//             schema is the one named after the role. User names are
//             case-insensitive, as on the original server: the role is
//             LogID in lower case (an unquoted role name).
//       Failures name the cause: "unknown server X ...", "User X does not
//       exist on server Y".
//   "ODBC": DBParm "Connectstring='<ODBC connection string>'" (DSN=...);
//       the value may be quoted with ' or ", and is passed on verbatim.
//   "SQLite": Database is the file path; DBParm "Create=Yes" creates it.
//   "PostgreSQL": DBParm is a libpq connection string; a LogID or LogPass
//       given overrides its user and password.
//
// Transactions: with AutoCommit false (the default) the first writing
// statement after connect, commit or rollback begins a transaction; reads
// outside one see the latest committed data. A statement that fails never
// spoils the open transaction: the statements before it stay pending and
// later ones run. Data-definition statements (Create, Drop, Alter, Truncate,
// Rename, Comment, Grant, Revoke) behave as on the original server: they
// commit what is pending, then run and commit on their own. A Commit or
// Rollback text sent to execute() does what commit() / rollback() do.
//
// Values are always bound (`?` placeholders), never spliced into the text.
// Empty text binds as NULL, and NULL reads back as empty text.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "runtime/db/connection.h"
#include "runtime/db/value.h"

namespace rt::db {

// A target of selectInto / Cursor::fetch. NULL assigns "" to texts and 0 to
// numbers (as the original's null-to-zero reads through Nvl would).
class Into {
 public:
  Into(QString& v) : kind_(K::QStr), p_(&v) {}
  Into(std::string& v) : kind_(K::Str), p_(&v) {}
  Into(int& v) : kind_(K::Int), p_(&v) {}
  Into(long& v) : kind_(K::Long), p_(&v) {}
  Into(long long& v) : kind_(K::LongLong), p_(&v) {}
  Into(double& v) : kind_(K::Double), p_(&v) {}
  Into(Value& v) : kind_(K::Val), p_(&v) {}
  void assign(const Value& v) const;

 private:
  enum class K { QStr, Str, Int, Long, LongLong, Double, Val };
  K kind_;
  void* p_;
};

// Whether a DBMS names the server-alias profile (any DBMS naming ORACLE or
// beginning with "O7", without regard to case).
bool isServerProfile(const QString& dbms);

class Transaction {
 public:
  Transaction() = default;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  // Disconnects (see disconnect()).
  ~Transaction();

  // Connection profile.
  QString DBMS;
  QString ServerName;
  QString LogID;
  QString LogPass;
  QString UserID;
  QString Database;
  QString DBParm;
  bool AutoCommit = false;

  // Outcome of the last operation.
  long SQLCode = 0;
  long SQLDBCode = 0;
  QString SQLErrText;
  long SQLNRows = 0;
  // The statement the last failure came from (empty on success).
  QString SQLStatement;

  // Opens the session the profile names. Connecting a connected object is
  // an error (-1, "already connected") and leaves the session as it was.
  int connect();
  // Commits pending work (as the original server did on disconnect) and
  // closes the session. Disconnecting an unconnected object is -1.
  int disconnect();
  int commit();    // nothing pending: 0
  int rollback();  // nothing pending: 0
  bool isConnected() const { return conn_ != nullptr; }
  Engine engine() const;

  // One statement with bound values. SQLNRows = rows touched.
  int execute(const QString& sql, const std::vector<Value>& params = {});
  // A statement text as the original sent it for immediate execution; the
  // engine's dialect rewrites what cannot be written portably (Oracle type
  // names, public synonyms, Alter Table ... Add/Modify (...) lists). A text
  // the engine has no equivalent for fails with the engine's reason.
  int executeImmediate(const QString& text);
  // Exactly one row into `into`: 0 with the targets set; 100 when no row
  // (targets unchanged); -1 on error or when more than one row comes back
  // (targets unchanged).
  // A select whose column count differs from the targets' is -1 too.
  int selectInto(const QString& sql, const std::vector<Value>& params,
                 const std::vector<Into>& into);
  // A streamed query for bulk readers (the pipeline). Null on failure, with
  // SQLCode -1 and the reason set.
  std::unique_ptr<Query> query(const QString& sql, const std::vector<Value>& params = {});

  // CHECK constraints of an existing table (see Connection::addChecks):
  // the names of `checks` the table lacks, and adding them (commits first
  // what is pending, as a data-definition statement does).
  QStringList missingChecks(const QString& table, const std::vector<Check>& checks);
  int addChecks(const QString& table, const std::vector<Check>& checks);

  // Reading only (Connection::beginReadOnly): a transaction in which the
  // engine refuses every write with its own reason, never committed:
  // endReadOnly() rolls it back, with every setting made inside it.
  // beginReadOnly() is -1 with nothing begun when work is pending or the
  // engine has no such transaction.
  int beginReadOnly();
  int endReadOnly();
  // The columns `sql` gives, from its prepared statement: nothing is run.
  int describe(const QString& sql, std::vector<ColumnInfo>& columns);
  // The hook called while a statement of this session runs, and stopping
  // the statement (Connection::setWaiting, Connection::cancel). The hook
  // stays for the session's life, or until it is set to null. cancel()
  // may be called from the hook, or from another thread while this object
  // stays connected; false when not connected or the engine cannot stop.
  void setWaiting(std::function<void()> waiting);
  bool cancel();

  // Takes over the connection profile of `other` (DBMS, ServerName, LogID,
  // LogPass, UserID, Database, DBParm, AutoCommit), not its session: a
  // connect() then opens a session of its own on the same database.
  void setProfile(const Transaction& other);

  // Names the database and schema this session works on (see
  // Connection::identity). Empty when not connected.
  QString identity() const;

  // The open session, for the runtime's own bulk paths (pipeline). Null when
  // not connected. Call beginWrite() before writing through it.
  Connection* connection() { return conn_.get(); }
  // Makes sure a transaction is open (AutoCommit false) before a write.
  int beginWrite();

  // Records `r` as the outcome of the last operation; returns r.code.
  int record(const Result& r);

 private:
  friend class Cursor;
  int notConnected();

  std::unique_ptr<Connection> conn_;
};

// A declared cursor: Declare with the statement and its values, then
// open → fetch until 100 → close. Rows are streamed from the engine.
class Cursor {
 public:
  Cursor(Transaction& t, QString sql, std::vector<Value> params = {});
  ~Cursor();
  int open();                               // a second open reopens
  int fetch(const std::vector<Into>& into); // 0 row, 100 end, -1 error / not open
                                            // (or a column count unlike the targets')
  int close();                              // closing a closed cursor is -1

 private:
  Transaction& t_;
  QString sql_;
  std::vector<Value> params_;
  std::unique_ptr<Query> q_;
  std::vector<Value> row_;
};

}  // namespace rt::db
