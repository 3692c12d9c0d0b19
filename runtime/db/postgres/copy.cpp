// A copy inside one PostgreSQL database in one statement: one INSERT ...
// SELECT on the destination's session, so that the rows never leave the
// server (the row path reads them on the source's session and sends them
// back through COPY on the destination's).
#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>

#include "runtime/db/postgres/connection.h"
#include "runtime/db/postgres/query.h"

namespace rt::db::postgres {
namespace {

// Type OIDs from the server's catalog (pg_type.h), stable across releases.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat8 = 701, kVarchar = 1043,
              kDate = 1082, kTimestamp = 1114, kNumeric = 1700;

bool isInteger(Oid t) { return t == kInt2 || t == kInt4 || t == kInt8; }
bool isText(Oid t) { return t == kText || t == kVarchar; }

// How a value the selection gives as `from` goes into a column of type `to`
// in the one statement. The row path reads the value as the client reads
// every value (readRow: an integer, a double, or a text) and COPY hands its
// text to the column's input function; the statement assigns it to the
// column instead, which would round a numeric or a double into an integer
// column, trim a Char's padding, spell a boolean "true" in a text, or keep
// digits of a numeric that the client's double drops. A value goes in as
// it is only where both give the same value and refuse the same ones (an
// integer out of range, a text too long: the statement then fails and the
// row path names the row):
//  - an integer into an integer, a numeric, a double or a text (its digits
//    either way);
//  - a numeric as the whole number the client reads it as: its text cast to
//    a bigint, which refuses a fraction, a scale, NaN and a number past 64
//    bits, the ones the client reads as a double;
//  - a text into a text;
//  - a boolean, a date or a timestamp into a column of its own type (its
//    text reads back as the same value).
// Anything else (a double: the client spells it otherwise than it was
// stored, a minus zero as 0) goes the row path.
enum class Pass { RowPath, AsIs, WholeNumber };

Pass passing(Oid from, Oid to) {
  const bool number = isInteger(to) || to == kNumeric || to == kFloat8 || isText(to);
  if (isInteger(from)) return number ? Pass::AsIs : Pass::RowPath;
  if (from == kNumeric) return number ? Pass::WholeNumber : Pass::RowPath;
  if (isText(from)) return isText(to) ? Pass::AsIs : Pass::RowPath;
  if (from == to && (from == kBool || from == kDate || from == kTimestamp)) return Pass::AsIs;
  return Pass::RowPath;
}

// A column's name as the catalog holds it: folded to lower case unless
// quoted.
std::string catalogName(const std::string& name) {
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') return name.substr(1, name.size() - 2);
  std::string folded = name;
  std::transform(folded.begin(), folded.end(), folded.begin(), [](unsigned char c) { return std::tolower(c); });
  return folded;
}

// The first value of the first row `sql` gives on `c`, or a failure.
Result firstValue(PgConnection& c, const std::string& sql, const std::vector<Value>& params, Value& out) {
  Result r;
  auto q = c.query(sql, params, r);
  if (!q) return r;
  std::vector<Value> row;
  const int rc = q->next(row);
  if (rc < 0) return q->error();
  if (rc != 0 || row.empty()) return Result::failure("no row", sql);
  out = row[0];
  return {};
}

// Sets the session's waiting hook for one statement, and puts the one it
// had back after it.
class WaitingFor {
 public:
  WaitingFor(std::function<void()>& hook, std::function<void()> during) : hook_(hook), outer_(hook) {
    hook_ = [this, during = std::move(during)] {
      if (outer_) outer_();
      during();
    };
  }
  ~WaitingFor() { hook_ = outer_; }

