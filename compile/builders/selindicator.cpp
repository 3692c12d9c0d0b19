// Selected indicators (VELKA_R_SELINDICATOR): per district being compiled
// and per category, management and area, ten indicators of its schools of
// the year, each a grouped query giving named columns. The rows are written
// once, with every indicator joined to them: ten updates of the same rows in
// one unit of work would leave ten versions of each row behind on
// PostgreSQL, each later update scanning them all. The rows' statement reads
// the masters once for the second and third indicator and the teachers once
// for the fourth and fifth. Each indicator's query is opened on its own
// first, as its cursor was, so that a failing one is reported with its own
// check's text.
#include <algorithm>

#include "compile/builders/builders.h"
#include "compile/builders/sql.h"

namespace rollup::builders {
namespace {

const QString kKeys = "k.DistCd AS dist, k.SchCat AS cat, k.SchMgt AS mgt, k.RurUrb AS rur";
const QString kGroup = " GROUP BY k.DistCd, k.SchCat, k.SchMgt, k.RurUrb";
const QString kUncompiled = " WHERE " + schoolsOfDistrictsCompiled();
const std::vector<std::pair<QString, QString>> kRowKeys{
    {"DISTCD", "dist"}, {"Cat", "cat"}, {"mgt", "mgt"}, {"rururb", "rur"}};

QString joined(const QString& table, const QString& alias, bool outer = false) {
  return QString(" %1 %2 %3 ON %3.SchCd = k.SchCd AND %3.Ac_Year = k.Ac_Year")
      .arg(outer ? "LEFT JOIN" : "JOIN", table, alias);
}

// One indicator: the columns it writes (each an expression over its grouped
// row g), its grouped query, and the keys a row is matched on.
struct Part {
  std::vector<std::pair<QString, QString>> set;
  QString source;
  std::vector<std::pair<QString, QString>> keys = kRowKeys;
};

Part update(std::vector<std::pair<QString, QString>> set, const QString& source,
            std::vector<std::pair<QString, QString>> keys = kRowKeys) {
  return {std::move(set), source, std::move(keys)};
}

// Primary and upper-primary classes of the cycle.
struct Stages {
  int prFrom, prTo, upFrom, upTo;
};
Stages stages(bool four) { return four ? Stages{1, 4, 5, 7} : Stages{1, 5, 6, 8}; }

// A school has one key row a year and at most one row of the year in each
// table joined to it (their keys are the school and the year), so the rows
// of a group are its schools and Count(*) counts them (1 to 3).

// 1: schools, working days, class rooms and those needing major repair.
Part schools() {
  return update({{"TotSch", "g.n"}, {"TOTWDAYS", "g.wd"}, {"TotClass", "g.cr"}, {"CLSMAJREP", "g.cm"}},
                "SELECT " + kKeys +
                    ", Count(*) AS n, Sum(Coalesce(m.WorkDays, 0)) AS wd, "
                    "Sum(Coalesce(b.ClRooms, 0)) AS cr, Sum(Coalesce(b.ClMajor, 0)) AS cm "
                    "FROM VELKA_KEYVAR k" +
                    joined("VELKA_MASTER", "m", true) + joined("VELKA_BLDEQP", "b", true) +
                    kUncompiled + kGroup);
}

// 2: schools established less than ten years before the year's first year
// (a later establishment year counts too).
const QString kYoung = "m.EstdYear IS NOT NULL AND m.EstdYear <> 0 AND (:first - m.EstdYear) * 12 < 120";
Part young() {
  return update({{"SchL10Yr", "g.n"}}, "SELECT " + kKeys + ", Count(*) AS n FROM VELKA_KEYVAR k" +
                                           joined("VELKA_MASTER", "m") + kUncompiled + " AND " + kYoung + kGroup);
}

// 3: schools not inspected.
const QString kNotInspected = "Coalesce(m.NoInspect, 0) = 0";
Part notInspected() {
  return update({{"SchNInspect", "g.n"}}, "SELECT " + kKeys + ", Count(*) AS n FROM VELKA_KEYVAR k" +
                                              joined("VELKA_MASTER", "m") + kUncompiled + " AND " + kNotInspected +
                                              kGroup);
}

// 2 and 3 from one reading of the masters, for the rows' statement.
Part youngAndNotInspected() {
  return update({{"SchL10Yr", "g.young"}, {"SchNInspect", "g.ni"}},
                "SELECT " + kKeys + ", Sum(CASE WHEN " + kYoung + " THEN 1 ELSE 0 END) AS young, Sum(CASE WHEN " +
                    kNotInspected + " THEN 1 ELSE 0 END) AS ni FROM VELKA_KEYVAR k" + joined("VELKA_MASTER", "m") +
                    kUncompiled + kGroup);
}

// 4: teachers.
Part teachers() {
  return update({{"TotTch", "g.n"}}, "SELECT " + kKeys + ", Count(t.SlNo) AS n FROM VELKA_KEYVAR k" +
                                         joined("VELKA_TEACHER", "t") + kUncompiled + kGroup);
}

// The teacher rows of each school with any, with its keys.
const QString kTeachersPerSchool = "SELECT " + kKeys + ", Count(t.SlNo) AS n FROM VELKA_KEYVAR k" +
                                   joined("VELKA_TEACHER", "t") + kUncompiled +
                                   " GROUP BY k.DistCd, k.SchCd, k.SchCat, k.SchMgt, k.RurUrb";

// 5: schools with exactly one teacher row.
Part singleTeacher() {
  return update({{"Sch1Tch", "g.n"}}, "SELECT dist, cat, mgt, rur, Count(*) AS n FROM (" + kTeachersPerSchool +
                                          ") x WHERE n = 1 GROUP BY dist, cat, mgt, rur");
}

// 4 and 5 from one reading of the teachers, for the rows' statement.
Part teachersAndSingle() {
  return update({{"TotTch", "g.n"}, {"Sch1Tch", "g.single"}},
                "SELECT dist, cat, mgt, rur, Sum(n) AS n, Sum(CASE WHEN n = 1 THEN 1 ELSE 0 END) AS single FROM (" +
                    kTeachersPerSchool + ") x GROUP BY dist, cat, mgt, rur");
}

// 6: the district's children aged 6 to 10, on every row of the district.
Part population() {
  return update({{"TOTPOP", "g.pop"}},
                "SELECT DISTINCT k.DistCd AS dist, Coalesce(p.TOT_610B, 0) + Coalesce(p.TOT_610G, 0) "
                "AS pop FROM VELKA_KEYVAR k JOIN VELKA_POPULATION p ON p.DistCd = k.DistCd AND "
                "p.Ac_Year = k.Ac_Year" +
                    kUncompiled,
                {{"DISTCD", "dist"}});
}

// 7: enrolment of the elementary and of the primary classes; a missing key
// counts as 9. The keys are cast to whole numbers so that they keep the
// columns' type: SQLite's automatic index cannot match a bare Coalesce()
// against an integer column.
QString enrolmentSource(bool four) {
  const Stages s = stages(four);
  return "SELECT k.DistCd AS dist, Cast(Coalesce(k.SchCat, 9) AS INTEGER) AS cat, Cast(Coalesce(k.SchMgt, 9) AS "
         "INTEGER) AS mgt, Cast(Coalesce(k.RurUrb, 9) AS INTEGER) AS rur, Sum(" +
         sumOf("e", classTotals(s.prFrom, s.prTo)) + ") AS pr, Sum(" +
         sumOf("e", classTotals(s.upFrom, s.upTo)) + ") AS up FROM VELKA_KEYVAR k" +
         joined("VELKA_TOTENROLMENT", "e") + kUncompiled +
         " GROUP BY k.DistCd, Coalesce(k.SchCat, 9), Coalesce(k.SchMgt, 9), Coalesce(k.RurUrb, 9)";
}
Part enrolment(bool four) {
  return update({{"TotEnr", "g.up + g.pr"}, {"TotENR15", "g.pr"}}, enrolmentSource(four));
}

// 8: sections of the elementary classes.
Part sections(bool four) {
  return update({{"TotSEC", "g.n"}}, "SELECT " + kKeys + ", Sum(" +
                                         sumOf("e", classes("C%1_SEC", 1, stages(four).upTo)) +
                                         ") AS n FROM VELKA_KEYVAR k" +
                                         joined("VELKA_ENROLMENT", "e") + kUncompiled + kGroup);
}

// 9: enrolment aged 6 to 10 in the primary classes: classes 1 and 2 aged
// 6-10, class 3 aged 7-10, class 4 aged 8-10, and class 5 aged 9-10 where
// the primary stage has five classes.
Part aged(bool four) {
  QStringList cols;
  for (int c = 1; c <= (four ? 4 : 5); ++c)
    for (int age = std::max(6, c + 4); age <= 10; ++age)
      for (const char* sex : {"B", "G"}) cols << QString("C%1_%2%3").arg(c).arg(age).arg(sex);
  return update({{"TotEnr_age610", "g.n"}}, "SELECT " + kKeys + ", Sum(" + sumOf("a", cols) +
                                                ") AS n FROM VELKA_KEYVAR k" +
                                                joined("VELKA_ENROLAGE", "a") + kUncompiled + kGroup);
}

// 10: repeaters (failed and absent) of the primary and upper-primary
// classes; with four primary classes the upper stage also takes the
// re-admitted of class 5.
Part repeaters(bool four) {
  const Stages s = stages(four);
  auto of = [](int from, int to) {
    QStringList cols;
    for (const char* kind : {"FAILB", "FAILG", "ABSB", "ABSG"})
      cols += classes(QString("C%1_") + kind, from, to);
    return cols;
  };
  QStringList upper = of(s.upFrom, s.upTo);
  if (four) upper << "C5_READB" << "C5_READG";
  return update({{"TotRepPri", "g.pr"}, {"TotRepUPri", "g.up"}},
                "SELECT " + kKeys + ", Sum(" + sumOf("r", of(s.prFrom, s.prTo)) + ") AS pr, Sum(" +
                    sumOf("r", upper) + ") AS up FROM VELKA_KEYVAR k" +
                    joined("VELKA_REPEATERS", "r") + kUncompiled + kGroup);
}

// The rows of the districts being compiled, one per combination of the base
// rows, each with every indicator of `parts` (0 where its query has no row
// for it).
QString insertRows(const std::vector<Part>& parts) {
  QStringList columns{"DISTCD", "Ac_Year", "Cat", "mgt", "rururb"}, values{"r.DISTCD", "r.Ac_Year", "r.Cat", "r.mgt",
                                                                        "r.rururb"};
  QString joins;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const QString g = QString("g%1").arg(i + 1);
    for (const auto& [column, value] : parts[i].set) {
      columns << column;
      values << "Coalesce(" + QString(value).replace("g.", g + ".") + ", 0)";
    }
    QStringList on;
    for (const auto& [column, key] : parts[i].keys) on << QString("%1.%2 = r.%3").arg(g, key, column);
    joins += " LEFT JOIN (" + parts[i].source + ") " + g + " ON " + on.join(" AND ");
  }
  return "INSERT INTO VELKA_R_SELINDICATOR (" + columns.join(", ") + ") SELECT " + values.join(", ") +
         " FROM (SELECT DISTINCT Substr(BLKCD, 1, 4) AS DISTCD, AC_YEAR AS Ac_Year, CAT AS Cat, MGT AS mgt, "
         "RUR AS rururb FROM VELKA_R_SCH_ENR_WRK WHERE REPID = 6 AND AC_YEAR = :year AND CHECKBIT = 0) r" +
         joins;
}

std::vector<Step> steps() {
  const OnError R = OnError::Report;
  const Cycle F = Cycle::Four, O = Cycle::Other;
  struct Indicator {
    Part part;
    QString check;  // text of its check
  };
  const std::vector<Indicator> first{
      {schools(), "Error in Declaring workdays and classroom cursor"},
      {young(), "Error in Declaring school less than 10 years cursor"},
      {notInspected(), "Error in Declaring schools not inspected cursor"},
      {teachers(), "Error in Declaring total teachers cursor"},
      {singleTeacher(), "Error in Declaring single teacher  cursor"},
      {population(), "Error in Declaring population  cursor"},
  };
  // Four primary classes: every check with the database's text alone.
  const std::vector<Indicator> four{
      {enrolment(true), {}}, {sections(true), {}}, {aged(true), {}}, {repeaters(true), {}}};
  const std::vector<Indicator> other{{enrolment(false), "Error in updating enrolment-58"},
                                     {sections(false), "Error in Declaring section cursor"},
                                     {aged(false), "Error in Declaring total age  cursor"},
                                     {repeaters(false), "Error in Declaring repeaters cursor"}};
  // The clearing and the rows are one unit of work, committed at the end: a
  // failing indicator is reported with its check's text and the builder goes
  // on, but leaves the table as it was. The rows' statement itself fails
  // without a message (the indicator that made it fail has given one).
  std::vector<Step> out{
      segment(),
      statement("DELETE FROM VELKA_R_SELINDICATOR WHERE Ac_Year = :year AND DISTCD IN (" +
                districtsCompiled() + ")"),
  };
  for (const Indicator& i : first) out.push_back(open(i.part.source, R, i.check));
  for (const auto& [cycle, stage] : {std::pair{F, &four}, std::pair{O, &other}}) {
    std::vector<Part> parts{schools(), youngAndNotInspected(), teachersAndSingle(), population()};
    for (const Indicator& i : *stage) {
      out.push_back(forCycle(cycle, open(i.part.source, R, i.check)));
      parts.push_back(i.part);
    }
    out.push_back(forCycle(cycle, statement(insertRows(parts))));
  }
  out.push_back(commit());
  return out;
}

}  // namespace

std::vector<BuilderDef> indicatorBuilders() {
  return {{"f_sy_selindicator", "Error in SELECTED INDICATORS", Returns::One, steps()}};
}

}  // namespace rollup::builders
