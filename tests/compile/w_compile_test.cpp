// The compilation windows through the real windows with the scripted
// operator, over a generated state of three districts: the school and the
// village run (each builder once, in order, the progress, the marks and the
// process rows), a second run, a failing and a throwing builder, the open
// parameter, the education-cycle window, and re-compilation of one district.
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>

#include "compile/builders/builders.h"
#include "compile/control/f_update.h"
#include "compile/control/w_compile.h"
#include "compile/control/w_cycle.h"
#include "compile/control/w_recomp.h"
#include "shared/globals.h"
#include "tests/compile/compile_fixture.h"
#include "tests/support/operator_close.h"
#include "tools/sample/state.h"

namespace velka::test {
namespace {

using rollup::w_compile;
using rollup::w_cycle;
using rollup::w_recomp;

// The expected call order of a school run: f_update comes first and the builders follow it. Tests
// compare the whole list, so a builder that is added, moved, skipped or called twice shows up
// here.
const QStringList kSchoolCalls{"f_update",          "f_ts_sch_enr",        "f_ts_state_aggr",
                               "f_ts_bed",          "f_ts_sch_cat",        "f_ts_sch_wrk",
                               "f_ts_sch_mgt_rururb", "f_sy_sch_tch",      "f_sy_sch_clrooms",
                               "f_ts_tchprof_byage", "f_ts_enrbymgt",      "f_sy_selindicator",
                               "f_ts_sch_enr_last"};
// A village run calls these three and no f_update.
const QStringList kVillageCalls{"f_vil_summary", "f_vil_summary1", "f_vil_summary2"};

// The width is in the window's own units, not pixels, so the widths expected below (1440, 1454) do
// not depend on the screen.
int barWidth(const w_compile& w) { return rt::unitGeometry(w.r_percent_done).w; }

// Each test starts from a year that is not compiled, with spies in place of the registered
// functions. The windows find builders by name through the application, so a test can watch a run
// or break it at a chosen builder without touching the window's code.
class Windows : public CompileTest {
 protected:
  void SetUp() override {
    CompileTest::SetUp();
    // A return here leaves only SetUp and not the test, so each test body asks ready() again
    // before it touches the database.
    if (!ready()) return;
    sample::StateOptions o;
    o.blocksPerDistrict = 1;
    o.villagesPerBlock = 2;
    o.schoolsPerVillage = 2;
    ASSERT_EQ(sample::writeState(session(), o), 0) << session().SQLErrText.toStdString();
    // Both years carry the same state code on purpose: a second code in this table keeps the
    // window from compiling, as the TwoStateCodes case below shows.
    exec("INSERT INTO VELKA_CYCLE (Ac_Year, StatCd, StatName, PrLimit, UprLimit) VALUES "
         "('2007-08', '23', 'EASTLAND', 5, 8), (:y, '23', 'EASTLAND', 5, 8)");
    // Both rows start as modified and with a stamp from 2000. A run of the year must turn the flag
    // to 0 and renew the stamp, while the row of 2007-08 shows whether a run reaches beyond its
    // own year.
    exec("INSERT INTO VELKA_R_PROCESS (Process_Id, Ac_Year, Process_Date, Data_Modified) VALUES "
         "(1, :y, '2000-01-01 01:00:00', 1), (1, '2007-08', '2000-01-01 01:00:00', 1)");
    // Every builder is reached by name: the spies note each call and then
    // run the real one.
    for (const auto& b : rollup::builders::all()) {
      // The builder is captured by copy because the registered function outlives the loop
      // variable. The three switches are read through the fixture at call time, so a test may set
      // them after SetUp.
      rt::app().registerFunction(b.name, [this, b](const std::vector<rt::Arg>& a) -> rt::Arg {
        // The call is noted before the switches act, so a builder that throws still appears as the
        // last name in the list.
        calls << b.name;
        if (b.name == throwing) throw std::runtime_error("the disk is full");
        // SIGKILL cannot be caught: no destructor, handler or rollback of the program runs after
        // it. Set this switch only in a forked child, or the test program itself dies.
        if (b.name == killing) raise(SIGKILL);
        if (b.name == reentering) {
          // The operator clicks again while the run works.
          auto* w = static_cast<w_compile*>(rt::app().window("w_compile"));
          // Two guards are tried. The button must refuse the click, and the events, triggered past
          // the button, must be turned away by the window itself. If either got through, the names
          // would appear again in calls.
          EXPECT_FALSE(w->cb_proceed->press());
          w->triggerEvent("ue_compile_school");
          w->triggerEvent("ue_compile_village");
        }
        return rollup::builders::run(b, rt::argText(a, 0));
      });
    }
    // f_update gets its own spy, which only notes the call and runs the real function; the three
    // switches have no effect in it.
    rt::app().registerFunction("f_update", [this](const std::vector<rt::Arg>& a) -> rt::Arg {
      calls << "f_update";
      rollup::f_update(rt::argText(a, 0));
      return {};
    });
  }

