// The host's menu end to end: a district's year transferred through the
// transfer window, compiled at both levels from the Compile menu and marked
// again from its Re-compilation entry, with the compilation status report of
// the Reports menu read after the runs.
#include <QAction>
#include <QRegularExpression>

#include "compile/control/w_compile.h"
#include "compile/control/w_recomp.h"
#include "compile/viewer/w_reporter.h"
#include "host/w_frame.h"
#include "import/w_transfer.h"
#include "runtime/app.h"
#include "tests/import/import_fixture.h"

namespace velka::test {
namespace {

using rollup::w_compile;
using rollup::w_recomp;
using rollup::w_reporter;

constexpr const char* kYear = "2008-09";
// The process rows' stamp before a run, as stored and as the report shows it.
constexpr const char* kOldDate = "2000-01-01 01:00:00";
constexpr const char* kOldStamp = "01/01/2000 01:00:00";

class HostMenu : public EitherVelka {
 protected:
  void SetUp() override {
    EitherVelka::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    openTransfer([&](dataload::w_transfer& t) { transfer(t, kYear); });
    // The Transfer button's run writes no process rows; the rows the
    // transfer event leaves (the year changed since its compilation), with
    // an aged stamp so that a run's own stamp can be told from it.
    runVelka("Insert Into VELKA_R_PROCESS (Process_Id, Ac_Year, Process_Date, Data_Modified) Values "
             "(1, ?, ?, 1), (2, ?, ?, 1)",
             {kYear, kOldDate, kYear, kOldDate});
    ui->boxes.clear();
    frame_ = std::make_unique<host::w_frame>();
  }
  void TearDown() override {
    frame_.reset();
    EitherVelka::TearDown();
  }

  void ageStamps() { runVelka("Update VELKA_R_PROCESS Set Process_Date = ?", {kOldDate}); }

  // Chooses the frame's menu entry that opens `window`.
  void choose(const QString& window) {
    auto* entry = frame_->findChild<QAction*>("m_" + window);
    ASSERT_TRUE(entry) << window.toStdString();
    ASSERT_TRUE(entry->isEnabled()) << window.toStdString();
    entry->trigger();
  }

  // Compile reports...: the newest year at the level chosen, answered Yes.
  // Returns the texts of the run's message boxes.
  QStringList compile(bool village) {
    ui->boxes.clear();
    bool opened = false;
    ui->onOpen("w_compile", [&](rt::Window& w) {
      opened = true;
      auto& c = static_cast<w_compile&>(w);
      EXPECT_EQ(c.lb_year->selectedItem(), kYear);
      if (village) { EXPECT_TRUE(c.rb_village->press()); }
      ui->answers = {1};
      EXPECT_TRUE(c.cb_proceed->press());
      EXPECT_EQ(c.st_percent->text(), "100 %");
      EXPECT_TRUE(c.cb_close->press());
    });
    choose("w_compile");
    EXPECT_TRUE(opened);
    EXPECT_FALSE(rt::app().isOpen("w_compile"));
    EXPECT_TRUE(ui->leftOpen.isEmpty()) << ui->leftOpen.join(", ").toStdString();
    return ui->texts();
  }

  // Reports > Compilation status...: its rows as "process|year|date|modified",
  // as the report shows them; the window is closed again.
  QStringList statusReport() {
    ui->boxes.clear();
    choose("w_reporter");
    rt::processEvents();
    auto* w = static_cast<w_reporter*>(rt::app().window("w_reporter"));
    EXPECT_TRUE(w) << ui->texts().join(" | ").toStdString();
    if (!w) return {};
    EXPECT_TRUE(ui->boxes.empty()) << ui->texts().join(" | ").toStdString();
    QStringList out;
    for (long r = 1; r <= w->dw_1->rowCount(); ++r) {
      QStringList cells;
      for (int c = 1; c <= 4; ++c) cells << w->dw_1->itemText(r, c);
      out << cells.join("|");
    }
    w->closeWindow();
    rt::processEvents();
    EXPECT_FALSE(rt::app().isOpen("w_reporter"));
    return out;
  }

