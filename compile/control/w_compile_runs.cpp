// The two compilation runs of w_compile. Each is a table of stages (the
// builders in their fixed order with the progress lines and increments
// shown around them) run by one procedure.
#include <exception>

#include "compile/builders/frame.h"
#include "compile/control/w_compile.h"
#include "compile/control/write_all.h"
#include "compile/rollback_segment.h"
#include "runtime/app.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace rollup {

using rt::db::Transaction;

namespace {

const QString kSchoolTitle = "R e p o r t s - School reports compilation";

// One stage of a run: a builder called by name with the year (none: only
// the display changes), the progress increments of 6 or 18 units shown
// before and after its lines of the progress list.
struct Stage {
  const char* call;
  QStringList lines;
  int before = 0;  // increments before the lines
  int after = 0;   // increments after them
  bool callFirst = true;  // the builder runs before the display changes, else after
};

const std::vector<Stage>& schoolStages() {
  static const std::vector<Stage> s{
      {"f_update", {}, 0, 0},
      {"f_ts_sch_enr", {}, 0, 1},
      {"f_ts_state_aggr", {"Time Series State level aggregates"}, 0, 1},
      {"f_ts_bed", {"Time Series Basic Educational data"}, 0, 1},
      {"f_ts_sch_cat", {"Time Series Number of schools by category"}, 0, 1},
      {"f_ts_sch_wrk", {"Time Series Number of schools by working days"}, 0, 1},
      {"f_ts_sch_mgt_rururb", {"Time Series Number of schools not inspected"}, 0, 1},
      {"f_sy_sch_tch", {"Distribution of Schools by number of teachers"}, 0, 1},
      {"f_sy_sch_clrooms",
       {"Schools by  Type of management", "Schools by  Number of class rooms",
        "Percentage distribution of Schools by  number of class rooms"},
       0, 1},
      {"f_ts_tchprof_byage", {"Time Series Teachers profile by age"}, 0, 1},
      {"f_ts_enrbymgt", {"Time Series Teachers profile by professional qualification"}, 2, 2},
      {"f_sy_selindicator", {"Selected indicator"}, 0, 2},
      {"f_ts_sch_enr_last", {"Time Series Number of schools by enrolment"}, 0, 2},
  };
  return s;
}

const std::vector<Stage>& villageStages() {
  static const std::vector<Stage> s{
      {"f_vil_summary",
       {"Report on Non-formal Education (District)", "Report on Non-formal Education (Block)",
        "Report on Pre-primary Facilities (Block)"},
       0, 0, false},
      {"f_vil_summary1", {"Report on summary / indicators part I"}, 0, 2, false},
      {"f_vil_summary2", {"Report on summary / indicators part II"}, 0, 2, false},
      {nullptr, {"Report on summary / indicators part III"}, 0, 2, false},
  };
  return s;
}

}  // namespace

// A run in progress: Proceed and Close are disabled and the hourglass shows
// while it lives; however the run ends, the buttons come back and the arrow
// with them.
struct RunScope {
  explicit RunScope(w_compile& w) : w(w) {
    w.running_ = true;
    w.cb_proceed->setEnabled(false);
    w.cb_close->setEnabled(false);
    rt::setPointer(rt::Pointer::HourGlass);
  }
  ~RunScope() {
    w.running_ = false;
    w.cb_proceed->setEnabled(true);
    w.cb_close->setEnabled(true);
    rt::setPointer(rt::Pointer::Arrow);
  }
  w_compile& w;
};

