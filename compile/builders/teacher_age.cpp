// Teacher profile by age (group 8 of VELKA_R_TCHPROF): for every block,
// management and area with base rows, seven rows by age bucket, counting
// teachers by school category and sex.
//
// A teacher's age is the number of months from the first of the birth month
// (or from the reference date itself when there is no date of birth) to the
// reference date, 1 September of the academic year's first year, divided by
// 12 and rounded to the nearest whole number, halves away from zero. It is
// worked out in whole months, so no engine's rounding of a fraction enters.
#include "compile/builders/builders.h"
#include "compile/builders/sql.h"

namespace rollup::builders {
namespace {

// Ages 1-17, 18-25, 26-35, 36-45, 46-55, above 55, and exactly 0 (bucket 7).
// A negative age (born six months or more after the reference month) is in
// no bucket and counted nowhere.
const std::vector<Range> kAges{{1, 17, 1},  {18, 25, 2},      {26, 35, 3}, {36, 45, 4},
                               {46, 55, 5}, {56, INT_MAX, 6}, {0, 0, 7}};

// The same buckets over months: an age of a whole years is round(m / 12)
// with halves away from zero, that is 12a - 6 <= m <= 12a + 5 (for a = 0,
// -5 <= m <= 5), so each range of ages is one range of months.
std::vector<Range> inMonths(const std::vector<Range>& ages) {
  std::vector<Range> out;
  for (const Range& r : ages)
    out.push_back({r.low == 0 ? -5 : r.low * 12 - 6, r.high == INT_MAX ? INT_MAX : r.high * 12 + 5, r.to});
  return out;
}

const QStringList kColumns{"Cat1M", "Cat2M", "Cat3M", "Cat4M", "Cat5M", "Cat9M", "Cat1F",
                           "Cat2F", "Cat3F", "Cat4F", "Cat5F", "Cat9F", "Sex9"};

// Year * 12 + month of a date column (dates read back as ISO text on every
// engine).
QString monthNumber(const QString& column) {
  const QString text = "Cast(" + column + " AS VARCHAR(19))";
  return "Cast(Substr(" + text + ", 1, 4) AS INTEGER) * 12 + Cast(Substr(" + text +
         ", 6, 2) AS INTEGER)";
}

// The teachers of every school of the districts being compiled, each with its
// school's management, area, its months of age and the column it counts in
// (1 to 13 of kColumns: male, then female, of category 1..5 and 9; sex not
// recorded whatever the category). A school without teachers gives one row
// of count 0. Teachers of the same months are summed first, so that each
// one's date is read once.
QString teachers() {
  const QString cat = categoryColumn("k.SchCat", false);
  const QString months = "Cast(:ref AS INTEGER) - Coalesce(" + monthNumber("t.Dob") +
                         ", Cast(:ref AS INTEGER))";
  const QString rows =
      "SELECT k.BlkCd AS blk, k.SchMgt AS mgt, k.RurUrb AS rur, " + months +
      " AS months, CASE Coalesce(t.Sex, 9) WHEN 9 THEN 13 WHEN 1 THEN " + cat + " WHEN 2 THEN " +
      cat + " + 6 END AS col, CASE WHEN t.SlNo IS NULL THEN 0 ELSE 1 END AS n FROM VELKA_KEYVAR k "
      "LEFT JOIN VELKA_TEACHER t ON t.SchCd = k.SchCd AND t.Ac_Year = k.Ac_Year WHERE " +
      schoolsOfDistrictsCompiled();
  const QString byMonths =
      "SELECT blk, mgt, rur, months, col, Sum(n) AS n FROM (" + rows + ") r GROUP BY blk, mgt, rur, months, col";
  return "SELECT blk, mgt, rur, " + bucket("months", inMonths(kAges)) + " AS seq, col, n FROM (" + byMonths + ") a";
}

// The seven rows of group 8 of every block, management and area with base
// rows (of category 1), with the counts of the block's teachers added: the
// template step and the counting pass as one statement. The base rows' DAY
// columns, all 0 at this point, are the template's counts.
QString countedRows() {
  return countedInsert(
      {"VELKA_R_TCHPROF",
       {"BlkCd", "Ac_Year", "Mgt", "rururb", "GrpId", "SeqId", "Cat1M", "Cat1F", "Cat2M", "Cat2F", "Cat3M", "Cat3F",
        "Cat4M", "Cat4F", "Cat5M", "Cat5F", "Cat9M", "Cat9F", "Sex9", "DISTCD"},
       "SELECT w.BLKCD AS BlkCd, w.AC_YEAR AS Ac_Year, w.MGT AS Mgt, w.RUR AS rururb, 8 AS GrpId, s.v AS SeqId, "
       "w.DAY1 AS Cat1M, w.DAY2 AS Cat1F, w.DAY3 AS Cat2M, w.DAY4 AS Cat2F, w.DAY5 AS Cat3M, w.DAY6 AS Cat3F, "
       "w.DAY7 AS Cat4M, w.DAY8 AS Cat4F, w.DAY1 AS Cat5M, w.DAY2 AS Cat5F, w.DAY3 AS Cat9M, w.DAY4 AS Cat9F, "
       "w.DAY5 AS Sex9, Substr(w.BLKCD, 1, 4) AS DISTCD FROM VELKA_R_SCH_ENR_WRK w CROSS JOIN " +
           numbers(1, 7) + " s WHERE w.REPID = 6 AND w.AC_YEAR = :year AND w.CAT = 1 AND w.CHECKBIT = 0",
       kColumns,
       {{"BlkCd", "blk"}, {"Mgt", "mgt"}, {"rururb", "rur"}, {"SeqId", "seq"}},
       teachers()});
}

// The clearing and the rows in one unit of work. A failure of the rows is
// reported as the first of the template inserts.
std::vector<Step> steps() {
  return {
      segment(),
      statement("DELETE FROM VELKA_R_TCHPROF WHERE Ac_Year = :year AND Substr(BlkCd, 1, 4) IN (" +
                districtsCompiled() + ") AND GrpId >= 7"),
      statement(countedRows(), OnError::ReportReturn, "Grp, Mgt, Seq0, 0, 1"),
      commit(),
  };
}

}  // namespace

std::vector<BuilderDef> teacherAgeBuilders() {
  return {
      {"f_ts_tchprof_byage", "Error in Insert ", Returns::OneOrZero, steps()},
      {"f_enr_med", {}, Returns::Nothing, {}},
  };
}

}  // namespace rollup::builders
