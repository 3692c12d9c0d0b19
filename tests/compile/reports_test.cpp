// Every report table of a compilation against an independent query over the
// imported rows, on a generated state of three districts: one compiled
// already, one to compile, one half compiled. Then a second compilation
// after one district is marked again: it rebuilds that district only.
#include <cmath>
#include <map>

#include <QDate>

#include "shared/globals.h"
#include "tests/compile/compile_fixture.h"
#include "tools/sample/state.h"

namespace velka::test {
namespace {

// The value lists are cross joined in the expected queries, so a combination without schools still
// yields a row of zeros. 9 stands for a missing key where a query coalesces to it.
const QString kAreas = valuesOf({1, 2, 9});
const QString kCats = valuesOf({1, 2, 3, 4, 5, 9});
const QString kMgts = valuesOf({1, 2, 3, 4, 5, 6, 9});
// Districts and villages' districts being compiled, noted by the test
// before it compiles.
const QString kDistricts = "(SELECT DistCd FROM TEST_COMPILED)";
// Villages carry their own check bits, so the districts they bring into a compilation are noted
// apart from those of the schools.
const QString kVillageDistricts = "(SELECT DistCd FROM TEST_VILLAGED)";
// A district being compiled counts with all its schools of the year.
const QString kUncompiled = "k.Ac_Year = :y AND k.DistCd IN " + kDistricts;

// "Coalesce(a.x1, 0) + ..." for the columns named by `pattern` %1 = from..to.
QString total(const QString& alias, const QString& pattern, int from, int to) {
  // Each column is coalesced by itself, since one NULL term would make the whole sum NULL.
  // total("n", "C%1_SEC", 1, 2) gives "Coalesce(n.C1_SEC, 0) + Coalesce(n.C2_SEC, 0)".
  QStringList t;
  for (int i = from; i <= to; ++i) t << QString("Coalesce(%1.%2, 0)").arg(alias, pattern.arg(i));
  return t.join(" + ");
}
// The sum comes back without parentheses, so a caller that compares it has to add them.
QString pupils(const QString& alias, int from, int to) {
  return total(alias, "c%1_totb", from, to) + " + " + total(alias, "c%1_totg", from, to);
}

// One correlated count per condition: "(SELECT Count(*) FROM <from> AND <cond>)".
QString counts(const QString& from, const QStringList& conditions) {
  // `from` must already hold a WHERE, because the condition is added with AND; a condition
  // containing OR must bring its own parentheses.
  QStringList out;
  for (const QString& c : conditions) out << "(SELECT Count(*) FROM " + from + " AND " + c + ")";
  return out.join(", ");
}

// Both bounds are inclusive, and an upper bound of INT_MAX means no upper limit: {21, 60} becomes
// "BETWEEN 21 AND 60" and {301, INT_MAX} becomes ">= 301".
QStringList between(const QString& expr, const std::vector<std::pair<int, int>>& ranges) {
  QStringList out;
  for (const auto& [lo, hi] : ranges)
    out << (hi == INT_MAX ? QString("%1 >= %2").arg(expr).arg(lo)
                          : QString("%1 BETWEEN %2 AND %3").arg(expr).arg(lo).arg(hi));
  return out;
}

// Six conditions, one per category column. With otherToSix the sixth takes whatever is not 1 to 5,
// NULL included; without it the sixth takes 9 alone, and a school with a NULL category is counted
// in no column.
QStringList categories(const QString& expr, bool otherToSix) {
  QStringList out;
  for (int c = 1; c <= 5; ++c) out << QString("%1 = %2").arg(expr).arg(c);
  out << (otherToSix ? QString("(%1 NOT IN (1, 2, 3, 4, 5) OR %1 IS NULL)").arg(expr)
                     : QString("%1 = 9").arg(expr));
  return out;
}

// Rows are compared as joined text, so this order must stay that of the SELECT lists in
// expectedWorkTable.
const QString kWorkColumns = "BLKCD, REPID, RUR, CAT, MGT, BLKNAME, DISTNAME, DAY1, DAY2, DAY3, DAY4, "
                             "DAY5, DAY6, DAY7, DAY8";

// Four reports share the table, told apart by REPID 6 to 9. UNION ALL needs the same 15 columns
// from each, so a report with fewer than eight counts is filled up with zeros, and a key that a
// report does not split by is 0.
QString expectedWorkTable() {
  const QString blocks = "VELKA_BLOCK b LEFT JOIN VELKA_DISTRICT d ON d.DistCd = Substr(b.BlkCd, 1, 4)";
  const QString compiled = " WHERE Substr(b.BlkCd, 1, 4) IN " + kDistricts;
  // Report 6: enrolment of classes 1 to 8 (the cycle of the year has five
  // primary classes), keys of the view (missing as 9).
  const QString enrolled =
      "VELKA_KEYVAR k JOIN VELKA_TOTENROLMENT e ON e.SchCd = k.SchCd AND e.Ac_Year = k.Ac_Year WHERE " +
      kUncompiled +
      " AND Substr(k.SchCd, 1, 6) = b.BlkCd AND Coalesce(k.RurUrb, 9) = r.v AND "
      "Coalesce(k.SchCat, 9) = c.v AND Coalesce(k.SchMgt, 9) = m.v";
  // Seven bands fill DAY1 to DAY7: a school of 60 pupils falls in the second, one of 61 in the
  // third.
  QStringList enrolment = between("(" + pupils("e", 1, 8) + ")",
                                  {{1, 20}, {21, 60}, {61, 100}, {101, 140}, {141, 220}, {221, 300}, {301, INT_MAX}});
  // Schools without pupils go last, in DAY8. The join is an inner one, so a school that has no
  // enrolment row at all is not counted here either.
  enrolment << "(" + pupils("e", 1, 8) + ") <= 0";
  const QString rep6 = "SELECT b.BlkCd, 6, r.v, c.v, m.v, b.BlkName, d.DistName, " + counts(enrolled, enrolment) +
                       " FROM " + blocks + ", " + kAreas + " r, " + kCats + " c, " + kMgts + " m" + compiled;
  // Unlike report 6, the keys are compared as they are: a school with a NULL management, area or
  // category matches no row of report 7. A school without a master row drops out through the join.
  const QString withMaster =
      "VELKA_KEYVAR k JOIN VELKA_MASTER s ON s.SchCd = k.SchCd AND s.Ac_Year = k.Ac_Year WHERE " + kUncompiled +
      " AND k.BlkCd = b.BlkCd AND k.SchMgt = m.v";
  // The first band is in effect open downwards, and NULL work days count as 0 and so land in it.
  // 125 days is still the first band, 126 the second.
  QStringList days = between("Coalesce(s.WorkDays, 0)", {{INT_MIN / 2, 125}, {126, 150}, {151, 175}, {176, 200},
                                                          {201, 225}, {226, 250}, {251, INT_MAX}});
  const QString rep7 = "SELECT b.BlkCd, 7, r.v, c.v, m.v, b.BlkName, d.DistName, " +
                       counts(withMaster + " AND k.RurUrb = r.v AND k.SchCat = c.v", days) + ", 0 FROM " + blocks +
                       ", " + kAreas + " r, " + kCats + " c, " + kMgts + " m" + compiled;
  // Report 8 counts key rows without joining the master table, so a school lacking a master row is
  // included. It is not split by area, hence RUR 0.
  const QString rep8 =
      "SELECT b.BlkCd, 8, 0, 0, m.v, b.BlkName, d.DistName, " +
      counts("VELKA_KEYVAR k WHERE " + kUncompiled + " AND k.BlkCd = b.BlkCd AND k.SchMgt = m.v",
             categories("k.SchCat", true)) +
      ", 0, 0 FROM " + blocks + ", " + kMgts + " m" + compiled;
  // Report 9 counts the schools whose NoInspect is 0 or NULL, by area and management; the category
  // moves from the CAT key into the six columns.
  const QString rep9 = "SELECT b.BlkCd, 9, r.v, 0, m.v, b.BlkName, d.DistName, " +
                       counts(withMaster + " AND k.RurUrb = r.v AND Coalesce(s.NoInspect, 0) = 0",
                              categories("k.SchCat", true)) +
                       ", 0, 0 FROM " + blocks + ", " + kAreas + " r, " + kMgts + " m" + compiled;
  // The sort covers the five key columns, the same positions that reports() gives for the table's
  // own rows, so the two lists line up row by row.
  return rep6 + " UNION ALL " + rep7 + " UNION ALL " + rep8 + " UNION ALL " + rep9 + " ORDER BY 1, 2, 3, 4, 5";
}

// CAT stands last here and is the constant 1 in both halves of expectedDistributions.
const QString kDistributionColumns =
    "DISTCD, REPID, RUR, MGT, SEQID, DISTNAME, DAY1, DAY2, DAY3, DAY4, DAY5, DAY6, DAY7, DAY8, CAT";

// Spreads schools over size buckets, one row per district, area, management and bucket, with
// categories as columns. Report 1 goes by classrooms in 8 buckets, report 2 by teachers in 12; the
// bucket number is SEQID.
QString expectedDistributions() {
  // The %1 takes the bucket list, the one part of the cross join in which the two reports differ.
  const QString combos = " FROM VELKA_DISTRICT d, " + kAreas + " r, " + kMgts + " m, %1 q WHERE d.DistCd IN " +
                         kDistricts;
  const QString rooms =
      "VELKA_KEYVAR k JOIN VELKA_BLDEQP b ON b.SchCd = k.SchCd AND b.Ac_Year = k.Ac_Year WHERE " + kUncompiled +
      " AND k.DistCd = d.DistCd AND k.SchMgt = m.v AND k.RurUrb = r.v";
  // The CASE yields the test that belongs to bucket q.v. Five rooms satisfy bucket 5 (4 to 6) and
  // 16 or more bucket 8; a NULL room count is taken as none and matches bucket 1.
  const QString byRooms = "(CASE q.v WHEN 1 THEN Coalesce(b.ClRooms, 0) = 0 WHEN 2 THEN b.ClRooms = 1 WHEN 3 THEN "
                          "b.ClRooms = 2 WHEN 4 THEN b.ClRooms = 3 WHEN 5 THEN b.ClRooms BETWEEN 4 AND 6 WHEN 6 THEN "
                          "b.ClRooms BETWEEN 7 AND 10 WHEN 7 THEN b.ClRooms BETWEEN 11 AND 15 ELSE b.ClRooms >= 16 END)";
  // Works from the key rows alone, so a school with no teacher rows stays in and is counted in
  // bucket 1.
  const QString staff = "VELKA_KEYVAR k WHERE " + kUncompiled +
                        " AND k.DistCd = d.DistCd AND k.SchMgt = m.v AND k.RurUrb = r.v";
  const QString n = "(SELECT Count(*) FROM VELKA_TEACHER t WHERE t.SchCd = k.SchCd AND t.Ac_Year = k.Ac_Year)";
  // Buckets 2 to 7 hold exactly q.v - 1 teachers and fall to the ELSE: 6 teachers give bucket 7,
  // while 7 teachers already belong to the range of bucket 8.
  const QString byStaff = QString("(CASE q.v WHEN 1 THEN %1 = 0 WHEN 8 THEN %1 BETWEEN 7 AND 10 WHEN 9 THEN %1 "
                                  "BETWEEN 11 AND 15 WHEN 10 THEN %1 BETWEEN 16 AND 20 WHEN 11 THEN %1 BETWEEN 21 "
                                  "AND 25 WHEN 12 THEN %1 >= 26 ELSE %1 = q.v - 1 END)")
                              .arg(n);
  // Adds the bucket test to each of the six category conditions, giving DAY1 to DAY6; the callers
  // append two zeros and the constant CAT.
  auto cells = [](const QString& from, const QString& bucket) {
    QStringList conds = categories("k.SchCat", false);
    for (QString& c : conds) c += " AND " + bucket;
    return counts(from, conds);
  };
  return "SELECT d.DistCd, 1, r.v, m.v, q.v, d.DistName, " + cells(rooms, byRooms) + ", 0, 0, 1" +
         combos.arg(valuesOf({1, 2, 3, 4, 5, 6, 7, 8})) + " UNION ALL SELECT d.DistCd, 2, r.v, m.v, q.v, d.DistName, " +
         cells(staff, byStaff) + ", 0, 0, 1" + combos.arg(valuesOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})) +
         " ORDER BY 1, 2, 3, 4, 5";
}

