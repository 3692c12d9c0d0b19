#include "shared/pipeline_step.h"

#include <QCheckBox>

#include "runtime/app.h"
#include "runtime/controls.h"
#include "runtime/datawindow.h"
#include "runtime/window.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace velka {

const char* pipelineName(const PipeNames& n) {
  const bool newer = g().newdcf;
  const bool exportFile = g().gi_sourcedb.has_value() && *g().gi_sourcedb == 0;
  const char* server = newer ? n.fmt : n.plain;
  const char* file = newer ? n.fmtDb : n.db;
  if (exportFile) return file ? file : server;
  return server ? server : file;
}

namespace {

// A step's count: its statement, the values bound and the session it runs
// on; for a count of distinct values, their column.
struct CountQuery {
  QString sql;
  QString from;      // " From <table>" and the conditions, as the statement ends
  QString distinct;  // the column of Count(Distinct ...), else empty
  std::vector<rt::db::Value> values;
  rt::db::Transaction* on = nullptr;
};

CountQuery countQuery(const StepWindow& w, const char* table, Count form, bool yearOnly) {
  // The table or view is a name of the step rows; the year and the
  // district are bound.
  CountQuery q;
  QString select;
  QStringList where;
  std::vector<rt::db::Value>& values = q.values;
  switch (form) {
    case Count::Rows: select = "Count(*)"; break;
    case Count::Schools:
      select = "Count(Distinct SchCode)";
      q.distinct = "SchCode";
      break;
    case Count::SchoolRows: select = "Count(SchCode)"; break;
    case Count::GeneralRows:
      select = "Count(SchCode)";
      where << "CasteId = 0";
      break;
    case Count::DistrictSchools:
      // Always of the year: the year's condition comes first, as below.
      select = "Count(Distinct SchCd)";
      q.distinct = "SchCd";
      yearOnly = true;
      where << "Substr(SchCd, 1, 4) Like Coalesce(?, '%')";
      values = {w.district.isEmpty() ? rt::db::Value() : rt::db::Value(w.district)};
      break;
  }
  if (yearOnly) {
    where.prepend("Ac_Year = ?");
    values.insert(values.begin(), w.year);
  }
  q.from = QString(" From ") + table + (where.isEmpty() ? QString() : " Where " + where.join(" And "));
  q.sql = "Select " + select + q.from;
  q.on = form == Count::DistrictSchools ? g().tran_orcl.get() : g().tran_sorcl.get();
  return q;
}

// Whether a start of `pipeline` with `arguments` from `source` reads exactly
// the rows the count `q` counts, the counted column first: its selection
// ends as the count does and binds the same values, on the same database.
bool startCounts(const CountQuery& q, const char* pipeline, const std::vector<rt::db::Value>& arguments,
                 rt::db::Transaction& source) {
  const rt::PipelineDef* def = pipeline ? rt::findPipeline(pipeline) : nullptr;
  if (!def || q.distinct.isEmpty() || !def->source.startsWith("Select " + q.distinct + ",") ||
      !def->source.endsWith(q.from) || def->source.count('?') != static_cast<qsizetype>(q.values.size()) ||
      arguments.size() < q.values.size())
    return false;
  for (std::size_t i = 0; i < q.values.size(); ++i)
    if (arguments[i].isNull() != q.values[i].isNull() || arguments[i].toText() != q.values[i].toText()) return false;
  const QString counted = q.on ? q.on->identity() : QString();
  return !counted.isEmpty() && counted == source.identity();
}

}  // namespace

int countRows(const StepWindow& w, const char* table, Count form, bool yearOnly,
              long long& tot_rows) {
  const CountQuery q = countQuery(w, table, form, yearOnly);
  rt::db::Transaction& t = *q.on;
  long long n = 0;
  if (t.selectInto(q.sql, q.values, {n}) < 0) {
    tot_rows = 0;
    const QString line = QString("Counting the rows of ") + table + " failed : " + t.SQLErrText;
    if (w.lb_1) w.lb_1->addItem(line);
    if (w.log) w.log(line);
    return -1;
  }
  tot_rows = n;
  return 0;
}

StartFailure failureOf(const rt::Pipe& pipe) {
  return {pipe.lastError().simplified(), pipe.table(), pipe.refusals()};
}

void reportFailure(const StepWindow& w, const QString& what, const StartFailure& why,
                   long number) {
  if (!why.reason.isEmpty() && w.lb_1)
    w.lb_1->addItem((number > 0 ? QString::number(number) + " : " : QString()) + "Reason : " +
                    why.reason);
  if (!w.log) return;
  w.log(what + " : " + why.reason);
  for (const rt::Refusal& refused : why.refusals)
    w.log("    Refused row of " + why.table +
          (refused.key.isEmpty() ? "" : " (" + refused.key + ")") + " : " +
          refused.reason.simplified());
}

