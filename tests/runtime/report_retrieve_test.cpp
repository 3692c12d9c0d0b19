// A report retrieved through a transaction on every engine: its arguments
// bound, its columns read as their types, and the reasons when it cannot be
// retrieved.
#include <gtest/gtest.h>

#include "runtime/report/report_datawindow.h"
#include "tests/runtime/report_fixture.h"
#include "tests/support/db_engines.h"
#include "tests/support/qt_print.h"

namespace rt::report::test {
namespace {

class ReportRetrieve : public testdb::EngineTest {
 protected:
  void SetUp() override {
    testdb::EngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    db::Transaction& t = session();
    ASSERT_EQ(t.execute("CREATE TABLE schools (dist Varchar(2), year Varchar(7), schools Integer, "
                        "stamp Timestamp)"),
              0)
        << t.SQLErrText.toStdString();
    for (const Row& r : schoolsRows())
      ASSERT_EQ(t.execute("INSERT INTO schools VALUES (?, ?, ?, ?)",
                          {r[0].toDb(), r[1].toDb(), r[2].toDb(), r[3].toDb()}),
                0)
          << t.SQLErrText.toStdString();
    ASSERT_EQ(t.commit(), 0);
    Definition d = schoolsReport();
    d.name = "dw_test_district";
    d.sql = "SELECT dist, year, schools, stamp FROM schools WHERE dist = ? ORDER BY year";
    d.arguments = {{"dist", ColumnType::Text}};
    registerDefinition(d);
  }
};

TEST_P(ReportRetrieve, BindsItsArgumentsAndReadsTheTypes) {
  ReportDataWindow dw(nullptr, "dw_1", {});
  ASSERT_EQ(dw.setDataObject("dw_test_district"), 1);
  dw.setTransObject(&session());
  ASSERT_EQ(dw.retrieve({db::Value("01")}), 3) << session().SQLErrText.toStdString();
  EXPECT_EQ(dw.item(1, 3).kind(), Datum::Kind::Number);
  EXPECT_EQ(dw.item(1, 4).toDateTime(), QDateTime(QDate(2008, 3, 1), QTime(10, 0)));
  EXPECT_EQ(dw.itemText(1, 1), "North");
  EXPECT_EQ(dw.itemText(1, 3), "1,200");
  EXPECT_EQ(dw.retrieve({db::Value("09")}), 0);

  // Without its argument nothing is run, and the report says why.
  EXPECT_EQ(dw.retrieve(), -1);
  EXPECT_EQ(dw.lastError(), "The report dw_test_district takes 1 arguments, not 0.");

  // Cancelled while it reads, the rows shown before stay, and the
  // transaction says why there are no new ones.
  ASSERT_EQ(dw.retrieve({db::Value("01")}), 3);
  {
    CancelEveryTaskAt cancel(2);
    EXPECT_EQ(dw.retrieve({db::Value("02")}), -1);
  }
  EXPECT_EQ(session().SQLErrText, "The retrieve was cancelled.");
  EXPECT_EQ(dw.rowCount(), 3);
  EXPECT_EQ(dw.itemText(1, 1), "North");

  ASSERT_EQ(session().execute("DROP TABLE schools"), 0);
  EXPECT_EQ(dw.retrieve({db::Value("01")}), -1);
  EXPECT_EQ(session().SQLCode, -1);
  EXPECT_TRUE(session().SQLErrText.contains("schools", Qt::CaseInsensitive))
      << session().SQLErrText.toStdString();
  EXPECT_EQ(dw.rowCount(), 0);
}

// A retrieve again with a filter and a sort in force arranges the new rows
// under its own progress: cancelled then, the rows shown before stay.
TEST_P(ReportRetrieve, CancelledWhileTheFilterAndSortInForceApplyKeepsTheRowsShown) {
  ReportDataWindow dw(nullptr, "dw_1", {});
  ASSERT_EQ(dw.setDataObject("dw_test_district"), 1);
  dw.setTransObject(&session());
  ASSERT_EQ(dw.retrieve({db::Value("01")}), 3) << session().SQLErrText.toStdString();
  ASSERT_EQ(dw.setSort("schools A"), 1);
  ASSERT_EQ(dw.sort(), 1);
  ASSERT_EQ(dw.setFilter("schools < 1000"), 1);
  ASSERT_EQ(dw.filter(), 1);
  ASSERT_EQ(dw.rowCount(), 2);
  {
    // South's two rows are read at steps 1 and 2; the filter tests the
    // first of them at step 3.
    CancelEveryTaskAt cancel(3);
    EXPECT_EQ(dw.retrieve({db::Value("02")}), -1);
  }
  EXPECT_EQ(session().SQLErrText, "The retrieve was cancelled.");
  EXPECT_EQ(dw.rowCount(), 2);
  EXPECT_EQ(dw.itemText(1, 3), "5");
  EXPECT_EQ(dw.itemText(2, 3), "30");
  // Gone on with, the new rows are filtered and sorted as the old ones were.
  ASSERT_EQ(dw.retrieve({db::Value("01")}), 3);
  ASSERT_EQ(dw.rowCount(), 2);
  EXPECT_EQ(dw.itemText(1, 3), "5");
}

VELKA_ON_EVERY_ENGINE(ReportRetrieve);

// A column the engine could not type before the query ran: the values read
// give its type, and none of them is lost.
struct ByValues {
  const char* name;
  const char* expression;  // over schools of district 01, by year
  ColumnType type;
  QStringList texts;
  bool sqliteOnly = false;  // values of two kinds in one column
};
void PrintTo(const ByValues& c, std::ostream* os) { *os << c.name; }

const std::vector<ByValues> kByValues = {
    {"WholeNumbers", "schools", ColumnType::Integer, {"1200", "30", "5"}},
    {"AFractionAmongThem", "CASE WHEN year = '2008-09' THEN 2.5 ELSE schools END", ColumnType::Number,
     {"1200", "2.5", "5"}},
    {"DigitsAsText", "dist", ColumnType::Text, {"01", "01", "01"}},
    {"OnlyNulls", "NULL", ColumnType::Text, {"", "", ""}},
    {"TextAfterANumber", "CASE WHEN year = '2008-09' THEN 'none' ELSE schools END", ColumnType::Text,
     {"1200", "none", "5"}, true},
};

class ReportByValues : public testdb::EngineCaseTest<ByValues> {};

TEST_P(ReportByValues, TakesTheTypeOfTheValuesRead) {
  const ByValues& c = param();
  if (c.sqliteOnly && engine() != testdb::DbEngine::SQLite) GTEST_SKIP() << "one kind a column elsewhere";
  db::Transaction& t = session();
  ASSERT_EQ(t.execute("CREATE TABLE schools (dist Varchar(2), year Varchar(7), schools Integer)"), 0)
      << t.SQLErrText.toStdString();
  for (const Row& r : schoolsRows())
    ASSERT_EQ(t.execute("INSERT INTO schools VALUES (?, ?, ?)", {r[0].toDb(), r[1].toDb(), r[2].toDb()}), 0)
        << t.SQLErrText.toStdString();
  ASSERT_EQ(t.commit(), 0);
  ColumnDef v;
  v.name = "v";
  v.typedByValues = true;
  Definition d = tabular("dw_test_byvalues", {v});
  d.sql = QString("SELECT %1 AS v FROM schools WHERE dist = '01' ORDER BY year").arg(c.expression);
  registerDefinition(d);
  ReportDataWindow dw(nullptr, "dw_1", {});
  ASSERT_EQ(dw.setDataObject("dw_test_byvalues"), 1);
  dw.setTransObject(&t);
  ASSERT_EQ(dw.retrieve(), 3) << t.SQLErrText.toStdString();
  EXPECT_EQ(dw.definition().columns[0].type, c.type);
  QStringList texts;
  for (int r = 1; r <= 3; ++r) texts << dw.itemText(r, 1);
  EXPECT_EQ(texts, c.texts);
}

VELKA_CASES_ON_EVERY_ENGINE(ReportByValues, kByValues);

}  // namespace
}  // namespace rt::report::test