// The first four are the keys; the other 15 follow the order of `values` in expectedIndicators.
const QString kIndicatorColumns =
    "DISTCD, Cat, mgt, rururb, TotSch, TOTWDAYS, TotClass, CLSMAJREP, SchL10Yr, SchNInspect, TotTch, Sch1Tch, "
    "TOTPOP, TotEnr, TotENR15, TotSEC, TotEnr_age610, TotRepPri, TotRepUPri";

// One row per district, category, management and area, each figure computed by a subquery of its
// own, so that joining one source table cannot multiply the rows of another.
QString expectedIndicators() {
  const QString keys = " AND k.DistCd = d.DistCd AND k.SchCat = c.v AND k.SchMgt = m.v AND k.RurUrb = r.v";
  // Used for the two pupil totals alone: there a NULL key counts as 9, whereas with `keys` such a
  // school is left out.
  const QString keys9 = " AND k.DistCd = d.DistCd AND Coalesce(k.SchCat, 9) = c.v AND Coalesce(k.SchMgt, 9) = m.v "
                        "AND Coalesce(k.RurUrb, 9) = r.v";
  auto join = [](const QString& table, const QString& alias, bool outer = false) {
    return QString(" %1 %2 %3 ON %3.SchCd = k.SchCd AND %3.Ac_Year = k.Ac_Year")
        .arg(outer ? "LEFT JOIN" : "JOIN", table, alias);
  };
  // Sum over no rows is NULL, so the outer Coalesce gives the zero expected for a combination
  // without schools.
  auto sum = [&](const QString& expr, const QString& from, const QString& k = {}) {
    return "(SELECT Coalesce(Sum(" + expr + "), 0) FROM VELKA_KEYVAR k" + from + " WHERE " + kUncompiled +
           (k.isEmpty() ? keys : k) + ")";
  };
  // %1 takes an optional join and %2 further conditions, each starting with AND.
  const QString schools = "(SELECT Count(*) FROM VELKA_KEYVAR k%1 WHERE " + kUncompiled + keys + "%2)";
  // The columns of pupils aged 6 to 10 in classes 1 to 5. The lowest age used is the class plus 4
  // but at least 6: class 1 runs from 6 to 10, class 3 from 7, class 5 from 9.
  QStringList ages, failed;
  for (int cl = 1; cl <= 5; ++cl)
    for (int age = std::max(6, cl + 4); age <= 10; ++age)
      for (const char* sex : {"B", "G"}) ages << QString("Coalesce(a.C%1_%2%3, 0)").arg(cl).arg(age).arg(sex);
  // Adds failed and absent pupils of both sexes, four columns for each class from..to.
  auto repeaters = [](int from, int to) {
    QStringList t;
    for (const char* kind : {"FAILB", "FAILG", "ABSB", "ABSG"}) t << total("p", QString("C%1_") + kind, from, to);
    return t.join(" + ");
  };
  // In the order of the columns from TotSch on. For the ten-year figure a school of 1999 counts
  // (2008 - 1999 = 9) and one of 1998 does not; a year of 0 or NULL is left out. The population
  // belongs to the district, so it repeats in each of its rows.
  const QStringList values{
      schools.arg("", ""),
      sum("Coalesce(s.WorkDays, 0)", join("VELKA_MASTER", "s", true)),
      sum("Coalesce(b.ClRooms, 0)", join("VELKA_BLDEQP", "b", true)),
      sum("Coalesce(b.ClMajor, 0)", join("VELKA_BLDEQP", "b", true)),
      schools.arg(join("VELKA_MASTER", "s"), " AND Coalesce(s.EstdYear, 0) <> 0 AND 2008 - s.EstdYear < 10"),
      schools.arg(join("VELKA_MASTER", "s"), " AND Coalesce(s.NoInspect, 0) = 0"),
      "(SELECT Count(*) FROM VELKA_KEYVAR k" + join("VELKA_TEACHER", "t") + " WHERE " + kUncompiled + keys + ")",
      schools.arg("", " AND (SELECT Count(*) FROM VELKA_TEACHER t WHERE t.SchCd = k.SchCd AND t.Ac_Year = "
                      "k.Ac_Year) = 1"),
      "Coalesce((SELECT Coalesce(p.TOT_610B, 0) + Coalesce(p.TOT_610G, 0) FROM VELKA_POPULATION p WHERE "
      "p.DistCd = d.DistCd AND p.Ac_Year = :y), 0)",
      sum(pupils("e", 1, 8), join("VELKA_TOTENROLMENT", "e"), keys9),
      sum(pupils("e", 1, 5), join("VELKA_TOTENROLMENT", "e"), keys9),
      sum(total("n", "C%1_SEC", 1, 8), join("VELKA_ENROLMENT", "n")),
      sum(ages.join(" + "), join("VELKA_ENROLAGE", "a")),
      sum(repeaters(1, 5), join("VELKA_REPEATERS", "p")),
      sum(repeaters(6, 8), join("VELKA_REPEATERS", "p")),
  };
  return "SELECT d.DistCd, c.v, m.v, r.v, " + values.join(", ") + " FROM VELKA_DISTRICT d, " + kCats + " c, " +
         kMgts + " m, " + kAreas + " r WHERE d.DistCd IN " + kDistricts + " ORDER BY 1, 2, 3, 4";
}

