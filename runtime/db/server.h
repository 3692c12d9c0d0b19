#pragma once
// The users of a server reached through a server-alias profile (DBMS
// "O72 ORACLE v7.2", see transaction.h): what the original server listed
// in its user dictionary.
//
//   Engine=sqlite    every user file <folder>/<user>.db of the alias
//   Engine=postgres  every role that owns the schema of its own name
//
// Only users whose own schema holds a table named `holding` are listed
// (without regard to case), so that a list of, say, district sources
// leaves out logins of another kind. Names come back in upper case, in
// ascending order.

#include <QString>
#include <QStringList>

#include "runtime/db/transaction.h"

namespace rt::db {

// `t` must be connected through a server-alias profile. 0 with `users`
// filled; -1 with the reason in `t` (SQLCode, SQLErrText) and `users`
// empty when `t` is not such a session or the catalogue cannot be read.
// A user file that cannot be opened is left out of the list.
int serverUsers(Transaction& t, const QString& holding, QStringList& users);

}  // namespace rt::db