namespace {

// Runs the stages for `year`; false, with the reason in `error`, when a
// builder threw (the stages after it do not run).
bool runStages(w_compile& w, const std::vector<Stage>& stages, long increment, const QString& year,
               const std::function<void()>& refresh, QString& error) {
  try {
    for (const Stage& s : stages) {
      if (s.callFirst && s.call) rt::app().call(s.call, {year});
      for (int i = 0; i < s.before; ++i) w.wf_updatedisplay(increment);
      for (const QString& line : s.lines) w.lb_process->addItem(line);
      for (int i = 0; i < s.after; ++i) w.wf_updatedisplay(increment);
      refresh();
      if (!s.callFirst && s.call) rt::app().call(s.call, {year});
    }
    return true;
  } catch (const std::exception& e) {
    error = QString::fromLocal8Bit(e.what());
  } catch (...) {
    error = "unknown error";
  }
  return false;
}

// Stamps the process row (`process`, year) as compiled now, inserting it
// when the year has none (a transfer through the Transfer button writes no
// process rows); the statement's SQL code.
int stampProcess(Transaction& t, int process, const QString& year) {
  long existing = 0;
  const int rc = t.selectInto("SELECT Count(*) FROM VELKA_R_PROCESS WHERE Process_Id = ? AND Ac_Year = ?",
                              {process, year}, {existing});
  if (rc != 0) return rc;
  if (existing == 0)
    return t.execute("INSERT INTO VELKA_R_PROCESS (Process_Id, Ac_Year, Process_Date, Data_Modified) "
                     "VALUES (?, ?, Current_Timestamp, 0)",
                     {process, year});
  return t.execute("UPDATE VELKA_R_PROCESS SET Process_Date = Current_Timestamp, Data_Modified = 0 "
                   "WHERE Process_Id = ? AND Ac_Year = ?",
                   {process, year});
}

// The closing line of a run that did not complete.
QString stoppedText(const QString& error) {
  return "The compilation stopped: " + error + ". The year stays marked for compilation.";
}

}  // namespace

void w_compile::startDisplay() {
  r_1->setStyleSheet("background-color: rgb(255, 255, 255);");
  setBarWidth(0);
  lb_process->resetItems();
  i_lcurrent = 0;
  st_percent->setText("0%");
}

void w_compile::refresh() {
  // Paints at once without letting the operator's input in: the run holds
  // the window, and a second click must not start a second run.
  repaint();
}

QString w_compile::elapsedText(const QElapsedTimer& clock) {
  return "Total Time Elapsed : " + QString::number(clock.elapsed() / 1000.0, 'f', 1) + " Secs";
}

bool w_compile::mayRun(const QString& title) {
  if (stateKnown_) return true;
  rt::messageBox(title, "No compilation can start: the state code could not be read.", rt::Icon::StopSign);
  return false;
}

