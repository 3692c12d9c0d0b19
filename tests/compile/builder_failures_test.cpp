// What a failing statement does: the builder's own messages where the
// builder reports it, flagerror set in every case (also where nothing is
// shown), the builder's result, and what it still does afterwards. Also the
// clean-up before a compilation and the enrolment-class view.
#include "compile/control/enrolment_view.h"
#include "shared/globals.h"
#include "tests/compile/compile_fixture.h"

namespace velka::test {
namespace {

void writeOneSchoolAndVillage(const std::function<void(const QString&)>& exec) {
  exec("INSERT INTO VELKA_DISTRICT (DistCd, DistName) VALUES ('2301', 'NORTHVALE')");
  exec("INSERT INTO VELKA_BLOCK (BlkCd, BlkName) VALUES ('230101', 'RIVERSIDE')");
  exec("INSERT INTO VELKA_KEYVAR (SchCd, Ac_Year, DistCd, DistName, BlkCd, VilCd, SchCat, SchMgt, RurUrb, "
       "CheckBit) VALUES ('23010100101', :y, '2301', 'NORTHVALE', '230101', '230101001', 1, 1, 1, 0)");
  exec("INSERT INTO VELKA_TOTENROLMENT (SchCd, Ac_Year, C1_TOTB) VALUES ('23010100101', :y, 12)");
  exec("INSERT INTO VELKA_CYCLE (Ac_Year, StatCd, PrLimit) VALUES (:y, '23', 5)");
  exec("INSERT INTO VELKA_VILMASTER (VILCD, AC_YEAR, HABITATION, CHECKBIT) VALUES ('230101001', :y, 2, 0)");
}

struct Failure {
  const char* name;
  std::vector<const char*> setup;
  std::vector<const char*> calls;  // builders, in order; the last one's result is checked
  QStringList titles;              // every message box, in order
  long long result;                // -1: the builder returns nothing
  const char* query;               // what the builder still did (or not)
  const char* expected;
};

// Rows an earlier compilation left, which a builder failing after its
// clearing keeps.
#define EARLIER(table, columns, values) "INSERT INTO " table " (" columns ") VALUES (" values ")"

const Failure kFailures[] = {
    {"ClassRoomsWithoutBuildingTable",
     {EARLIER("VELKA_R_SCH_CAT_MGT_RUR", "AC_YEAR, DISTCD, REPID, SEQID, DAY1, RUR, MGT, CAT", ":y, '2301', 1, 1, 5, 1, 1, 1"),
      "DROP TABLE VELKA_BLDEQP"},
     {"f_ts_sch_enr", "f_sy_sch_clrooms"}, {"R - Error in school by class rooms"}, 0,
     "SELECT Count(*) * 10 + Sum(DAY1) FROM VELKA_R_SCH_CAT_MGT_RUR WHERE REPID = 1", "15"},
    {"BaseRowsWithoutDistrictTable",
     {EARLIER("VELKA_R_SCH_ENR_WRK", "AC_YEAR, BLKCD, REPID, DAY1, RUR, MGT, CAT, CHECKBIT", ":y, '230101', 6, 5, 1, 1, 1, 1"),
      "DROP TABLE VELKA_DISTRICT"},
     {"f_ts_sch_enr"}, {"R - Error in Insert"}, -1,
     "SELECT Count(*) * 10 + Sum(DAY1) FROM VELKA_R_SCH_ENR_WRK WHERE REPID = 6", "15"},
    {"WorkingDaysWithoutMasterTable",
     {EARLIER("VELKA_R_SCH_ENR_WRK", "AC_YEAR, BLKCD, REPID, DAY1, RUR, MGT, CAT, CHECKBIT", ":y, '230101', 7, 5, 1, 1, 1, 1"),
      "DROP TABLE VELKA_MASTER"},
     {"f_ts_sch_enr", "f_ts_sch_wrk"}, {"R - Error in School by working days "}, -1,
     "SELECT Count(*) * 10 + Sum(DAY1) FROM VELKA_R_SCH_ENR_WRK WHERE REPID = 7", "15"},
    {"StateAggregateWithoutClusterTable",
     {EARLIER("VELKA_R_STAGG", "BLKCD, Ac_Year, crc", "'230101', :y, 5"), "DROP TABLE VELKA_CLUSTER"},
     {"f_ts_state_aggr"}, {"R - Error in State aggregate"}, -1, "SELECT Count(*) * 10 + Sum(crc) FROM VELKA_R_STAGG", "15"},
    {"TeacherProfileWithoutTeacherTable",
     {EARLIER("VELKA_R_TCHPROF", "BlkCd, Ac_Year, Mgt, rururb, GrpId, SeqId, Cat1M, DISTCD", "'230101', :y, 1, 1, 8, 1, 5, '2301'"),
      "DROP TABLE VELKA_TEACHER"},
     {"f_ts_sch_enr", "f_ts_tchprof_byage"}, {"R - Error in Insert "}, 0,
     "SELECT Count(*) * 10 + Sum(Cat1M) FROM VELKA_R_TCHPROF", "15"},
    // The indicators do not test the creation of their rows: the year must
    // still not be marked compiled, so the flag is set without a message.
    {"IndicatorRowsFailSilently", {"DROP TABLE VELKA_R_SCH_ENR_WRK"}, {"f_sy_selindicator"}, {}, 1,
     "SELECT Count(*) FROM VELKA_R_SELINDICATOR", "0"},
    {"TeachersWithoutBaseRows", {"DROP TABLE VELKA_R_SCH_ENR_WRK"}, {"f_sy_sch_tch"},
     {"R - Error in Declaring school by teachers "}, 0, "SELECT Count(*) FROM VELKA_R_SCH_CAT_MGT_RUR", "0"},
    // Without the view the five-class branch's own messages carry no
    // prefix; the flag is set all the same, and the work table is marked.
    {"EnrolmentViewMissing", {}, {"f_ts_sch_enr", "f_ts_sch_enr_last"},
     {"Error in Opening School Cursor", "Error in fetching School Cursor"}, -1,
     "SELECT Count(*) FROM VELKA_R_SCH_ENR_WRK WHERE CHECKBIT = 0", "0"},
    {"EnrolmentViewMissingFourClasses", {"UPDATE VELKA_CYCLE SET PrLimit = 4"}, {"f_ts_sch_enr", "f_ts_sch_enr_last"},
     {"R - Error in School by enrolment", "R - Error in School by enrolment"}, -1,
     "SELECT Count(*) FROM VELKA_R_SCH_ENR_WRK WHERE CHECKBIT = 0", "0"},
    // The indicators go on after a failing one, but keep the earlier rows.
    {"IndicatorWithoutPopulationTable",
     {EARLIER("VELKA_R_SELINDICATOR", "DISTCD, Ac_Year, Cat, mgt, rururb, TotSch", "'2301', :y, 1, 1, 1, 7"),
      "DROP TABLE VELKA_POPULATION"},
     {"f_ts_sch_enr", "f_sy_selindicator"}, {"R - Error in SELECTED INDICATORS"}, 1,
     "SELECT Count(*) * 10 + Sum(TotSch) FROM VELKA_R_SELINDICATOR", "17"},
    {"TeacherProfileWithoutItsTable", {"DROP TABLE VELKA_R_TCHPROF"}, {"f_ts_sch_enr", "f_ts_tchprof_byage"},
     {"R - Error in Insert "}, 0, "SELECT Count(*) FROM VELKA_R_SCH_ENR_WRK", "126"},
    // A village builder's failure keeps the year's villages to compile.
    {"VillageSummaryWithoutInstitutions",
     {EARLIER("VELKA_R_VILSUMMARY", "AC_YEAR, BLKCD, VILLAGE, CHECKBIT", ":y, '230101', 5, 1"), "DROP TABLE VELKA_VILINST"},
     {"f_vil_summary", "f_vil_summary1", "f_vil_summary2"}, {"R - Error in VILLAGE SUMMARY"}, -1,
     "SELECT s.VILLAGE * 10 + m.CHECKBIT FROM VELKA_R_VILSUMMARY s, VELKA_VILMASTER m", "50"},
    {"VillageFacilitiesWithoutTheirTable", {"DROP TABLE VELKA_VILPPF"},
     {"f_vil_summary", "f_vil_summary1", "f_vil_summary2"},
     {"R - Error in VILLAGE SUMMARY 1", "R - Error in VILLAGE SUMMARY 1", "R - Error in VILLAGE SUMMARY 1",
      "R - Error in VILLAGE SUMMARY 1"},
     -1, "SELECT VILLAGE * 10 + CHECKBIT FROM VELKA_R_VILSUMMARY", "10"},
};

class BuilderFailure : public CompileCaseTest<Failure> {};

TEST_P(BuilderFailure, SetsFlagerrorAndShowsOnlyTheBuildersMessages) {
  if (!ready()) return;
  const Failure& f = param();
  writeOneSchoolAndVillage([&](const QString& sql) { exec(sql); });
  for (const char* sql : f.setup) exec(sql);
  g().flagerror = 0;
  rt::Arg result;
  for (const char* b : f.calls) result = call(b);
  EXPECT_EQ(g().flagerror, 1);
  EXPECT_EQ(ui->titles(), f.titles);
  if (f.result < 0) EXPECT_TRUE(std::holds_alternative<std::monostate>(result));
  else EXPECT_EQ(rt::resultInt(result), f.result);
  EXPECT_EQ(value(f.query), f.expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, BuilderFailure,
                         ::testing::Combine(::testing::ValuesIn(velkaEngines()), ::testing::ValuesIn(kFailures)),
                         testdb::engineCaseName<Failure>);

// Thin data is no failure: a builder whose query finds no row writes its
// rows with zero counts, shows nothing and leaves the year to be marked.
struct Thin {
  const char* name;
  std::vector<const char*> setup;
  const char* query;  // after the school and village builders
  const char* expected;
  const char* state = "23";  // the state code of the run
};

const Thin kThin[] = {
    {"NoEnrolmentRows", {"DELETE FROM VELKA_TOTENROLMENT"},
     "SELECT mgt1_enrb + pr_students FROM VELKA_R_STAGG", "0"},
    {"NoEnrolmentRowsWithFourPrimaryClasses", {"DELETE FROM VELKA_TOTENROLMENT", "UPDATE VELKA_CYCLE SET PrLimit = 4"},
     "SELECT Sum(DAY8) + Count(*) FROM VELKA_R_SCH_ENR_WRK WHERE REPID = 6 AND CHECKBIT = 1", "126"},
    {"NoSchoolOfTheStateInTheView", {}, "SELECT Sum(DAY1) FROM VELKA_R_SCH_ENR_WRK WHERE REPID = 6", "0", "24"},
    {"NothingLeftToCompile", {"UPDATE VELKA_KEYVAR SET CheckBit = 1", "UPDATE VELKA_VILMASTER SET CHECKBIT = 1"},
     "SELECT Count(*) FROM VELKA_R_STAGG", "0"},
    {"NoTeachersMastersOrBuildings", {},
     "SELECT TotSch * 10 + TotTch FROM VELKA_R_SELINDICATOR WHERE Cat = 1 AND mgt = 1 AND rururb = 1", "10"},
};

class ThinData : public CompileCaseTest<Thin> {};

TEST_P(ThinData, IsNoFailure) {
  if (!ready()) return;
  writeOneSchoolAndVillage([&](const QString& sql) { exec(sql); });
  for (const char* sql : param().setup) exec(sql);
  g().gstatcd = param().state;
  runSchoolBuilders();
  runVillageBuilders();
  EXPECT_EQ(g().flagerror, 0);
  EXPECT_TRUE(ui->boxes.empty()) << ui->titles().join("\n").toStdString();
  EXPECT_EQ(value(param().query), param().expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, ThinData,
                         ::testing::Combine(::testing::ValuesIn(velkaEngines()), ::testing::ValuesIn(kThin)),
                         testdb::engineCaseName<Thin>);

class Compile : public CompileTest {};

TEST_P(Compile, ASuccessfulRunShowsNothingAndMarksTheVillages) {
  if (!ready()) return;
  writeOneSchoolAndVillage([&](const QString& sql) { exec(sql); });
  exec("INSERT INTO VELKA_MASTER (SchCd, Ac_Year) VALUES ('23010100101', :y)");
  runSchoolBuilders();
  runVillageBuilders();
  EXPECT_EQ(g().flagerror, 0) << ui->titles().join("\n").toStdString();
  EXPECT_TRUE(ui->boxes.empty());
  EXPECT_EQ(value("SELECT CHECKBIT FROM VELKA_VILMASTER"), "1");
  EXPECT_EQ(value("SELECT Count(*) FROM VELKA_R_VILSUMMARY WHERE CHECKBIT = 1"), "1");
  EXPECT_EQ(value("SELECT Count(*) FROM VELKA_R_SCH_ENR_WRK WHERE CHECKBIT = 0"), "0");
}

TEST_P(Compile, CleanUpNormalisesNamesAndRepairsShortCodesOfTheState) {
  if (!ready()) return;
  exec("INSERT INTO VELKA_DISTRICT (DistCd, DistName, StatName) VALUES ('2301', ' northvale', 'eastland '), "
       "('2302', 'SOUTHVALE', 'EASTLAND'), ('2401', ' westvale', 'westland')");
  exec("INSERT INTO VELKA_CYCLE (Ac_Year, StatCd, StatName) VALUES (:y, '23', ' eastland')");
  exec("INSERT INTO VELKA_SCHOOL (SchCd, SchName) VALUES ('23010100101', 'hill school '), "
       "('24010100101', 'lake school')");
  exec("INSERT INTO VELKA_KEYVAR (SchCd, Ac_Year, DistName, SchName, BlkCd, VilCd) VALUES "
       "('23010100101', :y, ' northvale', 'hill school', '2301', '230101'), "
       "('23010100102', '2007-08', 'northvale', 'old school', NULL, '2301010'), "
       "('23010100103', :y, 'NORTHVALE', 'BIG SCHOOL', '  ', '230101001')");
  call("f_update");
  EXPECT_EQ(rows("SELECT DistCd, DistName, StatName FROM VELKA_DISTRICT ORDER BY DistCd"),
            (QStringList{"2301|NORTHVALE|EASTLAND", "2302|SOUTHVALE|EASTLAND", "2401| westvale|westland"}));
  EXPECT_EQ(value("SELECT StatName FROM VELKA_CYCLE"), "EASTLAND");
  EXPECT_EQ(rows("SELECT SchName FROM VELKA_SCHOOL ORDER BY SchCd"), (QStringList{"HILL SCHOOL", "lake school"}));
  // The names of the year's rows only; short codes of every year, but not a
  // missing or blank one (it is not like the state's pattern).
  EXPECT_EQ(rows("SELECT SchCd, DistName, SchName, BlkCd, VilCd FROM VELKA_KEYVAR ORDER BY SchCd"),
            (QStringList{"23010100101|NORTHVALE|HILL SCHOOL|230101|230101001",
                         "23010100102|northvale|old school|-|230101001",
                         "23010100103|NORTHVALE|BIG SCHOOL|  |230101001"}));
  EXPECT_TRUE(ui->boxes.empty());
}

// A district still to compile is listed whole, its schools marked compiled
// too; a district wholly compiled is left out.
TEST_P(Compile, EnrolmentViewListsTheSchoolsOfTheDistrictsToCompileWithTheirTotals) {
  if (!ready()) return;
  exec("INSERT INTO VELKA_KEYVAR (SchCd, Ac_Year, DistCd, SchCat, SchMgt, RurUrb, CheckBit) VALUES "
       "('23010100101', :y, '2301', NULL, NULL, NULL, 0), ('23010100102', :y, '2301', 2, 4, 1, 0), "
       "('23010100103', :y, '2301', 1, 1, 1, 1), ('23020100101', :y, '2302', 1, 1, 1, 1), "
       "('23010100101', '2007-08', '2301', 1, 1, 1, 0)");
  exec("INSERT INTO VELKA_TOTENROLMENT (SchCd, Ac_Year) VALUES ('23010100101', :y), ('23010100103', :y), "
       "('23020100101', :y), ('23010100101', '2007-08')");
  exec("INSERT INTO VELKA_TOTENROLMENT (SchCd, Ac_Year, C1_TOTB, C5_TOTG, C6_TOTB, C8_TOTG) VALUES "
       "('23010100102', :y, 1, 10, 100, 1000)");
  ASSERT_EQ(rollup::recreateEnrolmentView(session()), 0) << session().SQLErrText.toStdString();
  ASSERT_EQ(rollup::recreateEnrolmentView(session()), 0) << "a second creation replaces the view";
  EXPECT_EQ(rows("SELECT SchCd, SchCat, SchMgt, RurUrb, c1tot, c5tot, c15tot, c68tot, c14tot, c57tot, c18tot, "
                 "c17tot FROM velk_vclsenrfil WHERE Ac_Year = :y ORDER BY SchCd"),
            (QStringList{"23010100101|9|9|9|0|0|0|0|0|0|0|0", "23010100102|2|4|1|1|10|11|1100|1|110|1111|111",
                         "23010100103|1|1|1|0|0|0|0|0|0|0|0"}));
}

TEST_P(Compile, EveryBuilderIsReachableByNameAndTheWholeStateOneIsNot) {
  if (!ready()) return;
  for (const char* name : {"f_update", "f_ts_sch_enr", "f_ts_state_aggr", "f_ts_bed", "f_ts_sch_cat", "f_ts_sch_wrk",
                           "f_ts_sch_mgt_rururb", "f_sy_sch_tch", "f_sy_sch_clrooms", "f_ts_tchprof_byage",
                           "f_ts_enrbymgt", "f_sy_selindicator", "f_ts_sch_enr_last", "f_vil_summary",
                           "f_vil_summary1", "f_vil_summary2", "f_ts_sch_enrnew", "f_enr_med"})
    EXPECT_TRUE(rt::app().hasFunction(name)) << name;
  // It would delete the rows of every report of the year.
  EXPECT_FALSE(rt::app().hasFunction("f_ts_sch_enrold"));
  EXPECT_EQ(rt::resultInt(call("f_ts_sch_enrnew")), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, Compile, ::testing::ValuesIn(velkaEngines()), testdb::engineParamName);

}  // namespace
}  // namespace velka::test
