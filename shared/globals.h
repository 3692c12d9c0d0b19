#pragma once
// The application-wide variables, declared once for every library. The host
// sets most of them at start-up; the windows read and write the rest as
// their descriptions say.

#include <memory>
#include <optional>

#include <QString>

#include "runtime/db/transaction.h"

namespace velka {

struct Globals {
  QString gmodname;                   // prefix of message-box titles
  std::optional<int> gi_sourcedb;     // kind of source: 0 export file, 1 server user; empty = null
  QString guser, gpass;               // source login
  QString usr_name, usr_pass;         // VELKA login
  QString cnt_string;                 // server alias / data-source name of connect strings
  std::unique_ptr<rt::db::Transaction> tran_orcl;   // VELKA database, connected by the host
  std::unique_ptr<rt::db::Transaction> tran_sorcl;  // source, connected by the windows
  long pipecounter = 0;               // running pipeline number of a transfer
  long totpipe = 0;                   // planned pipelines of a transfer
  bool newdcf = false;                // newer data-capture format
  QString gstatcd;                    // state code
  QString gyear;                      // working academic year
  QString sdatemodified;              // the build text shown by the transfer window
  // Compilation flags, both 0 or 1, reset by each compilation run.
  // flagerror: a builder of this run has failed (only ever set to 1 by a
  // builder). flagroll: 1 when the run could not create the rollback segment
  // the builders would name; empty = null.
  int flagerror = 0;
  std::optional<int> flagroll = 0;
};

Globals& g();

// The connection profile of a login on the server named by cnt_string (the
// original's Oracle profile): DBMS "O72 ORACLE v7.2", ServerName and the
// data source from cnt_string, the user as UserID and LogID.
void setServerLogin(rt::db::Transaction& t, const QString& user, const QString& password);

// Whether the profile of `t` is a login of `user` on the server named by
// cnt_string, without regard to case.
bool isServerLoginOf(const rt::db::Transaction& t, const QString& user);
// Whether tran_sorcl is a connected login of `user` on the server named by
// cnt_string (as the source-user dialog leaves it), without regard to case.
bool sourceLoginConnected(const QString& user);

// Puts a new, unconnected transaction object into tran_sorcl. The object it
// held is disconnected and freed first, so replacing never leaks a session.
rt::db::Transaction& newSourceTransaction();
// Disconnects and frees tran_sorcl (it then holds no object).
void dropSourceTransaction();

// What a window needs connected before it may open.
enum class Needs { Velka, VelkaAndSource };
// Why the connections `needs` names are not ready (a sentence for the
// operator: tran_orcl or tran_sorcl holds no object or is not connected), or
// empty when they are. A window that gets a reason shows it and closes
// instead of working on a transaction object that is not there.
QString missingConnection(Needs needs);

}  // namespace velka