// 24 fixed columns, then boys and girls for managements 1 to 6; the order must stay that of `v` in
// expectedAggregates.
QString aggregateColumns() {
  QStringList c{"BLKCD", "BLKNAME", "distname", "brc", "crc", "village", "rurschool", "urbschool", "nr_rururb",
                "govtschool", "pvtschool", "nr_mgt", "resischool", "shftschool", "ppsch", "pr_schools",
                "upr_schools", "pr_students", "upr_students", "pr_teachers", "upr_teachers", "nr_tch",
                "pr_sections", "upr_sections"};
  for (int m = 1; m <= 6; ++m) c << QString("mgt%1_enrb").arg(m) << QString("mgt%1_enrg").arg(m);
  return c.join(", ");
}

// One row for each block that has key rows in the year, in contrast to the cross joined tables: a
// block without schools gets no row.
QString expectedAggregates() {
  // Counts schools through their key rows. The primary and upper primary lists overlap, so a
  // school of category 2 or 3 is counted in both columns.
  const QString keyed = "(SELECT Count(*) FROM VELKA_KEYVAR k WHERE k.Ac_Year = :y AND k.BlkCd = x.BlkCd AND %1)";
  // Finds the block from the first six characters of the school code instead of a key row, so a
  // master row counts even if its school has no key row.
  const QString master =
      "(SELECT Count(*) FROM VELKA_MASTER s WHERE s.Ac_Year = :y AND Substr(s.SchCd, 1, 6) = x.BlkCd AND %1)";
  // Teachers are split by Cls_Taught: 1 and 3 go to primary, 2 and 4 to upper primary, and 5, 9 or
  // NULL to nr_tch.
  const QString teachers = "(SELECT Count(*) FROM VELKA_TEACHER t JOIN VELKA_KEYVAR k ON k.SchCd = t.SchCd AND "
                           "k.Ac_Year = t.Ac_Year WHERE t.Ac_Year = :y AND k.BlkCd = x.BlkCd AND "
                           "Coalesce(t.Cls_Taught, 9) IN (%1))";
  const QString enrolled = "(SELECT Coalesce(Sum(%1), 0) FROM VELKA_TOTENROLMENT e WHERE e.Ac_Year = :y AND "
                           "Substr(e.SchCd, 1, 6) = x.BlkCd)";
  const QString sections = "(SELECT Coalesce(Sum(%1), 0) FROM VELKA_ENROLMENT n JOIN VELKA_KEYVAR k ON k.SchCd = "
                           "n.SchCd AND k.Ac_Year = n.Ac_Year WHERE n.Ac_Year = :y AND k.BlkCd = x.BlkCd)";
  // The values stand in the order of aggregateColumns. The district's name comes from
  // VELKA_DISTRICT and falls back to the one on the key rows when that table has none.
  QStringList v{"x.BlkCd",
                "(SELECT BlkName FROM VELKA_BLOCK WHERE BlkCd = x.BlkCd)",
                "Coalesce((SELECT DistName FROM VELKA_DISTRICT WHERE DistCd = Substr(x.BlkCd, 1, 4)), x.DistName)",
                "1",
                "(SELECT Count(DISTINCT CluCd) FROM VELKA_CLUSTER WHERE Substr(CluCd, 1, 6) = x.BlkCd AND InitYear <= :y)",
                "(SELECT Count(*) FROM VELKA_VILLAGE WHERE Substr(VilCd, 1, 6) = x.BlkCd AND InitYear <= :y)",
                keyed.arg("k.RurUrb = 1"),
                keyed.arg("k.RurUrb = 2"),
                keyed.arg("(k.RurUrb = 9 OR k.RurUrb IS NULL)"),
                keyed.arg("k.SchMgt IN (1, 2, 3, 6)"),
                keyed.arg("k.SchMgt IN (4, 5)"),
                keyed.arg("(k.SchMgt = 9 OR k.SchMgt IS NULL)"),
                master.arg("s.SchRes_YN = 1"),
                master.arg("s.SchShi_YN = 1"),
                master.arg("s.PPSec_YN = 1"),
                keyed.arg("k.SchCat IN (1, 2, 3)"),
                keyed.arg("k.SchCat IN (2, 3, 4, 5)"),
                enrolled.arg(pupils("e", 1, 5)),
                enrolled.arg(pupils("e", 6, 8)),
                teachers.arg("1, 3"),
                teachers.arg("2, 4"),
                teachers.arg("5, 9"),
                sections.arg(total("n", "c%1_sec", 1, 5)),
                sections.arg(total("n", "c%1_sec", 6, 8))};
  // Pupils of schools whose management is 9 or NULL appear in none of these columns, though the
  // block totals above include them.
  for (int m = 1; m <= 6; ++m)
    for (const char* sex : {"b", "g"})
      v << QString("(SELECT Coalesce(Sum(%1), 0) FROM VELKA_KEYVAR k JOIN VELKA_TOTENROLMENT e ON e.SchCd = "
                   "k.SchCd AND e.Ac_Year = k.Ac_Year WHERE k.Ac_Year = :y AND k.BlkCd = x.BlkCd AND k.SchMgt = %2)")
               .arg(total("e", QString("c%1_tot") + sex, 1, 8))
               .arg(m);
  return "SELECT " + v.join(", ") +
         " FROM (SELECT BlkCd, Min(DistName) AS DistName FROM VELKA_KEYVAR WHERE Ac_Year = :y AND "
         "Substr(BlkCd, 1, 4) IN " +
         kDistricts + " GROUP BY BlkCd) x ORDER BY 1";
}

