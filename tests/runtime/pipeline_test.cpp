// The pipeline engine on every destination engine, from a SQLite source:
// atomic starts, replace scopes, twins that update by key, the failure
// codes, and the counters it keeps current.
#include "runtime/pipeline.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/controls.h"
#include "runtime/datawindow.h"
#include "runtime/window.h"
#include "tests/support/db_engines.h"

namespace {

using rt::Pipe;
using rt::PipelineDef;
using rt::db::Transaction;
using rt::db::Value;

// A window with the counters a pipeline keeps current.
class Counters : public rt::Window {
 public:
  // The controls are created with the window as their parent. The fixture hands dw_error to each
  // start that should show its refusals; the three texts are read back by the cases.
  Counters() : rt::Window("w_counters", rt::WindowKind::Popup) {
    st_read = new rt::StaticText(this, "st_read", "", {0, 0, 100, 60});
    st_written = new rt::StaticText(this, "st_written", "", {0, 60, 100, 60});
    st_error = new rt::StaticText(this, "st_error", "", {0, 120, 100, 60});
    dw_error = new rt::DataWindow(this, "dw_error", {0, 200, 1000, 500});
  }
  rt::StaticText* st_read;
  rt::StaticText* st_written;
  rt::StaticText* st_error;
  rt::DataWindow* dw_error;
};

// Declared ahead because the two types need each other: a case's body takes the fixture, and the
// fixture derives from a template over the case.
class PipelineTest;
struct PipeCase {
  const char* name;
  // A plain function pointer, so the lambdas in kCases cannot capture. What they need comes
  // through the fixture.
  void (*body)(PipelineTest&);
};
// GoogleTest finds this by the argument's namespace and prints the case's name with it. Without
// it, a failing parameter would be shown as raw bytes.
void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }

// Holds both ends of a copy: src, a SQLite file made anew for each test, and dst(), the session of
// the engine under test. The cases start pipelines through start() or startFrom() and check the
// outcome mostly through new sessions, which see committed rows only.
class PipelineTest : public testdb::EngineCaseTest<PipeCase> {
 public:
  void SetUp() override {
    testdb::EngineCaseTest<PipeCase>::SetUp();
    // A skip or a fatal failure in the base's SetUp ends that function and not this one, so it has
    // to be asked for here before the session is used.
    if (IsSkipped() || HasFatalFailure()) return;
    src.DBMS = "SQLite";
    src.Database = dir.path() + "/source.db";
    src.DBParm = "Create=Yes";
    ASSERT_EQ(src.connect(), 0) << src.SQLErrText.toStdString();
    source("Create Table Tavo_Unit (Code Varchar(3) , Name Varchar(20), Yr Varchar(7))");
    source("Create Table Tavo_Owner (DistCd Varchar(4))");
    // The district code goes in front of each unit's code: '2301' and '001' make the key
    // '2301001', which fills the 7 characters of UnitCd.
    source("Insert Into Tavo_Owner Values ('2301')");
    // Codes are padded to three digits, '001' to '005', so that their order as text is also their
    // order as numbers.
    for (int i = 1; i <= 5; ++i)
      source("Insert Into Tavo_Unit Values (?, ?, ?)",
             {QString("%1").arg(i, 3, 10, QChar('0')), QString("UNIT %1").arg(i), "2010-11"});
    // Extra may be Null, as p_unit does not fill it. Name may be Null as well, which the twin
    // needs for the rows it adds without one.
    dest("Create Table Velka_Unit (UnitCd Varchar(7) Not Null, Yr Varchar(7) Not Null, "
         "Name Varchar(20), Extra Integer, Primary Key (UnitCd, Yr))");
    // Rows of another district and of another year, which no start may touch.
    dest("Insert Into Velka_Unit Values ('2302001', '2010-11', 'OTHER DISTRICT', Null)");
    dest("Insert Into Velka_Unit Values ('2301001', '2009-10', 'OTHER YEAR', Null)");
    // Committed, so that the sessions opened for checking see these rows and no failed start can
    // roll them back.
    ASSERT_EQ(dst().commit(), 0);

    PipelineDef d;
    d.name = "p_unit";
    d.source =
        "Select o.DistCd || u.Code, u.Yr, u.Name From Tavo_Unit u, Tavo_Owner o Where u.Yr = ?";
    d.arguments = 1;
    d.table = "Velka_Unit";
    // Matched to the select by position: the joined code goes to UnitCd, u.Yr to Yr and u.Name to
    // Name.
    d.columns = {"UnitCd", "Yr", "Name"};
    d.key = {"UnitCd", "Yr"};
    // The rows a start replaces. The first placeholder takes the DistCd read by scopeValues and
    // the second the start's argument. With '2301' and '2010-11' the row 2302001 fails the first
    // test and 2301001 of 2009-10 the second, so both stay.
    d.scope = "Substr(UnitCd, 1, 4) = ? And Yr = ?";
    // Runs on the source. An owner that is Null there makes the start fail, as
    // SourceThatDoesNotNameItsOwnerWritesNothing checks.
    d.scopeValues = "Select DistCd From Tavo_Owner";
    rt::registerPipeline(d);
    // A twin that fills another cell of the rows the first one wrote.
    PipelineDef twin;
    twin.name = "P_Unit_Extra";
    twin.source = "Select o.DistCd || u.Code, u.Yr, 7 From Tavo_Unit u, Tavo_Owner o Where u.Yr = ?";
    twin.arguments = 1;
    twin.table = "Velka_Unit";
    twin.columns = {"UnitCd", "Yr", "Extra"};
    twin.key = {"UnitCd", "Yr"};
    // Rows are found by key and updated, or inserted when missing. No scope is set, so nothing is
    // deleted first, and since Name is not among the columns a row that exists keeps its name.
    twin.mode = rt::db::WriteMode::Upsert;
    rt::registerPipeline(twin);
  }

