// The base rows of the block work table (report 6): for every block of every
// district being compiled, one row of zeros per area, category and
// management. They are the templates the later builders copy while they
// still hold zeros and CHECKBIT 0.
#include "compile/builders/builders.h"
#include "compile/builders/sql.h"

namespace rollup::builders {
namespace {

// The blocks that get base rows: those of VELKA_BLOCK in the districts being
// compiled, and the lowest uncompiled block of the key table even when
// VELKA_BLOCK does not list it (its name then stays empty).
QString blocks() {
  return "SELECT BlkCd, BlkName FROM VELKA_BLOCK WHERE Substr(BlkCd, 1, 4) IN (" +
         districtsCompiled() +
         ") UNION SELECT f.BlkCd, NULL FROM (SELECT Min(BlkCd) AS BlkCd FROM VELKA_KEYVAR "
         "WHERE Ac_Year = :year AND CheckBit = 0) f WHERE f.BlkCd IS NOT NULL AND NOT EXISTS "
         "(SELECT 1 FROM VELKA_BLOCK x WHERE x.BlkCd = f.BlkCd)";
}

QString insertBaseRows() {
  return "INSERT INTO VELKA_R_SCH_ENR_WRK (AC_YEAR, BLKCD, BLKNAME, DISTNAME, REPID, DAY1, DAY2, "
         "DAY3, DAY4, DAY5, DAY6, DAY7, DAY8, RUR, MGT, CAT) SELECT :year, b.BlkCd, b.BlkName, "
         "d.DistName, 6, 0, 0, 0, 0, 0, 0, 0, 0, r.v, m.v, c.v FROM (" +
         blocks() + ") b LEFT JOIN VELKA_DISTRICT d ON d.DistCd = Substr(b.BlkCd, 1, 4) CROSS JOIN " +
         numbers(kAreas) + " r CROSS JOIN " + numbers(kCategories) + " c CROSS JOIN " +
         numbers(kManagements) + " m";
}

}  // namespace

std::vector<BuilderDef> baseRowBuilders() {
  return {
      {"f_ts_sch_enr", "Error in Insert", Returns::Nothing,
       {
           segment(),
           statement("DELETE FROM VELKA_R_SCH_ENR_WRK WHERE AC_YEAR = :year AND REPID = 6 AND "
                     "Substr(BLKCD, 1, 4) IN (" + districtsCompiled() + ")",
                     OnError::ReportReturn, {}, "Error in deleting records"),
           statement(insertBaseRows(), OnError::ReportReturn, "Error in f_ts_sch_enr function"),
           commit(),
           statistics("VELKA_R_SCH_ENR_WRK"),
           commit(),
       }},
      {"f_ts_sch_enrnew", {}, Returns::One, {}},
  };
}

}  // namespace rollup::builders