namespace {

bool boxTicked(rt::Window* w, const char* name) {
  auto box = w ? w->control<QCheckBox>(name) : nullptr;
  return box && box->isChecked();
}

bool gateHolds(const StepWindow& w, const Step& s) {
  return (s.gate != Gate::NewFormat || g().newdcf) &&
         (!s.box || boxTicked(w.window, s.box) != bool(s.flags & kBoxUnticked));
}

}  // namespace

namespace {

// What a start left for its step to record.
struct Started {
  bool ran = false;   // started (a step whose first writer failed never is)
  int istart = 0;
  long number = 0;    // the pipeline's number in the run
  QString written;    // st_written after the start
  StartFailure why;
  long long count = 0;  // tot_rows after the start, which its lines and status row report
  // Succeeded, but not kept because a later writer of its table failed:
  // that one reports the failure; this one records its status row (and the
  // unit's first step why).
  bool undone = false;
};

// The later steps that fill the table of step `i` with it and run in this
// run, in step order.
std::vector<size_t> unitOf(const std::vector<Step>& steps, size_t i,
                           const std::function<bool(const Step&)>& runs) {
  std::vector<size_t> out;
  for (size_t j = i + 1; j < steps.size(); ++j)
    if (steps[j].twinOf == static_cast<int>(i) + 1 && runs(steps[j])) out.push_back(j);
  return out;
}

}  // namespace

