// Block aggregates (VELKA_R_STAGG): one row per block of the districts being
// compiled, with its names, clusters, villages and school counts
// (f_ts_state_aggr), its schools, pupils, teachers and sections by stage
// (f_ts_bed) and its enrolment by management (f_ts_enrbymgt). The first
// writes its rows whole in one statement; the two later builders only update
// the rows it inserted.
//
// A district being compiled loses all its block rows of the year, and every
// block of it that has key rows of the year is inserted again, so no block
// of such a district is lost. The counts of a block take all its schools of
// the year.
//
// A block code cut from a longer code that another grouped set is joined on
// is cast to text: a bare Substr() has no type affinity in SQLite, whose
// automatic index of the grouped rows then cannot take it.
#include "compile/builders/builders.h"
#include "compile/builders/sql.h"

namespace rollup::builders {
namespace {

// The blocks that get rows: every block of the key table's rows of the year
// in a district being compiled, with its district's name from the district
// table (as the base rows have it): the key rows of one block may spell it
// in more than one way. Only a district the table does not list takes the
// name of its key rows. Each block's key rows also give its schools by area
// and management.
QString blocksOfDistricts() {
  return "SELECT k.BlkCd, Coalesce(Min(d.DistName), Min(k.DistName)) AS DistName, "
         "Sum(CASE WHEN k.RurUrb = 1 THEN 1 ELSE 0 END) AS rur, "
         "Sum(CASE WHEN k.SchMgt IN (1, 2, 3, 6) THEN 1 ELSE 0 END) AS govt, "
         "Sum(CASE WHEN k.SchMgt IN (4, 5) THEN 1 ELSE 0 END) AS pvt, "
         "Sum(CASE WHEN Coalesce(k.SchMgt, 9) = 9 THEN 1 ELSE 0 END) AS nrm, "
         "Sum(CASE WHEN k.RurUrb = 2 THEN 1 ELSE 0 END) AS urb, "
         "Sum(CASE WHEN Coalesce(k.RurUrb, 9) = 9 THEN 1 ELSE 0 END) AS nrr FROM VELKA_KEYVAR k "
         "LEFT JOIN VELKA_DISTRICT d ON d.DistCd = Substr(k.BlkCd, 1, 4) WHERE k.Ac_Year = :year AND "
         "k.BlkCd IS NOT NULL AND Substr(k.BlkCd, 1, 4) IN (" +
         districtsCompiled() + ") GROUP BY k.BlkCd";
}
const QString kRowsOfDistricts = "w.Ac_Year = :year AND Substr(w.BLKCD, 1, 4) IN (";

// The block rows with their names, villages and school counts: schools by
// area and management (key table), residential, shift and pre-primary
// (school master), and clusters of the block. The later builders' counts
// are written as zeros.
QString insertBlocks() {
  QStringList zeros{"pr_schools", "upr_schools", "pr_students", "upr_students", "pr_teachers",
                    "upr_teachers", "pr_sections", "upr_sections"};
  for (int m = 1; m <= 6; ++m) zeros << QString("mgt%1_enrb").arg(m) << QString("mgt%1_enrg").arg(m);
  QStringList values;
  for (int i = 0; i < zeros.size(); ++i) values << "0";
  return "INSERT INTO VELKA_R_STAGG (BLKCD, Ac_Year, BLKNAME, distname, brc, crc, village, rurschool, govtschool, "
         "pvtschool, nr_mgt, urbschool, nr_rururb, resischool, shftschool, ppsch, " +
         zeros.join(", ") +
         ") SELECT b.BlkCd, :year, n.BlkName, b.DistName, 1, Coalesce(c.clu, 0), Coalesce(v.n, 0), b.rur, b.govt, "
         "b.pvt, b.nrm, b.urb, b.nrr, Coalesce(m.res, 0), Coalesce(m.shf, 0), Coalesce(m.pp, 0), " +
         values.join(", ") + " FROM (" + blocksOfDistricts() +
         ") b LEFT JOIN VELKA_BLOCK n ON n.BlkCd = b.BlkCd LEFT JOIN (SELECT Cast(Substr(VilCd, 1, 6) AS TEXT) AS "
         "blk, Count(VilCd) AS n FROM VELKA_VILLAGE WHERE InitYear <= :year GROUP BY "
         "Substr(VilCd, 1, 6)) v ON v.blk = b.BlkCd "
         "LEFT JOIN (SELECT Cast(Substr(SchCd, 1, 6) AS TEXT) AS blk, Sum(CASE WHEN SchRes_YN = 1 THEN 1 ELSE 0 END) "
         "AS res, Sum(CASE WHEN SchShi_YN = 1 THEN 1 ELSE 0 END) AS shf, "
         "Sum(CASE WHEN Coalesce(PPSec_YN, 9) = 1 THEN 1 ELSE 0 END) AS pp FROM VELKA_MASTER "
         "WHERE Ac_Year = :year GROUP BY Substr(SchCd, 1, 6)) m ON m.blk = b.BlkCd "
         "LEFT JOIN (SELECT Cast(Substr(CluCd, 1, 6) AS TEXT) AS blk, Count(DISTINCT CluCd) AS clu FROM VELKA_CLUSTER "
         "WHERE InitYear <= :year GROUP BY Substr(CluCd, 1, 6)) c ON c.blk = b.BlkCd";
}

// Primary and upper-primary classes of the cycle.
struct Stages {
  int prFrom, prTo, upFrom, upTo;
};
Stages stages(bool four) { return four ? Stages{1, 4, 5, 7} : Stages{1, 5, 6, 8}; }

QString basicData(bool four) {
  const Stages s = stages(four);
  const QString teacherIn = "Sum(CASE WHEN Coalesce(t.Cls_Taught, 9) IN (%1) AND t.SlNo IS NOT NULL "
                            "THEN 1 ELSE 0 END)";
  return groupedUpdate(
      {"VELKA_R_STAGG",
       {{"pr_schools", "Coalesce(g.prs, 0)"}, {"upr_schools", "Coalesce(g.ups, 0)"},
        {"pr_students", "Coalesce(g.prp, 0)"}, {"upr_students", "Coalesce(g.upp, 0)"},
        {"pr_sections", "Coalesce(g.prc, 0)"}, {"upr_sections", "Coalesce(g.upc, 0)"},
        {"pr_teachers", "Coalesce(g.prt, 0)"}, {"upr_teachers", "Coalesce(g.upt, 0)"},
        {"nr_tch", "Coalesce(g.nrt, 0)"}},
       {{"BLKCD", "blk"}},
       kRowsOfDistricts + districtsCompiled() + ")",
       "SELECT b.blk, k.prs, k.ups, e.prp, e.upp, c.prc, c.upc, t.prt, t.upt, t.nrt FROM "
       "(SELECT DISTINCT BlkCd AS blk FROM VELKA_KEYVAR WHERE Ac_Year = :year AND Substr(BlkCd, 1, 4) IN (" +
           districtsCompiled() +
           ")) b "
           "LEFT JOIN (SELECT BlkCd AS blk, Sum(CASE WHEN SchCat IN (1, 2, 3) THEN 1 ELSE 0 END) AS prs, "
           "Sum(CASE WHEN SchCat IN (2, 3, 4, 5) THEN 1 ELSE 0 END) AS ups FROM VELKA_KEYVAR "
           "WHERE Ac_Year = :year GROUP BY BlkCd) k ON k.blk = b.blk "
           "LEFT JOIN (SELECT Cast(Substr(SchCd, 1, 6) AS TEXT) AS blk, Sum(" +
           sumOf("e", classTotals(s.prFrom, s.prTo)) + ") AS prp, Sum(" +
           sumOf("e", classTotals(s.upFrom, s.upTo)) +
           ") AS upp FROM VELKA_TOTENROLMENT e WHERE Ac_Year = :year GROUP BY Substr(SchCd, 1, 6)) e "
           "ON e.blk = b.blk "
           "LEFT JOIN (SELECT k.BlkCd AS blk, Sum(" +
           sumOf("n", classes("c%1_sec", s.prFrom, s.prTo)) + ") AS prc, Sum(" +
           sumOf("n", classes("c%1_sec", s.upFrom, s.upTo)) +
           ") AS upc FROM VELKA_ENROLMENT n JOIN VELKA_KEYVAR k ON k.SchCd = n.SchCd AND "
           "k.Ac_Year = n.Ac_Year WHERE n.Ac_Year = :year AND Substr(n.SchCd, 1, 6) = k.BlkCd "
           "GROUP BY k.BlkCd) c ON c.blk = b.blk "
           "LEFT JOIN (SELECT k.BlkCd AS blk, " +
           teacherIn.arg("1, 3") + " AS prt, " + teacherIn.arg("2, 4") + " AS upt, " +
           teacherIn.arg("5, 9") +
           " AS nrt FROM VELKA_TEACHER t JOIN VELKA_KEYVAR k ON k.SchCd = t.SchCd AND "
           "k.Ac_Year = t.Ac_Year WHERE t.Ac_Year = :year AND Substr(t.SchCd, 1, 6) = k.BlkCd "
           "GROUP BY k.BlkCd) t ON t.blk = b.blk"});
}

// Boys' and girls' enrolment by management 1..6 of the block's schools with
// an enrolment row; classes 1 to 7, and 8 where the primary stage has five.
QString enrolmentSource() {
  return "FROM VELKA_KEYVAR k JOIN VELKA_TOTENROLMENT e ON e.SchCd = k.SchCd AND e.Ac_Year = "
         "k.Ac_Year WHERE k.Ac_Year = :year AND Substr(k.BlkCd, 1, 4) IN (" +
         districtsCompiled() + ")";
}
QString byManagement(bool four) {
  const int last = four ? 7 : 8;
  std::vector<std::pair<QString, QString>> set;
  QStringList sums;
  for (int m = 1; m <= 6; ++m)
    for (const char* sex : {"b", "g"}) {
      const QString name = QString("mgt%1_enr%2").arg(m).arg(sex);
      set.push_back({name, "g." + name});
      sums << QString("Sum(CASE WHEN k.SchMgt = %1 THEN %2 ELSE 0 END) AS %3")
                  .arg(QString::number(m), sumOf("e", classes(QString("c%1_tot") + sex, 1, last)), name);
    }
  return groupedUpdate({"VELKA_R_STAGG", set, {{"BLKCD", "blk"}}, "w.Ac_Year = :year",
                        "SELECT Substr(e.SchCd, 1, 6) AS blk, " + sums.join(", ") + " " +
                            enrolmentSource() + " GROUP BY Substr(e.SchCd, 1, 6)"});
}

}  // namespace

std::vector<BuilderDef> blockAggregateBuilders() {
  const OnError R = OnError::Report, X = OnError::ReportReturn;
  const QString uncompiled = "SELECT 1 FROM VELKA_KEYVAR WHERE Ac_Year = :year AND CheckBit = 0";
  return {
      {"f_ts_state_aggr", "Error in State aggregate", Returns::Nothing,
       {
           segment(),
           statement("DELETE FROM VELKA_R_STAGG WHERE Ac_Year = :year AND Substr(BLKCD, 1, 4) IN (" +
                     districtsCompiled() + ")"),
           open(uncompiled, X),
           statement(insertBlocks(), X),
           commit(),
           statistics("VELKA_R_STAGG"),
           commit(),
       }},
      {"f_ts_bed", "Error in Basic educational data", Returns::Nothing,
       {
           segment(),
           open(uncompiled, R, "Error in fetching"),
           forCycle(Cycle::Four, statement(basicData(true), R, "Error in updating")),
           forCycle(Cycle::Other, statement(basicData(false), R, "Error in updating")),
           commit(),
       }},
      {"f_ts_enrbymgt", "Error in Enrolment by management ", Returns::Nothing,
       {
           segment(),
           open("SELECT 1 " + enrolmentSource() + " AND k.CheckBit = 0", X),
           forCycle(Cycle::Four, statement(byManagement(true), X)),
           forCycle(Cycle::Other, statement(byManagement(false), X)),
           commit(),
       }},
  };
}

}  // namespace rollup::builders
