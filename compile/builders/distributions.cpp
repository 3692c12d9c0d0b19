// District distributions of schools (VELKA_R_SCH_CAT_MGT_RUR): by number of
// class rooms (report 1) and by number of teachers (report 2). A row is one
// district, area, management and size bucket (SEQID); DAY1..DAY6 count the
// schools of category 1..5 and 9 in it.
#include "compile/builders/builders.h"
#include "compile/builders/sql.h"

namespace rollup::builders {
namespace {

// Class rooms 0, 1, 2, 3, 4-6, 7-10, 11-15, 16 or more. A negative number
// is in no bucket and is counted nowhere.
const std::vector<Range> kClassRooms{{0, 0, 1}, {1, 1, 2},   {2, 2, 3},   {3, 3, 4},
                                     {4, 6, 5}, {7, 10, 6}, {11, 15, 7}, {16, INT_MAX, 8}};
// Teachers 1, 2, 3, 4, 5, 6, 7-10, 11-15, 16-20, 21-25, 26 or more; any
// other count (none) in bucket 1.
const std::vector<Range> kTeachers{{1, 1, 2},   {2, 2, 3},   {3, 3, 4},   {4, 4, 5},
                                   {5, 5, 6},   {6, 6, 7},   {7, 10, 8},  {11, 15, 9},
                                   {16, 20, 10}, {21, 25, 11}, {26, INT_MAX, 12}};

struct Distribution {
  int report;
  int buckets;
  QString schools;   // FROM ... WHERE over k (key rows) giving `quantity`
  QString quantity;
  const std::vector<Range>* ranges;
  int otherwise;
};

const Distribution kRooms{
    1, 8,
    " FROM VELKA_KEYVAR k JOIN VELKA_BLDEQP b ON b.SchCd = k.SchCd AND b.Ac_Year = k.Ac_Year "
    "WHERE " + schoolsOfDistrictsCompiled(),
    "Coalesce(b.ClRooms, 0)", &kClassRooms, 0};
const Distribution kStaff{
    2, 12,
    " FROM VELKA_KEYVAR k LEFT JOIN (SELECT SchCd, Count(SlNo) AS teachers FROM VELKA_TEACHER "
    "WHERE Ac_Year = :year GROUP BY SchCd) t ON t.SchCd = k.SchCd "
    "WHERE " + schoolsOfDistrictsCompiled(),
    "Coalesce(t.teachers, 0)", &kTeachers, 1};

QString clear(const Distribution& d) {
  return QString("DELETE FROM VELKA_R_SCH_CAT_MGT_RUR WHERE AC_YEAR = :year AND REPID = %1 AND "
                 "DISTCD IN (")
             .arg(d.report) +
         districtsCompiled() + ")";
}

// One row per district, area, management and bucket, copied from the base
// rows of category 1 (which keep CAT 1), with the district's schools of
// each category counted into DAY1..DAY6: the template step and the counting
// pass as one statement.
QString countedRows(const Distribution& d) {
  return countedInsert(
      {"VELKA_R_SCH_CAT_MGT_RUR",
       {"AC_YEAR", "DISTCD", "DISTNAME", "REPID", "SEQID", "DAY1", "DAY2", "DAY3", "DAY4", "DAY5", "DAY6", "DAY7",
        "DAY8", "RUR", "MGT", "CAT"},
       QString("SELECT w.AC_YEAR, w.DISTCD, w.DISTNAME, %1 AS REPID, s.v AS SEQID, w.DAY1, w.DAY2, w.DAY3, w.DAY4, "
               "w.DAY5, w.DAY6, w.DAY7, w.DAY8, w.RUR, w.MGT, w.CAT FROM (SELECT DISTINCT AC_YEAR, Substr(BLKCD, 1, 4) "
               "AS DISTCD, DISTNAME, DAY1, DAY2, DAY3, DAY4, DAY5, DAY6, DAY7, DAY8, RUR, MGT, CAT FROM "
               "VELKA_R_SCH_ENR_WRK WHERE REPID = 6 AND CAT = 1 AND AC_YEAR = :year AND CHECKBIT = 0) w CROSS JOIN %2 s")
           .arg(QString::number(d.report), numbers(1, d.buckets)),
       {"DAY1", "DAY2", "DAY3", "DAY4", "DAY5", "DAY6"},
       {{"DISTCD", "dist"}, {"MGT", "mgt"}, {"RUR", "rur"}, {"SEQID", "seq"}},
       "SELECT k.DistCd AS dist, k.SchMgt AS mgt, k.RurUrb AS rur, " + bucket(d.quantity, *d.ranges, d.otherwise) +
           " AS seq, " + categoryColumn("k.SchCat", false) + " AS col, 1 AS n" + d.schools});
}

// The clearing and the rows in one unit of work.
std::vector<Step> steps(const Distribution& d) {
  return {
      segment(),
      statement(clear(d)),
      statement(countedRows(d), OnError::ReportReturn),
      commit(OnError::ReportReturn),
  };
}

}  // namespace

std::vector<BuilderDef> distributionBuilders() {
  return {
      {"f_sy_sch_tch", "Error in Declaring school by teachers ", Returns::OneOrZero,
       steps(kStaff)},
      {"f_sy_sch_clrooms", "Error in school by class rooms", Returns::OneOrZero,
       steps(kRooms)},
  };
}

}  // namespace rollup::builders