  Transaction& dst() { return session(); }
  std::unique_ptr<Transaction> otherSession() { return newSession(); }
  bool onPostgres() const { return engine() == testdb::DbEngine::PostgreSQL; }
  bool onOdbc() const { return engine() == testdb::DbEngine::ODBC; }
  // Commits after each statement, so the source file holds the row before a start reads it. A case
  // that wants an open transaction on the source calls src.execute() directly.
  void source(const QString& sql, const std::vector<Value>& v = {}) {
    ASSERT_EQ(src.execute(sql, v), 0) << src.SQLErrText.toStdString();
    ASSERT_EQ(src.commit(), 0);
  }
  // Does not commit, unlike source(). Callers commit when another session has to see the change,
  // and the case about pending work depends on its staying open.
  void dest(const QString& sql) { ASSERT_EQ(dst().execute(sql), 0) << dst().SQLErrText.toStdString(); }
  // Reads through a new session, so a value seen here has been committed. A select that finds no
  // row passes with an empty text; a negative result fails the check.
  QString destValue(const QString& sql) {
    auto other = newSession();
    QString v;
    EXPECT_GE(other->selectInto(sql, {}, {v}), 0) << other->SQLErrText.toStdString();
    return v;
  }
  QString district() { return destValue("Select Count(*) From Velka_Unit Where Substr(UnitCd, 1, 4) = '2301' And Yr = '2010-11'"); }
  // Stays "2" as long as the two rows seeded outside the scope are there with their names.
  QString untouched() {
    return destValue("Select Count(*) From Velka_Unit Where Name In ('OTHER DISTRICT', 'OTHER YEAR')");
  }
  int start(const QString& name, const QString& year = "2010-11") { return startFrom(src, name, year); }
  // The same Pipe serves the whole test, so its refusals, counts and last error are those of the
  // latest start. The year is the one argument p_unit and the pipelines derived from it take.
  int startFrom(Transaction& from, const QString& name, const QString& year = "2010-11") {
    pipe.dataobject = name;
    return pipe.start(from, dst(), w.dw_error, year);
  }
  // A table derived from Velka_Unit inside the destination's database, and
  // its pipeline; `name` of the year's units in upper case.
  void derivedTable() {
    // The checks refuse on SQLite what the declared types refuse on
    // PostgreSQL.
    dest("Create Table Velka_Unit_Name (UnitCd Varchar(7) Not Null, Yr Varchar(7) Not Null, "
         "Name Varchar(20) Not Null Constraint Name_Length Check (Length(Name) <= 20), "
         "Len Integer Constraint Len_Whole Check (Len = Cast(Len As Integer) And Len Between -2147483648 And "
         "2147483647), Primary Key (UnitCd, Yr))");
    // In the scope of 2010-11 with a key the selection does not give, so a successful start
    // removes it. The row of 2009-10 added next must outlast it.
    dest("Insert Into Velka_Unit_Name (UnitCd, Yr, Name) Values ('2301009', '2010-11', 'REPLACED')");
    dest("Insert Into Velka_Unit_Name (UnitCd, Yr, Name) Values ('2301009', '2009-10', 'KEPT')");
    ASSERT_EQ(dst().commit(), 0);
    // Starts from a copy of p_unit, so the argument count, the columns and the key carry over and
    // only what differs is set.
    PipelineDef d = *rt::findPipeline("p_unit");
    d.name = "p_unit_name";
    d.source = "Select UnitCd, Yr, Upper(Name) From Velka_Unit Where Yr = ?";
    d.table = "Velka_Unit_Name";
    // One placeholder, filled by the argument. With scopeValues left set there would be a district
    // value and no place for it.
    d.scope = "Yr = ?";
    d.scopeValues.clear();
    rt::registerPipeline(d);
  }
  // Rows of the destination's database that tables are derived from, with
  // an unconstrained Numeric and a Double Precision cell, and the
  // pipelines that derive Velka_Unit_Name from them: its names and Len
  // from Cell, and twins that complete its rows' Len from Cell or Share
  // (the name only for a row they add).
  void derivedSource() {
    derivedTable();
    // Looser than the table derived from it: no primary key, no Not Null and names of up to 40
    // characters. Rows can thus be stored here that Velka_Unit_Name must refuse.
    dest("Create Table Velka_Unit_Src (UnitCd Varchar(7), Yr Varchar(7), Name Varchar(40), Cell Numeric, "
         "Share Double Precision)");
    // arg() fills each %1 in the text, so i = 3 gives '2301003', 'UNIT 3' and Cell 3, with Share 1
    // throughout.
    for (int i = 1; i <= 5; ++i)
      dest(QString("Insert Into Velka_Unit_Src Values ('230100%1', '2010-11', 'UNIT %1', %1, 1)").arg(i));
    ASSERT_EQ(dst().commit(), 0);
    PipelineDef d = *rt::findPipeline("p_unit_name");
    d.name = "p_src_name";
    d.source = "Select UnitCd, Yr, Name, Cell From Velka_Unit_Src Where Yr = ?";
    d.columns = {"UnitCd", "Yr", "Name", "Len"};
    rt::registerPipeline(d);
    // Copied from the upserting twin, so it has no scope and deletes nothing.
    PipelineDef twin = *rt::findPipeline("p_unit_extra");
    twin.name = "p_src_len";
    twin.source = "Select UnitCd, Yr, Cast(Name As Varchar(20)), Cell From Velka_Unit_Src Where Yr = ?";
    twin.table = "Velka_Unit_Name";
    twin.columns = {"UnitCd", "Yr", "Name", "Len"};
    // Name is written when the row is added and left alone when it is updated. A row stored as
    // 'UNIT 4' keeps that name even if the source now says 'RENAMED'.
    twin.insertOnly = {"Name"};
    rt::registerPipeline(twin);
    twin.name = "p_src_share";
    twin.source = "Select UnitCd, Yr, Name, Share From Velka_Unit_Src Where Yr = ?";
    rt::registerPipeline(twin);
  }
  // The refusals of a start of `name` from another session, and the code
  // it ended with, "code|key: reason|...".
  QString refusedBy(const QString& name) {
    // The source is another session of the destination's database, so the caller has to commit its
    // changes first.
    auto other = otherSession();
    QStringList out{QString::number(startFrom(*other, name))};
    for (const rt::Refusal& r : pipe.refusals()) out << r.key + ": " + r.reason;
    return out.join("|");
  }
  // Like names(), with Len behind it. Joining a Null would make the whole text Null, hence the
  // Coalesce: the row of 2009-10 reads '2301009 2009-10 KEPT -'.
  QString names4() {
    return joined("Select UnitCd || ' ' || Yr || ' ' || Name || ' ' || Coalesce(Cast(Len As Varchar(9)), '-') "
                  "From Velka_Unit_Name Order By UnitCd, Yr");
  }

