/*
 * Runs a builder, a list of steps held as data, on the shared database connection. run() derives
 * the named values from the year, skips steps meant for another cycle, performs the rest in order
 * and commits or rolls back each unit of work. A failure is left in the global flagerror, which
 * later steps can consult. While a RunTransaction is open, runOpen makes the builders leave every
 * commit and rollback to it. The small functions at the end make the steps and the shared SQL
 * conditions.
 */
#include "compile/builders/frame.h"

#include <map>

#include "compile/rollback_segment.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace rollup::builders {
namespace {

using rt::db::Transaction;
using rt::db::Value;

// The values a statement may name.
std::map<QString, Value> namedValues(const QString& year) {
  // Year "2010-11" gives first = 2010 and ref = 2010 * 12 + 9 = 24129. If the first four
  // characters are not a number, both are default values.
  bool ok = false;
  const int first = year.left(4).toInt(&ok);
  return {
      {"year", Value(year)},
      {"pattern", Value(velka::g().gstatcd + "%")},
      {"first", ok ? Value(first) : Value()},
      {"ref", ok ? Value(first * 12 + 9) : Value()},
  };
}

// `sql` with each :name replaced by a placeholder, and the values in order.
// Names inside quoted literals are left alone.
QString bind(const QString& sql, const std::map<QString, Value>& named, std::vector<Value>& values) {
  // "a = :year AND b = ':x'" becomes "a = ? AND b = ':x'" with one value. Placeholders go by
  // position, so a name used twice adds its value twice. A doubled quote inside a literal flips
  // the state twice and leaves it right.
  QString out;
  out.reserve(sql.size());
  bool quoted = false;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (c == '\'') quoted = !quoted;
    if (quoted || c != ':' || i + 1 >= sql.size() || !sql[i + 1].isLetter()) {
      out += c;
      continue;
    }
    qsizetype j = i + 1;
    while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == '_')) ++j;
    const auto it = named.find(sql.mid(i + 1, j - i - 1));
    values.push_back(it == named.end() ? Value() : it->second);
    out += '?';
    // The loop's own increment then lands on the character after the name.
    i = j - 1;
  }
  return out;
}

// PrLimit of the year; 0 when the table has no single value for it.
int readCycle(Transaction& t, const QString& year) {
  int limit = 0;
  t.selectInto("SELECT DISTINCT PrLimit FROM VELKA_CYCLE WHERE Ac_Year = ?", {Value(year)}, {limit});
  return limit;
}

// A cycle of 0, when no single limit was read, is not 4 and so selects the Other steps.
bool applies(const Step& s, int cycle) {
  if (s.onlyWithoutErrors && velka::g().flagerror != 0) return false;
  switch (s.cycle) {
    case Cycle::Any: return true;
    case Cycle::Four: return cycle == 4;
    case Cycle::Other: return cycle != 4;
  }
  return true;
}

// Runs one step; true when it succeeded.
bool perform(const Step& s, Transaction& t, const std::map<QString, Value>& named) {
  std::vector<Value> values;
  switch (s.kind) {
    case StepKind::Statement: return t.execute(bind(s.sql, named, values), values) == 0;
    case StepKind::Commit: return t.commit() == 0;
    case StepKind::Segment: return segment::use(t) == 0;
    case StepKind::Open: {
      int found = 0;
      // The false condition keeps rows from coming back: the step only tests that the query can
      // run. Finding no row therefore counts as success, and only a negative code fails.
      const QString sql = "SELECT 1 FROM (" + s.sql + ") q WHERE 1 = 0";
      return t.selectInto(bind(sql, named, values), values, {found}) >= 0;
    }
  }
  return false;
}

// Shared by all builders; set while a RunTransaction holds the transaction.
bool runOpen = false;

bool cycleMatters(const BuilderDef& b) {
  for (const Step& s : b.steps)
    if (s.cycle != Cycle::Any) return true;
  return false;
}

}  // namespace

