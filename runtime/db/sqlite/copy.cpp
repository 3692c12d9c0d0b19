// A copy between two SQLite databases in one statement: the source file
// attached to the destination's session and one INSERT ... SELECT, which
// moves the rows inside the library instead of through the row path.
#include <algorithm>
#include <cctype>
#include <chrono>

#include "runtime/db/dialect.h"
#include "runtime/db/sqlite/connection.h"

namespace rt::db::sqlite {
namespace {

constexpr const char* kAlias = "velka_copy_source";

bool containsWord(const std::string& text, const std::string& word) {
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  const std::string t = lower(text), w = lower(word);
  auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
  for (std::size_t at = t.find(w); at != std::string::npos; at = t.find(w, at + 1)) {
    const bool before = at == 0 || !isName(t[at - 1]);
    const bool after = at + w.size() == t.size() || !isName(t[at + w.size()]);
    if (before && after) return true;
  }
  return false;
}

// Fails with `why` when `select` names one of the tables `names` gives.
Result namesOneIn(sqlite3* db, const std::string& names, const std::string& select, const char* why) {
  sqlite3_stmt* st = nullptr;
  Result r = prepare(db, names, &st);
  if (!r.ok()) return r;
  bool clash = false;
  while (!clash && sqlite3_step(st) == SQLITE_ROW)
    clash = containsWord(select, reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return clash ? Result::failure(why) : Result{};
}

// Counts the rows the copy passes on (velka_copied(x) in its WHERE is true
// for every row), so that its progress can be told while it runs.
struct Progress {
  long long rows = 0;
  const std::function<void(long long)>* tell = nullptr;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

void countRow(sqlite3_context* ctx, int, sqlite3_value**) {
  ++static_cast<Progress*>(sqlite3_user_data(ctx))->rows;
  sqlite3_result_int(ctx, 1);
}

// velka_tallied(x) is x, told to the tally on the way. It stands in the
// select list, so it sees exactly the rows written, in their order.
void tallyValue(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto* tally = static_cast<DistinctTally*>(sqlite3_user_data(ctx));
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: tally->addNull(); break;
    case SQLITE_TEXT:
      tally->addText({reinterpret_cast<const char*>(sqlite3_value_text(argv[0])),
                      static_cast<std::size_t>(sqlite3_value_bytes(argv[0]))});
      break;
    default: tally->addOther();
  }
  sqlite3_result_value(ctx, argv[0]);
}

int tellProgress(void* p) {
  auto* progress = static_cast<Progress*>(p);
  const auto now = std::chrono::steady_clock::now();
  if (*progress->tell && now - progress->last >= std::chrono::milliseconds(200)) {
    progress->last = now;
    (*progress->tell)(progress->rows);
  }
  return 0;
}

}  // namespace

void SqliteConnection::detach() {
  if (attached_.empty() || inTransaction()) return;
  if (plain((std::string("DETACH DATABASE ") + kAlias).c_str()).ok()) attached_.clear();
}

Result SqliteConnection::copyMayRun(const WriteLayout& layout) {
  Result r = checkWriteLayout(layout);
  if (!r.ok()) return r;
  if (!inTransaction()) return Result::failure("the copy needs an open transaction");
  // Where rows are judged otherwise in one statement than one by one, or an
  // upsert that updates no column (which counts the rows it leaves alone as
  // not written), the rows go one by one.
  if (updatesNothing(layout) || !rowsMayShareAStatement(db_, layout.table)) return Result::failure("rows go one by one");
  return {};
}

Result SqliteConnection::copyFromFile(const std::string& file, const std::string& select,
                                      const std::vector<Value>& params, const WriteLayout& layout,
                                      const std::function<void(long long)>& progress, DistinctTally* tally) {
  Result r = copyMayRun(layout);
  if (!r.ok()) return r;

  if (attached_ != file) {
    if (!attached_.empty()) return Result::failure("another source is attached");
    r = execute(std::string("ATTACH DATABASE ? AS ") + kAlias, {Value(file)});
    if (!r.ok()) return r;
    attached_ = file;
  }
  // The selection names its tables without their database: a table of the
  // destination (or a temporary one) of the same name as one it reads would
  // be read instead of the source's.
  const std::string both =
      std::string("SELECT s.name FROM ") + kAlias +
      ".sqlite_master s WHERE s.type IN ('table', 'view') AND (s.name COLLATE NOCASE IN (SELECT name FROM "
      "main.sqlite_master WHERE type IN ('table', 'view')) OR s.name COLLATE NOCASE IN (SELECT name FROM "
      "temp.sqlite_master WHERE type IN ('table', 'view')))";
  r = namesOneIn(db_, both, select, "the destination has a table of the same name as one the copy reads");
  if (!r.ok()) return r;
  return copyRows(select, params, layout, progress, tally);
}

Result SqliteConnection::copyWithin(const std::string& select, const std::vector<Value>& params,
                                    const WriteLayout& layout, const std::function<void(long long)>& progress,
                                    DistinctTally* tally) {
  Result r = copyMayRun(layout);
  if (!r.ok()) return r;
  // A temporary table or view of this session would be read where the
  // source's session reads the database's own one.
  r = namesOneIn(db_, "SELECT name FROM temp.sqlite_master WHERE type IN ('table', 'view')", select,
                 "the session has a temporary table of the same name as one the copy reads");
  if (!r.ok()) return r;
  // This session sees its own pending writes of the table, the source's
  // session does not: a selection that reads the table (or one of its
  // indexes), through a view too, goes one by one. The pages it would open
  // say so, whatever names the views use.
  std::vector<long long> own;
  {
    sqlite3_stmt* st = nullptr;
    r = prepare(db_, "SELECT rootpage FROM main.sqlite_master WHERE tbl_name = ?1 COLLATE NOCASE AND rootpage > 0",
                &st);
    if (!r.ok()) return r;
    sqlite3_bind_text(st, 1, layout.table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) own.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
  }
  {
    sqlite3_stmt* st = nullptr;
    r = prepare(db_, "EXPLAIN " + select, &st);
    if (!r.ok()) return r;
    bool readsItself = false;
    while (!readsItself && sqlite3_step(st) == SQLITE_ROW) {
      const std::string op = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      // OpenRead: P2 the root page, P3 the database (0 the main one).
      readsItself = op == "OpenRead" && sqlite3_column_int(st, 4) == 0 &&
                    std::find(own.begin(), own.end(), sqlite3_column_int64(st, 3)) != own.end();
    }
    sqlite3_finalize(st);
    if (readsItself) return Result::failure("the copy reads the table it writes");
  }
  return copyRows(select, params, layout, progress, tally);
}

Result SqliteConnection::copyRows(const std::string& select, const std::vector<Value>& params,
                                  const WriteLayout& layout, const std::function<void(long long)>& progress,
                                  DistinctTally* tally) {
  Progress counted;
  counted.tell = &progress;
  const bool tallied = tally && tally->column >= 0 && static_cast<std::size_t>(tally->column) < layout.columns.size();
  DistinctTally rows;  // given to `tally` only when the copy succeeds
  rows.column = tallied ? tally->column : -1;
  sqlite3_create_function_v2(db_, "velka_copied", 1, SQLITE_UTF8, &counted, countRow, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db_, "velka_tallied", 1, SQLITE_UTF8, &rows, tallyValue, nullptr, nullptr, nullptr);
  // The selection's columns named by place, so a selection of another
  // number of columns than the table's fails here too. The WHERE names a
  // column, so it is judged for every row, not once for the statement
  // (and it parts the SELECT from an upsert's ON CONFLICT).
  std::string names, values;
  for (std::size_t i = 0; i < layout.columns.size(); ++i) {
    const std::string name = "velka_" + std::to_string(i + 1);
    names += (i ? ", " : "") + name;
    values += (i ? ", " : "") + (tallied && static_cast<int>(i) == tally->column ? "velka_tallied(" + name + ")" : name);
  }
  std::string sql = "WITH velka_rows (" + names + ") AS (" + select + ") INSERT INTO main." + layout.table + " (" +
                    nameList(layout.columns) + ") SELECT " + values + " FROM velka_rows WHERE velka_copied(velka_1)";
  if (layout.mode == WriteMode::Upsert) sql += " " + conflictClause(layout);

  Result r = plain("SAVEPOINT velka_copy");
  if (!r.ok()) return r;
  sqlite3_progress_handler(db_, 10000, tellProgress, &counted);
  Result copied = execute(sql, params);
  sqlite3_progress_handler(db_, 0, nullptr, nullptr);
  sqlite3_create_function_v2(db_, "velka_copied", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
  sqlite3_create_function_v2(db_, "velka_tallied", 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (!copied.ok()) {
    // An error that ended the transaction (disk full, I/O) leaves no
    // savepoint to go back to; the rows one by one will say so again.
    if (inTransaction()) plain("ROLLBACK TO velka_copy");
    if (inTransaction()) plain("RELEASE velka_copy");
    return copied;
  }
  r = plain("RELEASE velka_copy");
  if (!r.ok()) return r;
  if (tallied) *tally = rows;
  // The rows the statement wrote: each row inserted or, in an upsert,
  // updated counts once, as the row path counts it. (The count of
  // velka_copied() serves the progress only: a selection whose first column
  // is a constant has it judged once.)
  return copied;
}

}  // namespace rt::db::sqlite
