// The village summary (VELKA_R_VILSUMMARY): one row per block of the
// districts with villages still to compile, holding its villages and
// habitations, institutions by stage group, centres and pre-primary
// facilities by kind and the household survey. Three builders, called in
// order: f_vil_summary (rows, institutions, centres), f_vil_summary1
// (facilities), f_vil_summary2 (households, then the compiled marks).
//
// A district with a village still to compile loses all its summary rows of
// the year, and every block of it is built again from all its villages of
// the year, so no block of such a district is lost. The year's villages
// and summary rows are marked compiled only when no builder of the run has
// failed.
#include "compile/builders/builders.h"
#include "compile/builders/sql.h"
#include "shared/schema.h"

namespace rollup::builders {
namespace {

// The villages of the districts being compiled, alias m, with `join` after
// them.
QString villages(const QString& join = {}) {
  return "VELKA_VILMASTER m " + join + " WHERE m.AC_YEAR = :year AND Substr(m.VILCD, 1, 4) IN (" +
         villageDistrictsCompiled() + ")";
}

QString insertBlocks() {
  return "INSERT INTO VELKA_R_VILSUMMARY (AC_YEAR, BLKCD, VILLAGE, HABITAT, HAB_PR, HAB_UPR) SELECT "
         ":year, Substr(m.VILCD, 1, 6), Count(DISTINCT m.VILCD), Sum(Coalesce(m.HABITATION, 0)), "
         "Sum(Coalesce(m.HAB_PR, 0)), Sum(Coalesce(m.HAB_UPR, 0)) FROM " +
         villages() + " GROUP BY Substr(m.VILCD, 1, 6)";
}

// Sets `pairs` (summary column, expression over the source rows s) per
// block from the source rows of the block's villages.
QString perBlock(const std::vector<std::pair<QString, QString>>& pairs, const QString& join,
                 const QString& condition = {}) {
  std::vector<std::pair<QString, QString>> set;
  QStringList sums;
  for (int i = 0; i < static_cast<int>(pairs.size()); ++i) {
    set.push_back({pairs[i].first, QString("g.v%1").arg(i + 1)});
    sums << QString("%1 AS v%2").arg(pairs[i].second).arg(i + 1);
  }
  return groupedUpdate({"VELKA_R_VILSUMMARY", set, {{"BLKCD", "blk"}}, "w.AC_YEAR = :year",
                        "SELECT Substr(m.VILCD, 1, 6) AS blk, " + sums.join(", ") + " FROM " + villages(join) +
                            condition + " GROUP BY Substr(m.VILCD, 1, 6)"});
}

QString sourceJoin(const QString& table, bool outer) {
  return QString("%1 %2 s ON s.VILCD = m.VILCD AND s.AC_YEAR = m.AC_YEAR")
      .arg(outer ? "LEFT JOIN" : "JOIN", table);
}

// Institutions: every block gets them (villages without a row add 0).
QString institutions() {
  std::vector<std::pair<QString, QString>> pairs;
  for (const auto& [target, source] : velka::schema::summaryInstitutionGroups()) {
    pairs.push_back({target + "_REC", "Sum(Coalesce(s." + source + "_REC, 0))"});
    pairs.push_back({target + "_UNREC", "Sum(Coalesce(s." + source + "_UREC, 0))"});
  }
  return perBlock(pairs, sourceJoin("VELKA_VILINST", true));
}

// One kind of centre or facility: the blocks with at least one such row get
// its count and the sums of its pupils and teachers.
struct Kind {
  QString group;
  QString table;
  QString column;
  int code;
};
QString centres(const Kind& k) {
  std::vector<std::pair<QString, QString>> pairs{{k.group, "Count(*)"}};
  const QStringList targets{"_ENR_B", "_ENR_G", "_TCH_M", "_TCH_F"};
  const QStringList sources = velka::schema::facilityCells();
  for (int i = 0; i < targets.size(); ++i)
    pairs.push_back({k.group + targets[i], "Sum(Coalesce(s." + sources[i] + ", 0))"});
  return perBlock(pairs, sourceJoin(k.table, false), QString(" AND s.%1 = %2").arg(k.column).arg(k.code));
}

QString households() {
  std::vector<std::pair<QString, QString>> pairs;
  for (const auto& [target, source] : velka::schema::summaryHouseholdCells())
    pairs.push_back({target, "Sum(Coalesce(s." + source + ", 0))"});
  return perBlock(pairs, sourceJoin("VELKA_VILHHLD", false), " AND s.HHLD_YN = 1");
}

const std::vector<Kind> kCentres{{"NFE", "VELKA_VILNFE", "NATURE", 1},
                                 {"ASH", "VELKA_VILNFE", "NATURE", 2},
                                 {"EGS", "VELKA_VILNFE", "NATURE", 3},
                                 {"OTH", "VELKA_VILNFE", "NATURE", 4}};
const std::vector<Kind> kFacilities{{"BAL", "VELKA_VILPPF", "FACIL_TYPE", 1},
                                    {"ANG", "VELKA_VILPPF", "FACIL_TYPE", 2},
                                    {"IND", "VELKA_VILPPF", "FACIL_TYPE", 3},
                                    {"PPA", "VELKA_VILPPF", "FACIL_TYPE", 4}};

// A group of statements: the rollback-segment step and the grouped update
// (reported like a cursor that does not open). Each builder's groups are
// one unit of work with its clearing, committed when the builder ends.
void group(std::vector<Step>& out, const QString& sql) {
  out.push_back(segment());
  out.push_back(statement(sql, OnError::Report));
}

}  // namespace

std::vector<BuilderDef> villageBuilders() {
  std::vector<Step> summary{
      segment(),
      statement("DELETE FROM VELKA_R_VILSUMMARY WHERE AC_YEAR = :year AND Substr(BLKCD, 1, 4) IN (" +
                    villageDistrictsCompiled() + ")",
                OnError::Report),
      statement(insertBlocks()),
      statistics("VELKA_R_VILSUMMARY"),
  };
  group(summary, institutions());
  for (const Kind& k : kCentres) group(summary, centres(k));

  std::vector<Step> facilities{commit()};
  for (const Kind& k : kFacilities) group(facilities, centres(k));

  std::vector<Step> survey;
  group(survey, households());
  for (const QString& mark :
       {QString("UPDATE VELKA_R_VILSUMMARY SET CHECKBIT = 1 WHERE CHECKBIT = 0 AND AC_YEAR = :year"),
        QString("UPDATE VELKA_VILMASTER SET CHECKBIT = 1 WHERE CHECKBIT = 0 AND AC_YEAR = :year")}) {
    survey.push_back(onlyWithoutErrors(segment()));
    survey.push_back(onlyWithoutErrors(statement(mark)));
  }
  return {
      {"f_vil_summary", "Error in VILLAGE SUMMARY", Returns::Nothing, summary},
      {"f_vil_summary1", "Error in VILLAGE SUMMARY 1", Returns::Nothing, facilities},
      {"f_vil_summary2", "Error in VILLAGE SUMMARY 2", Returns::Nothing, survey},
  };
}

}  // namespace rollup::builders
