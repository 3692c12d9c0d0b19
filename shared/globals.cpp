#include "shared/globals.h"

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
  g().tran_sorcl = std::make_unique<rt::db::Transaction>();
  return *g().tran_sorcl;
}

void dropSourceTransaction() {
  auto& t = g().tran_sorcl;
  if (t && t->isConnected()) t->disconnect();
  t.reset();
}

QString missingConnection(Needs needs) {
  const auto ready = [](const std::unique_ptr<rt::db::Transaction>& t) {
    return t && t->isConnected();
  };
  if (!ready(g().tran_orcl)) return "The VELKA database is not connected.";
  if (needs == Needs::VelkaAndSource && !ready(g().tran_sorcl))
    return "No district source is connected. Open this window through the district match "
           "(Data, Transfer data from TAVO), which connects the district's source first.";
  return {};
}

}  // namespace velka
