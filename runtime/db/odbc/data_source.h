#pragma once
// What the ODBC configuration says of a data source name, read as the driver
// manager reads it (the file $ODBCINI or the user's ~/.odbc.ini, then the
// system's odbc.ini), without connecting: connecting a file database that
// does not exist would make the SQLite driver create an empty one.

#include <optional>
#include <string>

namespace rt::db::odbc {

struct DataSource {
  std::string driver;    // the Driver entry (a driver name or a library path)
  std::string database;  // the Database entry, empty when there is none
  // The driver keeps a database in one file (an SQLite driver): `database`
  // is then that file's path.
  bool fileDatabase = false;
};

// The data source `name`, or nothing when the configuration has no such data
// source.
std::optional<DataSource> dataSource(const std::string& name);

}  // namespace rt::db::odbc
