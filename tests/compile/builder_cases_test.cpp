// Single schools, teachers and villages against the buckets, rules and
// failures of the builders: where one value lands, what a failing statement
// does to flagerror and the messages, the clean-up and the enrolment view.
#include "compile/control/enrolment_view.h"
#include "shared/globals.h"
#include "tests/compile/compile_fixture.h"

namespace velka::test {
namespace {

// One row of the table below: the single school of writeOneSchool, the statements that make it
// interesting, and the one value that must come out once the builders have run. Because the
// database holds little else, a count of 1 in a report can be traced straight back to this school.
// A new rule is tested by adding a row to kCases; the test body needs no change.
struct Case {
  // Handed to GoogleTest as part of the parameter, whose generated names must be unique and made
  // of letters, digits or underscores. Keep new names distinct and free of spaces and hyphens.
  const char* name;
  // Run in the order given, before the builders, so a later statement sees the rows of an earlier
  // one. An empty list tests the bare school, with no building, master, enrolment or teacher row.
  // The year is written as :y, except where a case wants a row of another year.
  std::vector<const char*> setup;  // statements after the one school
  // Several queries pack two or more columns into one number by decimal place, so that one
  // comparison checks them together. EnrolmentOfEightClasses stores 1, 10 and 100 pupils in
  // classes 1, 5 and 8: TotEnr is 111 and TotENR15 is 11, and 111 * 1000 + 11 gives 111011. With
  // PrLimit 4 the same pupils give 11 and 1, hence 11001: class 8 drops out of the total and class
  // 5 out of the primary part. A packed column must stay below its multiplier or the digits run
  // together.
  const char* query;               // one value after the school builders
  // Compared as text, so it has to be written just as the value reads, without leading zeros or
  // decimals. In SQL a Sum over no rows is null, not 0; a "0" expected from a plain Sum is
  // therefore about rows that exist and hold zeros.
  const char* expected;
};

// The argument is turned into text by # without being expanded first, so ROOMS(NULL) yields the
// SQL word NULL and not the C++ macro's value. A row with a null count differs from no row: the
// first lands in bucket 1, while a school without a building row is left out of report 1.
#define ROOMS(n) "INSERT INTO VELKA_BLDEQP (SchCd, Ac_Year, ClRooms) VALUES ('23010100101', :y, " #n ")"
// Fills WorkDays and leaves the other master columns unset. The cases on NoInspect, EstdYear and
// PPSec_YN write their own INSERT instead of adding a second master row for the same school and
// year.
#define WORKDAYS(n) "INSERT INTO VELKA_MASTER (SchCd, Ac_Year, WorkDays) VALUES ('23010100101', :y, " #n ")"
// Puts the whole number into class 1, which is a primary class with either PrLimit used here, so
// the count does not depend on the cycle row. The cases that test the class limits spread pupils
// over other classes with an INSERT of their own.
#define PUPILS(n) "INSERT INTO VELKA_TOTENROLMENT (SchCd, Ac_Year, C1_TOTB) VALUES ('23010100101', :y, " #n ")"
// Unlike slno and sex, dob is not stringized but pasted in as a string literal. It must bring its
// own SQL quotes, as in "'1980-01-01 00:00:00'", or be "NULL" for a missing date. Two teachers of
// the school need different slno values to be told apart, as in TwoTeacherSchool.
#define TEACHER(slno, sex, dob) \
  "INSERT INTO VELKA_TEACHER (SchCd, Ac_Year, SlNo, Sex, Dob) VALUES ('23010100101', :y, " #slno ", " #sex ", " dob ")"
// Has no WHERE and so changes every key row present. That is harmless while writeOneSchool's row
// is the single one; a case that adds a second school would change that one too.
#define CATEGORY(c) "UPDATE VELKA_KEYVAR SET SchCat = " #c
// The bucket (SEQID) of report 1 or 2 whose category-1 count is 1.
#define SEQ_OF(report) \
  "SELECT Coalesce(Max(CASE WHEN DAY1 = 1 THEN SEQID END), 0) FROM VELKA_R_SCH_CAT_MGT_RUR WHERE REPID = " #report \
  " AND RUR = 1 AND MGT = 1"
// The DAY column of a work-table report holding the school (0: none).
#define DAY_OF(report, rur, cat)                                                                       \
  "SELECT CASE WHEN DAY1 = 1 THEN 1 WHEN DAY2 = 1 THEN 2 WHEN DAY3 = 1 THEN 3 WHEN DAY4 = 1 THEN 4 " \
  "WHEN DAY5 = 1 THEN 5 WHEN DAY6 = 1 THEN 6 WHEN DAY7 = 1 THEN 7 WHEN DAY8 = 1 THEN 8 ELSE 0 END "    \
  "FROM VELKA_R_SCH_ENR_WRK WHERE REPID = " #report " AND RUR = " #rur " AND MGT = 1 AND CAT = " #cat
// The age bucket of the school's male teachers of category 1 (0: none).
#define AGE_SEQ(column) \
  "SELECT Coalesce(Max(CASE WHEN " column " = 1 THEN SeqId END), 0) FROM VELKA_R_TCHPROF WHERE GrpId = 8 AND Mgt = 1 AND rururb = 1"
// Inserts n teachers, not twelve: the inner SELECT lists the numbers 1 to 26 and the WHERE keeps
// those up to n, each becoming a SlNo. TWELVE_TEACHERS(7) adds SlNo 1 to 7. An n above 26 still
// adds 26, so a higher bucket needs a longer list. Sex and Dob stay unset, which suits the head
// count of report 2 but not the age cases.
#define TWELVE_TEACHERS(n)                                                                                  \
  "INSERT INTO VELKA_TEACHER (SchCd, Ac_Year, SlNo) SELECT '23010100101', :y, v FROM (SELECT 1 AS v UNION " \
  "ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL "    \
  "SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9 UNION ALL SELECT 10 UNION ALL SELECT 11 UNION ALL "      \
  "SELECT 12 UNION ALL SELECT 13 UNION ALL SELECT 14 UNION ALL SELECT 15 UNION ALL SELECT 16 UNION ALL "   \
  "SELECT 17 UNION ALL SELECT 18 UNION ALL SELECT 19 UNION ALL SELECT 20 UNION ALL SELECT 21 UNION ALL "   \
  "SELECT 22 UNION ALL SELECT 23 UNION ALL SELECT 24 UNION ALL SELECT 25 UNION ALL SELECT 26) t WHERE v <= " #n

// Most groups probe both sides of a bucket's edge: 125 working days fall in DAY1 and 126 in DAY2.
// The ages agree with a difference in calendar months, ignoring the day, rounded to whole years
// with halves away from zero. March 1990 to September 2008 is 222 months, or 18.5 years, hence 19;
// April 1991 gives 209 months, or 17.4, hence 17. February 2009 is 5 months past the reference and
// rounds to 0, while March 2009 is 6 months past, rounds to -1 and is counted nowhere. Moving a
// date by one month can therefore change the expected bucket.
const Case kCases[] = {
    // Class rooms: a missing count is 0; a negative one is counted nowhere.
    {"RoomsMissing", {ROOMS(NULL)}, SEQ_OF(1), "1"},
    {"Rooms0", {ROOMS(0)}, SEQ_OF(1), "1"},
    {"Rooms3", {ROOMS(3)}, SEQ_OF(1), "4"},
    {"Rooms4", {ROOMS(4)}, SEQ_OF(1), "5"},
    {"Rooms6", {ROOMS(6)}, SEQ_OF(1), "5"},
    {"Rooms7", {ROOMS(7)}, SEQ_OF(1), "6"},
    {"Rooms10", {ROOMS(10)}, SEQ_OF(1), "6"},
    {"Rooms11", {ROOMS(11)}, SEQ_OF(1), "7"},
    {"Rooms15", {ROOMS(15)}, SEQ_OF(1), "7"},
    {"Rooms16", {ROOMS(16)}, SEQ_OF(1), "8"},
    {"RoomsNegative", {ROOMS(-2)},
     "SELECT Sum(DAY1 + DAY2 + DAY3 + DAY4 + DAY5 + DAY6) FROM VELKA_R_SCH_CAT_MGT_RUR WHERE REPID = 1", "0"},
    {"NoBuildingRowIsNotInReport1", {}, "SELECT Sum(DAY1) FROM VELKA_R_SCH_CAT_MGT_RUR WHERE REPID = 1", "0"},
    {"Category9InDay6", {ROOMS(2), CATEGORY(9)},
     "SELECT DAY6 FROM VELKA_R_SCH_CAT_MGT_RUR WHERE REPID = 1 AND SEQID = 3 AND RUR = 1 AND MGT = 1", "1"},
    {"Category7Nowhere", {ROOMS(2), CATEGORY(7)},
     "SELECT Sum(DAY1 + DAY2 + DAY3 + DAY4 + DAY5 + DAY6) FROM VELKA_R_SCH_CAT_MGT_RUR", "0"},
    // Teachers: none in bucket 1.
    {"Teachers0", {}, SEQ_OF(2), "1"},
    {"Teachers6", {TWELVE_TEACHERS(6)}, SEQ_OF(2), "7"},
    {"Teachers7", {TWELVE_TEACHERS(7)}, SEQ_OF(2), "8"},
    {"Teachers10", {TWELVE_TEACHERS(10)}, SEQ_OF(2), "8"},
    {"Teachers11", {TWELVE_TEACHERS(11)}, SEQ_OF(2), "9"},
    {"Teachers15", {TWELVE_TEACHERS(15)}, SEQ_OF(2), "9"},
    {"Teachers16", {TWELVE_TEACHERS(16)}, SEQ_OF(2), "10"},
    {"Teachers20", {TWELVE_TEACHERS(20)}, SEQ_OF(2), "10"},
    {"Teachers21", {TWELVE_TEACHERS(21)}, SEQ_OF(2), "11"},
    {"Teachers25", {TWELVE_TEACHERS(25)}, SEQ_OF(2), "11"},
    {"Teachers26", {TWELVE_TEACHERS(26)}, SEQ_OF(2), "12"},
    // Working days (report 7), without a master row nowhere.
    {"WorkDaysMissing", {WORKDAYS(NULL)}, DAY_OF(7, 1, 1), "1"},
    {"WorkDays125", {WORKDAYS(125)}, DAY_OF(7, 1, 1), "1"},
    {"WorkDays126", {WORKDAYS(126)}, DAY_OF(7, 1, 1), "2"},
    {"WorkDays250", {WORKDAYS(250)}, DAY_OF(7, 1, 1), "6"},
    {"WorkDays251", {WORKDAYS(251)}, DAY_OF(7, 1, 1), "7"},
    {"WorkDaysNoMaster", {}, "SELECT Sum(DAY1 + DAY7) FROM VELKA_R_SCH_ENR_WRK WHERE REPID = 7", "0"},
    // Category: another value counts in DAY6 of reports 8 and 9, nowhere in 7.
    {"Category7InReport8", {WORKDAYS(200), CATEGORY(7)}, DAY_OF(8, 0, 0), "6"},
    {"Category7InReport9", {WORKDAYS(200), CATEGORY(7)}, DAY_OF(9, 1, 0), "6"},
    {"Category7NotInReport7", {WORKDAYS(200), CATEGORY(7)},
     "SELECT Sum(DAY1 + DAY2 + DAY3 + DAY4 + DAY5 + DAY6 + DAY7) FROM VELKA_R_SCH_ENR_WRK WHERE REPID = 7", "0"},
    {"InspectedNotInReport9", {"INSERT INTO VELKA_MASTER (SchCd, Ac_Year, NoInspect) VALUES ('23010100101', :y, 1)"},
     "SELECT Sum(DAY1) FROM VELKA_R_SCH_ENR_WRK WHERE REPID = 9", "0"},
    // Enrolment (report 6): 0 or none in DAY8.
    {"Pupils0", {PUPILS(0)}, DAY_OF(6, 1, 1), "8"},
    {"Pupils20", {PUPILS(20)}, DAY_OF(6, 1, 1), "1"},
    {"Pupils21", {PUPILS(21)}, DAY_OF(6, 1, 1), "2"},
    {"Pupils300", {PUPILS(300)}, DAY_OF(6, 1, 1), "6"},
    {"Pupils301", {PUPILS(301)}, DAY_OF(6, 1, 1), "7"},
    {"PupilsOfClass8WithFourPrimaryClasses",
     {"UPDATE VELKA_CYCLE SET PrLimit = 4",
      "INSERT INTO VELKA_TOTENROLMENT (SchCd, Ac_Year, C1_TOTB, C8_TOTG) VALUES ('23010100101', :y, 10, 50)"},
     DAY_OF(6, 1, 1), "1"},
    {"MissingCategoryCountsAs9InReport6", {PUPILS(30), "UPDATE VELKA_KEYVAR SET SchCat = NULL"}, DAY_OF(6, 1, 9), "2"},
    // Teacher ages at 1 September 2008.
    {"BornMarch1990Is19", {TEACHER(1, 1, "'1990-03-15 00:00:00'")}, AGE_SEQ("Cat1M"), "2"},
    {"BornApril1991Is17", {TEACHER(1, 1, "'1991-04-20 00:00:00'")}, AGE_SEQ("Cat1M"), "1"},
    {"BornFebruary1991Is18", {TEACHER(1, 1, "'1991-02-01 00:00:00'")}, AGE_SEQ("Cat1M"), "2"},
    {"NoDateOfBirthIs0", {TEACHER(1, 1, "NULL")}, AGE_SEQ("Cat1M"), "7"},
    {"BornApril2008Is0", {TEACHER(1, 1, "'2008-04-30 00:00:00'")}, AGE_SEQ("Cat1M"), "7"},
    {"BornFebruary2009Is0", {TEACHER(1, 1, "'2009-02-28 00:00:00'")}, AGE_SEQ("Cat1M"), "7"},
    {"BornAfterTheReferenceDateNowhere", {TEACHER(1, 1, "'2009-03-01 00:00:00'")},
     "SELECT Sum(Cat1M + Sex9) FROM VELKA_R_TCHPROF", "0"},
    {"Born1952Is56", {TEACHER(1, 2, "'1952-09-01 00:00:00'")}, AGE_SEQ("Cat1F"), "6"},
    {"SexNotRecordedInSex9", {TEACHER(1, 9, "'1980-01-01 00:00:00'"), CATEGORY(7)}, AGE_SEQ("Sex9"), "3"},
    {"Sex3Nowhere", {TEACHER(1, 3, "'1980-01-01 00:00:00'")}, "SELECT Sum(Cat1M + Cat1F + Sex9) FROM VELKA_R_TCHPROF", "0"},
    {"Category6TeacherNowhere", {TEACHER(1, 1, "'1980-01-01 00:00:00'"), CATEGORY(6)},
     "SELECT Sum(Cat1M + Cat9M + Sex9) FROM VELKA_R_TCHPROF", "0"},
    {"SevenZeroRowsPerCombination", {}, "SELECT Count(*) FROM VELKA_R_TCHPROF WHERE Mgt = 4 AND rururb = 9", "7"},
    // Selected indicators.
    {"EstablishedIn1999IsYoung", {"INSERT INTO VELKA_MASTER (SchCd, Ac_Year, EstdYear) VALUES ('23010100101', :y, 1999)"},
     "SELECT SchL10Yr FROM VELKA_R_SELINDICATOR WHERE Cat = 1 AND mgt = 1 AND rururb = 1", "1"},
    {"EstablishedIn1998IsNot", {"INSERT INTO VELKA_MASTER (SchCd, Ac_Year, EstdYear) VALUES ('23010100101', :y, 1998)"},
     "SELECT SchL10Yr FROM VELKA_R_SELINDICATOR WHERE Cat = 1 AND mgt = 1 AND rururb = 1", "0"},
    {"EstablishedLaterIsYoung", {"INSERT INTO VELKA_MASTER (SchCd, Ac_Year, EstdYear) VALUES ('23010100101', :y, 2010)"},
     "SELECT SchL10Yr FROM VELKA_R_SELINDICATOR WHERE Cat = 1 AND mgt = 1 AND rururb = 1", "1"},
    {"NoMasterStillASchool", {}, "SELECT TotSch + TOTWDAYS + SchNInspect FROM VELKA_R_SELINDICATOR WHERE Cat = 1 AND mgt = 1 AND rururb = 1", "1"},
    {"OneTeacherSchool", {TEACHER(1, 1, "NULL")},
     "SELECT Sch1Tch FROM VELKA_R_SELINDICATOR WHERE Cat = 1 AND mgt = 1 AND rururb = 1", "1"},
    {"TwoTeacherSchool", {TEACHER(1, 1, "NULL"), TEACHER(2, 1, "NULL")},
     "SELECT Sch1Tch FROM VELKA_R_SELINDICATOR WHERE Cat = 1 AND mgt = 1 AND rururb = 1", "0"},
    {"EnrolmentOfEightClasses",
     {"INSERT INTO VELKA_TOTENROLMENT (SchCd, Ac_Year, C1_TOTB, C5_TOTG, C8_TOTB) VALUES ('23010100101', :y, 1, 10, 100)"},
     "SELECT TotEnr * 1000 + TotENR15 FROM VELKA_R_SELINDICATOR WHERE Cat = 1 AND mgt = 1 AND rururb = 1", "111011"},
    {"EnrolmentOfSevenClasses",
     {"UPDATE VELKA_CYCLE SET PrLimit = 4",
      "INSERT INTO VELKA_TOTENROLMENT (SchCd, Ac_Year, C1_TOTB, C5_TOTG, C8_TOTB) VALUES ('23010100101', :y, 1, 10, 100)"},
     "SELECT TotEnr * 1000 + TotENR15 FROM VELKA_R_SELINDICATOR WHERE Cat = 1 AND mgt = 1 AND rururb = 1", "11001"},
    {"MissingAreaCountsAs9InEnrolmentOnly",
     {"UPDATE VELKA_KEYVAR SET RurUrb = NULL",
      "INSERT INTO VELKA_TOTENROLMENT (SchCd, Ac_Year, C1_TOTB) VALUES ('23010100101', :y, 7)"},
     "SELECT TotEnr * 10 + TotSch FROM VELKA_R_SELINDICATOR WHERE Cat = 1 AND mgt = 1 AND rururb = 9", "70"},
    // The work table's closing mark: every row of the year compiled, a row
    // of another year left as it stands.
    {"EveryWorkRowOfTheYearMarked", {WORKDAYS(200), PUPILS(30)},
     "SELECT Count(*) * 1000 + Sum(CHECKBIT) FROM VELKA_R_SCH_ENR_WRK WHERE AC_YEAR = :y", "280280"},
    {"WorkRowOfAnotherYearNotMarked",
     {"INSERT INTO VELKA_R_SCH_ENR_WRK (AC_YEAR, BLKCD, REPID, MGT, CAT, RUR, DAY1, CHECKBIT) VALUES "
      "('2007-08', '230101', 6, 1, 1, 1, 4, 0)"},
     "SELECT DAY1 * 10 + CHECKBIT FROM VELKA_R_SCH_ENR_WRK WHERE AC_YEAR = '2007-08'", "40"},
    // Block aggregates: a block without enrolment or section rows counts 0.
    {"BlockWithoutEnrolment", {},
     "SELECT pr_students + upr_students + pr_sections + upr_sections + mgt1_enrb FROM VELKA_R_STAGG", "0"},
    {"ClassEightBoysOnlyInBoys",
     {"INSERT INTO VELKA_TOTENROLMENT (SchCd, Ac_Year, C8_TOTB) VALUES ('23010100101', :y, 5)"},
     "SELECT mgt1_enrb * 10 + mgt1_enrg FROM VELKA_R_STAGG", "50"},
    {"TeacherWithoutClassesIsNeitherStage", {TEACHER(1, 1, "NULL")},
     "SELECT pr_teachers * 100 + upr_teachers * 10 + nr_tch FROM VELKA_R_STAGG", "1"},
    {"DistrictNameFromTheDistrictTable",
     {"INSERT INTO VELKA_KEYVAR (SchCd, Ac_Year, DistCd, DistName, BlkCd, CheckBit) VALUES ('23010100102', :y, "
      "'2301', 'ANOTHER SPELLING', '230101', 0)"},
     "SELECT distname FROM VELKA_R_STAGG", "NORTHVALE"},
    {"PrePrimaryNullIsNotCounted",
     {"INSERT INTO VELKA_MASTER (SchCd, Ac_Year, PPSec_YN) VALUES ('23010100101', :y, NULL)",
      "UPDATE VELKA_KEYVAR SET SchMgt = NULL"},
     "SELECT ppsch * 10 + nr_mgt FROM VELKA_R_STAGG", "1"},
};

// One district (2301), one block (230101) and one school of category 1,
// management 1, rural, with nothing else; five primary classes.
void writeOneSchool(CompileFixture& f, const std::function<void(const QString&)>& exec) {
  // The codes nest by prefix: district 2301, block 230101, village 230101001 and school
  // 23010100101 share their leading digits, and 23 is the state. Keep them consistent when
  // changing one.
  exec("INSERT INTO VELKA_DISTRICT (DistCd, DistName) VALUES ('2301', 'NORTHVALE')");
  exec("INSERT INTO VELKA_BLOCK (BlkCd, BlkName) VALUES ('230101', 'RIVERSIDE')");
  // CheckBit 0 leaves the school to be compiled; with 1 the builders would pass over it. The three
  // 1s are category, management and area, the values the queries of the cases filter on.
  exec("INSERT INTO VELKA_KEYVAR (SchCd, Ac_Year, DistCd, DistName, BlkCd, VilCd, SchCat, SchMgt, RurUrb, "
       "CheckBit) VALUES ('23010100101', :y, '2301', 'NORTHVALE', '230101', '230101001', 1, 1, 1, 0)");
  // PrLimit is the last primary class. Cases that need four primary classes update this row, so it
  // has to exist before their setup runs.
  exec("INSERT INTO VELKA_CYCLE (Ac_Year, StatCd, PrLimit) VALUES (:y, '23', 5)");
  (void)f;
}

// Adds nothing to the fixture; the separate type gives these cases a suite name of their own,
// under which they are instantiated for each engine.
class SchoolCase : public CompileCaseTest<Case> {};

TEST_P(SchoolCase, LandsWhereTheRuleSays) {
  if (!ready()) return;
  // Has to precede the setup: an UPDATE such as CATEGORY(9) on a still empty table would succeed,
  // change nothing and leave the case testing category 1.
  writeOneSchool(*this, [&](const QString& sql) { exec(sql); });
  for (const char* sql : param().setup) exec(sql);
  // The builders run together, not just the one under test, since some depend on rows that others
  // create.
  runSchoolBuilders();
  // flagerror is not checked here. The titles of the message boxes are added to a failure so that
  // a builder's reported error can be told from a value in the wrong bucket.
  EXPECT_EQ(value(param().query), param().expected) << ui->titles().join("\n").toStdString();
}

// Pairs every engine with every case, so one new row in kCases adds a test per engine and its SQL
// must be valid on each of them.
INSTANTIATE_TEST_SUITE_P(Engines, SchoolCase,
                         ::testing::Combine(::testing::ValuesIn(velkaEngines()), ::testing::ValuesIn(kCases)),
                         testdb::engineCaseName<Case>);

}  // namespace
}  // namespace velka::test
