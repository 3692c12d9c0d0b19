// Selected indicators (VELKA_R_SELINDICATOR): per district being compiled
// and per category, management and area, ten indicators of its schools of
// the year still to compile, each one grouped statement writing named
// columns (set, or added to the stored value).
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

QString update(std::vector<std::pair<QString, QString>> set, const QString& source,
               std::vector<std::pair<QString, QString>> keys = kRowKeys) {
  return groupedUpdate({"VELKA_R_SELINDICATOR", std::move(set), std::move(keys),
                        "w.Ac_Year = :year", source});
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
QString schools() {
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
QString young() {
  return update({{"SchL10Yr", "w.SchL10Yr + g.n"}},
                "SELECT " + kKeys + ", Count(*) AS n FROM VELKA_KEYVAR k" +
                    joined("VELKA_MASTER", "m") + kUncompiled +
                    " AND m.EstdYear IS NOT NULL AND m.EstdYear <> 0 AND (:first - m.EstdYear) * 12 < 120" +
                    kGroup);
}

// 3: schools not inspected.
QString notInspected() {
  return update({{"SchNInspect", "g.n"}},
                "SELECT " + kKeys + ", Count(*) AS n FROM VELKA_KEYVAR k" +
                    joined("VELKA_MASTER", "m") + kUncompiled + " AND Coalesce(m.NoInspect, 0) = 0" +
                    kGroup);
}

// 4: teachers.
QString teachers() {
  return update({{"TotTch", "g.n"}}, "SELECT " + kKeys + ", Count(t.SlNo) AS n FROM VELKA_KEYVAR k" +
                                         joined("VELKA_TEACHER", "t") + kUncompiled + kGroup);
}

// 5: schools with exactly one teacher row.
QString singleTeacher() {
  return update({{"Sch1Tch", "w.Sch1Tch + g.n"}},
                "SELECT dist, cat, mgt, rur, Count(*) AS n FROM (SELECT " + kKeys +
                    " FROM VELKA_KEYVAR k" + joined("VELKA_TEACHER", "t") + kUncompiled +
                    " GROUP BY k.DistCd, k.SchCd, k.SchCat, k.SchMgt, k.RurUrb HAVING "
                    "Count(t.SlNo) = 1) x GROUP BY dist, cat, mgt, rur");
}

// 6: the district's children aged 6 to 10, on every row of the district.
QString population() {
  return update({{"TOTPOP", "g.pop"}},
                "SELECT DISTINCT k.DistCd AS dist, Coalesce(p.TOT_610B, 0) + Coalesce(p.TOT_610G, 0) "
                "AS pop FROM VELKA_KEYVAR k JOIN VELKA_POPULATION p ON p.DistCd = k.DistCd AND "
                "p.Ac_Year = k.Ac_Year" +
                    kUncompiled,
                {{"DISTCD", "dist"}});
}

// 7: enrolment of the elementary and of the primary classes; a missing key
// counts as 9.
QString enrolmentSource(bool four) {
  const Stages s = stages(four);
  return "SELECT k.DistCd AS dist, Coalesce(k.SchCat, 9) AS cat, Coalesce(k.SchMgt, 9) AS mgt, "
         "Coalesce(k.RurUrb, 9) AS rur, Sum(" +
         sumOf("e", classTotals(s.prFrom, s.prTo)) + ") AS pr, Sum(" +
         sumOf("e", classTotals(s.upFrom, s.upTo)) + ") AS up FROM VELKA_KEYVAR k" +
         joined("VELKA_TOTENROLMENT", "e") + kUncompiled +
         " GROUP BY k.DistCd, Coalesce(k.SchCat, 9), Coalesce(k.SchMgt, 9), Coalesce(k.RurUrb, 9)";
}
QString enrolment(bool four) {
  return update({{"TotEnr", "g.up + g.pr"}, {"TotENR15", "g.pr"}}, enrolmentSource(four));
}

// 8: sections of the elementary classes.
QString sections(bool four) {
  return update({{"TotSEC", "g.n"}}, "SELECT " + kKeys + ", Sum(" +
                                         sumOf("e", classes("C%1_SEC", 1, stages(four).upTo)) +
                                         ") AS n FROM VELKA_KEYVAR k" +
                                         joined("VELKA_ENROLMENT", "e") + kUncompiled + kGroup);
}

// 9: enrolment aged 6 to 10 in the primary classes: classes 1 and 2 aged
// 6-10, class 3 aged 7-10, class 4 aged 8-10, and class 5 aged 9-10 where
// the primary stage has five classes.
QString aged(bool four) {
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
QString repeaters(bool four) {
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

std::vector<Step> steps() {
  const OnError R = OnError::Report;
  const Cycle F = Cycle::Four, O = Cycle::Other;
  struct Indicator {
    QString sql;
    QString check;  // text of the check before it
  };
  const std::vector<Indicator> first{
      {schools(), "Error in Declaring workdays and classroom cursor"},
      {young(), "Error in Declaring school less than 10 years cursor"},
      {notInspected(), "Error in Declaring schools not inspected cursor"},
      {teachers(), "Error in Declaring total teachers cursor"},
      {singleTeacher(), "Error in Declaring single teacher  cursor"},
      {population(), "Error in Declaring population  cursor"},
  };
  std::vector<Step> out{
      segment(),
      statement("DELETE FROM VELKA_R_SELINDICATOR WHERE Ac_Year = :year AND DISTCD IN (" +
                districtsCompiled() + ")"),
      statement("INSERT INTO VELKA_R_SELINDICATOR (DISTCD, Ac_Year, Cat, mgt, rururb) SELECT DISTINCT "
                "Substr(BLKCD, 1, 4), AC_YEAR, CAT, MGT, RUR FROM VELKA_R_SCH_ENR_WRK WHERE REPID = 6 "
                "AND AC_YEAR = :year AND CHECKBIT = 0"),
      statistics("VELKA_R_SELINDICATOR"),
  };
  // The rows and every indicator are one unit of work, committed at the
  // end: a failing indicator is reported with its check's text and the
  // builder goes on, but leaves the table as it was.
  for (const Indicator& i : first) out.push_back(statement(i.sql, R, i.check));
  // Four primary classes: every check with the database's text alone.
  for (const Step& s : std::vector<Step>{open(enrolmentSource(true), R), statement(enrolment(true)),
                                         statement(sections(true), R), statement(aged(true), R),
                                         statement(repeaters(true), R)})
    out.push_back(forCycle(F, s));
  for (const Step& s : std::vector<Step>{statement(enrolment(false), R, "Error in updating enrolment-58"),
                                         statement(sections(false), R, "Error in Declaring section cursor"),
                                         statement(aged(false), R, "Error in Declaring total age  cursor"),
                                         statement(repeaters(false), R, "Error in Declaring repeaters cursor")})
    out.push_back(forCycle(O, s));
  out.push_back(commit());
  return out;
}

}  // namespace

std::vector<BuilderDef> indicatorBuilders() {
  return {{"f_sy_selindicator", "Error in SELECTED INDICATORS", Returns::One, steps()}};
}

}  // namespace rollup::builders