rt::Arg run(const BuilderDef& b, const QString& year) {
  auto& g = velka::g();
  if (!g.tran_orcl || !g.tran_orcl->isConnected()) return {};
  Transaction& t = *g.tran_orcl;
  rt::setPointer(rt::Pointer::HourGlass);
  rt::ArrowAtEnd arrow;

  const auto named = namedValues(year);
  const int cycle = cycleMatters(b) ? readCycle(t, year) : 0;
  // Called before any rollback, while SQLErrText still belongs to the failed step. OnError::Flag
  // sets flagerror without a message.
  const auto report = [&](const Step& s) {
    if (s.onError != OnError::Flag) {
      const QString title = s.title.isEmpty() ? b.title : s.title;
      const QString text = s.text + t.SQLErrText;
      if (s.prefix) velka::message(title, text);
      else rt::messageBox(title, text);
    }
    g.flagerror = 1;
  };
  // OneOrZero gives 0 only when a ReportReturn step ended the builder; a failure under Report
  // still gives 1.
  const auto result = [&](bool ended) {
    if (b.returns == Returns::Nothing) return rt::Arg();
    return rt::Arg(ended && b.returns == Returns::OneOrZero ? 0LL : 1LL);
  };
  // The work since the last commit point: a unit in which a step failed is
  // rolled back, so that its tables keep their earlier rows. A run's
  // transaction takes every unit, and the run ends them.
  const bool own = !runOpen;
  bool unitFailed = false;
  for (const Step& s : b.steps) {
    if (!applies(s, cycle)) continue;
    // After a failed step the unit's commit turns into a rollback, and the steps after it start a
    // new unit. Inside a run neither happens here.
    if (s.kind == StepKind::Commit && (!own || unitFailed)) {
      if (own) t.rollback();
      unitFailed = false;
      continue;
    }
    if (perform(s, t, named) || s.onError == OnError::Ignore) continue;
    report(s);
    // A failed commit closes its unit at once, so the next one does not start as failed.
    if (s.kind == StepKind::Commit) t.rollback();
    else unitFailed = true;
    if (s.onError == OnError::ReportReturn) {
      if (own) t.rollback();
      return result(true);
    }
  }
  // The last unit ends with the builder.
  if (own && unitFailed) t.rollback();
  else if (own && t.commit() != 0) report(commit(OnError::Report));
  return result(false);
}

Step statement(QString sql, OnError onError, QString text, QString title) {
  Step s;
  s.sql = std::move(sql);
  s.onError = onError;
  s.text = std::move(text);
  s.title = std::move(title);
  return s;
}

Step commit(OnError onError, QString text) {
  Step s;
  s.kind = StepKind::Commit;
  s.onError = onError;
  s.text = std::move(text);
  return s;
}

Step segment() {
  Step s;
  s.kind = StepKind::Segment;
  s.onError = OnError::Ignore;
  return s;
}

Step open(QString sql, OnError onError, QString text, QString title) {
  Step s = statement(std::move(sql), onError, std::move(text), std::move(title));
  s.kind = StepKind::Open;
  return s;
}

// Sends the step's report through rt::messageBox instead of velka::message.
Step bare(Step s) {
  s.prefix = false;
  return s;
}

Step statistics(const QString& table) { return statement("ANALYZE " + table, OnError::Ignore); }

Step forCycle(Cycle c, Step s) {
  s.cycle = c;
  return s;
}

Step onlyWithoutErrors(Step s) {
  s.onlyWithoutErrors = true;
  return s;
}

RunTransaction::RunTransaction(rt::db::Transaction& t) : t_(t) {
  t_.beginWrite();
  runOpen = true;
}

// Leaving the scope without commit(), by an early return for example, undoes the whole run.
RunTransaction::~RunTransaction() {
  runOpen = false;
  if (!done_) t_.rollback();
}

int RunTransaction::commit() {
  done_ = true;
  runOpen = false;
  return t_.commit();
}

bool RunTransaction::open() { return runOpen; }

// One uncompiled key row is enough to select its district. Duplicates do no harm, as the callers
// use this inside IN.
QString districtsCompiled() {
  return "SELECT DistCd FROM VELKA_KEYVAR WHERE Ac_Year = :year AND CheckBit = 0";
}

// k is the alias of the key table in the caller's query.
QString schoolsOfDistrictsCompiled(const QString& k) {
  return k + ".Ac_Year = :year AND " + k + ".DistCd IN (" + districtsCompiled() + ")";
}

QString villageDistrictsCompiled() {
  return "SELECT Substr(VILCD, 1, 4) FROM VELKA_VILMASTER WHERE AC_YEAR = :year AND CHECKBIT = 0";
}

}  // namespace rollup::builders
