/*
 * Picks the SQL dialect by a case-insensitive prefix of the reported name, so "sqlite3" gets the
 * SQLite dialect and trailing text does not matter.
 */
#include "runtime/db/odbc/connection.h"

#include <QString>

#include "runtime/db/postgres/connection.h"
#include "runtime/db/sqlite/connection.h"

namespace rt::db::odbc {

const Dialect& dialectFor(const std::string& dbms) {
  const QString name = QString::fromStdString(dbms);
  if (name.startsWith("SQLite", Qt::CaseInsensitive)) return sqlite::dialect();
  if (name.startsWith("PostgreSQL", Qt::CaseInsensitive)) return postgres::dialect();
  return passThroughDialect();
}

}  // namespace rt::db::odbc
