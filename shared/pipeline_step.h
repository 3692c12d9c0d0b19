#pragma once
// The pipeline step: how the table-group routines move one table. Each
// routine is a table of steps (one row per table) run by one procedure:
//   count the source rows (or keep the last count), show the count, reset
//   the row counters, name the pipeline object by data format and source
//   kind, show the progress text, start the pipeline from tran_sorcl to
//   tran_orcl, then record the outcome: status row, list line, log line,
//   or on failure status row, error line, the database's reason (in the
//   progress list and the log file, with every refused row in the log
//   file) and message box.
// The progress text and the numbered lines of a start show one number, the
// pipeline's place in the run from 1 (pipecounter advances after a start).
// Where a table departs from that order, its row says how (the fields and
// flags below); no routine repeats the procedure in code. The later-year
// transfers use the same procedure: their rows name the count form, the
// function that builds a block's views first, and a start with the year
// and the district.

#include <functional>
#include <vector>

#include <QString>

#include "runtime/pipeline.h"

namespace rt {
class DataWindow;
class ListBox;
class StaticText;
class Window;
}  // namespace rt

namespace velka {

// The window a step reports into and the functions it records with.
struct StepWindow {
  rt::Window* window = nullptr;  // option boxes of the gates are read from it by name
  rt::StaticText* st_totrows = nullptr;
  rt::StaticText* st_read = nullptr;
  rt::StaticText* st_written = nullptr;
  rt::StaticText* st_mess = nullptr;
  rt::DataWindow* dw_error = nullptr;
  rt::ListBox* lb_1 = nullptr;
  QString year;                                                // t_year
  QString district;  // tdistcd, for the steps that count or start by district
  std::function<void(const QString&)> log;                     // one line into the log file
  std::function<void(const QString&, int, long long)> check;   // wf_check(name, status, rows)
  std::function<void()> createTables;                          // wf_create_tables_new
  // Told of every table that failed (the run's outcome must say so).
  std::function<void(const QString& table)> failed;
};

// Pipeline object names by variant; null where the step has no such name.
// The newer data format (newdcf) takes `fmt`/`fmtDb`, the older `plain`/`db`;
// the export-file source (gi_sourcedb 0) takes the `db` name of its format,
// falling back to the other name of the same format.
struct PipeNames {
  const char* plain = nullptr;
  const char* db = nullptr;
  const char* fmt = nullptr;
  const char* fmtDb = nullptr;

