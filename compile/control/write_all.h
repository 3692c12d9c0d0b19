#pragma once
// The end of a write of several statements that must change the database
// together or not at all.

#include <QString>

#include "runtime/db/transaction.h"

namespace rollup {

// `rc` is the SQL code of the statements sent (the first failing one's, or
// 0). When it is 0 the work is committed. Otherwise, or when the commit
// fails, the work is rolled back and a stop box titled `title` shows `text`
// followed by the database's reason. Returns 0, or the failing SQL code.
int commitOrReport(rt::db::Transaction& t, int rc, const QString& title, const QString& text);

}  // namespace rollup
