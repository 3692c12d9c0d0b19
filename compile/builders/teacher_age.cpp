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
const std::vector<Range> kAges{{1, 17, 1},  {18, 25, 2},  {26, 35, 3},   {36, 45, 4},
                               {46, 55, 5}, {56, INT_MAX, 6}, {0, 0, 7}};

const QStringList kColumns{"Cat1M", "Cat2M", "Cat3M", "Cat4M", "Cat5M", "Cat9M", "Cat1F",
                           "Cat2F", "Cat3F", "Cat4F", "Cat5F", "Cat9F", "Sex9"};

// Year * 12 + month of a date column (dates read back as ISO text on every
// engine).
QString monthNumber(const QString& column) {
  const QString text = "Cast(" + column + " AS VARCHAR(19))";
  return "Cast(Substr(" + text + ", 1, 4) AS INTEGER) * 12 + Cast(Substr(" + text +
         ", 6, 2) AS INTEGER)";
}

// The teachers of every block with schools still to compile, each with its
// school's management, area, its age and the column it counts in (1 to 13
// of kColumns: male, then female, of category 1..5 and 9; sex not recorded
// whatever the category). A school without teachers gives one row of count 0.
QString teachers() {
  const QString cat = categoryColumn("k.SchCat", false);
  const QString months = "Cast(:ref AS INTEGER) - Coalesce(" + monthNumber("t.Dob") +
                         ", Cast(:ref AS INTEGER))";
  const QString rows =
      "SELECT k.BlkCd AS blk, k.SchMgt AS mgt, k.RurUrb AS rur, " + months +
      " AS months, CASE Coalesce(t.Sex, 9) WHEN 9 THEN 13 WHEN 1 THEN " + cat + " WHEN 2 THEN " +
      cat + " + 6 END AS col, CASE WHEN t.SlNo IS NULL THEN 0 ELSE 1 END AS n FROM VELKA_KEYVAR k "
      "LEFT JOIN VELKA_TEACHER t ON t.SchCd = k.SchCd AND t.Ac_Year = k.Ac_Year WHERE k.Ac_Year = "
      ":year AND k.BlkCd IN (SELECT BlkCd FROM VELKA_KEYVAR WHERE Ac_Year = :year AND CheckBit = 0)";
  const QString aged = "SELECT blk, mgt, rur, col, n, CASE WHEN months >= 0 THEN (months + 6) / 12 "
                       "ELSE 0 - (6 - months) / 12 END AS age FROM (" +
                       rows + ") r";
  return "SELECT blk, mgt, rur, " + bucket("age", kAges) + " AS seq, col, n FROM (" + aged + ") a";
}

QString copyTemplate(int seq) {
  return QString("INSERT INTO VELKA_R_TCHPROF (BlkCd, Ac_Year, Mgt, rururb, GrpId, SeqId, Cat1M, "
                 "Cat1F, Cat2M, Cat2F, Cat3M, Cat3F, Cat4M, Cat4F, Cat5M, Cat5F, Cat9M, Cat9F, Sex9, "
                 "DISTCD) SELECT BLKCD, AC_YEAR, MGT, RUR, 8, %1, DAY1, DAY2, DAY3, DAY4, DAY5, DAY6, "
                 "DAY7, DAY8, DAY1, DAY2, DAY3, DAY4, DAY5, Substr(BLKCD, 1, 4) FROM "
                 "VELKA_R_SCH_ENR_WRK WHERE REPID = 6 AND AC_YEAR = :year AND CAT = 1 AND CHECKBIT = 0")
      .arg(seq);
}

std::vector<Step> steps() {
  const QString profile = "Error in teachers by professional qualification";
  std::vector<Step> out{
      segment(),
      statement("DELETE FROM VELKA_R_TCHPROF WHERE Ac_Year = :year AND Substr(BlkCd, 1, 4) IN (" +
                districtsCompiled() + ") AND GrpId >= 7"),
      commit(),
      segment(),
  };
  for (int seq = 1; seq <= 7; ++seq)
    out.push_back(statement(copyTemplate(seq), OnError::ReportReturn,
                            QString("Grp, Mgt, Seq0, 0, %1").arg(seq)));
  out.push_back(commit());
  out.push_back(segment());
  out.push_back(statement(pivotUpdate({"VELKA_R_TCHPROF", kColumns,
                                       {{"BlkCd", "blk"}, {"Mgt", "mgt"}, {"rururb", "rur"}, {"SeqId", "seq"}},
                                       "w.Ac_Year = :year AND w.GrpId = 8", teachers()}),
                          OnError::Report, "Error in opening the teacher cursor", profile));
  out.push_back(commit());
  return out;
}

}  // namespace

std::vector<BuilderDef> teacherAgeBuilders() {
  return {
      {"f_ts_tchprof_byage", "Error in Insert ", Returns::OneOrZero, steps()},
      {"f_enr_med", {}, Returns::Nothing, {}},
  };
}

}  // namespace rollup::builders
