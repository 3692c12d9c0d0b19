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
  // The source, connected by the windows. A window that shows or writes a
  // source's data keeps a share of the object it read from: replacing or
  // dropping tran_sorcl never ends a connection an open window still holds.
  std::shared_ptr<rt::db::Transaction> tran_sorcl;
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
// held is let go first (dropSourceTransaction), so replacing never leaks a
// session.
rt::db::Transaction& newSourceTransaction();
// Lets go of tran_sorcl (it then holds no object). Its connection ends with
// the last holder: at once when no open window keeps a share of it, else
// when the last such window lets go.
void dropSourceTransaction();
// Ends the source connection of tran_sorcl, which keeps an unconnected
// object with the same profile. A connection an open window still holds is
// left to that window: tran_sorcl gets a new object instead.
void disconnectSource();
// Lets go of a window's share `mine` of a source connection, and of
// tran_sorcl too when it still holds the same object; the connection ends
// when nobody else holds it.
void releaseSource(std::shared_ptr<rt::db::Transaction>& mine);

// Makes `source` tran_sorcl while the object lives, so that what runs (or
// opens) meanwhile works on that source; then drops what tran_sorcl holds
// by then and puts back what it held before.
class CurrentSource {
 public:
  explicit CurrentSource(std::shared_ptr<rt::db::Transaction> source);
  ~CurrentSource();
  CurrentSource(const CurrentSource&) = delete;
  CurrentSource& operator=(const CurrentSource&) = delete;

 private:
  std::shared_ptr<rt::db::Transaction> kept_;
};

// What a window needs connected before it may open.
enum class Needs { Velka, VelkaAndSource };
// Why the connections `needs` names are not ready (a sentence for the
// operator: tran_orcl or tran_sorcl holds no object or is not connected), or
// empty when they are. A window that gets a reason shows it and closes
// instead of working on a transaction object that is not there.
QString missingConnection(Needs needs);

}  // namespace velka
