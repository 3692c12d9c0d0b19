#pragma once
// The builder frame: every aggregate builder is one row of this shape, a
// list of steps run in order by one procedure on tran_orcl.
//
// A builder is reached by name as a global function with one argument, the
// academic year ("2008-09"). It rebuilds its report rows of the year for the
// districts being compiled (those with VELKA_KEYVAR rows of the year still
// at CheckBit 0, or for the village builders VELKA_VILMASTER rows at
// CHECKBIT 0) and leaves every other district's rows as they are.
//
// Steps are statements (set-based: one INSERT ... SELECT or UPDATE ... FROM
// with GROUP BY where a cursor walk would update group by group), commits,
// the rollback-segment step and checks that a query runs. Statement texts name their
// values as :year, :pattern (the state code followed by "%"), :first (the
// first year of the academic year as a number) and :ref (the month number,
// year * 12 + month, of 1 September of that first year); every value is
// bound, nothing from data or operator is spliced into a text.
//
// Units of work: a builder's steps up to a commit, and the steps after its
// last commit up to its end, are each one transaction. A unit in which a
// step failed (whatever the step's OnError, Ignore aside) is rolled back at
// its commit point or when the builder ends, so each report table holds
// either its earlier rows or its new ones, after a failure or a crash
// alike: a builder clears and rebuilds its rows in one unit. The end of the
// builder commits the last unit. Inside a compilation run (RunTransaction)
// the units are the run's: nothing is committed or rolled back by the
// builder, and the run ends them all together.
//
// A step that fails:
//   Ignore        nothing (a statement whose failure is expected, such as
//                 dropping a view that is not there)
//   Flag          flagerror = 1 without a message
//   Report        the message box, flagerror = 1, the builder goes on
//   ReportReturn  the message box, flagerror = 1, the builder ends
// The message's title is gmodname followed directly by the step's title
// (the builder's title when the step has none; without gmodname where
// `prefix` is false), its text the step's text followed directly by the
// database's error text. flagerror only ever goes to 1.

#include <vector>

#include <QString>

#include "runtime/app.h"
#include "runtime/db/transaction.h"

namespace rollup::builders {

enum class OnError { Ignore, Flag, Report, ReportReturn };

enum class StepKind {
  Statement,  // a write, or a drop of a view
  Commit,
  Segment,    // "use the rollback segment" (see compile/rollback_segment.h)
  // A query that must run, as a cursor's open or its first fetch: only an
  // error fails. A query that finds no row is no failure: a district
  // without, say, enrolment rows gets its report rows with zero counts.
  Open,
};

// Which education cycle a step is for: PrLimit of VELKA_CYCLE for the year
// (4: primary classes 1-4; any other value, or no row: 1-5).
enum class Cycle { Any, Four, Other };

struct Step {
  StepKind kind = StepKind::Statement;
  QString sql;
  OnError onError = OnError::Flag;
  QString title;  // empty: the builder's title
  QString text;   // put before the database's error text
  Cycle cycle = Cycle::Any;
  bool prefix = true;             // title begins with gmodname
  bool onlyWithoutErrors = false; // skipped once flagerror is 1
};

// What a builder returns to its caller (who never reads it).
enum class Returns {
  Nothing,
  OneOrZero,  // 1 when it ran to its end, 0 after a step that ended it
  One,        // always 1
};

struct BuilderDef {
  QString name;
  QString title;  // error title of its messages
  Returns returns = Returns::Nothing;
  std::vector<Step> steps;
};

// The one transaction of a compilation run. Several builders write one
// table (the work table, the block aggregates, the village summary) and
// later builders copy what earlier ones wrote, so a run's report rows
// change together or not at all: while a RunTransaction lives, no builder
// (nor the clean-up) commits or rolls back, and a step marked
// `onlyWithoutErrors` that would commit (the drop of the enrolment view, a
// data-definition statement) is not sent once a builder has failed.
// Ending it without commit() rolls back what is pending. A crash during the
// run leaves every table as it was before the run.
class RunTransaction {
 public:
  explicit RunTransaction(rt::db::Transaction& t);
  ~RunTransaction();
  RunTransaction(const RunTransaction&) = delete;
  RunTransaction& operator=(const RunTransaction&) = delete;
  // Commits the run's work; the SQL code.
  int commit();
  // Whether a run's transaction is open.
  static bool open();

 private:
  rt::db::Transaction& t_;
  bool done_ = false;
};

// Runs `b` for `year` on tran_orcl (the hourglass pointer while it works).
// Without a connected tran_orcl nothing is run and nothing is returned.
rt::Arg run(const BuilderDef& b, const QString& year);

// Step makers, for readable tables.
Step statement(QString sql, OnError onError = OnError::Flag, QString text = {},
               QString title = {});
Step commit(OnError onError = OnError::Flag, QString text = {});
Step segment();
Step open(QString sql, OnError onError, QString text = {}, QString title = {});
// The same step with its title shown without gmodname in front.
Step bare(Step s);
Step forCycle(Cycle c, Step s);
// The same step, skipped once flagerror is 1.
Step onlyWithoutErrors(Step s);
// Refreshes the engine's statistics of `table` after a builder has filled
// it with rows it is about to count into, so that the counting statement is
// planned for the rows that are there (a server that still believes the
// table empty picks a nested loop over it). Its outcome is not tested.
Step statistics(const QString& table);

// The districts being compiled: a sub-query for `IN (...)`.
QString districtsCompiled();
// The condition on the key rows (alias `k`) that a builder counts: every
// school of the year in a district being compiled, whether or not it is
// itself marked compiled. A district is cleared whole, so it is counted
// whole: a district with some schools marked and some not gets the same
// rows as when none is marked.
QString schoolsOfDistrictsCompiled(const QString& k = "k");
// The districts with villages being compiled.
QString villageDistrictsCompiled();

}  // namespace rollup::builders