// GrpId is the constant 8 in the expected rows, and SeqId is the age bucket 1 to 7.
const QString kProfileColumns = "BlkCd, Mgt, rururb, GrpId, SeqId, DISTCD, Cat1M, Cat2M, Cat3M, Cat4M, Cat5M, "
                                "Cat9M, Cat1F, Cat2F, Cat3F, Cat4F, Cat5F, Cat9F, Sex9";

// Needs TEST_AGE filled by writeAges beforehand. A teacher whose bucket is 0 matches none of the
// seven q.v values and is left out.
QString expectedProfile() {
  // TEST_AGE holds each teacher's age bucket, worked out by the test.
  const QString from = "VELKA_KEYVAR k JOIN VELKA_TEACHER t ON t.SchCd = k.SchCd AND t.Ac_Year = k.Ac_Year JOIN "
                       "TEST_AGE a ON a.SchCd = t.SchCd AND a.SlNo = t.SlNo WHERE " + kUncompiled + " AND k.BlkCd = "
                       "b.BlkCd AND k.SchMgt = m.v AND k.RurUrb = r.v AND a.Seq = q.v";
  // Six category cells for sex 1, then six for sex 2, in the order of the columns: sex 2 with
  // category 3 is the ninth cell, Cat3F. Teachers of sex 9 or NULL share one last cell whatever
  // the school's category.
  QStringList cells;
  for (int sex : {1, 2})
    for (int cat : {1, 2, 3, 4, 5, 9}) cells << QString("Coalesce(t.Sex, 9) = %1 AND k.SchCat = %2").arg(sex).arg(cat);
  cells << "Coalesce(t.Sex, 9) = 9";
  return "SELECT b.BlkCd, m.v, r.v, 8, q.v, Substr(b.BlkCd, 1, 4), " + counts(from, cells) + " FROM VELKA_BLOCK b, " +
         kMgts + " m, " + kAreas + " r, " + valuesOf({1, 2, 3, 4, 5, 6, 7}) +
         " q WHERE Substr(b.BlkCd, 1, 4) IN " + kDistricts + " ORDER BY 1, 2, 3, 4, 5";
}

