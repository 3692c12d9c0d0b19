// Reports 7, 8 and 9 of the block work table: schools by working days, by
// category, and not inspected by category. Each clears its report for the
// districts being compiled, then copies its empty rows from the base rows
// with the counts of its schools added: the template step and the counting
// pass are one grouped INSERT ... SELECT, whose rows are those the copy and
// the per-group updates would leave. Their rows are complete when written
// and no builder copies them, so they are written compiled (CHECKBIT 1):
// the closing mark of the run has only the base rows left to write.
#include "compile/builders/builders.h"
#include "compile/builders/sql.h"

namespace rollup::builders {
namespace {

const QStringList kDays{"DAY1", "DAY2", "DAY3", "DAY4", "DAY5", "DAY6", "DAY7", "DAY8"};
const QStringList kColumns{"AC_YEAR", "BLKCD", "BLKNAME", "DISTNAME", "REPID", "DAY1", "DAY2", "DAY3", "DAY4",
                           "DAY5",    "DAY6",  "DAY7",    "DAY8",     "RUR",   "MGT",  "CAT",  "CHECKBIT"};

// Working days up to 125, 126-150, 151-175, 176-200, 201-225, 226-250, more.
const std::vector<Range> kWorkingDays{{INT_MIN, 125, 1}, {126, 150, 2}, {151, 175, 3},
                                      {176, 200, 4},     {201, 225, 5}, {226, 250, 6},
                                      {251, INT_MAX, 7}};

QString clear(int report) {
  return QString("DELETE FROM VELKA_R_SCH_ENR_WRK WHERE AC_YEAR = :year AND REPID = %1 AND "
                 "Substr(BLKCD, 1, 4) IN (")
             .arg(report) +
         districtsCompiled() + ")";
}

// The report's empty rows from the year's base rows still marked 0. A key
// the report does not have is taken from the base rows where it is 1 and
// written as 0 ("all"), so each remaining combination occurs once.
struct Keys {
  bool rur, cat;
};
QString templateRows(int report, Keys keep) {
  QString where = "REPID = 6 AND AC_YEAR = :year AND CHECKBIT = 0";
  if (!keep.cat) where += " AND CAT = 1";
  if (!keep.rur) where += " AND RUR = 1";
  const bool distinct = !keep.rur || !keep.cat;
  return QString("SELECT %1AC_YEAR, BLKCD, BLKNAME, DISTNAME, %2 AS REPID, DAY1, DAY2, DAY3, DAY4, DAY5, DAY6, "
                 "DAY7, DAY8, %3 AS RUR, MGT, %4 AS CAT, 1 AS CHECKBIT FROM VELKA_R_SCH_ENR_WRK WHERE %5")
      .arg(distinct ? "DISTINCT " : "", QString::number(report), keep.rur ? "RUR" : "0", keep.cat ? "CAT" : "0",
           where);
}

const QString kUncompiled = " FROM VELKA_KEYVAR k WHERE " + schoolsOfDistrictsCompiled();
const QString kWithMaster =
    " FROM VELKA_KEYVAR k JOIN VELKA_MASTER m ON m.SchCd = k.SchCd AND m.Ac_Year = k.Ac_Year WHERE " +
    schoolsOfDistrictsCompiled();

// A group's keys that are not its report's are 0 in the rows it counts in.
QString byCategory() {
  return countedInsert({"VELKA_R_SCH_ENR_WRK", kColumns, templateRows(8, {false, false}), kDays.mid(0, 6),
                        {{"BLKCD", "blk"}, {"MGT", "mgt"}},
                        "SELECT k.BlkCd AS blk, k.SchMgt AS mgt, " + categoryColumn("k.SchCat", true) +
                            " AS col, 1 AS n" + kUncompiled});
}

QString byWorkingDays() {
  return countedInsert({"VELKA_R_SCH_ENR_WRK", kColumns, templateRows(7, {true, true}), kDays.mid(0, 7),
                        {{"BLKCD", "blk"}, {"MGT", "mgt"}, {"CAT", "cat"}, {"RUR", "rur"}},
                        "SELECT k.BlkCd AS blk, k.SchMgt AS mgt, k.SchCat AS cat, k.RurUrb AS rur, " +
                            bucket("Coalesce(m.WorkDays, 0)", kWorkingDays) + " AS col, 1 AS n" + kWithMaster});
}

QString notInspected() {
  return countedInsert({"VELKA_R_SCH_ENR_WRK", kColumns, templateRows(9, {true, false}), kDays.mid(0, 6),
                        {{"BLKCD", "blk"}, {"MGT", "mgt"}, {"RUR", "rur"}},
                        "SELECT k.BlkCd AS blk, k.SchMgt AS mgt, k.RurUrb AS rur, " +
                            categoryColumn("k.SchCat", true) + " AS col, 1 AS n" + kWithMaster +
                            " AND Coalesce(m.NoInspect, 0) = 0"});
}

}  // namespace

// Each builder clears and rebuilds its report in one unit of work.
std::vector<BuilderDef> workReportBuilders() {
  const OnError A = OnError::Report, B = OnError::ReportReturn;
  return {
      {"f_ts_sch_cat", "Error in  School by category", Returns::Nothing,
       {
           segment(),
           statement(clear(8), A),
           open("SELECT 1" + kUncompiled, B),
           statement(byCategory(), B),
           commit(B),
       }},
      {"f_ts_sch_wrk", "Error in School by working days ", Returns::Nothing,
       {
           segment(),
           statement(clear(7)),
           statement(byWorkingDays(), B),
           commit(B),
       }},
      {"f_ts_sch_mgt_rururb", "Error in School not inspected", Returns::Nothing,
       {
           segment(),
           statement(clear(9)),
           statement(notInspected(), B),
           commit(),
       }},
  };
}

}  // namespace rollup::builders