  // Opens w_compile (with `number` unless it is negative) and runs `script`
  // once it is prepared; closes it afterwards unless it closed.
  void openCompile(const std::function<void(w_compile&)>& script, double number = 0) {
    // The handler refers to the caller's script, which is valid only during this call. open()
    // comes back after the window has closed, so the checks below it see the final state.
    ui->onOpen("w_compile", [&](rt::Window& w) {
      auto& c = static_cast<w_compile&>(w);
      script(c);
      // Pressing Close is a check as well: after any script that leaves the window open, also one
      // whose run failed, the button must be enabled again.
      if (!c.isClosing()) { EXPECT_TRUE(c.cb_close->press()); }
    });
    rt::app().open("w_compile", number);
    EXPECT_FALSE(rt::app().isOpen("w_compile"));
    EXPECT_TRUE(ui->leftOpen.isEmpty()) << ui->leftOpen.join(", ").toStdString();
  }
  // A school run of the selected year, answered Yes.
  void compileSchools() {
    // The answer 1 is Yes and 2 is No. A true result of press() says that the button took the
    // click, not that the run succeeded: tests with failing and throwing builders come through
    // here too.
    openCompile([&](w_compile& w) {
      ui->answers = {1};
      EXPECT_TRUE(w.cb_proceed->press());
    });
  }
  // CheckBit 0 marks a school row still to compile. The count comes back as text, hence the
  // comparisons with "0".
  QString uncompiled(const QString& year = kYear) {
    return value("SELECT Count(*) FROM VELKA_KEYVAR WHERE CheckBit = 0 AND Ac_Year = '" + year + "'");
  }
  QString processRow(int process) {
    // The result is "1" while the year's data counts as changed since the last run and "0" once a
    // run has recorded itself.
    return value(QString("SELECT Data_Modified FROM VELKA_R_PROCESS WHERE Process_Id = %1 AND Ac_Year = :y")
                     .arg(process));
  }
  // Seconds between the process row's time stamp and the server's clock.
  qint64 stampAge(int process) {
    // Only the first 19 characters are kept, which drops any fraction or zone an engine may
    // append. '2000-01-01 01:00:00' becomes '2000-01-01T01:00:00', the form that Qt::ISODate
    // reads.
    auto parse = [](const QString& s) {
      return QDateTime::fromString(s.left(19).replace(' ', 'T'), Qt::ISODate);
    };
    const QDateTime stamp = parse(value(
        QString("SELECT Process_Date FROM VELKA_R_PROCESS WHERE Process_Id = %1 AND Ac_Year = :y").arg(process)));
    // The table only serves to deliver one row with the server's time. The row of process 1 must
    // therefore exist for the year, even when the age of process 2 is asked.
    const QDateTime now = parse(value("SELECT Current_Timestamp FROM VELKA_R_PROCESS WHERE Process_Id = 1 "
                                      "AND Ac_Year = :y"));
    EXPECT_TRUE(stamp.isValid() && now.isValid());
    // The result is positive when the stamp lies before the server's time. Callers take the
    // absolute value.
    return stamp.secsTo(now);
  }

  // Every row of every report table, table by table.
  QStringList reportRows() {
    // A SELECT without ORDER BY promises no order, so each table's rows are sorted before they are
    // compared. The table's name goes in front of its rows and stays there, which keeps the rows
    // of two tables apart.
    QStringList out;
    for (const char* table : {"VELKA_R_SCH_ENR_WRK", "VELKA_R_SCH_CAT_MGT_RUR", "VELKA_R_SELINDICATOR",
                              "VELKA_R_STAGG", "VELKA_R_TCHPROF", "VELKA_R_VILSUMMARY"}) {
      QStringList r = rows(QString("SELECT * FROM %1").arg(table));
      r.sort();
      out << table << r;
    }
    return out;
  }

