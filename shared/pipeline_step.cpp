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

int countRows(const StepWindow& w, const char* table, Count form, bool yearOnly,
              long long& tot_rows) {
  // The table or view is a name of the step rows; the year and the
  // district are bound.
  QString select;
  QStringList where;
  std::vector<rt::db::Value> values;
  switch (form) {
    case Count::Rows: select = "Count(*)"; break;
    case Count::Schools: select = "Count(Distinct SchCode)"; break;
    case Count::SchoolRows: select = "Count(SchCode)"; break;
    case Count::GeneralRows:
      select = "Count(SchCode)";
      where << "CasteId = 0";
      break;
    case Count::DistrictSchools:
      select = "Count(Distinct SchCd)";
      yearOnly = false;
      where << "Ac_Year = ?" << "Substr(SchCd, 1, 4) Like Coalesce(?, '%')";
      values = {w.year, w.district.isEmpty() ? rt::db::Value() : rt::db::Value(w.district)};
      break;
  }
  if (yearOnly) {
    where.prepend("Ac_Year = ?");
    values.insert(values.begin(), w.year);
  }
  const QString sql = "Select " + select + " From " + table +
                      (where.isEmpty() ? QString() : " Where " + where.join(" And "));
  rt::db::Transaction& t = form == Count::DistrictSchools ? *g().tran_orcl : *g().tran_sorcl;
  long long n = 0;
  if (t.selectInto(sql, values, {n}) < 0) {
    tot_rows = 0;
    message("Transfer data",
            QString("Error in counting the rows of ") + table + " : " + t.SQLErrText);
    return -1;
  }
  tot_rows = n;
  return 0;
}

namespace {

bool boxTicked(rt::Window* w, const char* name) {
  auto box = w ? w->control<QCheckBox>(name) : nullptr;
  return box && box->isChecked();
}

}  // namespace

StepsOutcome runSteps(StepWindow& w, const std::vector<Step>& steps, long long& tot_rows) {
  Globals& G = g();
  rt::db::Transaction& sorcl = *G.tran_sorcl;
  rt::db::Transaction& orcl = *G.tran_orcl;
  rt::Pipe i_pipe;
  std::vector<char> succeeded(steps.size(), 0);
  StepsOutcome out;

  auto resetCounters = [&] {
    w.st_read->setText("0");
    w.st_written->setText("0");
  };
  auto showCount = [&] { w.st_totrows->setText(QString::number(tot_rows)); };
  auto numbered = [&](const QString& line, bool withNumber) {
    return withNumber ? QString::number(G.pipecounter) + " : " + line : line;
  };
  auto successLine = [&](const char* label) {
    return QString(label) + w.st_written->text().trimmed() + " / " + QString::number(tot_rows) +
           " rows";
  };

  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    if (s.after > 0 && !succeeded[s.after - 1]) continue;
    if (s.gate == Gate::NewFormat && !G.newdcf) continue;
    if (s.box && boxTicked(w.window, s.box) == bool(s.flags & kBoxUnticked)) continue;

    if (s.before) rt::app().call(s.before, {w.year, w.district});
    if ((s.flags & kCreateTablesFirst) && w.createTables) w.createTables();
    const bool counted = s.count != nullptr;
    if (counted) countRows(w, s.count, s.form, s.flags & kYearCount, tot_rows);
    if (s.show == ShowCount::Always || (s.show == ShowCount::IfCounted && counted)) showCount();
    if (s.reset == Reset::Before || s.reset == Reset::BeforeAndAfterSuccess) resetCounters();

    const char* name = pipelineName(s.names);
    auto progress = [&] {
      if (s.flags & kFixedProgress)
        w.st_mess->setText(s.progress);
      else
        w.st_mess->setText(QString(s.progress) + QString::number(G.pipecounter) + "/" +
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

    std::vector<rt::db::Value> arguments;
    if (s.flags & (kYearArgument | kDistrictArgument)) arguments.push_back(w.year);
    if (s.flags & kDistrictArgument)
      arguments.push_back(w.district.isEmpty() ? rt::db::Value() : rt::db::Value(w.district));
    const int istart = i_pipe.start(sorcl, orcl, w.dw_error, arguments);
    if (s.flags & kVisibleAfter) w.dw_error->setVisible(true);

    if (istart != 1) {
      ++out.failures;
      if (w.failed) w.failed(s.check ? QString(s.check) : QString(name ? name : ""));
      if (s.check && w.check && (s.record == Record::Both || s.record == Record::FailureOnly))
        w.check(s.check, 1, tot_rows);
      if (s.errorLine)
        w.lb_1->addItem(
            numbered(s.errorLine, (s.flags & kNumbered) && !(s.flags & kErrorUnnumbered)));
      if (s.message && !(s.flags & kNoMessage)) message("Transfer data", s.message);
      if (s.flags & kStopOnFailure) {
        out.stopped = true;
        return out;
      }
      continue;
    }

    succeeded[i] = 1;
    const bool record = s.check && w.check && (s.record == Record::Both || s.record == Record::SuccessOnly);
    auto lines = [&] {
      if (s.logLabel && w.log) w.log(successLine(s.logLabel));
      if (s.listLabel) w.lb_1->addItem(numbered(successLine(s.listLabel), s.flags & kNumbered));
    };
    if (s.flags & kLinesFirst) {
      lines();
      if (record) w.check(s.check, 0, tot_rows);
    } else {
      if (record) w.check(s.check, 0, tot_rows);
      if (s.show == ShowCount::AfterCheck) showCount();
      lines();
    }
    if (s.reset == Reset::BeforeAndAfterSuccess) resetCounters();
  }
  return out;
}

}  // namespace velka
