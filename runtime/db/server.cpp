/*
 * Builds the list of a server's users, either by opening each database file in a folder or by
 * asking PostgreSQL's catalogue, and reports the outcome through the transaction's record().
 */
#include "runtime/db/server.h"

#include <QDir>

#include "runtime/db/sqlite/connection.h"
#include "runtime/settings.h"

namespace rt::db {
namespace {

// A query that fails or gives no row counts as "no", so an unreadable file is passed over and the
// list goes on.
bool holds(Connection& c, const char* catalogue, const QString& table) {
  Result r;
  auto q = c.query(catalogue, {Value(table.toLower())}, r);
  if (!q) return false;
  std::vector<Value> row;
  return q->next(row) == 0 && !row.empty() && row[0].toInt() > 0;
}

}  // namespace

int serverUsers(Transaction& t, const QString& holding, QStringList& users) {
  users.clear();
  if (!t.isConnected() || !isServerProfile(t.DBMS))
    return t.record(Result::failure("the user list needs a session on a server alias"));
  const QString group = "Servers/" + t.ServerName.trimmed() + "/";
  const QString engine = rt::settings::value(group + "Engine").trimmed().toLower();

  if (engine == "sqlite") {
    const QString folder = rt::settings::path(group + "Folder");
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
      return t.record(Result::failure(("the folder of server " + t.ServerName + " is missing")
                                          .toStdString()));
    for (const QFileInfo& f : dir.entryInfoList({"*.db"}, QDir::Files, QDir::Name)) {
      Result r;
      // Opened with create false, so a file that vanishes after the listing is not made anew.
      auto c = sqlite::open(f.absoluteFilePath().toStdString(), false, r);
      if (!c) continue;
      if (holds(*c, "Select Count(*) From sqlite_master Where Type = 'table' And Lower(Name) = ?",
                holding))
        users << f.completeBaseName().toUpper();
    }
  } else if (t.engine() == Engine::PostgreSQL) {
    Result r;
    // The table name is compared exactly, in lower case, as PostgreSQL stores names written
    // without quotes.
    auto q = t.connection()->query(
        "Select Upper(r.rolname) From pg_roles r Join pg_namespace n On n.nspname = r.rolname "
        "And n.nspowner = r.oid Where Exists (Select 1 From pg_tables x Where x.schemaname = "
        "n.nspname And x.tablename = ?)",
        {Value(holding.toLower())}, r);
    if (!q) return t.record(r);
    std::vector<Value> row;
    int rc;
    while ((rc = q->next(row)) == 0) users << row[0].toQString();
    // An error midway drops the names gathered so far, so a partial list is not taken for a full
    // one.
    if (rc < 0) {
      users.clear();
      return t.record(q->error());
    }
  } else {
    return t.record(Result::failure(("server " + t.ServerName + " cannot list its users")
                                        .toStdString()));
  }
  // The catalogue query sets no order, and upper-casing can change the order of file names: "Zed"
  // may sort before "adam", but ADAM comes before ZED.
  users.sort();
  return t.record(Result{});
}

}  // namespace rt::db