 private:
  std::function<void()>& hook_;
  std::function<void()> outer_;
};

}  // namespace

Result PgConnection::copyWithin(const std::string& select, const std::vector<Value>& params, const WriteLayout& layout,
                                const std::function<void(long long)>& progress, DistinctTally* tally) {
  Result r = checkWriteLayout(layout);
  if (!r.ok()) return r;
  if (!inTransaction()) return Result::failure("the copy needs an open transaction");
  // An upsert that updates no column counts the rows it leaves alone as not
  // written; the row path counts them.
  if (updatesNothing(layout)) return Result::failure("rows go one by one");

  // The table as the statement would write it: a plain table (COPY heeds
  // no rule, a row policy refuses COPY) and its columns' types. A temporary
  // table or view of this session would be read where the source's session
  // reads the database's own one.
  std::map<std::string, TypedColumn> target;
  {
    auto q = query(std::string("SELECT a.attname, a.atttypid::bigint, a.atttypmod, c.relkind IN ('r', 'p') AND NOT "
                               "c.relrowsecurity AND NOT c.relhasrules, (") +
                       dialect().temporaryTablesQuery +
                       ") FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
                       "WHERE c.oid = to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped",
                   {Value(layout.table)}, r);
    if (!q) return r;
    std::vector<Value> row;
    int rc = 0;
    while ((rc = q->next(row)) == 0) {
      if (row[3].toText() != "t") return Result::failure("the table is written otherwise than by COPY");
      if (row[4].toInt() > 0) return Result::failure("the session has a temporary table or view");
      target[row[0].toText()] = {row[0].toText(), static_cast<Oid>(row[1].toInt()), static_cast<int>(row[2].toInt())};
    }
    if (rc < 0) return q->error();
  }

  std::vector<TypedColumn> selected;
  r = describeTypes(select, selected);
  if (!r.ok()) return r;
  if (selected.size() != layout.columns.size()) return Result::failure("the selection does not fit the table");
  const bool tallied = tally && tally->column >= 0 && static_cast<std::size_t>(tally->column) < selected.size();
  std::string names, values;
  std::vector<const TypedColumn*> into;
  for (std::size_t i = 0; i < selected.size(); ++i) {
    const auto column = target.find(catalogName(layout.columns[i]));
    const Pass pass = column == target.end() ? Pass::RowPath : passing(selected[i].type, column->second.type);
    if (pass == Pass::RowPath) return Result::failure("a column would take its value otherwise than by COPY");
    into.push_back(&column->second);
    const std::string name = "velka_" + std::to_string(i + 1);
    names += (i ? ", " : "") + name;
    values += (i ? ", " : "") + (pass == Pass::WholeNumber ? name + "::text::bigint" : name);
  }

  // This session sees its own pending writes, the source's session does
  // not: a selection that reads the table it writes, or any table this
  // transaction has written (the start it is one unit with), through views
  // too, goes the row path. The plan names every table it reads.
  {
    Value plan, readsWritten;
    r = firstValue(*this, "EXPLAIN (VERBOSE, FORMAT JSON) " + select, params, plan);
    if (!r.ok()) return r;
    r = firstValue(*this,
                   "SELECT Count(*) FROM jsonb_path_query(?::jsonb, 'strict $.** ? (exists (@.\"Relation Name\"))') "
                   "AS n (node) JOIN pg_namespace s ON s.nspname = n.node ->> 'Schema' "
                   "JOIN pg_class c ON c.relnamespace = s.oid AND c.relname = n.node ->> 'Relation Name' "
                   "WHERE c.oid = to_regclass(?) OR c.oid IN (SELECT l.relation FROM pg_locks l "
                   "WHERE l.pid = pg_backend_pid() AND l.locktype = 'relation' AND l.mode IN ('RowExclusiveLock', "
                   "'ShareRowExclusiveLock', 'ExclusiveLock', 'AccessExclusiveLock'))",
                   {plan, Value(layout.table)}, readsWritten);
    if (!r.ok()) return r;
    if (readsWritten.toInt() > 0) return Result::failure("the copy reads a table this transaction writes");
  }

  // The rows counted are the selection's own values, as the row path counts
  // what it reads. Where a text reaches its column unchanged (a length no
  // greater than the column's, or a column of any length, and not one an
  // existing row keeps) the rows written give them; else (a column that
  // cuts a text's spaces past its length) the selection's rows are kept to
  // be counted too. Numbers are not texts: the caller counts them apart.
  std::string insert = "INSERT INTO " + layout.table + " (" + nameList(layout.columns) + ") SELECT " + values +
                       " FROM velka_rows";
  if (layout.mode == WriteMode::Upsert) insert += " " + conflictClause(layout);
  std::string sql = "WITH velka_rows (" + names + ") AS (" + select + ")";
  const std::size_t at = tallied ? static_cast<std::size_t>(tally->column) : 0;
  const bool counted = tallied && columnKind(selected[at].type) == Value::Kind::Text;
  const bool unchanged = counted && !keepsExisting(layout, layout.columns[at]) &&
                         (into[at]->modifier < 0 ||
                          (selected[at].modifier >= 0 && selected[at].modifier <= into[at]->modifier));
  if (unchanged)
    sql += ", velka_written AS (" + insert + " RETURNING " + layout.columns[at] +
           ") SELECT Count(*), Count(Distinct " + layout.columns[at] + ") FROM velka_written";
  else if (counted)
    sql += ", velka_written AS (" + insert + " RETURNING 1) SELECT (SELECT Count(*) FROM velka_written), "
           "(SELECT Count(Distinct velka_" + std::to_string(at + 1) + ") FROM velka_rows)";
  else
    sql += " " + insert;

  r = command("SAVEPOINT velka_copy");
  if (!r.ok()) return r;
  const std::string text = dollarPlaceholders(sql);
  params_.set(params);
  Result copied;
  long long distinct = 0;
  if (!PQsendQueryParams(conn_, text.c_str(), params_.count(), nullptr, params_.values(), params_.lengths(), nullptr,
                         0)) {
    copied = failure(conn_, nullptr, sql);
  } else {
    {
      // One statement cannot say how far it has got: while it runs, the
      // counters show no row written, repainted now and then as on the row
      // path (and the session's own waiting hook keeps the window painting
      // and takes a Cancel); the rows written show when it ends.
      auto last = std::chrono::steady_clock::now();
      WaitingFor waiting(waiting_, [&] {
        const auto now = std::chrono::steady_clock::now();
        if (progress && now - last >= std::chrono::milliseconds(200)) {
          last = now;
          progress(0);
        }
      });
      awaitResult();
    }
    PGresult* res = PQgetResult(conn_);
    if (PQresultStatus(res) == PGRES_TUPLES_OK && counted && PQntuples(res) == 1) {
      copied.rows = std::atoll(PQgetvalue(res, 0, 0));
      distinct = std::atoll(PQgetvalue(res, 0, 1));
    } else if (PQresultStatus(res) == PGRES_COMMAND_OK && !counted) {
      const char* n = PQcmdTuples(res);
      copied.rows = n && *n ? std::atoll(n) : 0;
    } else {
      copied = failure(conn_, res, sql);
    }
    PQclear(res);
    while ((res = PQgetResult(conn_))) PQclear(res);
  }
  lastInTransaction_ = inTransaction();
  if (!copied.ok()) {
    // Nothing of the statement stays; the rows one by one say which row
    // the table refuses.
    const Result undo = command("ROLLBACK TO SAVEPOINT velka_copy; RELEASE SAVEPOINT velka_copy");
    if (!undo.ok()) copied.text += " (and rolling back to the savepoint before it failed: " + undo.text + ")";
    return copied;
  }
  r = command("RELEASE SAVEPOINT velka_copy");
  if (!r.ok()) return r;
  if (tallied) {
    tally->count = distinct;
    tally->adjacent = counted;
  }
  if (progress) progress(copied.rows);
  return copied;
}

}  // namespace rt::db::postgres