StepsOutcome runSteps(StepWindow& w, const std::vector<Step>& steps, long long& tot_rows) {
  Globals& G = g();
  rt::db::Transaction& sorcl = *G.tran_sorcl;
  rt::db::Transaction& orcl = *G.tran_orcl;
  rt::Pipe i_pipe;
  std::vector<char> succeeded(steps.size(), 0);
  std::vector<Started> started(steps.size());
  bool groupFailed = false;
  StepsOutcome out;

  auto resetCounters = [&] {
    w.st_read->setText("0");
    w.st_written->setText("0");
  };
  auto showCount = [&] { w.st_totrows->setText(QString::number(tot_rows)); };
  auto numbered = [&](const QString& line, bool withNumber, long number) {
    return withNumber ? QString::number(number) + " : " + line : line;
  };
  auto successLine = [&](const char* label) {
    return QString(label) + w.st_written->text().trimmed() + " / " + QString::number(tot_rows) +
           " rows";
  };
  auto gateHolds = [&](const Step& s) { return velka::gateHolds(w, s); };

  // Everything of a step up to and including its start. `first`: the step
  // and start of the first writer of the unit `s` completes, if any.
  auto start = [&](const Step& s, bool joinNext, const Step* firstStep = nullptr,
                   const Started* first = nullptr) {
    if (s.before) rt::app().call(s.before, {w.year, w.district});
    if ((s.flags & kCreateTablesFirst) && w.createTables) w.createTables();
    const bool counted = s.count != nullptr;
    const char* name = pipelineName(s.names);
    std::vector<rt::db::Value> arguments;
    if (s.flags & (kYearArgument | kDistrictArgument)) arguments.push_back(w.year);
    if (s.flags & kDistrictArgument)
      arguments.push_back(w.district.isEmpty() ? rt::db::Value() : rt::db::Value(w.district));
    // Where the start reads the very rows the count would count (a
    // conversion view is computed whole for either), the start counts
    // them as they pass; the count shows once it is known.
    // A later writer of a unit that counts what its first writer counted
    // takes that count: the unit writes only its own table, which the count
    // does not read, so the rows counted are the same.
    const CountQuery mine = counted ? countQuery(w, s.count, s.form, s.flags & kYearCount) : CountQuery{};
    auto sameCount = [&] {
      const CountQuery its = countQuery(w, firstStep->count, firstStep->form, firstStep->flags & kYearCount);
      return mine.sql == its.sql && mine.on == its.on;
    };
    const bool countedBefore = counted && first && first->istart == 1 && firstStep->count && sameCount();
    const bool byStart = counted && !countedBefore && startCounts(mine, name, arguments, sorcl);
    const bool shown = s.show == ShowCount::Always || (s.show == ShowCount::IfCounted && counted);
    if (s.show == ShowCount::BeforeCount) showCount();
    if (countedBefore) tot_rows = first->count;
    else if (counted && !byStart) countRows(w, s.count, s.form, s.flags & kYearCount, tot_rows);
    if (shown) {
      if (byStart) w.st_totrows->setText("");
      else showCount();
    }
    if (s.reset == Reset::Before || s.reset == Reset::BeforeAndAfterSuccess) resetCounters();

    // The host advances pipecounter once per start, after it: the progress
    // text and the lines of this start show the number it is about to get.
    Started r;
    r.ran = true;
    r.number = G.pipecounter + 1;
    auto progress = [&] {
      if (s.flags & kFixedProgress)
        w.st_mess->setText(s.progress);
      else
        w.st_mess->setText(QString(s.progress) + QString::number(r.number) + "/" +
                           QString::number(G.totpipe));
    };
    if (s.flags & kProgressFirst) {
      progress();
      i_pipe.dataobject = name;
    } else {
      i_pipe.dataobject = name;
      progress();
    }
    if (s.reset == Reset::AfterNaming) resetCounters();

    i_pipe.joinNext = joinNext;
    if (byStart) i_pipe.countDistinct(0);
    r.istart = i_pipe.start(sorcl, orcl, w.dw_error, arguments);
    if (byStart) {
      // A failed start, or rows that came unordered, are counted apart.
      if (r.istart == 1 && i_pipe.distinct().adjacent)
        tot_rows = i_pipe.distinct().count;
      else
        countRows(w, s.count, s.form, s.flags & kYearCount, tot_rows);
      if (shown) showCount();
    }
    if (s.flags & kVisibleAfter) w.dw_error->setVisible(true);
    r.written = w.st_written->text();
    r.why = failureOf(i_pipe);
    r.count = tot_rows;
    return r;
  };

  // The outcome of a start, in the places the step names. Returns false
  // when the routine ends here.
  auto record = [&](size_t i, const Started& r) {
    const Step& s = steps[i];
    const char* name = pipelineName(s.names);
    w.st_written->setText(r.written);
    tot_rows = r.count;
    if (r.istart != 1) {
      if (s.flags & kGroupFailure) groupFailed = true;
      if (!r.undone) {
        ++out.failures;
        if (w.failed) w.failed(s.check ? QString(s.check) : QString(name ? name : ""));
      }
      if (s.check && w.check && (s.record == Record::Both || s.record == Record::FailureOnly))
        w.check(s.check, 1, tot_rows);
      const bool withNumber = (s.flags & kNumbered) && !(s.flags & kErrorUnnumbered);
      if (s.errorLine && !r.undone) w.lb_1->addItem(numbered(s.errorLine, withNumber, r.number));
      const QString what = s.errorLine ? QString(s.errorLine)
                           : s.message ? QString(s.message).trimmed()
                                       : QString(name ? name : "");
      if (!r.undone || !r.why.reason.isEmpty())
        reportFailure(w, what, r.why, withNumber ? r.number : 0);
      if (s.message && !(s.flags & kNoMessage) && !r.undone) message("Transfer data", s.message);
      if (s.flags & kStopOnFailure) {
        out.stopped = true;
        return false;
      }
      return true;
    }

    succeeded[i] = 1;
    const bool rec =
        s.check && w.check && (s.record == Record::Both || s.record == Record::SuccessOnly);
    auto lines = [&] {
      if (s.logLabel && w.log) w.log(successLine(s.logLabel));
      if (s.listLabel)
        w.lb_1->addItem(numbered(successLine(s.listLabel), s.flags & kNumbered, r.number));
    };
    if (s.flags & kLinesFirst) {
      lines();
      if (rec) w.check(s.check, 0, tot_rows);
    } else {
      if (rec) w.check(s.check, 0, tot_rows);
      if (s.show == ShowCount::AfterCheck) showCount();
      lines();
    }
    if (s.reset == Reset::BeforeAndAfterSuccess) resetCounters();
    return true;
  };

  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    if (started[i].ran) {
      // A later writer of a table, started with its first.
      if (!record(i, started[i])) return out;
      continue;
    }
    if (s.twinOf > 0) continue;  // its first writer did not run or failed
    if (s.after > 0 && !succeeded[s.after - 1]) continue;
    if (!gateHolds(s)) continue;
    if (s.flags & kSummary) {
      if (!groupFailed && s.listLabel) w.lb_1->addItem(successLine(s.listLabel));
      continue;
    }

    // A table that several pipelines fill is written as one unit: each
    // starts right after the one before, in its transaction, and a failure
    // of any leaves the table as it was.
    const std::vector<size_t> unit = unitOf(steps, i, gateHolds);
    Started r = start(s, !unit.empty());
    for (size_t k = 0; k < unit.size() && r.istart == 1; ++k) {
      // The unit's later writers: each only while every one before it succeeded.
      Started& next = started[unit[k]] = start(steps[unit[k]], k + 1 < unit.size(), &s, &r);
      if (next.istart == 1) continue;
      // Nothing the unit wrote stays: every start before this one is undone.
      auto undo = [&](Started& before) {
        before.undone = true;
        before.istart = next.istart;
        before.written = "0";
        before.why = {};
      };
      undo(r);
      for (size_t e = 0; e < k; ++e) undo(started[unit[e]]);
      r.why.reason = "not kept, because the rest of the table could not be written (" +
                     QString(pipelineName(steps[unit[k]].names)) + "): " + next.why.reason;
      break;
    }
    if (!record(i, r)) return out;
  }
  return out;
}

long plannedStarts(const StepWindow& w, const std::vector<Step>& steps) {
  std::vector<char> starts(steps.size(), 0);
  long n = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    const int earlier = s.twinOf > 0 ? s.twinOf : s.after;
    if (earlier > 0 && !starts[earlier - 1]) continue;
    if (!gateHolds(w, s) || (s.flags & kSummary)) continue;
    starts[i] = 1;
    ++n;
  }
  return n;
}

}  // namespace velka