// 5 leading columns, 20 for institutions, 40 for centres, 10 for households and CHECKBIT, the
// order in which expectedSummary adds its values.
QString summaryColumns() {
  QStringList c{"BLKCD", "VILLAGE", "HABITAT", "HAB_PR", "HAB_UPR"};
  for (const char* g : {"PR", "PUP", "UP", "PUPSEC", "PUPHSEC", "UPSEC", "UPHSEC", "SEC", "SECHSEC", "HSEC"})
    c << QString(g) + "_REC" << QString(g) + "_UNREC";
  for (const char* g : {"NFE", "ASH", "EGS", "OTH", "BAL", "ANG", "IND", "PPA"})
    for (const char* s : {"", "_ENR_B", "_ENR_G", "_TCH_M", "_TCH_F"}) c << QString(g) + s;
  for (const char* h : {"ENR_P_UNREC", "ENR_UP_UNREC", "NEC_611B", "NEC_611G", "NEC_1214B", "NEC_1214G",
                        "DOC_611B", "DOC_611G", "DOC_1214B", "DOC_1214G"})
    c << h;
  return c.join(", ") + ", CHECKBIT";
}

// One row per block with villages in the year. Each value has its own subquery over the villages,
// so a village with several rows in one detail table does not inflate the figures drawn from
// another.
QString expectedSummary() {
  const QString villages = " FROM VELKA_VILMASTER m %1 WHERE m.AC_YEAR = :y AND Substr(m.VILCD, 1, 6) = x.blk";
  auto of = [&](const QString& expr, const QString& join = {}, const QString& cond = {}) {
    return "(SELECT Coalesce(" + expr + ", 0)" + villages.arg(join) + cond + ")";
  };
  const QString join = "JOIN %1 s ON s.VILCD = m.VILCD AND s.AC_YEAR = m.AC_YEAR";
  QStringList v{"x.blk", of("Count(*)"), of("Sum(m.HABITATION)"), of("Sum(m.HAB_PR)"), of("Sum(m.HAB_UPR)")};
  // The source columns are named differently from the report's and are paired by position:
  // UPRI_UREC feeds UP_UNREC, and PUPSCH_REC feeds PUPHSEC_REC.
  for (const char* src : {"PRI", "PUP", "UPRI", "PUPSEC", "PUPSCH", "UPSEC", "UPHSEC", "SEC", "SHSEC", "HSEC"})
    for (const char* kind : {"_REC", "_UREC"})
      v << of(QString("Sum(s.%1%2)").arg(src, kind), join.arg("VELKA_VILINST"));
  // In the order of the eight centre groups of summaryColumns, NFE to PPA: four codes of one
  // table, then four of the other. EGS_ENR_G is thus the sum of ENROL_G over rows with NATURE 3.
  const std::vector<std::tuple<QString, QString, int>> kinds{
      {"VELKA_VILNFE", "NATURE", 1}, {"VELKA_VILNFE", "NATURE", 2}, {"VELKA_VILNFE", "NATURE", 3},
      {"VELKA_VILNFE", "NATURE", 4}, {"VELKA_VILPPF", "FACIL_TYPE", 1}, {"VELKA_VILPPF", "FACIL_TYPE", 2},
      {"VELKA_VILPPF", "FACIL_TYPE", 3}, {"VELKA_VILPPF", "FACIL_TYPE", 4}};
  for (const auto& [table, column, code] : kinds)
    for (const char* e : {"Count(*)", "Sum(s.ENROL_B)", "Sum(s.ENROL_G)", "Sum(s.TCH_M)", "Sum(s.TCH_F)"})
      v << of(e, join.arg(table), QString(" AND s.%1 = %2").arg(column).arg(code));
  // Household rows count only where HHLD_YN is 1.
  for (const char* h : {"CHREC_PR", "CHRC_UPR", "NE_611B", "NE_611G", "NE_1214B", "NE_1214G", "DO_611B", "DO_611G",
                        "DO_1214B", "DO_1214G"})
    v << of(QString("Sum(s.%1)").arg(h), join.arg("VELKA_VILHHLD"), " AND s.HHLD_YN = 1");
  // The blocks are picked by district without regard to CHECKBIT, so villages already marked in a
  // half compiled district are still expected in the figures; the report row itself must carry
  // CHECKBIT 1.
  return "SELECT " + v.join(", ") +
         ", 1 FROM (SELECT DISTINCT Substr(VILCD, 1, 6) AS blk FROM VELKA_VILMASTER WHERE AC_YEAR = :y AND "
         "Substr(VILCD, 1, 4) IN " +
         kVillageDistricts + ") x ORDER BY 1";
}

