/*
 * Holds the one Globals object and manages the life of the source session in it. Ownership is
 * counted through shared_ptr: a connection is ended here only when the share being let go is the
 * last, so a window that keeps a share keeps its connection. Replacing, dropping and releasing the
 * source all rely on endIfLast() for that test.
 */
#include "shared/globals.h"

#include <utility>

namespace velka {

Globals& g() {
  static Globals globals;
  return globals;
}

void setServerLogin(rt::db::Transaction& t, const QString& user, const QString& password) {
  t.DBMS = "O72 ORACLE v7.2";
  t.ServerName = g().cnt_string;
  t.UserID = user;
  t.LogID = user;
  t.LogPass = password;
  t.DBParm = "Connectstring='DSN=" + g().cnt_string + "'";
}

bool isServerLoginOf(const rt::db::Transaction& t, const QString& user) {
  // A blank user is refused first, since it would otherwise match a profile whose LogID is blank.
  return !user.trimmed().isEmpty() && rt::db::isServerProfile(t.DBMS) &&
         t.ServerName.compare(g().cnt_string, Qt::CaseInsensitive) == 0 &&
         t.LogID.trimmed().compare(user.trimmed(), Qt::CaseInsensitive) == 0;
}

bool sourceLoginConnected(const QString& user) {
  const auto& t = g().tran_sorcl;
  return t && t->isConnected() && isServerLoginOf(*t, user);
}

rt::db::Transaction& newSourceTransaction() {
  dropSourceTransaction();
  g().tran_sorcl = std::make_shared<rt::db::Transaction>();
  return *g().tran_sorcl;
}

namespace {

// Ends the session of `t` when no one else holds it; true when that is so.
bool endIfLast(const std::shared_ptr<rt::db::Transaction>& t) {
  // The pointer comes by reference, so the call adds no share and a count of 1 means the caller's
  // is the only one.
  if (!t || t.use_count() != 1) return false;
  if (t->isConnected()) t->disconnect();
  return true;
}

}  // namespace

void dropSourceTransaction() {
  endIfLast(g().tran_sorcl);
  g().tran_sorcl.reset();
}

void disconnectSource() {
  auto& t = g().tran_sorcl;
  // When ours was the last share, the object stays in place, disconnected, with its profile
  // intact.
  if (!t || endIfLast(t)) return;
  auto fresh = std::make_shared<rt::db::Transaction>();
  fresh->setProfile(*t);
  t = std::move(fresh);
}

void releaseSource(std::shared_ptr<rt::db::Transaction>& mine) {
  // The global share must go first: while both exist the count is at least 2, and endIfLast()
  // would not disconnect.
  if (mine && g().tran_sorcl == mine) dropSourceTransaction();
  endIfLast(mine);
  mine.reset();
}

// The previous source is moved into kept_, not copied, so its share count stays the same.
CurrentSource::CurrentSource(std::shared_ptr<rt::db::Transaction> source)
    : kept_(std::exchange(g().tran_sorcl, std::move(source))) {}

CurrentSource::~CurrentSource() {
  dropSourceTransaction();
  g().tran_sorcl = std::move(kept_);
}

QString missingConnection(Needs needs) {
  const auto ready = [](const auto& t) { return t && t->isConnected(); };
  if (!ready(g().tran_orcl)) return "The VELKA database is not connected.";
  if (needs == Needs::VelkaAndSource && !ready(g().tran_sorcl))
    return "No district source is connected. Open this window through the district match "
           "(Data, Transfer data from TAVO), which connects the district's source first.";
  return {};
}

}  // namespace velka