  // Names in the order of the calls, f_update included. The list grows over all runs of a test
  // until the test clears it.
  QStringList calls;
  QString throwing;    // this builder throws
  QString killing;     // the process dies as this builder starts
  QString reentering;  // while this builder works, the run is started again
};

TEST_P(Windows, SchoolRunCallsEveryBuilderOnceInOrderAndMarksTheYear) {
  if (!ready()) return;
  openCompile([&](w_compile& w) {
    // The cycle table also holds 2007-08, but that year has no school rows and so is not offered.
    EXPECT_EQ(w.lb_year->items(), QStringList{kYear});
    EXPECT_EQ(w.lb_year->selectedItem(), kYear);
    EXPECT_EQ(w.st_dist->text(), "Total districts : 3");
    EXPECT_EQ(g().gstatcd, "23");
    EXPECT_TRUE(w.cb_proceed->isEnabled());
    ui->answers = {1};
    EXPECT_TRUE(w.cb_proceed->press());
    EXPECT_EQ(calls, kSchoolCalls);
    // The list shows wording for the operator instead of function names, so its length and its two
    // ends are checked apart from calls.
    EXPECT_EQ(w.lb_process->totalItems(), 13);
    EXPECT_EQ(w.lb_process->itemText(1), "Time Series State level aggregates");
    EXPECT_EQ(w.lb_process->itemText(13), "Time Series Number of schools by enrolment");
    EXPECT_EQ(w.st_percent->text(), "100 %");
    EXPECT_EQ(barWidth(w), 1454);
    EXPECT_TRUE(w.st_1->text().startsWith("Total Time Elapsed : ")) << w.st_1->text().toStdString();
    EXPECT_TRUE(w.cb_proceed->isEnabled() && w.cb_close->isEnabled());
    EXPECT_FALSE(w.running());
  });
  // Comparing the full list also proves that no error box came between the confirmation and the
  // closing message.
  EXPECT_EQ(ui->titles(), (QStringList{"R e p o r t s - School reports compilation",
                                       "R e p o r t s - School reports compilation"}));
  EXPECT_EQ(ui->texts()[0], "Are you sure to compile the data for year : '2008-09'  ?");
  EXPECT_TRUE(ui->texts()[1].startsWith("Compilation for year '2008-09' over in Total Time Elapsed : "));
  EXPECT_TRUE(ui->texts()[1].endsWith(" Secs.")) << ui->texts()[1].toStdString();
  EXPECT_NE(std::find(ui->pointers.begin(), ui->pointers.end(), rt::Pointer::HourGlass), ui->pointers.end());
  // The last pointer set must be the arrow, otherwise the operator would be left with the
  // hourglass after the run.
  EXPECT_EQ(ui->pointers.back(), rt::Pointer::Arrow);
  EXPECT_EQ(uncompiled(), "0");
  EXPECT_NE(value("SELECT Count(*) FROM VELKA_R_SELINDICATOR WHERE Ac_Year = :y"), "0");
  EXPECT_EQ(processRow(1), "0");
  // The stamp is the server's clock with its 24-hour time.
  EXPECT_LT(std::abs(stampAge(1)), 300);
  EXPECT_EQ(value("SELECT Data_Modified FROM VELKA_R_PROCESS WHERE Ac_Year = '2007-08'"), "1");

  // A second run finds nothing to compile and starts no builder.
  calls.clear();
  // The boxes of the first run have to go, or texts() below would hold both runs. The second run
  // still asks its question first and only then finds that nothing is left; not even f_update is
  // called.
  ui->boxes.clear();
  compileSchools();
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(ui->texts(), (QStringList{"Are you sure to compile the data for year : '2008-09'  ?",
                                      "The data is already compiled for the year : '2008-09'!"}));
}

// A transfer through the Transfer button writes no process rows: the school
// run records itself all the same, once, as the village run does.
TEST_P(Windows, ASchoolRunWithoutItsProcessRowInsertsIt) {
  if (!ready()) return;
  // Without any row an UPDATE would change nothing and the run would go unrecorded, so the run has
  // to insert the row itself.
  exec("DELETE FROM VELKA_R_PROCESS");
  compileSchools();
  EXPECT_EQ(rows("SELECT Process_Id, Ac_Year, Data_Modified FROM VELKA_R_PROCESS"), QStringList{"1|2008-09|0"});
  EXPECT_LT(std::abs(stampAge(1)), 300);
  // Clearing one district's marks gives the second run real work. Otherwise it would stop at
  // "already compiled" and the count of one row would prove nothing about updating instead of
  // inserting again.
  exec("UPDATE VELKA_KEYVAR SET CheckBit = 0 WHERE DistCd = '2302'");
  compileSchools();
  EXPECT_EQ(value("SELECT Count(*) FROM VELKA_R_PROCESS"), "1");
}

TEST_P(Windows, ADistrictWithoutEnrolmentRowsIsCompiledAndMarked) {
  if (!ready()) return;
  compileSchools();
  exec("UPDATE VELKA_KEYVAR SET CheckBit = 0 WHERE DistCd = '2302'");
  exec("UPDATE VELKA_R_PROCESS SET Data_Modified = 1");
  // The first four characters of a school code are its district code. The district keeps its
  // schools but loses their enrolment, after a first compilation has already filled the reports.
  exec("DELETE FROM VELKA_TOTENROLMENT WHERE Substr(SchCd, 1, 4) = '2302'");
  ui->boxes.clear();
  compileSchools();
  // One confirmation and one closing message: a third box would mean that a builder reported an
  // error over the missing rows.
  EXPECT_EQ(ui->boxes.size(), 2u) << ui->titles().join("\n").toStdString();
  EXPECT_EQ(uncompiled(), "0");
  EXPECT_EQ(processRow(1), "0");
  // The figures of the first compilation must not survive. In SQL a Sum over no rows is NULL,
  // while the value expected here is 0.
  EXPECT_EQ(value("SELECT Sum(mgt1_enrb + mgt2_enrb) FROM VELKA_R_STAGG WHERE Substr(BLKCD, 1, 4) = '2302'"), "0");
}

TEST_P(Windows, ARunCannotBeStartedAgainWhileItWorks) {
  if (!ready()) return;
  // The spy of this builder clicks Proceed and triggers both run events while the outer run is
  // under way. A nested run would ask its own question and add names to calls.
  reentering = "f_ts_bed";
  compileSchools();
  EXPECT_EQ(calls, kSchoolCalls);
  EXPECT_EQ(ui->boxes.size(), 2u);  // one confirmation, one closing message
  EXPECT_EQ(uncompiled(), "0");
}

TEST_P(Windows, AFailingBuilderLeavesTheYearToCompileAndSaysSo) {
  if (!ready()) return;
  // With the table gone, a builder's SQL fails and the builder reports it without throwing. Such a
  // run goes on to its end and is then undone as a whole, unlike a run with a throwing builder,
  // which stops at once.
  exec("DROP TABLE VELKA_BLDEQP");
  compileSchools();
  EXPECT_EQ(calls, kSchoolCalls);  // the builders after the failing one still run
  EXPECT_TRUE(ui->titles().contains("R - Error in school by class rooms")) << ui->titles().join("\n").toStdString();
  EXPECT_TRUE(ui->last().text.endsWith("A report could not be built: the year stays marked for compilation."))
      << ui->last().text.toStdString();
  EXPECT_EQ(ui->last().icon, rt::Icon::Exclamation);
  EXPECT_NE(uncompiled(), "0");
  EXPECT_EQ(processRow(1), "1");
  // The builders before and after the failing one are undone with it.
  EXPECT_EQ(value("SELECT Count(*) FROM VELKA_R_SCH_ENR_WRK"), "0");
  EXPECT_EQ(value("SELECT Count(*) FROM VELKA_R_STAGG"), "0");
}

// A run killed half way (a real process, its own connection, dead without
// any clean-up) leaves every report row of the earlier compilation and the
// year's marks as they were: the engine undoes the run's transaction.
TEST_P(Windows, AKilledRunLeavesEveryReportAsItWas) {
  if (!ready()) return;
  compileSchools();
  exec("UPDATE VELKA_KEYVAR SET CheckBit = 0 WHERE DistCd = '2302'");
  // The changed category makes newly built rows differ from the old ones. With the same input, a
  // half-finished run could leave rows that look just like the earlier ones and the comparison
  // would miss it.
  exec("UPDATE VELKA_KEYVAR SET SchCat = 2 WHERE DistCd = '2302'");
  const QStringList before = reportRows();
  // The process dies as the builder starts, before the builder does any work. The first name stops
  // the run at its fifth call, the second at the thirteenth and last, when nearly everything has
  // been written.
  for (const char* builder : {"f_ts_sch_cat", "f_ts_sch_enr_last"}) {
    SCOPED_TRACE(builder);
    // Buffered output is copied into the child by fork() and could be printed twice, so it is
    // written out first.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The inherited connections are the parent's: the child opens its own.
      (void)g().tran_orcl.release();
      g().tran_orcl = newSession();
      // After fork() the child has its own copy of the fixture, so the switch stays off in the
      // parent and its later run is not killed.
      killing = builder;
      compileSchools();
      // Reached only if the kill did not happen. _exit() ends the child without running the
      // parent's clean-up or the remaining tests a second time, and the parent then fails at the
      // signal check.
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(firstDifference(reportRows(), before), "");
    // Every school row of the district must still be unmarked: the two counts are equal only if
    // the dead run marked none of them.
    EXPECT_EQ(value("SELECT Count(*) FROM VELKA_KEYVAR WHERE CheckBit = 0 AND DistCd = '2302'"),
              value("SELECT Count(*) FROM VELKA_KEYVAR WHERE DistCd = '2302'"));
  }
  // The next run compiles the district as if nothing had happened.
  compileSchools();
  EXPECT_EQ(uncompiled(), "0");
}

// A district compiled again by a run that fails (or stops) keeps every
// report row of the earlier compilation: the run changes them all or none.
TEST_P(Windows, AFailedRecompilationLeavesEveryReportAsItWas) {
  if (!ready()) return;
  compileSchools();
  // The village reports are compiled as well, so that the rows kept for comparison cover all the
  // report tables and not just those of the school run.
  openCompile([&](w_compile& w) {
    w.rb_village->press();
    ui->answers = {1};
    w.cb_proceed->press();
  });
  const QStringList before = reportRows();
  for (const char* how : {"fails", "throws"}) {
    SCOPED_TRACE(how);
    // Each pass clears the marks again and sets changed input for both kinds of run. The school
    // run works on the key rows and the village run on the village rows.
    exec("UPDATE VELKA_KEYVAR SET CheckBit = 0 WHERE DistCd = '2302'");
    exec("UPDATE VELKA_VILMASTER SET CHECKBIT = 0 WHERE Substr(VILCD, 1, 4) = '2302'");
    exec("UPDATE VELKA_KEYVAR SET SchCat = 2 WHERE DistCd = '2302'");
    exec("UPDATE VELKA_VILMASTER SET HABITATION = 40 WHERE Substr(VILCD, 1, 4) = '2302'");
    // In the first pass, tables are moved away so that SQL fails inside the school run; in the
    // second, a builder throws. The two endings take different ways through the window, and both
    // must undo the run.
    if (QString(how) == "fails") {
      exec("ALTER TABLE VELKA_POPULATION RENAME TO VELKA_POPULATION_AWAY");
      exec("ALTER TABLE VELKA_VILHHLD RENAME TO VELKA_VILHHLD_AWAY");
    } else {
      throwing = "f_sy_selindicator";
    }
    compileSchools();
    // In both passes the village run throws at the last of its three builders, when the other two
    // have already been called.
    throwing = "f_vil_summary2";
    openCompile([&](w_compile& w) {
      w.rb_village->press();
      ui->answers = {1};
      w.cb_proceed->press();
    });
    throwing.clear();
    // The tables return before the next pass, so that there the exception alone ends the school
    // run.
    if (QString(how) == "fails") {
      exec("ALTER TABLE VELKA_POPULATION_AWAY RENAME TO VELKA_POPULATION");
      exec("ALTER TABLE VELKA_VILHHLD_AWAY RENAME TO VELKA_VILHHLD");
    }
    EXPECT_EQ(firstDifference(reportRows(), before), "");
    EXPECT_NE(uncompiled(), "0");
    EXPECT_NE(value("SELECT Count(*) FROM VELKA_VILMASTER WHERE CHECKBIT = 0"), "0");
  }
}

TEST_P(Windows, AThrowingBuilderEndsTheRunWithTheButtonsBackAndNothingMarked) {
  if (!ready()) return;
  throwing = "f_ts_bed";
  openCompile([&](w_compile& w) {
    ui->answers = {1};
    w.cb_proceed->press();
    EXPECT_TRUE(w.cb_proceed->isEnabled() && w.cb_close->isEnabled());
    EXPECT_FALSE(w.running());
  });
  // The list ends with the throwing builder: no later one is started.
  EXPECT_EQ(calls, (QStringList{"f_update", "f_ts_sch_enr", "f_ts_state_aggr", "f_ts_bed"}));
  // The text of the exception is carried into the message, followed by the state the year is left
  // in.
  EXPECT_EQ(ui->last().text, "The compilation stopped: the disk is full. The year stays marked for compilation.");
  EXPECT_NE(uncompiled(), "0");
  EXPECT_EQ(processRow(1), "1");
}

TEST_P(Windows, AFailedCountOfWhatIsLeftShowsTheErrorAndCompilesNothing) {
  if (!ready()) return;
  openCompile([&](w_compile& w) {
    // The table is moved away only once the window is prepared, because opening the window reads
    // its years from the same table. It returns inside the script, before the window closes.
    exec("ALTER TABLE VELKA_KEYVAR RENAME TO VELKA_KEYVAR_AWAY");
    ui->answers = {1};
    w.cb_proceed->press();
    exec("ALTER TABLE VELKA_KEYVAR_AWAY RENAME TO VELKA_KEYVAR");
  });
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_TRUE(ui->last().text.startsWith("The school data still to compile for the year '2008-09' could not be "
                                         "counted: "))
      << ui->last().text.toStdString();
  // Engines may change the case of table names in their error texts, so case is ignored.
  EXPECT_TRUE(ui->last().text.contains("VELKA_KEYVAR", Qt::CaseInsensitive));
  // A count that failed must not be taken for a count of zero, which would tell the operator that
  // the work is done.
  EXPECT_FALSE(ui->texts().join("\n").contains("already compiled"));
}

TEST_P(Windows, ProgressShowsTruncatedPercentsThenOneHundredWithTheBarAtTheTrack) {
  if (!ready()) return;
  openCompile([&](w_compile& w) {
    w.wf_settotal(100);
    // wf_updatedisplay adds its step to this counter, which lasts from call to call, so it is set
    // back to 0 before a new series.
    w.i_lcurrent = 0;
    QStringList shown;
    for (int i = 0; i < 16; ++i) {
      w.wf_updatedisplay(6);
      shown << w.st_percent->text();
    }
    EXPECT_EQ(shown.first(), "6%");
    EXPECT_EQ(shown.last(), "96%");
    // While the run is under way the bar grows by 15 units per percent: 16 steps of 6 make 96, and
    // 96 times 15 is 1440.
    EXPECT_EQ(barWidth(w), 1440);
    // The 17th step brings the count to 102 of 100. The display stops at "100 %", and the bar
    // takes the width 1454 instead of the 1530 that 15 units per percent would give.
    w.wf_updatedisplay(6);
    EXPECT_EQ(w.st_percent->text(), "100 %");
    EXPECT_EQ(barWidth(w), 1454);
    w.wf_settotal(3);
    w.i_lcurrent = 0;
    w.wf_updatedisplay(1);
    // One step of three is 33.3 percent; the fraction is dropped.
    EXPECT_EQ(w.st_percent->text(), "33%");
  });
}

// The open parameter: only the number 1 starts a run, and only in a window
// that is ready to compile.
struct OpenCase {
  const char* name;
  // SQL statements that run after the state is written and before the window opens.
  std::vector<const char*> setup;
  double number;
  // Each text is compared as a prefix, so an entry may stop where an engine's own error text
  // begins.
  QStringList texts;  // every message box
  bool proceed;       // Proceed enabled once the window is prepared
  bool stateCode = true;  // the state code can be read
};

// A case that leaves out the last field takes its default, a readable state code. NoYears shows
// that Proceed can stay disabled for another reason than the state code.
const OpenCase kOpenCases[] = {
    {"NumberOneStartsTheNewestYear", {}, 1, {"Are you sure to compile the data for year : '2008-09'  ?"}, true},
    {"AnotherNumberWaits", {}, 2, {}, true},
    {"NoYears", {"DELETE FROM VELKA_KEYVAR"}, 1, {"Academic years not available."}, false},
    {"TwoStateCodes",
     {"INSERT INTO VELKA_CYCLE (Ac_Year, StatCd) VALUES ('2009-10', '24')"},
     1,
     {"Error in retreving distinct state code - "},
     false, false},
    {"NoStateCode",
     {"DELETE FROM VELKA_CYCLE"},
     1,
     {"Error in retreving distinct state code - the education cycle table holds no state code"},
     false, false},
    {"BlankStateCode",
     {"UPDATE VELKA_CYCLE SET StatCd = ''"},
     1,
     {"Error in retreving distinct state code - the education cycle table holds no state code"},
     false, false},
};

class OpenParameter : public CompileCaseTest<OpenCase> {};

TEST_P(OpenParameter, StartsARunOnlyWhenProceedIsEnabled) {
  if (!ready()) return;
  const OpenCase& c = param();
  sample::StateOptions o;
  o.blocksPerDistrict = 1;
  o.villagesPerBlock = 1;
  o.schoolsPerVillage = 1;
  ASSERT_EQ(sample::writeState(session(), o), 0) << session().SQLErrText.toStdString();
  exec("INSERT INTO VELKA_CYCLE (Ac_Year, StatCd, PrLimit, UprLimit) VALUES (:y, '23', 5, 8)");
  for (const char* sql : c.setup) exec(sql);
  ui->answers = {2};  // a run that starts is declined at its confirmation
  bool proceed = false;
  QStringList texts;
  // The names are read before they are lowered below, so they keep the case in which the state was
  // written.
  const QStringList names = rows("SELECT DistName FROM VELKA_DISTRICT ORDER BY DistCd");
  ui->onOpen("w_compile", [&](rt::Window& win) {
    auto& w = static_cast<w_compile&>(win);
    // The button and the messages are noted first, because the steps below add boxes of their own.
    // A run started by the number has asked its question by now, so that question is among the
    // texts.
    proceed = w.cb_proceed->isEnabled();
    texts = ui->texts();
    // Choosing a year enables Proceed only where the window can compile,
    // and a run started by name does nothing without the state code.
    if (w.lb_year->totalItems() > 0) {
      EXPECT_TRUE(w.lb_year->choose(1));
      EXPECT_EQ(w.cb_proceed->isEnabled(), c.proceed);
      if (!c.proceed) {
        // The answer is Yes, so a run that got as far as its confirmation would really start
        // instead of being declined.
        ui->answers = {1};
        w.triggerEvent("ue_compile_school");
        EXPECT_EQ(ui->last().text, "No compilation can start: the state code could not be read.");
        w.rb_village->press();
        w.triggerEvent("ue_compile_village");
        EXPECT_EQ(ui->last().text, "No compilation can start: the state code could not be read.");
        // Exactly one refusal per event, with no confirmation before it.
        EXPECT_EQ(ui->texts().size(), texts.size() + 2);
      }
    }
    w.cb_close->press();
  });
  // Lowered names make the clean-up visible: had it run, upper-case names would be found in the
  // table afterwards.
  exec("UPDATE VELKA_DISTRICT SET DistName = Lower(DistName)");
  rt::app().open("w_compile", c.number);
  // A fatal check, because the loop below uses the same index in both lists.
  ASSERT_EQ(texts.size(), c.texts.size()) << texts.join("\n").toStdString();
  for (qsizetype i = 0; i < texts.size(); ++i)
    EXPECT_TRUE(texts[i].startsWith(c.texts[i])) << texts[i].toStdString();
  EXPECT_EQ(proceed, c.proceed);
  if (!c.stateCode) {
    EXPECT_EQ(g().gstatcd, "");
    // No clean-up ran: the names keep their case.
    EXPECT_EQ(rows("SELECT Upper(DistName) FROM VELKA_DISTRICT ORDER BY DistCd"), names);
    EXPECT_EQ(value("SELECT Count(*) FROM VELKA_DISTRICT WHERE DistName = Upper(DistName)"), "0");
  }
}

// Every case runs on every engine.
INSTANTIATE_TEST_SUITE_P(Engines, OpenParameter,
                         ::testing::Combine(::testing::ValuesIn(velkaEngines()), ::testing::ValuesIn(kOpenCases)),
                         testdb::engineCaseName<OpenCase>);

TEST_P(Windows, VillageRunCompilesTheVillagesAndRecordsTheRunOnce) {
  if (!ready()) return;
  // The second pass shows two things: a village run compiles again even when nothing is left to
  // do, unlike a school run, and it updates its process row instead of adding another.
  for (int run = 0; run < 2; ++run) {
    openCompile([&](w_compile& w) {
      w.rb_village->press();
      ui->answers = {1};
      EXPECT_TRUE(w.cb_proceed->press());
      // Six lines are listed although only three builders are called.
      EXPECT_EQ(w.lb_process->totalItems(), 6);
      EXPECT_EQ(w.lb_process->itemText(6), "Report on summary / indicators part III");
      EXPECT_EQ(w.st_percent->text(), "100 %");
      EXPECT_EQ(barWidth(w), 1454);
      EXPECT_TRUE(w.cb_proceed->isEnabled() && w.cb_close->isEnabled());
    });
    EXPECT_EQ(ui->titles().first(), "R - Data compilation");
    EXPECT_TRUE(ui->last().text.startsWith("Compilation over in Total Time Elapsed : "));
    EXPECT_TRUE(ui->last().text.endsWith(" Secs.")) << ui->last().text.toStdString();
    EXPECT_EQ(value("SELECT Count(*) FROM VELKA_R_PROCESS WHERE Process_Id = 2"), "1");
    EXPECT_EQ(processRow(2), "0");
    EXPECT_LT(std::abs(stampAge(2)), 300);
    // Cleared so that titles().first() in the next pass belongs to that pass.
    ui->boxes.clear();
  }
  EXPECT_EQ(calls, kVillageCalls + kVillageCalls);
  EXPECT_EQ(value("SELECT Count(*) FROM VELKA_VILMASTER WHERE CHECKBIT = 0 AND AC_YEAR = :y"), "0");
  EXPECT_NE(value("SELECT Count(*) FROM VELKA_R_VILSUMMARY WHERE AC_YEAR = :y"), "0");
  EXPECT_NE(uncompiled(), "0");  // the school rows are not the village run's
}

TEST_P(Windows, AFailedVillageRunMarksNothingCompiledAndSaysSo) {
  if (!ready()) return;
  exec("DROP TABLE VELKA_VILINST");
  openCompile([&](w_compile& w) {
    w.rb_village->press();
    ui->answers = {1};
    w.cb_proceed->press();
  });
  // As in a school run, the builders after a failing one are still called.
  EXPECT_EQ(calls, kVillageCalls);
  EXPECT_TRUE(ui->titles().contains("R - Error in VILLAGE SUMMARY"));
  EXPECT_TRUE(ui->last().text.endsWith("A report could not be built: the year's villages stay marked for "
                                       "compilation."))
      << ui->last().text.toStdString();
  // SetUp writes no row for process 2, so a zero here means that the failed run recorded nothing.
  EXPECT_EQ(value("SELECT Count(*) FROM VELKA_R_PROCESS WHERE Process_Id = 2"), "0");
  EXPECT_EQ(value("SELECT Count(*) FROM VELKA_VILMASTER WHERE CHECKBIT = 1"), "0");
}

TEST_P(Windows, AnswerNoCompilesNothing) {
  if (!ready()) return;
  for (bool village : {false, true}) {
    openCompile([&](w_compile& w) {
      if (village) w.rb_village->press();
      ui->answers = {2};
      w.cb_proceed->press();
      EXPECT_EQ(w.lb_process->totalItems(), 0);
      EXPECT_EQ(w.st_percent->text(), "");
    });
  }
  EXPECT_TRUE(calls.isEmpty());
  // One confirmation from each window, and no closing message after a No.
  EXPECT_EQ(ui->boxes.size(), 2u);
}

// The education cycle: an inconsistent district opens the cycle window.
class Cycle : public Windows {
 protected:
  void SetUp() override {
    Windows::SetUp();
    if (!ready()) return;
    // All districts are made consistent first, so the two faults set next are the only ones: a
    // differing limit in 2301 and a missing one in 2302.
    exec("UPDATE VELKA_DISTRICT SET PrLimit = 5, UprLimit = 8");
    exec("UPDATE VELKA_DISTRICT SET PrLimit = 6 WHERE DistCd = '2301'");
    exec("UPDATE VELKA_DISTRICT SET UprLimit = NULL WHERE DistCd = '2302'");
  }
  QStringList limits() {
    // The distinct pairs of the cycle table come first, then those of the districts. Engines sort
    // NULL at different ends, so a missing limit is read as 0: the state of SetUp gives 5|8, then
    // 5|0, 5|8 and 6|8.
    return rows("SELECT DISTINCT PrLimit, UprLimit FROM VELKA_CYCLE") +
           rows("SELECT DISTINCT PrLimit, Coalesce(UprLimit, 0) FROM VELKA_DISTRICT ORDER BY 1, 2");
  }
};

TEST_P(Cycle, OkWritesTheChosenCycleIntoEveryRowOfBothTables) {
  if (!ready()) return;
  bool opened = false;
  ui->onOpen("w_cycle", [&](rt::Window& win) {
    opened = true;
    auto& c = static_cast<w_cycle&>(win);
    // The lists open on fixed offers of four and seven years, not on the stored 5 and 8.
    EXPECT_EQ(c.ddlb_pr->text(), "Four Year");
    EXPECT_EQ(c.ddlb_upr->text(), "Seven Year");
    ui->answers = {2};
    c.cb_ok->press();
    EXPECT_FALSE(c.isClosing());  // No: nothing written, the window stays
    EXPECT_EQ(limits(), (QStringList{"5|8", "5|0", "5|8", "6|8"}));
    EXPECT_TRUE(c.ddlb_pr->choose("Five Year"));
    ui->answers = {1};
    c.cb_ok->press();
  });
  openCompile([&](w_compile& w) { EXPECT_TRUE(w.cb_proceed->isEnabled()); });
  EXPECT_TRUE(opened);
  EXPECT_EQ(ui->texts()[0], "There exists inconsistent values for Education cycle");
  EXPECT_EQ(ui->titles()[1], "R -  - State Education cycle");
  // One pair from each table: five years as chosen, seven as offered. Any row left out would add a
  // second pair.
  EXPECT_EQ(limits(), (QStringList{"5|7", "5|7"}));
}

TEST_P(Cycle, CancelClosesTheCompilationWindowBeforeAnyRun) {
  if (!ready()) return;
  // The close box and Escape leave the cycle as it is, as Cancel does.
  const std::vector<std::pair<const char*, std::function<void(w_cycle&)>>> ways = {
      {"Cancel", [](w_cycle& c) { c.cb_cancel->press(); }},
      {"CloseBox", [](w_cycle& c) { closeAsOperator(c, CloseWay::CloseBox); }},
      {"Escape", [](w_cycle& c) { closeAsOperator(c, CloseWay::Escape); }},
  };
  for (const auto& [name, leave] : ways) {
    SCOPED_TRACE(name);
    ui->boxes.clear();
    calls.clear();
    ui->onOpen("w_cycle", [&](rt::Window& win) {
      leave(static_cast<w_cycle&>(win));
      EXPECT_TRUE(win.isClosing());
    });
    // The number 1 would start a run in a window that is ready, so the empty calls list shows that
    // leaving w_cycle ends the opening before that point.
    rt::app().open("w_compile", 1);
    EXPECT_FALSE(rt::app().isOpen("w_compile"));
    EXPECT_FALSE(rt::app().isOpen("w_cycle"));
    EXPECT_TRUE(ui->leftOpen.isEmpty()) << ui->leftOpen.join(", ").toStdString();
    EXPECT_EQ(ui->texts(), QStringList{"There exists inconsistent values for Education cycle"});
    EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
    // An unchanged cycle is also what lets the next way in the loop meet the same inconsistent
    // districts.
    EXPECT_EQ(limits(), (QStringList{"5|8", "5|0", "5|8", "6|8"}));
  }
}

TEST_P(Cycle, ARefusedUpdateShowsTheReasonAndChangesNeitherTable) {
  if (!ready()) return;
  ui->onOpen("w_cycle", [&](rt::Window& win) {
    auto& c = static_cast<w_cycle&>(win);
    // Only one of the two tables is out of reach. An update of the cycle table alone could succeed
    // and would leave 4|7 there, so the unchanged 5|8 checked at the end shows that both updates
    // stand or fall together.
    exec("ALTER TABLE VELKA_DISTRICT RENAME TO VELKA_DISTRICT_AWAY");
    ui->answers = {1};
    c.cb_ok->press();
    EXPECT_FALSE(c.isClosing());
    EXPECT_TRUE(ui->last().text.startsWith("The education cycle could not be updated: ")) << ui->last().text.toStdString();
    EXPECT_EQ(ui->last().icon, rt::Icon::StopSign);
    exec("ALTER TABLE VELKA_DISTRICT_AWAY RENAME TO VELKA_DISTRICT");
    c.cb_cancel->press();
  });
  rt::app().open("w_compile", 1);
  EXPECT_FALSE(rt::app().isOpen("w_compile"));
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_EQ(limits(), (QStringList{"5|8", "5|0", "5|8", "6|8"}));
}

// Re-compilation marking.
class Recompile : public Windows {
 protected:
  void SetUp() override {
    Windows::SetUp();
    if (!ready()) return;
    // Marking for re-compilation needs a compiled year, so the whole year is compiled before each
    // test.
    compileSchools();
    // A newer year with school data, already compiled: the compilation
    // window would propose it.
    exec("INSERT INTO VELKA_KEYVAR (SchCd, Ac_Year, DistCd, CheckBit) VALUES ('23010100101', '2009-10', '2301', 1)");
    exec("INSERT INTO VELKA_R_PROCESS (Process_Id, Ac_Year, Process_Date, Data_Modified) VALUES "
         "(2, :y, '2000-01-01 01:00:00', 0)");
    // A marker that only a rebuilt row loses: afterwards the rows that still hold 999 are those
    // the run left alone.
    exec("UPDATE VELKA_R_SELINDICATOR SET TotSch = 999");
    // The traces of the run above are dropped, so that tests see only what they cause themselves.
    calls.clear();
    ui->boxes.clear();
  }
  void openRecomp(const std::function<void(w_recomp&)>& script) {
    ui->onOpen("w_recomp", [&](rt::Window& w) {
      auto& r = static_cast<w_recomp&>(w);
      script(r);
      if (!r.isClosing()) r.cb_2->press();
    });
    rt::app().open("w_recomp");
    EXPECT_FALSE(rt::app().isOpen("w_recomp"));
    EXPECT_FALSE(rt::app().isOpen("w_process"));
    EXPECT_TRUE(ui->leftOpen.isEmpty()) << ui->leftOpen.join(", ").toStdString();
  }
};

TEST_P(Recompile, OneDistrictIsMarkedAndCompiledAlone) {
  if (!ready()) return;
  QString proposed;
  // The handler only notes the year and closes the window. The run checked below is therefore
  // started by the marking in w_recomp and not by this script.
  ui->onOpen("w_compile", [&](rt::Window& w) {
    auto& c = static_cast<w_compile&>(w);
    proposed = c.lb_year->selectedItem();
    c.cb_close->press();
  });
  openRecomp([&](w_recomp& r) {
    // The window opens on a year of the cycle table that has no school rows, and says so.
    EXPECT_EQ(r.ddlb_year->text(), "2007-08");
    EXPECT_EQ(ui->texts(), QStringList{"No School data  for the year - 2007-08"});
    EXPECT_TRUE(r.ddlb_year->choose(kYear));
    EXPECT_TRUE(r.rb_selected->press());
    EXPECT_EQ(r.lb_all->totalItems(), 3);
    EXPECT_FALSE(r.cb_update->isEnabled());
    EXPECT_TRUE(r.lb_all->choose(2));
    EXPECT_TRUE(r.cb_selected->press());
    // Moving a district clears the selection, so the second press finds nothing to move.
    EXPECT_EQ(r.lb_all->selectedIndex(), 0);
    EXPECT_TRUE(r.cb_selected->press());  // nothing selected: nothing moves
    EXPECT_EQ(r.lb_selected->totalItems(), 1);
    // Back and forth: a district put back goes to the bottom of the list.
    EXPECT_TRUE(r.lb_selected->doubleClick(1));
    // District 2302 was second and returns as third, giving 2301, 2303, 2302. The double click on
    // the first line below therefore moves 2301.
    EXPECT_EQ(r.lb_all->itemText(3).left(4), "2302");
    EXPECT_FALSE(r.cb_update->isEnabled());
    EXPECT_TRUE(r.lb_all->doubleClick(1));
    EXPECT_EQ(r.lb_selected->items().join(",").left(4), "2301");
    EXPECT_EQ(r.st_totalsel->text(), "Total selected Districts : 1");
    // Two questions come one after the other, from two windows; the answers are used in that
    // order.
    ui->answers = {1, 1};  // the marking, then the compilation
    EXPECT_TRUE(r.cb_update->press());
  });
  // The year marked in w_recomp wins over the newer 2009-10.
  EXPECT_EQ(proposed, kYear);
  EXPECT_EQ(calls, kSchoolCalls);
  EXPECT_TRUE(ui->texts().contains("Are you sure to update the data to recompile  for year : '2008-09'  ?"));
  EXPECT_TRUE(ui->texts().contains("Are you sure to compile the data for year : '2008-09'  ?"));
  EXPECT_EQ(uncompiled(), "0");
  // No row of 2301 keeps the marker, while 2302 still has it: only the selected district was built
  // again.
  EXPECT_EQ(value("SELECT Count(*) FROM VELKA_R_SELINDICATOR WHERE TotSch = 999 AND DISTCD = '2301'"), "0");
  EXPECT_NE(value("SELECT Count(*) FROM VELKA_R_SELINDICATOR WHERE TotSch = 999 AND DISTCD = '2302'"), "0");
  EXPECT_EQ(processRow(1), "0");
  EXPECT_EQ(processRow(2), "1");  // flagged as changed; the school run does not touch it
}

TEST_P(Recompile, ARefusedMarkingShowsTheReasonRollsBackAndCompilesNothing) {
  if (!ready()) return;
  bool compileOpened = false;
  ui->onOpen("w_compile", [&](rt::Window&) { compileOpened = true; });
  openRecomp([&](w_recomp& r) {
    EXPECT_TRUE(r.ddlb_year->choose(kYear));
    // The process table is moved away so that the marking fails there. The key rows, which are
    // marked in the same step, must then get their old marks back.
    exec("ALTER TABLE VELKA_R_PROCESS RENAME TO VELKA_R_PROCESS_AWAY");
    ui->answers = {1};
    r.cb_update->press();
    EXPECT_FALSE(r.isClosing());
    EXPECT_FALSE(rt::app().isOpen("w_process"));
    exec("ALTER TABLE VELKA_R_PROCESS_AWAY RENAME TO VELKA_R_PROCESS");
  });
  EXPECT_FALSE(compileOpened);
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_TRUE(ui->last().text.startsWith("The year could not be marked for compilation: "))
      << ui->last().text.toStdString();
  EXPECT_EQ(uncompiled(), "0");  // the key rows' marks were rolled back
  EXPECT_EQ(processRow(2), "0");
}

// Tests belong to the fixture they name, so the derived fixtures do not repeat those of Windows,
// and each suite needs its own line to run at all.
INSTANTIATE_TEST_SUITE_P(Engines, Windows, ::testing::ValuesIn(velkaEngines()), testdb::engineParamName);
INSTANTIATE_TEST_SUITE_P(Engines, Cycle, ::testing::ValuesIn(velkaEngines()), testdb::engineParamName);
INSTANTIATE_TEST_SUITE_P(Engines, Recompile, ::testing::ValuesIn(velkaEngines()), testdb::engineParamName);

}  // namespace
}  // namespace velka::test