// One report table and the way to check it. `columns` and `order` must agree by position with the
// query that `expected` returns, and `village` selects which of the two district lists applies.
struct Report {
  const char* table;
  QString columns;
  QString order;
  QString district;  // the expression giving a row's district
  std::function<QString()> expected;
  bool village = false;
};

const std::vector<Report>& reports() {
  static const std::vector<Report> r{
      {"VELKA_R_SCH_ENR_WRK", kWorkColumns, "1, 2, 3, 4, 5", "Substr(BLKCD, 1, 4)", expectedWorkTable},
      {"VELKA_R_SCH_CAT_MGT_RUR", kDistributionColumns, "1, 2, 3, 4, 5", "DISTCD", expectedDistributions},
      {"VELKA_R_SELINDICATOR", kIndicatorColumns, "1, 2, 3, 4", "DISTCD", expectedIndicators},
      {"VELKA_R_STAGG", aggregateColumns(), "1", "Substr(BLKCD, 1, 4)", expectedAggregates},
      {"VELKA_R_TCHPROF", kProfileColumns, "1, 2, 3, 4, 5", "DISTCD", expectedProfile},
      {"VELKA_R_VILSUMMARY", summaryColumns(), "1", "Substr(BLKCD, 1, 4)", expectedSummary, true},
  };
  return r;
}

// Runs compilations on generated data and compares the report tables with the expected queries.
// TEST_COMPILED and TEST_VILLAGED steer both sides: they limit the expected queries and decide
// which actual rows count as compiled or as others.
class Compilation : public CompileTest {
 protected:
  void SetUp() override {
    CompileTest::SetUp();
    // After a non-fatal failure in the base set-up GoogleTest still goes on to the test body,
    // which is why the tests ask ready() again.
    if (!ready()) return;
    ASSERT_EQ(sample::writeState(session(), {}), 0) << session().SQLErrText.toStdString();
    // The checking queries are many small correlated ones; compiling them
    // to machine code would cost the server more than running them.
    if (engine_ == testdb::DbEngine::PostgreSQL) exec("SET jit = off");
    // The limits 5 and 8 match the expected queries, which take classes 1 to 5 as primary and 6 to
    // 8 as upper primary. StatCd equals the gstatcd set by setUpCompile.
    exec("INSERT INTO VELKA_CYCLE (Ac_Year, StatCd, StatName, PrLimit, UprLimit) VALUES (:y, '23', "
         "'EASTLAND', 5, 8)");
    // Comes after writeState, since it reads the teachers that were written there.
    writeAges();
    exec("CREATE TABLE TEST_COMPILED (DistCd VARCHAR(4))");
    exec("CREATE TABLE TEST_VILLAGED (DistCd VARCHAR(4))");
  }

