// Schools by enrolment: fills the base rows (report 6) with the number of
// schools per enrolment bucket from the enrolment-class view, marking each
// row it counts into compiled, then marks the year's base rows that had no
// school to count and drops the view. Last builder of the run. Reports 7 to
// 9 are written compiled already; so the marking writes only the rows the
// counting did not reach, and no other year's rows.
#include "compile/builders/builders.h"
#include "compile/builders/sql.h"
#include "compile/control/enrolment_view.h"

namespace rollup::builders {
namespace {

// Enrolment 1-20, 21-60, 61-100, 101-140, 141-220, 221-300, over 300 to
// DAY1..DAY7; anything else (0 or less) to DAY8.
const std::vector<Range> kEnrolment{{1, 20, 1},     {21, 60, 2},    {61, 100, 3}, {101, 140, 4},
                                    {141, 220, 5},  {221, 300, 6},  {301, INT_MAX, 7}};

// The view's schools of the year in the state: the primary stage of four
// classes counts classes 1 to 7, any other cycle 1 to 8.
QString schools(const QString& total) {
  return "SELECT SchCd, SchMgt, SchCat, RurUrb, Coalesce(" + total + ", 0) AS enr FROM " +
         kEnrolmentView + " WHERE Ac_Year = :year AND SchCd LIKE :pattern";
}

QString count(const QString& total) {
  return pivotUpdate({"VELKA_R_SCH_ENR_WRK",
                      {"DAY1", "DAY2", "DAY3", "DAY4", "DAY5", "DAY6", "DAY7", "DAY8"},
                      {{"BLKCD", "blk"}, {"MGT", "mgt"}, {"CAT", "cat"}, {"RUR", "rur"}},
                      "w.AC_YEAR = :year AND w.REPID = 6",
                      "SELECT Substr(SchCd, 1, 6) AS blk, SchMgt AS mgt, SchCat AS cat, RurUrb AS rur, " +
                          bucket("enr", kEnrolment, 8) + " AS col, 1 AS n FROM (" + schools(total) +
                          ") v",
                      true,
                      {"CHECKBIT = 1"}});
}

}  // namespace

std::vector<BuilderDef> enrolmentBuilders() {
  return {
      {"f_ts_sch_enr_last", "Error in School by enrolment", Returns::Nothing,
       {
           segment(),
           // The cursor's open, then its first fetch: both fail where the
           // view is missing, neither where it holds no school.
           forCycle(Cycle::Four, open(schools("c17tot"), OnError::Report)),
           forCycle(Cycle::Four, open(schools("c17tot"), OnError::Report)),
           forCycle(Cycle::Four, statement(count("c17tot"))),
           forCycle(Cycle::Four, commit()),
           forCycle(Cycle::Other,
                    bare(open(schools("c18tot"), OnError::Report, {}, "Error in Opening School Cursor"))),
           forCycle(Cycle::Other,
                    bare(open(schools("c18tot"), OnError::Report, {}, "Error in fetching School Cursor"))),
           forCycle(Cycle::Other, statement(count("c18tot"))),
           commit(),
           segment(),
           statement("UPDATE VELKA_R_SCH_ENR_WRK SET CHECKBIT = 1 WHERE AC_YEAR = :year AND CHECKBIT = 0"),
           commit(),
           // A data-definition statement commits what is pending: after a
           // failure the run's work must stay undone, and the next run
           // replaces the view.
           onlyWithoutErrors(statement("DROP VIEW " + kEnrolmentView, OnError::Ignore)),
       }},
  };
}

}  // namespace rollup::builders
