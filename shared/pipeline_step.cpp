#include "shared/pipeline_step.h"

#include <QCheckBox>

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

void countRows(const StepWindow& w, const char* table, bool yearOnly, long long& tot_rows) {
  const QString sql =
      QString("Select Count(*) From ") + table + (yearOnly ? " Where Ac_Year = ?" : "");
  std::vector<rt::db::Value> values;
  if (yearOnly) values.push_back(w.year);
  long long n = 0;
  rt::db::Transaction& sorcl = *g().tran_sorcl;
  if (sorcl.selectInto(sql, values, {n}) == 0) {
    tot_rows = n;
    return;
  }
  tot_rows = 0;
  const QString line = QString("Counting the rows of ") + table + " failed : " + sorcl.SQLErrText;
  if (w.lb_1) w.lb_1->addItem(line);
  if (w.log) w.log(line);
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
  bool groupFailed = false;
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
    if (s.box && !boxTicked(w.window, s.box)) continue;
    if (s.flags & kSummary) {
      if (!groupFailed && s.listLabel) w.lb_1->addItem(successLine(s.listLabel));
      continue;
    }

    if ((s.flags & kCreateTablesFirst) && w.createTables) w.createTables();
    const bool counted = s.count != nullptr;
    if (s.show == ShowCount::BeforeCount) showCount();
    if (counted) countRows(w, s.count, s.flags & kYearCount, tot_rows);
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

    const int istart = (s.flags & kYearArgument) ? i_pipe.start(sorcl, orcl, w.dw_error, w.year)
                                                 : i_pipe.start(sorcl, orcl, w.dw_error);
    if (s.flags & kVisibleAfter) w.dw_error->setVisible(true);

    if (istart != 1) {
      ++out.failures;
      if (s.flags & kGroupFailure) groupFailed = true;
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