  // Each teacher's age bucket, worked out here from the date of birth: the
  // months to 1 September 2008, over 12, rounded half away from zero.
  void writeAges() {
    exec("CREATE TABLE TEST_AGE (SchCd VARCHAR(11), SlNo INTEGER, Seq INTEGER)");
    // rows() has read the whole result before the loop starts, so the inserts and commits below do
    // not run into an open query.
    for (const QString& row : rows("SELECT SchCd, SlNo, Dob FROM VELKA_TEACHER WHERE Ac_Year = :y")) {
      const QStringList c = row.split('|');
      // An unknown date of birth keeps 0 months and ends in bucket 7.
      int months = 0;
      if (c[2] != "-") {
        const QDate dob = QDate::fromString(c[2].left(10), "yyyy-MM-dd");
        // The day of the month plays no part. Born in March 1973: 24105 - 23679 = 426 months, 35.5
        // years, rounded to 36 and so bucket 4; cutting off the fraction would give 35 and bucket
        // 3.
        months = (2008 * 12 + 9) - (dob.year() * 12 + dob.month());
      }
      const int age = static_cast<int>(std::round(months / 12.0));
      // Age 0 has to be tested first, or it would fall into bucket 1 with the ages up to 17. A
      // negative age gets 0, which no report row uses.
      const int seq = age == 0 ? 7 : age < 0 ? 0 : age <= 17 ? 1 : age <= 25 ? 2 : age <= 35 ? 3 : age <= 45 ? 4
                                                                  : age <= 55 ? 5 : 6;
      exec("INSERT INTO TEST_AGE (SchCd, SlNo, Seq) VALUES (?, ?, ?)", {c[0], c[1].toInt(), seq});
    }
  }

  // Returns the table's rows for the noted districts, or for the remaining ones when
  // compiledDistricts is false. The noted codes must not be NULL: NOT IN over a list with a NULL
  // is never true and would return nothing.
  QStringList actual(const Report& r, bool compiledDistricts) {
    const QString districts = r.village ? kVillageDistricts : kDistricts;
    return rows("SELECT " + r.columns + " FROM " + r.table + " WHERE " + (r.village ? "AC_YEAR" : "Ac_Year") +
                " = :y AND " + r.district + (compiledDistricts ? " IN " : " NOT IN ") + districts +
                " ORDER BY " + r.order);
  }
  // Every report's rows of the districts not being compiled.
  std::map<QString, QStringList> others() {
    std::map<QString, QStringList> out;
    for (const Report& r : reports()) out[r.table] = actual(r, false);
    return out;
  }
  // The expected queries read the source tables and district lists as they stand now, so this
  // belongs after compile() and before the data or the lists change again.
  void expectReportsMatch() {
    for (const Report& r : reports()) {
      const QStringList expected = rows(r.expected());
      const QStringList got = actual(r, true);
      // Two empty lists would compare as equal, so a query that finds nothing must fail by itself.
      EXPECT_FALSE(expected.isEmpty()) << r.table;
      EXPECT_EQ(firstDifference(got, expected), "") << r.table;
    }
  }
  // `before` must have been taken with the same districts noted as now; otherwise the two
  // snapshots cover different rows.
  void expectOthersUnchanged(const std::map<QString, QStringList>& before) {
    const auto now = others();
    for (const auto& [table, rows] : before)
      EXPECT_EQ(firstDifference(now.at(table), rows), "") << table.toStdString() << " of a district not compiled";
  }
  // Notes the districts being compiled, then compiles as the runs do.
  void compile() {
    // The lists are taken from the check bits before the builders run, because the bits of the
    // villages are expected to be set afterwards. One open school or village is enough to note its
    // whole district.
    exec("DELETE FROM TEST_COMPILED");
    exec("INSERT INTO TEST_COMPILED SELECT DISTINCT DistCd FROM VELKA_KEYVAR WHERE Ac_Year = :y AND CheckBit = 0");
    exec("DELETE FROM TEST_VILLAGED");
    exec("INSERT INTO TEST_VILLAGED SELECT DISTINCT Substr(VILCD, 1, 4) FROM VELKA_VILMASTER WHERE AC_YEAR = :y "
         "AND CHECKBIT = 0");
    runSchoolBuilders();
    runVillageBuilders();
  }
};