  // The first cells of the rows `sql` gives, joined by ", ".
  QString joined(const QString& sql) {
    // A query that cannot be opened fails the check and gives an empty text, so the loop is not
    // entered with a null result.
    auto other = newSession();
    QStringList cells;
    std::vector<Value> row;
    auto q = other->query(sql);
    EXPECT_TRUE(q) << other->SQLErrText.toStdString();
    while (q && q->next(row) == 0) cells << row[0].toQString();
    return cells.join(", ");
  }
  QString names() { return joined("Select UnitCd || ' ' || Yr || ' ' || Name From Velka_Unit_Name Order By UnitCd, Yr"); }

  // Declared before src so that it is destroyed after it: the connection to source.db is closed
  // before the directory is removed.
  QTemporaryDir dir;
  Transaction src;
  Counters w;
  Pipe pipe;
};

TEST_P(PipelineTest, Holds) { param().body(*this); }

const std::vector<PipeCase> kCases = {
    {"CopiesTheRowsWithTheirOwnersCodeAndKeepsTheCountersCurrent",
     [](PipelineTest& f) {
       ASSERT_EQ(f.start("P_UNIT"), 1) << f.pipe.lastError().toStdString();  // any letter case
       EXPECT_EQ(f.district(), "5");
       EXPECT_EQ(f.destValue("Select Name From Velka_Unit Where UnitCd = '2301003' And Yr = '2010-11'"),
                 "UNIT 3");
       EXPECT_EQ(f.untouched(), "2");
       EXPECT_EQ(f.w.st_read->text(), "5");
       EXPECT_EQ(f.w.st_written->text(), "5");
       EXPECT_EQ(f.w.st_error->text(), "0");
       EXPECT_EQ(f.w.dw_error->rowCount(), 0);
     }},
    {"AgainReplacesTheDistrictsRowsOfTheYearOnly",
     [](PipelineTest& f) {
       ASSERT_EQ(f.start("p_unit"), 1);
       // Takes a row from the source after it was copied. The next start deletes the scope's five
       // rows and writes four, and the start after that must end with the same four.
       f.source("Delete From Tavo_Unit Where Code = '005'");
       ASSERT_EQ(f.start("p_unit"), 1) << f.pipe.lastError().toStdString();
       ASSERT_EQ(f.start("p_unit"), 1);
       EXPECT_EQ(f.district(), "4");  // the row the source no longer has is gone
       EXPECT_EQ(f.untouched(), "2");
     }},
    {"TwinUpdatesTheRowsItFindsAndInsertsOnlyMissingOnes",
     [](PipelineTest& f) {
       ASSERT_EQ(f.start("p_unit"), 1);
       // In the source but not yet in the destination, so the twin meets five rows to update and
       // one to insert.
       f.source("Insert Into Tavo_Unit Values ('006', 'UNIT 6', '2010-11')");
       ASSERT_EQ(f.start("p_unit_extra"), 1) << f.pipe.lastError().toStdString();
       EXPECT_EQ(f.district(), "6");
       EXPECT_EQ(f.destValue("Select Count(*) From Velka_Unit Where Extra = 7"), "6");
       EXPECT_EQ(f.destValue("Select Name From Velka_Unit Where UnitCd = '2301002' And Yr = '2010-11'"),
                 "UNIT 2");
     }},
    {"ReadsTheSourcesTablesEvenWhereTheDestinationHasOnesOfTheSameNames",
     [](PipelineTest& f) {
       // Between two SQLite files the source is attached to the
       // destination's session, where this table would be found first.
       f.dest("Create Table Tavo_Owner (DistCd Varchar(4))");
       // Were this table read, the keys would become 9999001 and so on. The check for keys like
       // '9999%' catches that, and the count of five for district 2301 confirms the right owner.
       f.dest("Insert Into Tavo_Owner Values ('9999')");
       ASSERT_EQ(f.dst().commit(), 0);
       ASSERT_EQ(f.start("p_unit"), 1) << f.pipe.lastError().toStdString();
       EXPECT_EQ(f.district(), "5");
       EXPECT_EQ(f.destValue("Select Count(*) From Velka_Unit Where UnitCd Like '9999%'"), "0");
       EXPECT_FALSE(f.pipe.copiedWhole());
     }},
    {"SourceRowsOfAnOpenTransactionOfTheSourceAreRead",
     [](PipelineTest& f) {
       // The file does not hold them yet: the rows come from the session.
       ASSERT_EQ(f.src.execute("Insert Into Tavo_Unit Values ('006', 'UNIT 6', '2010-11')"), 0);
       ASSERT_EQ(f.start("p_unit"), 1) << f.pipe.lastError().toStdString();
       EXPECT_EQ(f.district(), "6");
       ASSERT_EQ(f.src.rollback(), 0);
     }},
    {"RefusedRowRollsEverythingBackAndShowsTheRowWithTheReason",
     [](PipelineTest& f) {
       // Leaves five good rows in place, so the failed start below has something to delete and
       // then to give back.
       ASSERT_EQ(f.start("p_unit"), 1);
       // Two source rows with one code: the second cannot be written.
       f.source("Insert Into Tavo_Unit Values ('002', 'TWIN OF 2', '2010-11')");
       // Changes a row that has no conflict of its own. If the failed start left part of its work,
       // 2301001 would read 'CHANGED'.
       f.source("Update Tavo_Unit Set Name = 'CHANGED' Where Code = '001'");
       EXPECT_EQ(f.start("p_unit"), rt::kPipeDestinationError);
       EXPECT_EQ(f.district(), "5");
       EXPECT_EQ(f.destValue("Select Name From Velka_Unit Where UnitCd = '2301001' And Yr = '2010-11'"),
                 "UNIT 1");  // nothing of the failed start stays
       // The error grid shows the refused row under the pipeline's own columns with Error as the
       // last one, so item(1, 4) is the reason.
       ASSERT_EQ(f.w.dw_error->rowCount(), 1);
       EXPECT_EQ(f.w.dw_error->columns(), (QStringList{"UnitCd", "Yr", "Name", "Error"}));
       EXPECT_EQ(f.w.dw_error->item(1, 1), "2301002");
       EXPECT_FALSE(f.w.dw_error->item(1, 4).isEmpty());
       EXPECT_EQ(f.w.st_error->text(), "1");
       // Back at 0 although other rows may have been written before the refusal: the counter tells
       // what stays.
       EXPECT_EQ(f.w.st_written->text(), "0");
       EXPECT_EQ(f.untouched(), "2");
     }},
    {"FailureCodesSayWhatWentWrong",
     [](PipelineTest& f) {
       EXPECT_EQ(f.start("p_nothing"), rt::kPipeOpenFailed);
       f.pipe.dataobject = "p_unit";
       // p_unit takes one argument and the year is left out here.
       EXPECT_EQ(f.pipe.start(f.src, f.dst(), f.w.dw_error), rt::kPipeWrongArguments);

       PipelineDef d = *rt::findPipeline("p_unit");
       d.name = "p_fewer";
       // The select gives three columns and the list now names two.
       d.columns = {"UnitCd", "Yr"};
       rt::registerPipeline(d);
       EXPECT_EQ(f.start("p_fewer"), rt::kPipeColumnMismatch);

       // Taken afresh from p_unit, so that the change made for the step before does not come
       // along.
       d = *rt::findPipeline("p_unit");
       d.name = "p_no_source";
       d.source = "Select Code, Yr, Name From Tavo_Missing Where Yr = ?";
       rt::registerPipeline(d);
       EXPECT_EQ(f.start("p_no_source"), rt::kPipeSourceError);
       EXPECT_FALSE(f.pipe.lastError().isEmpty());

       d = *rt::findPipeline("p_unit");
       d.name = "p_no_table";
       d.table = "Velka_Missing";
       // Without a scope there is no delete to run on the missing table, so the answer is about
       // the table itself.
       d.scope.clear();
       rt::registerPipeline(d);
       EXPECT_EQ(f.start("p_no_table"), rt::kPipeTableMissing);

       // Never connected. The start also gets a null error grid here and still has to return its
       // code.
       Transaction unconnected;
       f.pipe.dataobject = "p_unit";
       EXPECT_EQ(f.pipe.start(unconnected, f.dst(), nullptr, "2010-11"), rt::kPipeMissingConnection);
       EXPECT_EQ(f.untouched(), "2");
     }},
    {"SourceThatDoesNotNameItsOwnerWritesNothing",
     [](PipelineTest& f) {
       ASSERT_EQ(f.start("p_unit"), 1);
       // With a Null district the joined keys would be Null and the scope would match no row. The
       // start has to stop at this, and the five rows of the earlier start stay.
       f.source("Update Tavo_Owner Set DistCd = Null");
       EXPECT_EQ(f.start("p_unit"), rt::kPipeSourceError);
       EXPECT_EQ(f.district(), "5");
     }},
    {"PendingWorkOfTheCallerSurvivesAFailedStart",
     [](PipelineTest& f) {
       // Left uncommitted in the destination's session. Two failing starts follow: one whose
       // pipeline is unknown, and one that gets as far as a duplicate key and rolls back.
       f.dest("Insert Into Velka_Unit Values ('2399001', '2010-11', 'PENDING', Null)");
       EXPECT_EQ(f.start("p_nothing_here"), rt::kPipeOpenFailed);
       f.source("Insert Into Tavo_Unit Values ('001', 'DUPLICATE', '2010-11')");
       EXPECT_EQ(f.start("p_unit"), rt::kPipeDestinationError);
       // Seen from another session, so the pending row is committed by now although this case
       // never commits it. A caller cannot count on rolling back such work after a start.
       EXPECT_EQ(f.destValue("Select Count(*) From Velka_Unit Where Name = 'PENDING'"), "1");
     }},
    {"DerivedTableInsideTheDatabaseFromItsOwnSessionOrAnother",
     [](PipelineTest& f) {
       f.derivedTable();
       ASSERT_EQ(f.start("p_unit"), 1);
       auto other = f.otherSession();
       // The same copy is run twice, and the second start replaces the six rows of the first, so
       // the expected names and counters are equal for both.
       for (Transaction* from : {&f.dst(), other.get()}) {
         SCOPED_TRACE(from == other.get() ? "another session" : "its own session");
         // The years, and the names the selection makes (of any length,
         // for a column of 20 characters).
         const bool years = from == &f.dst();
         // Columns are counted from 0, so 1 is Yr and 2 is Name.
         f.pipe.countDistinct(years ? 1 : 2);
         ASSERT_EQ(f.startFrom(*from, "p_unit_name"), 1) << f.pipe.lastError().toStdString();
         // Only the rows it wrote: not the other year's row it read past.
         EXPECT_TRUE(f.pipe.distinct().adjacent);
         // All rows share one year. The names are UNIT 1 to UNIT 5 and OTHER DISTRICT, which the
         // scope by year alone lets in, and that makes 6.
         EXPECT_EQ(f.pipe.distinct().count, years ? 1 : 6);
         EXPECT_EQ(f.names(),
                   "2301001 2010-11 UNIT 1, 2301002 2010-11 UNIT 2, 2301003 2010-11 UNIT 3, 2301004 2010-11 UNIT 4, "
                   "2301005 2010-11 UNIT 5, 2301009 2009-10 KEPT, 2302001 2010-11 OTHER DISTRICT");
         EXPECT_EQ(f.w.st_read->text(), "6");
         EXPECT_EQ(f.w.st_written->text(), "6");
         // SQLite and PostgreSQL copy them in one statement of the
         // destination's session.
         EXPECT_EQ(f.pipe.copiedWhole(), !f.onOdbc());
       }
     }},
    {"DerivedRowTheTableRefusesIsNamedAndNothingOfTheStartStays",
     [](PipelineTest& f) {
       f.derivedTable();
       // Velka_Unit accepts a Null name, Velka_Unit_Name does not, so Upper(Name) gives a row the
       // target must refuse.
       f.dest("Insert Into Velka_Unit Values ('2301007', '2010-11', Null, Null)");
       ASSERT_EQ(f.dst().commit(), 0);
       auto other = f.otherSession();
       EXPECT_EQ(f.startFrom(*other, "p_unit_name"), rt::kPipeDestinationError);
       // 'REPLACED' lies in the scope and was due for deletion. That it is still here shows the
       // delete was undone with the rest.
       EXPECT_EQ(f.names(), "2301009 2009-10 KEPT, 2301009 2010-11 REPLACED");
       ASSERT_EQ(f.pipe.refusals().size(), 1u);
       EXPECT_EQ(f.pipe.refusals()[0].key, "UnitCd 2301007, Yr 2010-11");
       EXPECT_FALSE(f.pipe.refusals()[0].reason.isEmpty());
       EXPECT_EQ(f.w.dw_error->rowCount(), 1);
       // A start that ends in a refusal does not count as copied in one statement, whatever the
       // engine.
       EXPECT_FALSE(f.pipe.copiedWhole());
     }},
    {"DerivedTwinCompletesTheRowsAndCountsTheRowsItWrote",
     [](PipelineTest& f) {
       f.derivedSource();
       auto other = f.otherSession();
       // Fills Len with 1 to 5 from Cell, so that the twin below finds five rows to complete.
       ASSERT_EQ(f.startFrom(*other, "p_src_name"), 1) << f.pipe.lastError().toStdString();
       f.dest("Update Velka_Unit_Src Set Cell = 40, Name = 'RENAMED' Where UnitCd = '2301004'");
       f.dest("Insert Into Velka_Unit_Src Values ('2301006', '2010-11', 'UNIT 6', 6, 1)");
       ASSERT_EQ(f.dst().commit(), 0);
       // A whole Numeric goes into the Integer column; a numbered column is
       // not counted as the rows pass.
       f.pipe.countDistinct(3);
       ASSERT_EQ(f.startFrom(*other, "p_src_len"), 1) << f.pipe.lastError().toStdString();
       EXPECT_FALSE(f.pipe.distinct().adjacent);
       // Row 2301004 has the new Len 40 and its old name, as Name is insert-only, while 2301006 is
       // added with its name. The row of 2009-10 is outside the selection and keeps its Null Len.
       EXPECT_EQ(f.names4(),
                 "2301001 2010-11 UNIT 1 1, 2301002 2010-11 UNIT 2 2, 2301003 2010-11 UNIT 3 3, "
                 "2301004 2010-11 UNIT 4 40, 2301005 2010-11 UNIT 5 5, 2301006 2010-11 UNIT 6 6, "
                 "2301009 2009-10 KEPT -");
       // Each row inserted or updated once.
       EXPECT_EQ(f.w.st_read->text(), "6");
       EXPECT_EQ(f.w.st_written->text(), "6");
       EXPECT_EQ(f.pipe.copiedWhole(), !f.onOdbc());
       // The names it reads are counted, not those the rows keep.
       f.dest("Update Velka_Unit_Src Set Name = 'UNIT 4' Where UnitCd In ('2301004', '2301005')");
       ASSERT_EQ(f.dst().commit(), 0);
       f.pipe.countDistinct(2);
       ASSERT_EQ(f.startFrom(*other, "p_src_len"), 1) << f.pipe.lastError().toStdString();
       EXPECT_TRUE(f.pipe.distinct().adjacent);
       // The source now gives UNIT 1, 2, 3, 4, 4 and 6, which are 5 different names. The table
       // still has UNIT 5 in row 2301005, hence the 6 below.
       EXPECT_EQ(f.pipe.distinct().count, 5);
       EXPECT_EQ(f.joined("Select Count(Distinct Name) From Velka_Unit_Name Where Yr = '2010-11'"), "6");
       EXPECT_EQ(f.pipe.copiedWhole(), !f.onOdbc());
     }},
    {"DerivedRowTheTableRefusesIsNamedWithTheReasonOfTheRowPath",
     [](PipelineTest& f) {
       f.derivedSource();
       auto other = f.otherSession();
       ASSERT_EQ(f.startFrom(*other, "p_src_name"), 1) << f.pipe.lastError().toStdString();
       // The state each refused start has to leave as it was. The cases share it, so the source is
       // put back at the end of each turn.
       const QString before = f.names4();
       const bool pg = f.onPostgres();
       // Each case spoils one row of Velka_Unit_Src, names the pipeline that then fails on it, and
       // gives the key and part of the reason to expect.
       struct {
         const char* name;
         const char* pipeline;
         const char* change;  // of Velka_Unit_Src
         const char* key;
         const char* postgres;  // the reason's words on PostgreSQL
         const char* sqlite;    // on SQLite, natively and through its driver
       } const cases[] = {
           {"a text too long", "p_src_name",
            "Insert Into Velka_Unit_Src Values ('2301006', '2010-11', 'NAME OF TWENTY-ONE CH', 6, 1)",
            "UnitCd 2301006, Yr 2010-11", "value too long for type character varying(20)", "Name_Length"},
           // PostgreSQL's INSERT ... SELECT would round it into the column.
           {"a numeric's fraction into an integer", "p_src_name",
            "Insert Into Velka_Unit_Src Values ('2301006', '2010-11', 'UNIT 6', 2.5, 1)", "UnitCd 2301006, Yr 2010-11",
            "invalid input syntax for type integer: \"2.5\"", "Len_Whole"},
           {"a double's fraction into an integer, completing a row", "p_src_share",
            "Update Velka_Unit_Src Set Share = 0.25 Where UnitCd = '2301005'", "UnitCd 2301005, Yr 2010-11",
            "invalid input syntax for type integer: \"0.25\"", "Len_Whole"},
           {"no key", "p_src_name", "Insert Into Velka_Unit_Src Values (Null, '2010-11', 'UNIT 6', 6, 1)",
            "UnitCd , Yr 2010-11", "null value in column \"unitcd\"",
            "NOT NULL constraint failed: Velka_Unit_Name.UnitCd"},
           {"a twin's new row without a name", "p_src_len",
            "Insert Into Velka_Unit_Src Values ('2301006', '2010-11', Null, 6, 1)", "UnitCd 2301006, Yr 2010-11",
            "null value in column \"name\"", "NOT NULL constraint failed: Velka_Unit_Name.Name"},
           {"an integer out of range, completing a row", "p_src_len",
            "Update Velka_Unit_Src Set Cell = 3000000000 Where UnitCd = '2301005'", "UnitCd 2301005, Yr 2010-11",
            "value \"3000000000\" is out of range for type integer", "Len_Whole"},
       };
       for (const auto& c : cases) {
         SCOPED_TRACE(c.name);
         f.dest(c.change);
         // The start reads from another session, which sees the change only once it is committed.
         ASSERT_EQ(f.dst().commit(), 0);
         const QString whole = f.refusedBy(c.pipeline);
         EXPECT_FALSE(f.pipe.copiedWhole());
         EXPECT_EQ(f.names4(), before);  // nothing of the start stays
         ASSERT_EQ(f.pipe.refusals().size(), 1u) << whole.toStdString();
         EXPECT_EQ(f.pipe.refusals()[0].key, c.key);
         EXPECT_TRUE(f.pipe.refusals()[0].reason.contains(pg ? c.postgres : c.sqlite)) << whole.toStdString();
         // Exactly what the rows one by one say.
         Pipe::setCopyInOneStatement(false);
         // The same start with the single statement turned off, so the rows go one by one. Code,
         // key and wording must match those of the first run, so a caller cannot tell from a
         // refusal which way was taken.
         const QString byRows = f.refusedBy(c.pipeline);
         // The switch is static and holds for each Pipe, so it is turned on again before anything
         // else starts.
         Pipe::setCopyInOneStatement(true);
         EXPECT_EQ(whole, byRows);
         EXPECT_EQ(whole.section('|', 0, 0).toInt(), rt::kPipeDestinationError);
         // Removes what an Insert of the cases added: the row without a key or the sixth unit.
         f.dest("Delete From Velka_Unit_Src Where UnitCd Is Null Or UnitCd = '2301006'");
         // Restores the cells an Update of the cases changed. The seventh character of the key is
         // the unit's number, so '2301005' gets Cell 5 again.
         f.dest("Update Velka_Unit_Src Set Share = 1, Cell = Cast(Substr(UnitCd, 7, 1) As Integer)");
         ASSERT_EQ(f.dst().commit(), 0);
       }
     }},
    {"TemporaryTableOfTheDestinationsSessionIsNotReadForTheSource",
     [](PipelineTest& f) {
       f.derivedTable();
       // Has to run before the temporary table exists. It writes to Velka_Unit through the
       // destination's session, where that name would afterwards mean the temporary one.
       ASSERT_EQ(f.start("p_unit"), 1);
       // The source's session reads the database's Velka_Unit.
       f.dest("Create Temporary Table Velka_Unit (UnitCd Varchar(7), Yr Varchar(7), Name Varchar(20))");
       // A temporary table hides the permanent one of the same name within its session, so this
       // row goes to the temporary table. Other sessions do not see it.
       f.dest("Insert Into Velka_Unit Values ('2301008', '2010-11', 'TEMPORARY')");
       ASSERT_EQ(f.dst().commit(), 0);
       auto other = f.otherSession();
       ASSERT_EQ(f.startFrom(*other, "p_unit_name"), 1) << f.pipe.lastError().toStdString();
       // No 'TEMPORARY' among the names: the rows are those the source's session sees in the
       // database.
       EXPECT_EQ(f.joined("Select Name From Velka_Unit_Name Where Yr = '2010-11' Order By UnitCd"),
                 "UNIT 1, UNIT 2, UNIT 3, UNIT 4, UNIT 5, OTHER DISTRICT");
       EXPECT_FALSE(f.pipe.copiedWhole());
     }},
    {"SelectionOfTheTableItReplacesReadsItsRowsAsCommitted",
     [](PipelineTest& f) {
       // The source's session does not see the replace scope's delete of
       // the destination's session, through a view neither.
       f.dest("Create View Velka_Unit_All As Select UnitCd, Yr, Name From Velka_Unit");
       ASSERT_EQ(f.dst().commit(), 0);
       PipelineDef d = *rt::findPipeline("p_unit");
       d.name = "p_unit_renamed";
       // The target is still Velka_Unit, now read through the view, so the start deletes the very
       // rows it selects.
       d.source = "Select UnitCd, Yr, 'R ' || Name From Velka_Unit_All Where Yr = ?";
       d.scope = "Yr = ?";
       d.scopeValues.clear();
       rt::registerPipeline(d);
       auto other = f.otherSession();
       ASSERT_EQ(f.startFrom(*other, "p_unit_renamed"), 1) << f.pipe.lastError().toStdString();
       // p_unit has not run in this case, so 2302001 is the one row of the year. Had the selection
       // seen the delete, it would have given nothing; instead the row comes back renamed.
       EXPECT_EQ(f.joined("Select Name From Velka_Unit Where Yr = '2010-11' Order By UnitCd"), "R OTHER DISTRICT");
       EXPECT_FALSE(f.pipe.copiedWhole());
     }},
    {"CountsTheDistinctValuesOfAColumnAsTheRowsPassWhileTheyComeInOrder",
     [](PipelineTest& f) {
       // A sixth row without a name: it adds a code, adds no year and must not add to the names.
       f.source("Insert Into Tavo_Unit Values ('006', Null, '2010-11')");
       struct {
         const char* name;
         int column;
         long long count;
       } const counts[] = {{"codes", 0, 6}, {"years", 1, 1}, {"names, the NULL not counted", 2, 5}};
       for (const auto& c : counts) {
         SCOPED_TRACE(c.name);
         f.pipe.countDistinct(c.column);
         ASSERT_EQ(f.start("p_unit"), 1) << f.pipe.lastError().toStdString();
         EXPECT_TRUE(f.pipe.distinct().adjacent);
         EXPECT_EQ(f.pipe.distinct().count, c.count);
       }
       // The request holds for one start.
       ASSERT_EQ(f.start("p_unit"), 1);
       // -1 stands for no column asked for, so countDistinct() has to be called again before each
       // start that needs a count.
       EXPECT_EQ(f.pipe.distinct().column, -1);
       // A code below the last one seen: the count cannot be told.
       PipelineDef d = *rt::findPipeline("p_unit");
       d.name = "p_unit_falling";
       // Turns the order round, so the second key is already below the first. The copy itself must
       // still succeed; just the count is given up.
       d.source += " Order By 1 Desc";
       rt::registerPipeline(d);
       f.pipe.countDistinct(0);
       ASSERT_EQ(f.start("p_unit_falling"), 1) << f.pipe.lastError().toStdString();
       EXPECT_FALSE(f.pipe.distinct().adjacent);
       // Nor of a start that failed.
       f.source("Insert Into Tavo_Unit Values ('006', 'UNIT 6 AGAIN', '2010-11')");
       // The year is the same in all rows and would be counted without trouble, so it is the
       // failure alone that withholds the result.
       f.pipe.countDistinct(1);
       EXPECT_EQ(f.start("p_unit"), rt::kPipeDestinationError);
       EXPECT_FALSE(f.pipe.distinct().adjacent);
     }},
    {"EveryStartIsCountedAfterItsWork",
     [](PipelineTest& f) {
       int after = 0;
       // The hook is static and refers to the local counter, so it must be cleared before this
       // body returns; a later start would otherwise write to a variable that is gone.
       rt::Pipe::setAfterStart([&](const rt::Pipe&) { ++after; });
       f.start("p_unit");
       f.start("p_none");
       rt::Pipe::setAfterStart({});
       // The start of p_unit and that of p_none, which is not registered, both reach the hook, so
       // failed starts count as well.
       EXPECT_EQ(after, 2);
     }},
};

VELKA_CASES_ON_EVERY_ENGINE(PipelineTest, kCases);

}  // namespace