void w_compile::ue_compile_school() {
  auto& g = velka::g();
  if (running_ || !g.tran_orcl || !mayRun(kSchoolTitle)) return;
  Transaction& t = *g.tran_orcl;
  g.flagerror = 0;
  g.flagroll = 0;
  const QString year = lb_year->selectedItem();

  if (rt::messageBox(kSchoolTitle, "Are you sure to compile the data for year : '" + year + "'  ?",
                     rt::Icon::Question, rt::Buttons::YesNo, 1) != 1) {
    segment::send(t, segment::kOffline);
    return;
  }
  long districts = 0;
  if (t.selectInto("SELECT Count(DISTINCT DistCd) FROM VELKA_KEYVAR WHERE CheckBit = 0 AND Ac_Year = ?",
                   {year}, {districts}) != 0) {
    rt::messageBox(kSchoolTitle,
                   "The school data still to compile for the year '" + year +
                       "' could not be counted: " + t.SQLErrText,
                   rt::Icon::StopSign);
    return;
  }
  if (districts <= 0) {
    rt::messageBox(kSchoolTitle, "The data is already compiled for the year : '" + year + "'!");
    return;
  }

  QString closing;
  {
    RunScope scope(*this);
    if (segment::send(t, segment::kCreateSchool) != 0) g.flagroll = 1;
    segment::send(t, segment::kAlterStorage);
    segment::send(t, segment::kOnline);

    startDisplay();
    refresh();
    callFunction("w_create_view", {year});
    st_1->setText("Compiling data for Year : " + year);
    QElapsedTimer clock;
    clock.start();
    wf_settotal(100);

    // The clean-up and the builders are one transaction: kept when they all
    // succeeded (the last builder's drop of the view commits it), undone
    // otherwise, so that no report table is left half rebuilt.
    QString error;
    bool ran = false;
    {
      builders::RunTransaction work(t);
      ran = runStages(*this, schoolStages(), 6, year, [this] { refresh(); }, error);
      if (ran && g.flagerror == 0 && work.commit() != 0) {
        g.flagerror = 1;
        rt::messageBox(kSchoolTitle, "The compiled reports could not be kept: " + t.SQLErrText,
                       rt::Icon::StopSign);
      }
    }
    bool marked = false;
    if (!ran) {
      closing = stoppedText(error);
    } else if (g.flagerror == 0) {
      // The year's marks and its process row change together or not at all.
      int rc = t.execute("UPDATE VELKA_KEYVAR SET CheckBit = 1 WHERE Ac_Year = ?", {year});
      if (rc == 0) rc = stampProcess(t, 1, year);
      marked = commitOrReport(t, rc, "Compilation Process Update Error", "") == 0;
    }
    st_1->setText(elapsedText(clock));
    if (ran) {
      closing = "Compilation for year '" + year + "' over in " + st_1->text() + ".";
      if (g.flagerror != 0)
        closing += " A report could not be built: the year stays marked for compilation.";
      else if (!marked)
        closing += " The year could not be marked compiled and stays marked for compilation.";
    }
  }
  rt::messageBox(kSchoolTitle, closing,
                 closing.contains("marked for compilation") ? rt::Icon::Exclamation
                                                            : rt::Icon::Information);
  segment::send(t, segment::kOffline);
}

void w_compile::ue_compile_village() {
  auto& g = velka::g();
  if (running_ || !g.tran_orcl || !mayRun(g.gmodname + "Data compilation")) return;
  Transaction& t = *g.tran_orcl;
  g.flagerror = 0;
  g.flagroll = 0;
  const QString tyear = lb_year->selectedItem();
  const QString title = g.gmodname + "Data compilation";
  if (velka::question("Data compilation", "Are you sure to compile the data for year : '" + tyear + "'  ?", 1) != 1)
    return;

  QString closing;
  {
    RunScope scope(*this);
    startDisplay();
    if (segment::send(t, segment::kCreateVillage) != 0) g.flagroll = 1;
    segment::send(t, segment::kOnline);
    st_1->setText("Compiling village data for reports");
    refresh();
    QElapsedTimer clock;
    clock.start();
    wf_settotal(100);

    // The builders and the status row are one transaction: a run in which
    // a builder failed leaves the summary and the year's status as they
    // were, its villages still to compile.
    QString error;
    bool ran = false;
    bool stamped = false;
    {
      builders::RunTransaction work(t);
      ran = runStages(*this, villageStages(), 18, tyear, [this] { refresh(); }, error);
      if (g.flagroll == 0) {
        segment::send(t, segment::kOffline);
        segment::send(t, segment::kDrop);
      }
      if (ran && g.flagerror == 0) {
        const int rc = stampProcess(t, 2, tyear);
        stamped = commitOrReport(t, rc, "R E P O R T S ", "Compilation Process Status Error. ") == 0;
      }
    }
    st_1->setText(elapsedText(clock));
    if (!ran)
      closing = stoppedText(error);
    else {
      closing = "Compilation over in " + st_1->text() + ".";
      if (g.flagerror != 0)
        closing += " A report could not be built: the year's villages stay marked for compilation.";
      else if (!stamped)
        closing += " The compilation status of the year could not be recorded: the year's villages stay "
                   "marked for compilation.";
    }
  }
  rt::messageBox(title, closing,
                 closing.contains("stay") || closing.contains("could not") ? rt::Icon::Exclamation
                                                                            : rt::Icon::Information);
}

}  // namespace rollup
