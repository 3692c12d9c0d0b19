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
//
// Each builder writes its columns with one statement: the rows with their
// institutions and centres, then the four kinds of facility in one update,
// then the households' update. An update per group would leave a version of every
// row per update behind on PostgreSQL within a run's one transaction, and
// read the source tables once per group. Each group's own query is opened
// first, as its cursor was, so that a failing one is reported on its own.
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

// The block of a village. Cast to text so that it keeps a type: SQLite's
// automatic index cannot take a bare Substr() when one grouped set is
// joined to another; the cast changes no value.
const QString kBlock = "Cast(Substr(m.VILCD, 1, 6) AS TEXT)";

// Summary columns per block: each a column and its expression over the
// source rows s of the block's villages (`join` to them, rows meeting
// `condition`).
struct Group {
  std::vector<std::pair<QString, QString>> cells;
  QString join;
  QString condition;
};

// The group's query: one row per block, its block as blk and the cells'
// values as v1, v2, ...
QString source(const Group& g) {
  QStringList sums;
  for (std::size_t i = 0; i < g.cells.size(); ++i) sums << QString("%1 AS v%2").arg(g.cells[i].second).arg(i + 1);
  return "SELECT " + kBlock + " AS blk, " + sums.join(", ") + " FROM " + villages(g.join) + g.condition +
         " GROUP BY Substr(m.VILCD, 1, 6)";
}

QString sourceJoin(const QString& table, bool outer) {
  return QString("%1 %2 s ON s.VILCD = m.VILCD AND s.AC_YEAR = m.AC_YEAR")
      .arg(outer ? "LEFT JOIN" : "JOIN", table);
}

// Institutions: every block gets them (villages without a row add 0).
Group institutions() {
  Group g{{}, sourceJoin("VELKA_VILINST", true), {}};
  for (const auto& [target, source] : velka::schema::summaryInstitutionGroups()) {
    g.cells.push_back({target + "_REC", "Sum(Coalesce(s." + source + "_REC, 0))"});
    g.cells.push_back({target + "_UNREC", "Sum(Coalesce(s." + source + "_UREC, 0))"});
  }
  return g;
}

// One kind of centre or facility: the blocks with at least one such row get
// its count and the sums of its pupils and teachers.
struct Kind {
  QString group;
  QString table;
  QString column;
  int code;
};
const QStringList kKindTargets{"", "_ENR_B", "_ENR_G", "_TCH_M", "_TCH_F"};

// The cells of kind `k`: over every source row, or with `when` over the
// rows meeting it only.
std::vector<std::pair<QString, QString>> kindCells(const Kind& k, const QString& when = {}) {
  const auto sum = [&](const QString& value) {
    return when.isEmpty() ? "Sum(" + value + ")" : "Sum(CASE WHEN " + when + " THEN " + value + " ELSE 0 END)";
  };
  const QStringList sources = velka::schema::facilityCells();
  std::vector<std::pair<QString, QString>> cells{{k.group, when.isEmpty() ? "Count(*)" : sum("1")}};
  for (int i = 0; i < sources.size(); ++i)
    cells.push_back({k.group + kKindTargets[i + 1], sum("Coalesce(s." + sources[i] + ", 0)")});
  return cells;
}

// One kind on its own, as its cursor read it.
Group centres(const Kind& k) {
  return {kindCells(k), sourceJoin(k.table, false), QString(" AND s.%1 = %2").arg(k.column).arg(k.code)};
}

// Every kind of `kinds` (one table, one column telling the kind) in one
// reading of the table: a block with rows of some kinds only has 0 for the
// others, and a block none of whose rows is of a kind has no row.
Group allOf(const std::vector<Kind>& kinds) {
  QStringList codes;
  Group g{{}, sourceJoin(kinds.front().table, false), {}};
  for (const Kind& k : kinds) {
    codes << QString::number(k.code);
    for (auto& cell : kindCells(k, QString("s.%1 = %2").arg(k.column).arg(k.code)))
      g.cells.push_back(std::move(cell));
  }
  g.condition = QString(" AND s.%1 IN (%2)").arg(kinds.front().column, codes.join(", "));
  return g;
}

Group households() {
  Group g{{}, sourceJoin("VELKA_VILHHLD", false), " AND s.HHLD_YN = 1"};
  for (const auto& [target, source] : velka::schema::summaryHouseholdCells())
    g.cells.push_back({target, "Sum(Coalesce(s." + source + ", 0))"});
  return g;
}