  // The same names in both formats: `plain`, or `db` from an export file.
  static constexpr PipeNames bySource(const char* plain, const char* db = nullptr) {
    return {plain, db, plain, db};
  }
};

enum class Gate { Always, NewFormat };
// How a step counts its rows: one number into tot_rows. All but the last
// count the named source table on tran_sorcl (only the rows of t_year with
// kYearCount); the last counts a VELKA view on tran_orcl.
enum class Count {
  Rows,             // Count(*)
  Schools,          // Count(Distinct SchCode)
  SchoolRows,       // Count(SchCode): the rows that name a school
  GeneralRows,      // Count(SchCode) of the rows with CasteId 0
  DistrictSchools,  // Count(Distinct SchCd) of the year's rows whose first four
                    // characters are Like the district (an empty district: all)
};
// When st_totrows shows tot_rows: after the step's count (only where it
// takes one), always, never, after its success status row, or before its
// count (so it shows the count taken before).
enum class ShowCount { IfCounted, Always, Never, AfterCheck, BeforeCount };
enum class Reset { Before, None, AfterNaming, BeforeAndAfterSuccess };
enum class Record { Both, FailureOnly, SuccessOnly, None };

enum StepFlag : unsigned {
  kYearCount = 1u << 0,         // the count takes only the rows of t_year
  kYearArgument = 1u << 1,      // the start passes t_year (four arguments)
  kNumbered = 1u << 2,          // list and error lines begin with pipecounter and " : "
  kErrorUnnumbered = 1u << 3,   // ... except this step's error line
  kProgressFirst = 1u << 4,     // progress text before naming the pipeline
  kLinesFirst = 1u << 5,        // on success the lines come before the status row
  kNoMessage = 1u << 6,         // no message box on failure
  kStopOnFailure = 1u << 7,     // a failure ends the routine
  kCreateTablesFirst = 1u << 8, // wf_create_tables_new before anything else
  kVisibleAfter = 1u << 9,      // dw_error made visible after the start
  kFixedProgress = 1u << 10,    // the progress text as given, without the pipeline numbers
  kGroupFailure = 1u << 11,     // a failure marks the steps' group as failed
  kSummary = 1u << 12,          // no pipeline: the list line (listLabel + the last counts)
                                // when no kGroupFailure step has failed
  kBoxUnticked = 1u << 13,      // runs only when `box` is not ticked (the other variant)
  kDistrictArgument = 1u << 14, // the start passes t_year and the district (five arguments)
};

struct Step {
  PipeNames names;
  Gate gate = Gate::Always;
  const char* box = nullptr;        // a check box of the window that must be ticked too
  const char* count = nullptr;      // table or view counted; null keeps the last count
  Count form = Count::Rows;
  // A global function called by name with t_year and the district before
  // anything else of the step (the builder of a block's views).
  const char* before = nullptr;
  const char* progress = nullptr;   // progress prefix (ends with " : ")
  const char* check = nullptr;      // status-row name; null for none
  const char* message = nullptr;    // message-box text on failure
  const char* errorLine = nullptr;  // list text on failure; null for none
  const char* logLabel = nullptr;   // log line on success; null for none
  const char* listLabel = nullptr;  // list line on success; null for none
  int after = 0;                    // runs only when step `after` (1-based) ran and succeeded
  // Fills the table of step `twinOf` (1-based, an earlier step) with it:
  // that step and every step naming it are one unit, which writes its table
  // whole or not at all. The unit's steps start one right after the other
  // in step order, in one destination transaction, each only when every
  // one before it succeeded, and each is recorded at its own place, with
  // the count it took. When one fails, no rows of the unit are kept: it
  // reports its failure, and every step that ran before it records its
  // status row as failed (the unit's first step also says, once, why its
  // rows were not kept). When that step does not run or fails, none of
  // the steps naming it runs.
  int twinOf = 0;
  unsigned flags = 0;
  ShowCount show = ShowCount::IfCounted;
  Reset reset = Reset::Before;
  Record record = Record::Both;
};

// The outcome of a routine's steps.
struct StepsOutcome {
  int failures = 0;
  bool stopped = false;  // a kStopOnFailure step failed
};

// Runs `steps` in order with one pipeline object, `tot_rows` carrying the
// last count between steps (and in and out of the call).
StepsOutcome runSteps(StepWindow& w, const std::vector<Step>& steps, long long& tot_rows);

// Why a start failed, as its pipeline object left it.
struct StartFailure {
  QString reason;   // the database's reason, on one line
  QString table;    // the destination
  std::vector<rt::Refusal> refusals;
};
StartFailure failureOf(const rt::Pipe& pipe);

// Puts why a start failed where the operator can read it whole: the line
// "Reason : " and the reason into the progress list (after the pipeline's
// number and " : " when `number` is above 0; no line without a reason), and
// into the log file `what`, " : " and the reason, then each refused row as
// "    Refused row of T (key) : reason". Every routine reports a failed
// start through it.
void reportFailure(const StepWindow& w, const QString& what, const StartFailure& why,
                   long number);

// The name a step starts under the current format and source kind (null:
// the step has none for them).
const char* pipelineName(const PipeNames& names);

// Counts the rows of `table` in the `form` given into `tot_rows` (only those
// whose Ac_Year is the window's year when `yearOnly`; the district form is
// always of the year). A count that fails sets `tot_rows` to 0 and puts the
// database's reason into the progress list and the log, so no step records
// a count that is not of its table. Returns 0, or -1 when the count failed.
int countRows(const StepWindow& w, const char* table, Count form, bool yearOnly,
              long long& tot_rows);
inline int countRows(const StepWindow& w, const char* table, bool yearOnly, long long& tot_rows) {
  return countRows(w, table, Count::Rows, yearOnly, tot_rows);
}

}  // namespace velka