  // A report row of the year compiled by a run just now: its process, the
  // year, the run's own stamp (not the aged one) and no change since.
  static void expectCompiled(const QString& row, const QString& process) {
    const QStringList cells = row.split('|');
    ASSERT_EQ(cells.size(), 4) << row.toStdString();
    EXPECT_EQ(cells[0], process);
    EXPECT_EQ(cells[1], kYear);
    EXPECT_NE(cells[2], kOldStamp);
    static const QRegularExpression stamp("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$");
    EXPECT_TRUE(stamp.match(cells[2]).hasMatch()) << row.toStdString();
    EXPECT_EQ(cells[3], "No") << row.toStdString();
  }

  QString uncompiledSchools() {
    return readVelka("Select Count(*) From VELKA_KEYVAR Where Ac_Year = ? And CheckBit = 0", {kYear});
  }

  std::unique_ptr<host::w_frame> frame_;
};

TEST_P(HostMenu, CompilesBothLevelsAndTheStatusReportShowsEachRun) {
  ASSERT_EQ(statusReport(),
            (QStringList{QString("School report compilation|2008-09|%1|Yes").arg(kOldStamp),
                         QString("Village report compilation|2008-09|%1|Yes").arg(kOldStamp)}));

  const QStringList school = compile(false);
  ASSERT_EQ(school.size(), 2) << school.join("\n").toStdString();
  EXPECT_EQ(school[0], "Are you sure to compile the data for year : '2008-09'  ?");
  EXPECT_TRUE(school[1].startsWith("Compilation for year '2008-09' over in Total Time Elapsed : "))
      << school[1].toStdString();
  EXPECT_FALSE(school[1].contains("marked for compilation")) << school[1].toStdString();
  EXPECT_EQ(uncompiledSchools(), "0");
  QStringList report = statusReport();
  ASSERT_EQ(report.size(), 2);
  expectCompiled(report[0], "School report compilation");
  EXPECT_EQ(report[1], QString("Village report compilation|2008-09|%1|Yes").arg(kOldStamp));

  const QStringList village = compile(true);
  ASSERT_EQ(village.size(), 2) << village.join("\n").toStdString();
  EXPECT_TRUE(village[1].startsWith("Compilation over in Total Time Elapsed : ")) << village[1].toStdString();
  EXPECT_TRUE(village[1].endsWith(" Secs.")) << village[1].toStdString();
  report = statusReport();
  ASSERT_EQ(report.size(), 2);
  expectCompiled(report[0], "School report compilation");
  expectCompiled(report[1], "Village report compilation");
}

TEST_P(HostMenu, ReCompilationMarksTheYearAndCompilesItAgain) {
  compile(false);
  compile(true);
  ASSERT_EQ(uncompiledSchools(), "0");
  ageStamps();
  ui->boxes.clear();
  bool compiled = false;
  ui->onOpen("w_compile", [&](rt::Window& w) {
    // Opened by the marking with the number 1: the run has started by itself.
    compiled = static_cast<w_compile&>(w).st_percent->text() == "100 %";
  });
  ui->onOpen("w_recomp", [&](rt::Window& w) {
    auto& r = static_cast<w_recomp&>(w);
    EXPECT_EQ(r.ddlb_year->text(), kYear);
    EXPECT_TRUE(r.rb_all->isChecked());
    ui->answers = {1, 1};  // the marking, then the compilation
    EXPECT_TRUE(r.cb_update->press());
  });
  choose("w_recomp");
  EXPECT_FALSE(rt::app().isOpen("w_recomp"));
  EXPECT_TRUE(compiled);
  const QStringList texts = ui->texts();
  ASSERT_EQ(texts.size(), 3) << texts.join("\n").toStdString();
  EXPECT_EQ(texts[0], "Are you sure to update the data to recompile  for year : '2008-09'  ?");
  EXPECT_EQ(texts[1], "Are you sure to compile the data for year : '2008-09'  ?");
  EXPECT_TRUE(texts[2].startsWith("Compilation for year '2008-09' over in ")) << texts[2].toStdString();
  EXPECT_FALSE(texts[2].contains("marked for compilation")) << texts[2].toStdString();
  EXPECT_EQ(uncompiledSchools(), "0");

  // The school run stamped its process row again; the marking flagged the
  // village run's row as changed since its compilation.
  const QStringList report = statusReport();
  ASSERT_EQ(report.size(), 2);
  expectCompiled(report[0], "School report compilation");
  EXPECT_EQ(report[1], QString("Village report compilation|2008-09|%1|Yes").arg(kOldStamp));
}

VELKA_ON_EITHER_VELKA(HostMenu);

}  // namespace
}  // namespace velka::test
