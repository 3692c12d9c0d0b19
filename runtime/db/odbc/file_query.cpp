/*
 * Steps a prepared SQLite statement row by row, and registers each live query under its file path
 * so that drainAll() can find it. Rows read ahead are handed out before the statement is asked
 * again, so draining changes neither their order nor the point where the end or an error is
 * returned.
 */
#include "runtime/db/odbc/file_query.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "runtime/db/sqlite/query.h"

namespace rt::db::odbc {
namespace {

struct Reading {
  std::mutex lock;
  std::map<std::string, std::vector<FileQuery*>> byFile;
};

Reading& reading() {
  static Reading r;
  return r;
}

}  // namespace

FileQuery::FileQuery(sqlite3_stmt* st, std::string sql, std::string file)
    : st_(st), sql_(std::move(sql)), file_(std::move(file)) {
  const int n = sqlite3_column_count(st_);
  for (int i = 0; i < n; ++i) {
    const char* name = sqlite3_column_name(st_, i);
    names_.push_back(name ? name : "");
  }
  std::lock_guard<std::mutex> g(reading().lock);
  reading().byFile[file_].push_back(this);
}

FileQuery::~FileQuery() {
  {
    std::lock_guard<std::mutex> g(reading().lock);
    auto& list = reading().byFile[file_];
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  sqlite3_finalize(st_);
}

int FileQuery::step(std::vector<Value>& row) {
  // After the reset below, another sqlite3_step would run the query again from its first row; the
  // stored end code prevents that and answers later calls.
  if (endCode_ != 0) return endCode_;
  const int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) {
    sqlite::readRow(st_, row);
    return 0;
  }
  if (rc == SQLITE_DONE) {
    error_.code = 100;
    endCode_ = 100;
  } else {
    sqlite3* db = sqlite3_db_handle(st_);
    error_ = Result::failure(sqlite3_errmsg(db), sql_, sqlite3_extended_errcode(db));
    endCode_ = -1;
  }
  // The statement lets go of the file at once.
  sqlite3_reset(st_);
  return endCode_;
}

int FileQuery::next(std::vector<Value>& row) {
  // Drained after row 2 of 5, a query delivers rows 3 to 5 from here, then step() returns the
  // stored 100.
  if (!rest_.empty()) {
    row = std::move(rest_.front());
    rest_.pop_front();
    return 0;
  }
  return step(row);
}

void FileQuery::drain() {
  std::vector<Value> row;
  while (step(row) == 0) rest_.push_back(std::move(row));
}

void FileQuery::drainAll(const std::string& file) {
  std::vector<FileQuery*> live;
  {
    std::lock_guard<std::mutex> g(reading().lock);
    live = reading().byFile[file];
  }
  for (FileQuery* q : live) q->drain();
}

}  // namespace rt::db::odbc
