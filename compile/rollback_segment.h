#pragma once
// The compilation's rollback segment QHB01: every statement the runs and
// the builders send about it, in one place.
//
// A rollback segment is the original server's store of undo for large
// transactions. The engines here (SQLite, PostgreSQL, and SQLite behind
// ODBC) keep their own undo and need none, so on them these statements are
// not sent: send() returns 0 without touching the database, a run's
// creation never fails (flagroll stays 0), and the builders' transactions
// go on as they would on the server's default segments.

#include <QString>

#include "runtime/db/transaction.h"

namespace rollup::segment {

// The statements, with the spacing the system has always sent.
extern const QString kUse;              // "SET TRANSACTION USE ROLLBACK SEGMENT QHB01 "
extern const QString kCreateSchool;     // create, school run's storage (with Optimal)
extern const QString kCreateVillage;    // create, village run's storage
extern const QString kAlterStorage;     // next and optimal extents, school run
extern const QString kOnline;
extern const QString kOffline;
extern const QString kDrop;

// Whether the engine of `t` has rollback segments (none of ours has).
bool supported(const rt::db::Transaction& t);

// Sends `statement` for immediate execution where the engine has rollback
// segments and returns its SQL code; elsewhere sends nothing and returns 0,
// leaving the transaction's last outcome as it was.
int send(rt::db::Transaction& t, const QString& statement);

// The builders' step before each of their transactions: sends kUse while
// flagroll is 0 (not when it is 1 or null). Returns what send() returns, or
// 0 when nothing is asked for.
int use(rt::db::Transaction& t);

}  // namespace rollup::segment
