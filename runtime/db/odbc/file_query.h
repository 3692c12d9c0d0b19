#pragma once
// A query of an ODBC data source on an SQLite file, read from the file
// through libsqlite3 (see connection.h).
//
// Outside WAL mode a statement that is being read keeps the file locked
// for reading, and no session can commit a write to it until the statement
// ends. The driver never held such a lock (it read a whole result at once),
// and the sessions of this program write to an export while a cursor on it
// is open. So before an ODBC session of this program writes to the file,
// every query still reading it is drained: the rest of its rows are read
// into memory and its statement ends, and it goes on delivering them as
// before. Only then does a query's memory grow with its rows, which is what
// the driver did for every query.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "runtime/db/connection.h"

namespace rt::db::odbc {

class FileQuery final : public Query {
 public:
  // Takes the prepared, bound statement `st` on a session of `file`.
  FileQuery(sqlite3_stmt* st, std::string sql, std::string file);
  ~FileQuery() override;
  int columnCount() const override { return static_cast<int>(names_.size()); }
  std::string columnName(int i) const override { return names_.at(i); }
  int next(std::vector<Value>& row) override;
  const Result& error() const override { return error_; }

  // Drains every query still reading `file` (a canonical path).
  static void drainAll(const std::string& file);

 private:
  void drain();
  int step(std::vector<Value>& row);

  sqlite3_stmt* st_;
  std::string sql_;
  std::string file_;
  std::vector<std::string> names_;
  std::deque<std::vector<Value>> rest_;  // the rows read ahead by drain()
  Result error_;
  int endCode_ = 0;                      // 100 or -1 once the statement ended
};

}  // namespace rt::db::odbc