TEST_P(Compilation, EveryReportMatchesItsQueryAndARecompilationRebuildsOneDistrict) {
  if (!ready()) return;
  // 2301 compiled already, with report rows of an earlier compilation;
  // 2302 to compile; 2303 half compiled (its second block's schools and
  // villages marked compiled).
  exec("UPDATE VELKA_KEYVAR SET CheckBit = 1 WHERE DistCd <> '2301'");
  // Leaves 2301 as the one district that can still be open, so the first compilation gives it
  // report rows which the second must not touch.
  exec("UPDATE VELKA_VILMASTER SET CHECKBIT = 1 WHERE Substr(VILCD, 1, 4) <> '2301'");
  compile();
  ASSERT_EQ(g().flagerror, 0) << ui->texts().join("\n").toStdString();
  markCompiled();
  // markCompiled has closed all key rows of the year, so the ones to compile next are opened
  // again; block 230302 stays closed to make 2303 half compiled.
  exec("UPDATE VELKA_KEYVAR SET CheckBit = 0 WHERE DistCd IN ('2302', '2303') AND BlkCd <> '230302'");
  exec("UPDATE VELKA_VILMASTER SET CHECKBIT = 0 WHERE Substr(VILCD, 1, 4) IN ('2302', '2303') AND "
       "Substr(VILCD, 1, 6) <> '230302'");
  // Filled by hand because others() is needed before compile() notes the districts. The list must
  // equal the one compile() will draw from the check bits, or the later comparison would cover
  // other districts.
  exec("DELETE FROM TEST_COMPILED");
  exec("INSERT INTO TEST_COMPILED VALUES ('2302')");
  exec("INSERT INTO TEST_COMPILED VALUES ('2303')");
  exec("DELETE FROM TEST_VILLAGED");
  exec("INSERT INTO TEST_VILLAGED SELECT DistCd FROM TEST_COMPILED");
  const auto first = others();
  // Without any rows in the snapshot the check for unchanged districts would prove nothing.
  ASSERT_FALSE(first.at("VELKA_R_STAGG").isEmpty());

  compile();
  EXPECT_EQ(g().flagerror, 0) << ui->texts().join("\n").toStdString();
  EXPECT_TRUE(ui->boxes.empty()) << ui->texts().join("\n").toStdString();
  expectReportsMatch();
  expectOthersUnchanged(first);
  markCompiled();
  // markCompiled updates VELKA_KEYVAR alone, so this holds only if the village builders marked
  // their villages themselves.
  EXPECT_EQ(value("SELECT Count(*) FROM VELKA_VILMASTER WHERE CHECKBIT = 0"), "0");

  // 2302 marked again after a change to its data: only its rows change.
  const auto before = [&] {
    // Only 2302 is noted from here on, so the snapshot now includes 2303 among the districts that
    // must stay as they are.
    exec("UPDATE VELKA_KEYVAR SET CheckBit = 0 WHERE DistCd = '2302'");
    exec("UPDATE VELKA_VILMASTER SET CHECKBIT = 0 WHERE Substr(VILCD, 1, 4) = '2302'");
    exec("DELETE FROM TEST_COMPILED");
    exec("INSERT INTO TEST_COMPILED VALUES ('2302')");
    exec("DELETE FROM TEST_VILLAGED");
    exec("INSERT INTO TEST_VILLAGED VALUES ('2302')");
    return others();
  }();
  // These changes shift schools to other keys, teachers to the columns for sex 2 and the
  // habitation sums, so rows of 2302 left from the previous compilation would no longer match.
  // Dates of birth are untouched, and TEST_AGE stays valid.
  exec("UPDATE VELKA_KEYVAR SET SchCat = 1, SchMgt = 2 WHERE DistCd = '2302'");
  exec("UPDATE VELKA_TEACHER SET Sex = 2 WHERE Substr(SchCd, 1, 4) = '2302'");
  exec("UPDATE VELKA_VILMASTER SET HABITATION = 40 WHERE Substr(VILCD, 1, 4) = '2302'");
  compile();
  EXPECT_EQ(g().flagerror, 0) << ui->texts().join("\n").toStdString();
  expectReportsMatch();
  expectOthersUnchanged(before);
}

// A district compiled again is rebuilt whole: with some of its schools and
// villages marked compiled and some not, its rows of every report are
// those of the same district wholly uncompiled.
TEST_P(Compilation, AHalfCompiledDistrictGetsTheReportsOfAWhollyUncompiledOne) {
  if (!ready()) return;
  // Reads the rows of the districts noted by the latest compile(), which is 2303 in both halves of
  // this test.
  const auto district = [&] {
    std::map<QString, QStringList> out;
    for (const Report& r : reports()) out[r.table] = actual(r, true);
    return out;
  };
  exec("UPDATE VELKA_KEYVAR SET CheckBit = 1 WHERE DistCd <> '2303'");
  exec("UPDATE VELKA_VILMASTER SET CHECKBIT = 1 WHERE Substr(VILCD, 1, 4) <> '2303'");
  compile();
  ASSERT_EQ(g().flagerror, 0) << ui->texts().join("\n").toStdString();
  markCompiled();
  // Must be read before the second compile() replaces the rows.
  const auto whole = district();
  ASSERT_FALSE(whole.at("VELKA_R_SCH_ENR_WRK").isEmpty());

  // Reopens 2303 except for block 230302. A builder that picked rows by their own check bit would
  // now lose that block's schools from the district's figures.
  exec("UPDATE VELKA_KEYVAR SET CheckBit = 0 WHERE DistCd = '2303' AND BlkCd <> '230302'");
  exec("UPDATE VELKA_VILMASTER SET CHECKBIT = 0 WHERE Substr(VILCD, 1, 4) = '2303' AND "
       "Substr(VILCD, 1, 6) <> '230302'");
  compile();
  EXPECT_EQ(g().flagerror, 0) << ui->texts().join("\n").toStdString();
  // Confirms that the second run noted a single district, so that `half` covers the same ground as
  // `whole`.
  ASSERT_EQ(value("SELECT Count(*) FROM TEST_COMPILED"), "1");
  const auto half = district();
  for (const auto& [table, rows] : whole)
    EXPECT_EQ(firstDifference(half.at(table), rows), "") << table.toStdString();
  // Equal snapshots could both be wrong, so the second is also held against the independent
  // queries.
  expectReportsMatch();
}

INSTANTIATE_TEST_SUITE_P(Engines, Compilation, ::testing::ValuesIn(velkaEngines()), testdb::engineParamName);

}  // namespace
}  // namespace velka::test
