// The pipeline step's deviations, case by case: each case runs a few steps
// through the transfer window's controls with real pipelines (the export's
// blocks into a table of the state database, or a pipeline object that does
// not exist) and compares what the step did, in order.
#include "shared/pipeline_step.h"

#include <QRegularExpression>

#include "import/w_transfer.h"
#include "runtime/app.h"
#include "runtime/pipeline.h"
#include "shared/globals.h"
#include "tests/import/import_fixture.h"

namespace velka::test {
namespace {

using velka::Gate;
using velka::PipeNames;
using velka::Record;
using velka::Reset;
using velka::ShowCount;
using velka::Step;

constexpr PipeNames kMoves = PipeNames::bySource("p_step_blocks");  // the export's 2 blocks
constexpr PipeNames kFails = PipeNames::bySource("p_step_missing");
// What a failed start of it says, in the progress list and the log file.
#define WHY "There is no pipeline object named p_step_missing"
#define REFUSAL "CHECK constraint failed: Name <> 'B'"
#define REFUSED "1 rows could not be written into STEP_NAMED; the first: " REFUSAL

// A step with every text, moving the blocks; cases change what they test.
Step step(PipeNames names = kMoves) {
  return {.names = names,
          .progress = "Moving : ",
          .check = "STEP_CHECK",
          .message = "Not moved",
          .errorLine = "Blocks - Error",
          .logLabel = "Log - ",
          .listLabel = "List - "};
}
template <typename F>
Step with(Step s, F change) {
  change(s);
  return s;
}

// A derived table's step: the district's schools of the year in `counted`,
// a table of the state database, moved by `pipeline` with the year and the
// district.
Step schoolsStep(const char* pipeline, const char* counted) {
  Step s = step(PipeNames::bySource(pipeline));
  s.count = counted;
  s.form = velka::Count::DistrictSchools;
  s.flags = velka::kDistrictArgument;
  return s;
}
// What such a step records for the three rows of two schools it moves.
const QStringList kTwoSchools = {"start Moving : 6/75", "check STEP_CHECK 0 2 shown 2", "log Log - 3 / 2 rows",
                                 "list List - 3 / 2 rows"};

struct StepCase {
  const char* name;
  std::vector<Step> steps;
  QStringList trace = {};  // what happened, in order
  QStringList boxes = {};  // message boxes shown
  QString totrows = "2";   // st_totrows afterwards
  bool newer = false;      // newdcf
  bool stopped = false;
  bool fromVelka = false;  // tran_sorcl on the state database, as for the derived tables
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// Every case starts with 40 rows as the routine's last count, "7" shown as
// the count, and pipeline 5 of 75 done: the progress text and the lines of
// the next start both show 6.
const StepCase kCases[] = {
    {"BaseStepCountsStartsThenRecordsLogsAndLists",
     {with(step(),
           [](Step& s) {
             s.count = "Tavo2K_Block";
             s.flags = velka::kNumbered;
           })},
     {"start Moving : 6/75", "check STEP_CHECK 0 2 shown 2", "log Log - 2 / 2 rows",
      "list 6 : List - 2 / 2 rows"}},
    {"FailureRecordsListsTellsAndLogsWhy",
     {with(step(kFails),
           [](Step& s) {
             s.count = "Tavo2K_Block";
             s.flags = velka::kNumbered;
           })},
     {"start Moving : 6/75", "failed STEP_CHECK", "check STEP_CHECK 1 2 shown 2",
      "list 6 : Blocks - Error", "list 6 : Reason : " WHY,
      "log Blocks - Error : " WHY},
     {"Not moved"}},
    // School table 1.
    {"ErrorLineWithoutNumber",
     {with(step(kFails), [](Step& s) { s.flags = velka::kNumbered | velka::kErrorUnnumbered; })},
     {"start Moving : 6/75", "failed STEP_CHECK", "check STEP_CHECK 1 40 shown 7",
      "list Blocks - Error", "list Reason : " WHY,
      "log Blocks - Error : " WHY},
     {"Not moved"},
     "7"},
    // School table 13.
    {"FailureWithoutMessageBox",
     {with(step(kFails), [](Step& s) { s.message = nullptr; })},
     {"start Moving : 6/75", "failed STEP_CHECK", "check STEP_CHECK 1 40 shown 7",
      "list Blocks - Error", "list Reason : " WHY,
      "log Blocks - Error : " WHY},
     {},
     "7"},
    // Tables without a count of their own report the last one taken.
    {"CarriedCount",
     {step()},
     {"start Moving : 6/75", "check STEP_CHECK 0 40 shown 7", "log Log - 2 / 40 rows",
      "list List - 2 / 40 rows"},
     {},
     "7"},
    // Fault mended: a failed count says why and counts nothing, rather than
    // record the last count taken, which is of another table.
    {"FailedCountSaysWhyAndCountsNothing",
     {with(step(), [](Step& s) { s.count = "No_Such_Table"; })},
     {"list Counting the rows of No_Such_Table failed : no such table: No_Such_Table",
      "log Counting the rows of No_Such_Table failed : no such table: No_Such_Table",
      "start Moving : 6/75", "check STEP_CHECK 0 0 shown 0", "log Log - 2 / 0 rows",
      "list List - 2 / 0 rows"},
     {},
     "0"},
    // Older-format stages 16 and 23: the count shown is the one taken before.
    {"CountShownBeforeItIsTaken",
     {with(step(),
           [](Step& s) {
             s.count = "Tavo2K_Block";
             s.show = ShowCount::BeforeCount;
           })},
     {"start Moving : 6/75", "check STEP_CHECK 0 2 shown 40", "log Log - 2 / 2 rows",
      "list List - 2 / 2 rows"},
     {},
     "40"},
    // The incentive summary: a list line of the last counts, unless a step
    // of its group failed; a failure outside the group does not matter.
    {"SummaryLineAfterTheGroupSucceeded",
     {with(step(), [](Step& s) { s.flags = velka::kGroupFailure; }),
      with(step(kFails), [](Step& s) { s.check = nullptr; }),
      Step{.listLabel = "Summary - ", .flags = velka::kSummary}},
     {"start Moving : 6/75", "check STEP_CHECK 0 40 shown 7", "log Log - 2 / 40 rows",
      "list List - 2 / 40 rows", "start Moving : 7/75", "failed p_step_missing",
      "list Blocks - Error", "list Reason : " WHY, "log Blocks - Error : " WHY,
      "list Summary - 0 / 40 rows"},
     {"Not moved"},
     "7"},
    {"NoSummaryLineAfterAFailureInTheGroup",
     {with(step(kFails), [](Step& s) { s.flags = velka::kGroupFailure; }), step(),
      Step{.listLabel = "Summary - ", .flags = velka::kSummary}},
     {"start Moving : 6/75", "failed STEP_CHECK", "check STEP_CHECK 1 40 shown 7",
      "list Blocks - Error", "list Reason : " WHY, "log Blocks - Error : " WHY,
      "start Moving : 7/75", "check STEP_CHECK 0 40 shown 7", "log Log - 2 / 40 rows",
      "list List - 2 / 40 rows"},
     {"Not moved"},
     "7"},
    // Older-format stage 3: the count is shown after its status row.
    {"CountShownAfterTheStatusRow",
     {with(step(),
           [](Step& s) {
             s.show = ShowCount::AfterCheck;
             s.reset = Reset::None;
           })},
     {"start Moving : 6/75", "check STEP_CHECK 0 40 shown 7", "log Log - 2 / 40 rows",
      "list List - 2 / 40 rows"},
     {},
     "40"},
    // Older-format stage 2: the carried count is shown before the start.
    {"CarriedCountShown",
     {with(step(),
           [](Step& s) {
             s.show = ShowCount::Always;
             s.flags = velka::kProgressFirst;
           })},
     {"start Moving : 6/75", "check STEP_CHECK 0 40 shown 40", "log Log - 2 / 40 rows",
      "list List - 2 / 40 rows"},
     {},
     "40"},
    {"LinesBeforeTheStatusRow",
     {with(step(), [](Step& s) { s.flags = velka::kLinesFirst; })},
     {"start Moving : 6/75", "log Log - 2 / 40 rows", "list List - 2 / 40 rows",
      "check STEP_CHECK 0 40 shown 7"},
     {},
     "7"},
    {"StepAfterAFailedStepDoesNotRun",
     {step(kFails), with(step(),
                         [](Step& s) {
                           s.after = 1;
                           s.check = "STEP_NEXT";
                         })},
     {"start Moving : 6/75", "failed STEP_CHECK", "check STEP_CHECK 1 40 shown 7",
      "list Blocks - Error", "list Reason : " WHY,
      "log Blocks - Error : " WHY},
     {"Not moved"},
     "7"},
    {"StepAfterASucceededStepRuns",
     {step(), with(step(),
                   [](Step& s) {
                     s.after = 1;
                     s.check = "STEP_NEXT";
                     s.logLabel = nullptr;
                   })},
     {"start Moving : 6/75", "check STEP_CHECK 0 40 shown 7", "log Log - 2 / 40 rows",
      "list List - 2 / 40 rows", "start Moving : 7/75", "check STEP_NEXT 0 40 shown 7",
      "list List - 2 / 40 rows"},
     {},
     "7"},
    // A chain whose head records only failures and whose tail only
    // successes: a failure in the middle must be recorded too.
    {"FailureInTheMiddleOfAChainIsRecorded",
     {with(step(),
           [](Step& s) {
             s.record = Record::FailureOnly;
             s.listLabel = s.logLabel = nullptr;
           }),
      with(step(kFails),
           [](Step& s) {
             s.after = 1;
             s.record = Record::FailureOnly;
             s.errorLine = nullptr;
           }),
      with(step(),
           [](Step& s) {
             s.after = 2;
             s.record = Record::SuccessOnly;
           })},
     {"start Moving : 6/75", "start Moving : 7/75", "failed STEP_CHECK",
      "check STEP_CHECK 1 40 shown 7", "list Reason : " WHY, "log Not moved : " WHY},
     {"Not moved"},
     "7"},
    {"ChainThroughIsRecordedOnceByItsTail",
     {with(step(),
           [](Step& s) {
             s.record = Record::FailureOnly;
             s.listLabel = s.logLabel = nullptr;
           }),
      with(step(),
           [](Step& s) {
             s.after = 1;
             s.record = Record::FailureOnly;
             s.listLabel = s.logLabel = nullptr;
           }),
      with(step(),
           [](Step& s) {
             s.after = 2;
             s.record = Record::SuccessOnly;
           })},
     {"start Moving : 6/75", "start Moving : 7/75", "start Moving : 8/75",
      "check STEP_CHECK 0 40 shown 7", "log Log - 2 / 40 rows", "list List - 2 / 40 rows"},
     {},
     "7"},
    {"NoStatusRowOnEitherBranch",
     {with(step(), [](Step& s) { s.check = nullptr; }),
      with(step(kFails), [](Step& s) { s.check = nullptr; })},
     {"start Moving : 6/75", "log Log - 2 / 40 rows", "list List - 2 / 40 rows",
      "start Moving : 7/75", "failed p_step_missing", "list Blocks - Error", "list Reason : " WHY,
      "log Blocks - Error : " WHY},
     {"Not moved"},
     "7"},
    {"FailureEndsTheRoutineWhereTheStepSaysSo",
     {with(step(kFails), [](Step& s) { s.flags = velka::kStopOnFailure; }), step()},
     {"start Moving : 6/75", "failed STEP_CHECK", "check STEP_CHECK 1 40 shown 7",
      "list Blocks - Error", "list Reason : " WHY,
      "log Blocks - Error : " WHY},
     {"Not moved"},
     "7",
     false,
     true},
    {"GatesSkipTheWholeStep",
     {with(step(),
           [](Step& s) {
             s.gate = Gate::NewFormat;
             s.count = "Tavo2K_Block";
           }),
      with(step(),
           [](Step& s) {
             s.box = "cbx_sup";
             s.count = "Tavo2K_Block";
           })},
     {},
     {},
     "7"},
    {"NewerFormatTablesRunInTheNewerFormat",
     {with(step(),
           [](Step& s) {
             s.names = {.fmt = "p_step_blocks"};
             s.gate = Gate::NewFormat;
           })},
     {"start Moving : 6/75", "check STEP_CHECK 0 40 shown 7", "log Log - 2 / 40 rows",
      "list List - 2 / 40 rows"},
     {},
     "7",
     true},
    // A table two pipelines fill is one unit: the second starts right after
    // the first (before a step between them), and when it fails the first's
    // rows are not kept either; the first records its status row and why.
    {"SecondWriterFailsSoNeitherIsKept",
     {step(), with(step(), [](Step& s) { s.check = "STEP_OTHER"; }),
      with(step(kFails), [](Step& s) { s.twinOf = 1; })},
     {"start Moving : 6/75", "start Moving : 7/75", "check STEP_CHECK 1 40 shown 7",
      "list Reason : not kept, because the rest of the table could not be written "
      "(p_step_missing): " WHY,
      "log Blocks - Error : not kept, because the rest of the table could not be written "
      "(p_step_missing): " WHY,
      "start Moving : 8/75", "check STEP_OTHER 0 40 shown 7", "log Log - 2 / 40 rows",
      "list List - 2 / 40 rows", "failed STEP_CHECK", "check STEP_CHECK 1 40 shown 7",
      "list Blocks - Error", "list Reason : " WHY, "log Blocks - Error : " WHY},
     {"Not moved"},
     "7"},
    {"FirstWriterFailsSoTheSecondDoesNotStart",
     {step(kFails), with(step(), [](Step& s) { s.twinOf = 1; })},
     {"start Moving : 6/75", "failed STEP_CHECK", "check STEP_CHECK 1 40 shown 7",
      "list Blocks - Error", "list Reason : " WHY, "log Blocks - Error : " WHY},
     {"Not moved"},
     "7"},
    {"BothWritersSucceed",
     {step(), with(step(), [](Step& s) { s.twinOf = 1; })},
     {"start Moving : 6/75", "start Moving : 7/75", "check STEP_CHECK 0 40 shown 7",
      "log Log - 2 / 40 rows", "list List - 2 / 40 rows", "check STEP_CHECK 0 40 shown 7",
      "log Log - 2 / 40 rows", "list List - 2 / 40 rows"},
     {},
     "7"},
    // A unit of three writers: the third fails after the first two were
    // written, so none is kept; the two before it record their status rows
    // as failed, with the count each took, and the first says why once.
    {"ThirdWriterFailsSoNoneIsKept",
     {with(step(), [](Step& s) { s.count = "Tavo2K_Block"; }),
      with(step(),
           [](Step& s) {
             s.count = "Tavo2K_Enrolment09";
             s.form = velka::Count::Schools;
             s.flags = velka::kYearCount;
             s.check = "STEP_SECOND";
             s.twinOf = 1;
           }),
      with(step(kFails), [](Step& s) { s.twinOf = 1; })},
     {"start Moving : 6/75", "start Moving : 7/75", "start Moving : 8/75",
      "check STEP_CHECK 1 2 shown 20",
      "list Reason : not kept, because the rest of the table could not be written "
      "(p_step_missing): " WHY,
      "log Blocks - Error : not kept, because the rest of the table could not be written "
      "(p_step_missing): " WHY,
      "check STEP_SECOND 1 20 shown 20", "failed STEP_CHECK", "check STEP_CHECK 1 20 shown 20",
      "list Blocks - Error", "list Reason : " WHY, "log Blocks - Error : " WHY},
     {"Not moved"},
     "20"},
    // Each writer of a unit reports the count it took, and a step between
    // them carries the count of the step before it.
    {"UnitWritersReportTheirOwnCounts",
     {with(step(), [](Step& s) { s.count = "Tavo2K_Block"; }),
      with(step(), [](Step& s) { s.check = "STEP_OTHER"; }),
      with(step(),
           [](Step& s) {
             s.count = "Tavo2K_Enrolment09";
             s.form = velka::Count::Schools;
             s.flags = velka::kYearCount;
             s.twinOf = 1;
           })},
     {"start Moving : 6/75", "start Moving : 7/75", "check STEP_CHECK 0 2 shown 20",
      "log Log - 2 / 2 rows", "list List - 2 / 2 rows", "start Moving : 8/75",
      "check STEP_OTHER 0 2 shown 20", "log Log - 2 / 2 rows", "list List - 2 / 2 rows",
      "check STEP_CHECK 0 20 shown 20", "log Log - 2 / 20 rows", "list List - 2 / 20 rows"},
     {},
     "20"},
    // School tables 12 and 13, and the population command.
    {"TablesCreatedFirstAndFixedProgressText",
     {with(step(),
           [](Step& s) {
             s.flags = velka::kCreateTablesFirst | velka::kFixedProgress;
             s.progress = "Moving 49a/67";
           })},
     {"create", "start Moving 49a/67", "check STEP_CHECK 0 40 shown 7", "log Log - 2 / 40 rows",
      "list List - 2 / 40 rows"},
     {},
     "7"},
    // The later-year transfers: the count forms of the 2009-format tables
    // (the export's 20 schools have four caste rows each, none of CasteId 0).
    {"CountForms",
     {with(step(),
           [](Step& s) {
             s.count = "Tavo2K_Enrolment09";
             s.form = velka::Count::Schools;
             s.flags = velka::kYearCount;
           }),
      with(step(),
           [](Step& s) {
             s.count = "Tavo2K_Enrolment09";
             s.form = velka::Count::SchoolRows;
             s.flags = velka::kYearCount;
             s.logLabel = nullptr;
           }),
      with(step(), [](Step& s) {
        s.count = "Tavo2K_Enrolment09";
        s.form = velka::Count::GeneralRows;
        s.flags = velka::kYearCount;
        s.logLabel = nullptr;
      })},
     {"start Moving : 6/75", "check STEP_CHECK 0 20 shown 20", "log Log - 2 / 20 rows",
      "list List - 2 / 20 rows", "start Moving : 7/75", "check STEP_CHECK 0 80 shown 80",
      "list List - 2 / 80 rows", "start Moving : 8/75", "check STEP_CHECK 0 0 shown 0",
      "list List - 2 / 0 rows"},
     {},
     "0"},
    // The two variants of one table: one runs when the box is ticked, the
    // other when it is not (cbx_sup is not).
    {"VariantOfTheUntickedBox",
     {with(step(), [](Step& s) { s.box = "cbx_sup"; }),
      with(step(),
           [](Step& s) {
             s.box = "cbx_sup";
             s.flags = velka::kBoxUnticked;
             s.check = "STEP_OTHER";
           })},
     {"start Moving : 6/75", "check STEP_OTHER 0 40 shown 7", "log Log - 2 / 40 rows",
      "list List - 2 / 40 rows"},
     {},
     "7"},
    // The derived tables: the block's builder first, a count of the
    // district's schools in VELKA (none yet), a start with the year and the
    // district.
    {"BuilderFirstAndStartWithTheDistrict",
     {with(step(PipeNames::bySource("p_step_district")),
           [](Step& s) {
             s.before = "f_step_builder";
             s.count = "VELKA_KEYVAR";
             s.form = velka::Count::DistrictSchools;
             s.flags = velka::kDistrictArgument;
           })},
     {"build 2010-11 2301", "start Moving : 6/75", "check STEP_CHECK 0 0 shown 0",
      "log Log - 2 / 0 rows", "list List - 2 / 0 rows"},
     {},
     "0"},
    // A start that reads the very rows its count counts (a conversion view
    // of the district's schools) counts them itself: three rows of two
    // schools of the district and year, the rows of another district and
    // another year left out. Rows in no order are counted apart, and so
    // are those of a start that failed.
    {"StartReadingTheCountedRowsCountsTheirSchools", {schoolsStep("p_step_up", "STEP_UP")}, kTwoSchools, {}, "2",
     false, false, true},
    {"StartReadingTheCountedRowsInNoOrderHasThemCounted", {schoolsStep("p_step_down", "STEP_DOWN")}, kTwoSchools, {},
     "2", false, false, true},
    {"FailedStartReadingTheCountedRowsHasThemCounted",
     {with(schoolsStep("p_step_refused", "STEP_UP"), [](Step& s) { s.message = nullptr; })},
     {"start Moving : 6/75", "failed STEP_CHECK", "check STEP_CHECK 1 2 shown 2", "list Blocks - Error",
      "list Reason : " REFUSED, "log Blocks - Error : " REFUSED,
      "log     Refused row of STEP_NAMED (SchCd 23010000001) : " REFUSAL},
     {},
     "2",
     false,
     false,
     true},
};

class StepProcedure : public ImportFixture, public ::testing::WithParamInterface<StepCase> {
 protected:
  void SetUp() override {
    ImportFixture::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    rt::db::Transaction& s = newSourceTransaction();
    s.DBMS = "SQLite";
    s.Database = exportFile();
    ASSERT_EQ(s.connect(), 0) << s.SQLErrText.toStdString();
    runVelka("Create Table STEP_ROWS (Code Varchar(2), Name Varchar(35))");
    rt::PipelineDef blocks;
    blocks.name = "p_step_blocks";
    blocks.source = "Select BlkCd, BlkName From Tavo2K_Block";
    blocks.table = "STEP_ROWS";
    blocks.columns = QStringList{"Code", "Name"};
    blocks.scope = "1 = 1";  // each start replaces what the last one wrote
    rt::registerPipeline(blocks);
    // The same rows only when a start passes a year and a district code.
    blocks.name = "p_step_district";
    blocks.source = "Select BlkCd, BlkName From Tavo2K_Block Where Length(?) = 7 And Length(?) = 4";
    blocks.arguments = 2;
    blocks.scope = "Length(?) = 7 And Length(?) = 4";
    rt::registerPipeline(blocks);
    // A district's schools in the state database: in order, and in none.
    for (const char* table : {"STEP_UP", "STEP_DOWN", "STEP_COPY"})
      runVelka(QString("Create Table %1 (SchCd Varchar(11), Ac_Year Varchar(7), Name Varchar(35))").arg(table));
    runVelka("Create Table STEP_NAMED (SchCd Varchar(11), Ac_Year Varchar(7), Name Varchar(35) Check (Name <> 'B'))");
    const char* rows[][3] = {{"23010000001", "2010-11", "A"},          {"23010000001", "2010-11", "B"},
                             {"23010000002", "2010-11", "C"},          {"23020000001", "2010-11", "OTHER DISTRICT"},
                             {"23010000003", "2009-10", "OTHER YEAR"}};
    for (int i = 0; i < 5; ++i) {
      runVelka("Insert Into STEP_UP Values (?, ?, ?)", {rows[i][0], rows[i][1], rows[i][2]});
      runVelka("Insert Into STEP_DOWN Values (?, ?, ?)", {rows[4 - i][0], rows[4 - i][1], rows[4 - i][2]});
    }
    for (const char* table : {"STEP_UP", "STEP_DOWN"}) {
      rt::PipelineDef schools;
      schools.name = QString("p_step_") + QString(table).mid(5).toLower();
      schools.source = QString("Select SchCd, Ac_Year, Name From %1 Where Ac_Year = ? And Substr(SchCd, 1, 4) Like "
                               "Coalesce(?, '%')").arg(table);
      schools.arguments = 2;
      schools.table = "STEP_COPY";
      schools.columns = QStringList{"SchCd", "Ac_Year", "Name"};
      schools.key = QStringList{"SchCd"};
      schools.scope = "Length(?) = 7 And Length(?) = 4";
      rt::registerPipeline(schools);
      if (QString(table) != "STEP_UP") continue;
      schools.name = "p_step_refused";
      schools.table = "STEP_NAMED";
      rt::registerPipeline(schools);
    }
    rt::app().registerFunction("f_step_builder", [this](const std::vector<rt::Arg>& a) -> rt::Arg {
      trace_ << "build " + rt::argText(a, 0) + " " + rt::argText(a, 1);
      return 0LL;
    });
    window_ = std::make_unique<dataload::w_transfer>();
    window_->cbx_sup->setChecked(false);
    window_->st_totrows->setText("7");
    w_ = window_->stepWindow();
    w_.year = "2010-11";
    w_.district = "2301";
    w_.check = [this](const QString& name, int status, long long rows) {
      trace_ << QString("check %1 %2 %3 shown %4")
                    .arg(name)
                    .arg(status)
                    .arg(rows)
                    .arg(window_->st_totrows->text());
    };
    w_.log = [this](const QString& line) { trace_ << "log " + line; };
    w_.createTables = [this] { trace_ << "create"; };
    w_.failed = [this](const QString& table) { trace_ << "failed " + table; };
    QObject::connect(window_->lb_1->model(), &QAbstractItemModel::rowsInserted,
                     [this](const QModelIndex&, int first, int) {
                       trace_ << "list " + window_->lb_1->item(first)->text();
                     });
    rt::Pipe::setAfterStart([this](const rt::Pipe&) {
      trace_ << "start " + window_->st_mess->text();
      ++g().pipecounter;
    });
    g().pipecounter = 5;
    g().totpipe = 75;
  }

  std::unique_ptr<dataload::w_transfer> window_;
  velka::StepWindow w_;
  QStringList trace_;
};

TEST_P(StepProcedure, DoesWhatItsRowsSay) {
  const StepCase& c = GetParam();
  g().newdcf = c.newer;
  if (c.fromVelka) g().tran_sorcl = velka();
  long long tot_rows = 40;
  const velka::StepsOutcome out = velka::runSteps(w_, c.steps, tot_rows);
  EXPECT_EQ(trace_, c.trace);
  EXPECT_EQ(ui->texts(), c.boxes);
  EXPECT_EQ(window_->st_totrows->text(), c.totrows);
  EXPECT_EQ(out.stopped, c.stopped);
  EXPECT_EQ(out.failures, c.trace.filter(QRegularExpression("^failed ")).size());
  for (const auto& box : ui->boxes) EXPECT_EQ(box.title, "VELKA - Transfer data");
}

INSTANTIATE_TEST_SUITE_P(Cases, StepProcedure, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velka::test