// The rows of the blocks being compiled with the cells of `groups` (0 where
// a group has no row for the block).
QString insertBlocks(const std::vector<Group>& groups) {
  QStringList columns{"AC_YEAR", "BLKCD", "VILLAGE", "HABITAT", "HAB_PR", "HAB_UPR"},
      values{":year", "b.blk", "b.n", "b.h", "b.hp", "b.hu"};
  QString joins;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const QString g = QString("g%1").arg(i + 1);
    for (std::size_t c = 0; c < groups[i].cells.size(); ++c) {
      columns << groups[i].cells[c].first;
      values << QString("Coalesce(%1.v%2, 0)").arg(g).arg(c + 1);
    }
    joins += " LEFT JOIN (" + source(groups[i]) + ") " + g + " ON " + g + ".blk = b.blk";
  }
  return "INSERT INTO VELKA_R_VILSUMMARY (" + columns.join(", ") + ") SELECT " + values.join(", ") + " FROM (SELECT " +
         kBlock + " AS blk, Count(DISTINCT m.VILCD) AS n, Sum(Coalesce(m.HABITATION, 0)) AS h, "
                  "Sum(Coalesce(m.HAB_PR, 0)) AS hp, Sum(Coalesce(m.HAB_UPR, 0)) AS hu FROM " +
         villages() + " GROUP BY Substr(m.VILCD, 1, 6)) b" + joins;
}

// Sets the group's cells of the blocks it has a row for; with `kinds`, the
// cells of a kind only where the block has a row of that kind (its count
// is not 0), each other kind's cells keeping what they hold.
QString perBlock(const Group& group, const std::vector<Kind>& kinds = {}) {
  std::vector<std::pair<QString, QString>> set;
  for (std::size_t i = 0; i < group.cells.size(); ++i) {
    const QString& column = group.cells[i].first;
    const QString value = QString("g.v%1").arg(i + 1);
    if (kinds.empty()) {
      set.push_back({column, value});
      continue;
    }
    const std::size_t count = i - i % kKindTargets.size() + 1;  // the kind's count, v1, v6, ...
    set.push_back({column, QString("CASE WHEN g.v%1 <> 0 THEN %2 ELSE w.%3 END").arg(count).arg(value, column)});
  }
  return groupedUpdate({"VELKA_R_VILSUMMARY", set, {{"BLKCD", "blk"}}, "w.AC_YEAR = :year", source(group)});
}

const std::vector<Kind> kCentres{{"NFE", "VELKA_VILNFE", "NATURE", 1},
                                 {"ASH", "VELKA_VILNFE", "NATURE", 2},
                                 {"EGS", "VELKA_VILNFE", "NATURE", 3},
                                 {"OTH", "VELKA_VILNFE", "NATURE", 4}};
const std::vector<Kind> kFacilities{{"BAL", "VELKA_VILPPF", "FACIL_TYPE", 1},
                                    {"ANG", "VELKA_VILPPF", "FACIL_TYPE", 2},
                                    {"IND", "VELKA_VILPPF", "FACIL_TYPE", 3},
                                    {"PPA", "VELKA_VILPPF", "FACIL_TYPE", 4}};

// Each group's query opened (reported like a cursor that does not open),
// then the rollback-segment step and the statement that writes them all,
// which fails without a message of its own: the group that made it fail
// has given one. Each builder's statement is one unit of work with its
// clearing, committed when the builder ends.
void write(std::vector<Step>& out, const std::vector<Group>& groups, const QString& sql) {
  for (const Group& g : groups) out.push_back(open(source(g), OnError::Report));
  out.push_back(segment());
  out.push_back(statement(sql));
}

}  // namespace

std::vector<BuilderDef> villageBuilders() {
  std::vector<Step> summary{
      segment(),
      statement("DELETE FROM VELKA_R_VILSUMMARY WHERE AC_YEAR = :year AND Substr(BLKCD, 1, 4) IN (" +
                    villageDistrictsCompiled() + ")",
                OnError::Report),
  };
  std::vector<Group> opened{institutions()};
  for (const Kind& k : kCentres) opened.push_back(centres(k));
  write(summary, opened, insertBlocks({institutions(), allOf(kCentres)}));
  summary.push_back(statistics("VELKA_R_VILSUMMARY"));

  std::vector<Step> facilities{commit()};
  opened.clear();
  for (const Kind& k : kFacilities) opened.push_back(centres(k));
  write(facilities, opened, perBlock(allOf(kFacilities), kFacilities));

  std::vector<Step> survey{segment(), statement(perBlock(households()), OnError::Report)};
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
