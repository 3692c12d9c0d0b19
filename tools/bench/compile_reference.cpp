// The reference: every report table of the builders as one grouped
// INSERT ... SELECT over the imported rows, written straight from the
// reports' rules with no template rows, no clearing and no second pass.
//
// A block code cut from a school or village code is joined as
// Cast(Substr(...) AS TEXT): a bare Substr() has no type affinity in SQLite,
// so its automatic index of the grouped rows cannot take that column and the
// join scans every group of the other keys (or every group) per row. The
// cast is a no-op on PostgreSQL. `velka-compile-bench --plans` prints each
// statement's plan on both engines.
#include <algorithm>

#include "shared/schema.h"
#include "tools/bench/compile_bench.h"

namespace velka::bench::compile {
namespace {

// One row of the year with CheckBit = 0 is enough to bring in its whole district. The list may
// repeat a district, so it belongs on the right of IN and not in a join, where repeats would
// multiply rows.
const QString kDistricts = "(SELECT DistCd FROM VELKA_KEYVAR WHERE Ac_Year = :y AND CheckBit = 0)";
// The schools counted: every school of the year (alias k) in a district
// being compiled, marked compiled or not.
const QString kCounted = "k.Ac_Year = :y AND k.DistCd IN " + kDistricts;
// These one-column lists form the grid that the reports cross join, so a combination with no
// schools still gets a row of zeros. 9 stands for a missing value wherever a query folds nulls
// with Coalesce(..., 9). A code outside the list meets no grid row and drops out of the report.
const QString kAreas = "(SELECT 1 AS v UNION ALL SELECT 2 UNION ALL SELECT 9)";
const QString kCats = "(SELECT 1 AS v UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL "
                      "SELECT 5 UNION ALL SELECT 9)";
const QString kMgts = "(SELECT 1 AS v UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL "
                      "SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 9)";

// Needs n of at least 1, since an empty list would leave "()", which is not a valid subquery.
QString seq(int n) {
  QStringList p;
  for (int i = 1; i <= n; ++i) p << QString("SELECT %1 AS v").arg(i);
  return "(" + p.join(" UNION ALL ") + ")";
}

// Coalesce wraps each column by itself, because one NULL term would make the whole SQL sum NULL.
// The result has no outer parentheses; callers put it inside Sum(), a THEN branch or their own
// parentheses.
QString nvl(const QString& alias, const QStringList& cols) {
  QStringList t;
  for (const QString& c : cols) t << QString("Coalesce(%1.%2, 0)").arg(alias, c);
  return t.join(" + ");
}
// Both ends are included: cols("C%1_SEC", 6, 8) gives C6_SEC, C7_SEC and C8_SEC. A range with from
// above to gives an empty list.
QStringList cols(const QString& pattern, int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << pattern.arg(i);
  return out;
}
QString pupils(const QString& a, int from, int to) {
  return nvl(a, cols("c%1_totb", from, to) + cols("c%1_totg", from, to));
}

// "Sum(CASE WHEN <cond i> THEN 1 ELSE 0 END) AS n<i>" for each condition
// (`count` in place of 1 where given).
QString sums(const QStringList& conds, const QString& prefix = "n", const QString& count = "1") {
  // Each condition is tested on its own, so overlapping conditions count a row more than once and
  // a condition that is NULL counts as 0. The columns are numbered from 1 in list order, and
  // picked() reads them back by that number.
  QStringList out;
  // The two-argument arg() fills the condition and prefix in one step, then the number and the
  // count follow. A condition must therefore not contain a marker such as %3, which a later arg()
  // would replace.
  for (int i = 0; i < conds.size(); ++i)
    out << QString("Sum(CASE WHEN %1 THEN %4 ELSE 0 END) AS %2%3").arg(conds[i], prefix).arg(i + 1).arg(count);
  return out.join(", ");
}
// The Coalesce turns the NULLs of an unmatched LEFT JOIN into zeros. n must not exceed the number
// of columns sums() made under the same prefix.
QString picked(const QString& alias, int n, const QString& prefix = "n") {
  QStringList out;
  for (int i = 1; i <= n; ++i) out << QString("Coalesce(%1.%2%3, 0)").arg(alias, prefix).arg(i);
  return out.join(", ");
}
// The sixth condition decides what happens to a missing category. With otherToSix, NULL becomes 0,
// is not in 1 to 5 and is counted in column six together with 9 and any other code. Without it
// only an exact 9 counts there, and a NULL category is counted in no column.
QStringList categories(const QString& e, bool otherToSix) {
  QStringList out;
  for (int c = 1; c <= 5; ++c) out << QString("%1 = %2").arg(e).arg(c);
  out << (otherToSix ? QString("Coalesce(%1, 0) NOT IN (1, 2, 3, 4, 5)").arg(e) : QString("%1 = 9").arg(e));
  return out;
}

// Four reports share one table and are told apart by REPID. Each SELECT must give the same 16
// values in the order of the INSERT list. For each block the grids give 3 * 6 * 7 = 126 rows for
// report 6 and again for report 7, 7 rows for report 8 and 21 for report 9.
QString workTable() {
  // The LEFT JOIN keeps a block whose district has no row of its own; its DistName is then NULL.
  const QString blocks = " FROM VELKA_BLOCK b LEFT JOIN VELKA_DISTRICT d ON d.DistCd = Substr(b.BlkCd, 1, 4)";
  const QString where = " WHERE Substr(b.BlkCd, 1, 4) IN " + kDistricts;
  const QString e = "(" + pupils("t", 1, 8) + ")";
  // Missing area, category and management are folded to 9 here, so those schools land in the 9
  // rows. The block comes from the school code, and only codes starting with 23 are counted; other
  // blocks keep their rows with zeros. A school whose pupils add up to 20 falls in DAY1, one with
  // 21 in DAY2 and one with none in DAY8. A school without an enrolment row is removed by the
  // inner join and is not counted in DAY8 either.
  const QString rep6 =
      "SELECT :y, b.BlkCd, b.BlkName, d.DistName, 6, " + picked("x", 8) + ", r.v, m.v, c.v" + blocks + " CROSS JOIN " +
      kAreas + " r CROSS JOIN " + kCats + " c CROSS JOIN " + kMgts +
      " m LEFT JOIN (SELECT Cast(Substr(k.SchCd, 1, 6) AS TEXT) AS blk, Coalesce(k.RurUrb, 9) AS rur, Coalesce(k.SchCat, 9) AS cat, "
      "Coalesce(k.SchMgt, 9) AS mgt, " +
      sums({e + " BETWEEN 1 AND 20", e + " BETWEEN 21 AND 60", e + " BETWEEN 61 AND 100", e + " BETWEEN 101 AND 140",
            e + " BETWEEN 141 AND 220", e + " BETWEEN 221 AND 300", e + " > 300", e + " <= 0"}) +
      " FROM VELKA_KEYVAR k JOIN VELKA_TOTENROLMENT t ON t.SchCd = k.SchCd AND t.Ac_Year = k.Ac_Year WHERE " +
      kCounted + " AND k.SchCd LIKE '23%' GROUP BY Substr(k.SchCd, 1, 6), Coalesce(k.RurUrb, 9), "
      "Coalesce(k.SchCat, 9), Coalesce(k.SchMgt, 9)) x ON x.blk = b.BlkCd AND x.rur = r.v AND x.cat = c.v AND "
      "x.mgt = m.v" + where;
  // Missing work days count as 0 and so fall in the first band, up to 125.
  const QString w = "Coalesce(s.WorkDays, 0)";
  // This text ends inside a WHERE clause, so that report 7 can append its GROUP BY and report 9 a
  // further AND. The inner join leaves out schools that have no VELKA_MASTER row for the year.
  const QString master = " FROM VELKA_KEYVAR k JOIN VELKA_MASTER s ON s.SchCd = k.SchCd AND s.Ac_Year = k.Ac_Year "
                         "WHERE " + kCounted;
  // Unlike report 6, the keys are grouped as stored. A group with a NULL key equals no grid value,
  // so its schools appear in no row, and the 9 rows hold only schools stored as 9. There are seven
  // bands, so DAY8 is a fixed 0.
  const QString rep7 =
      "SELECT :y, b.BlkCd, b.BlkName, d.DistName, 7, " + picked("x", 7) + ", 0, r.v, m.v, c.v" + blocks +
      " CROSS JOIN " + kAreas + " r CROSS JOIN " + kCats + " c CROSS JOIN " + kMgts +
      " m LEFT JOIN (SELECT k.BlkCd AS blk, k.RurUrb AS rur, k.SchCat AS cat, k.SchMgt AS mgt, " +
      sums({w + " <= 125", w + " BETWEEN 126 AND 150", w + " BETWEEN 151 AND 175", w + " BETWEEN 176 AND 200",
            w + " BETWEEN 201 AND 225", w + " BETWEEN 226 AND 250", w + " > 250"}) +
      master + " GROUP BY k.BlkCd, k.RurUrb, k.SchCat, k.SchMgt) x ON x.blk = b.BlkCd AND x.rur = r.v AND "
               "x.cat = c.v AND x.mgt = m.v" + where;
  // The categories are spread over DAY1 to DAY6 instead of over rows, and RUR and CAT are written
  // as 0. VELKA_MASTER is not joined, so a school without a master row still counts here, though
  // not in reports 7 and 9.
  const QString rep8 =
      "SELECT :y, b.BlkCd, b.BlkName, d.DistName, 8, " + picked("x", 6) + ", 0, 0, 0, m.v, 0" + blocks +
      " CROSS JOIN " + kMgts + " m LEFT JOIN (SELECT k.BlkCd AS blk, k.SchMgt AS mgt, " +
      sums(categories("k.SchCat", true)) +
      " FROM VELKA_KEYVAR k WHERE " + kCounted + " GROUP BY k.BlkCd, k.SchMgt) x ON x.blk = "
      "b.BlkCd AND x.mgt = m.v" + where;
  // Counts the schools whose NoInspect is 0 or missing, with the categories in columns as in
  // report 8 but split by area as well.
  const QString rep9 =
      "SELECT :y, b.BlkCd, b.BlkName, d.DistName, 9, " + picked("x", 6) + ", 0, 0, r.v, m.v, 0" + blocks +
      " CROSS JOIN " + kAreas + " r CROSS JOIN " + kMgts + " m LEFT JOIN (SELECT k.BlkCd AS blk, k.RurUrb AS rur, "
      "k.SchMgt AS mgt, " + sums(categories("k.SchCat", true)) + master +
      " AND Coalesce(s.NoInspect, 0) = 0 GROUP BY k.BlkCd, k.RurUrb, k.SchMgt) x ON x.blk = b.BlkCd AND "
      "x.rur = r.v AND x.mgt = m.v" + where;
  // UNION ALL matches columns by position, not by name: a column added to one SELECT must be added
  // to all four and to this list at the same place.
  return "INSERT INTO REF_R_SCH_ENR_WRK (AC_YEAR, BLKCD, BLKNAME, DISTNAME, REPID, DAY1, DAY2, DAY3, DAY4, DAY5, "
         "DAY6, DAY7, DAY8, RUR, MGT, CAT) " + rep6 + " UNION ALL " + rep7 + " UNION ALL " + rep8 + " UNION ALL " + rep9;
}

QString distributions() {
  // Counts all buckets of a group in a single pass, as buckets * 6 columns, and then unfolds them
  // into one row per bucket by joining to seq(buckets). The number of ranges must equal buckets:
  // with fewer, the CASE would name columns that sums() never made. Schools with a NULL category
  // are in no column.
  auto one = [](int report, int buckets, const QString& from, const QStringList& ranges) {
    QStringList conds;
    // The category loop must stay the inner one, because the column numbers rest on this order.
    // The third range with category 3 is condition 2 * 6 + 3 = 15, so it becomes n15 and is read
    // back for SEQID 3 in DAY3.
    for (int b = 0; b < ranges.size(); ++b)
      for (const QString& c : categories("k.SchCat", false)) conds << ranges[b] + " AND " + c;
    // Columns b*6 + c: bucket b, category column c.
    QStringList pick;
    for (int c = 1; c <= 6; ++c)
      pick << QString("Coalesce(CASE q.v %1 END, 0)")
                  .arg([&] {
                    // For c = 3 the branches read WHEN 1 THEN x.n3, WHEN 2 THEN x.n9, WHEN 3 THEN
                    // x.n15 and so on, six columns apart.
                    QStringList w;
                    for (int b = 0; b < buckets; ++b) w << QString("WHEN %1 THEN x.n%2").arg(b + 1).arg(b * 6 + c);
                    return w.join(" ");
                  }());
    // Each district gets 3 * 7 * buckets rows: 168 for report 1 with 8 buckets and 252 for report
    // 2 with 12. DAY7 and DAY8 are fixed at 0 and CAT at 1.
    return QString("SELECT :y, d.DistCd, d.DistName, %1, q.v, %2, 0, 0, r.v, m.v, 1 FROM VELKA_DISTRICT d CROSS JOIN ")
               .arg(report)
               .arg(pick.join(", ")) +
           kAreas + " r CROSS JOIN " + kMgts + " m CROSS JOIN " + seq(buckets) +
           " q LEFT JOIN (SELECT k.DistCd AS dist, k.RurUrb AS rur, k.SchMgt AS mgt, " + sums(conds) + from +
           " GROUP BY k.DistCd, k.RurUrb, k.SchMgt) x ON x.dist = d.DistCd AND x.rur = r.v AND x.mgt = m.v WHERE "
           "d.DistCd IN " + kDistricts;
  };
  // A NULL room count falls in the zero bucket, but a school with no VELKA_BLDEQP row is dropped
  // by the inner join of report 1.
  const QString rooms = "Coalesce(b.ClRooms, 0)";
  // Report 2 counts teachers per school before it joins, so a school with many teachers is still
  // one school. Its LEFT JOIN keeps schools without teachers, and this Coalesce puts them in the
  // zero bucket.
  const QString n = "Coalesce(t.n, 0)";
  return "INSERT INTO REF_R_SCH_CAT_MGT_RUR (AC_YEAR, DISTCD, DISTNAME, REPID, SEQID, DAY1, DAY2, DAY3, DAY4, DAY5, "
         "DAY6, DAY7, DAY8, RUR, MGT, CAT) " +
         one(1, 8,
             " FROM VELKA_KEYVAR k JOIN VELKA_BLDEQP b ON b.SchCd = k.SchCd AND b.Ac_Year = k.Ac_Year WHERE " +
             kCounted,
             {rooms + " = 0", rooms + " = 1", rooms + " = 2", rooms + " = 3", rooms + " BETWEEN 4 AND 6",
              rooms + " BETWEEN 7 AND 10", rooms + " BETWEEN 11 AND 15", rooms + " >= 16"}) +
         " UNION ALL " +
         one(2, 12,
             " FROM VELKA_KEYVAR k LEFT JOIN (SELECT SchCd, Count(*) AS n FROM VELKA_TEACHER WHERE Ac_Year = :y GROUP "
             "BY SchCd) t ON t.SchCd = k.SchCd WHERE " + kCounted,
             {n + " = 0", n + " = 1", n + " = 2", n + " = 3", n + " = 4", n + " = 5", n + " = 6",
              n + " BETWEEN 7 AND 10", n + " BETWEEN 11 AND 15", n + " BETWEEN 16 AND 20", n + " BETWEEN 21 AND 25",
              n + " >= 26"});
}

// Builds one row per district, category, management and area, 6 * 7 * 3 = 126 for each district.
// Every source is summed to those four keys in a subquery of its own before it is joined. Joining
// the school tables directly would repeat a school's figures once per teacher row.
QString indicators() {
  // The keys are taken as stored, so a group with a NULL key matches no grid row. Only the pupil
  // totals, subquery e, fold NULL to 9, and so can show pupils in a 9 row where the school count
  // leaves their school out.
  const QString keys = "k.DistCd AS dist, k.SchCat AS cat, k.SchMgt AS mgt, k.RurUrb AS rur";
  const QString group = " GROUP BY k.DistCd, k.SchCat, k.SchMgt, k.RurUrb";
  const QString u = " WHERE " + kCounted;
  // Matches on school and year together; without the year, rows of other years would be added in.
  // Pass outer where a school must still count when the table has no row for it, as for TotSch.
  auto join = [](const QString& t, const QString& a, bool outer = false) {
    return QString(" %1 %2 %3 ON %3.SchCd = k.SchCd AND %3.Ac_Year = k.Ac_Year").arg(outer ? "LEFT JOIN" : "JOIN", t, a);
  };
  auto on = [](const QString& a) {
    return QString(" ON %1.dist = d.DistCd AND %1.cat = c.v AND %1.mgt = m.v AND %1.rur = r.v").arg(a);
  };
  // Collects the class and age columns for ages 6 to 10, starting each class at age cl + 4 but
  // never below 6. Class 1 gives ages 6 to 10, class 3 gives 7 to 10 and class 5 gives 9 and 10:
  // 19 pairs, or 38 columns with both sexes.
  QStringList ages;
  for (int cl = 1; cl <= 5; ++cl)
    for (int age = std::max(6, cl + 4); age <= 10; ++age)
      for (const char* sex : {"B", "G"}) ages << QString("C%1_%2%3").arg(cl).arg(age).arg(sex);
  // Adds four kinds of column per class, so classes 1 to 5 make 20 terms. The alias p is fixed
  // here and must be the one VELKA_REPEATERS is joined under; the outer p, the population, is in
  // another scope.
  auto rep = [&](int from, int to) {
    QStringList c;
    for (const char* kind : {"FAILB", "FAILG", "ABSB", "ABSG"}) c += cols(QString("C%1_") + kind, from, to);
    return nvl("p", c);
  };
  // The population is joined by district alone, so the same figure stands on all 126 rows of a
  // district and must not be added up across them. Teachers are grouped twice, first per school
  // and then per key, because finding schools with exactly one teacher needs the count per school.
  // With 2008 as the fixed year, a school founded in 1999 counts as young (9 years) and one from
  // 1998 does not (10); a year of 0 or NULL is left out.
  const QString from =
      " FROM VELKA_DISTRICT d CROSS JOIN " + kCats + " c CROSS JOIN " + kMgts + " m CROSS JOIN " + kAreas + " r" +
      " LEFT JOIN (SELECT " + keys +
      ", Count(*) AS n, Sum(Coalesce(s.WorkDays, 0)) AS wd, Sum(Coalesce(b.ClRooms, 0)) AS cr, "
      "Sum(Coalesce(b.ClMajor, 0)) AS cm FROM VELKA_KEYVAR k" + join("VELKA_MASTER", "s", true) +
      join("VELKA_BLDEQP", "b", true) + u + group + ") a" + on("a") +
      " LEFT JOIN (SELECT " + keys + ", Sum(CASE WHEN Coalesce(s.EstdYear, 0) <> 0 AND 2008 - s.EstdYear < 10 THEN 1 "
      "ELSE 0 END) AS young, Sum(CASE WHEN Coalesce(s.NoInspect, 0) = 0 THEN 1 ELSE 0 END) AS uninspected FROM "
      "VELKA_KEYVAR k" + join("VELKA_MASTER", "s") + u + group + ") s" + on("s") +
      " LEFT JOIN (SELECT dist, cat, mgt, rur, Sum(n) AS teachers, Sum(CASE WHEN n = 1 THEN 1 ELSE 0 END) AS single "
      "FROM (SELECT " + keys + ", Count(*) AS n FROM VELKA_KEYVAR k" + join("VELKA_TEACHER", "t") + u +
      " GROUP BY k.DistCd, k.SchCd, k.SchCat, k.SchMgt, k.RurUrb) x GROUP BY dist, cat, mgt, rur) t" + on("t") +
      " LEFT JOIN VELKA_POPULATION p ON p.DistCd = d.DistCd AND p.Ac_Year = :y" +
      " LEFT JOIN (SELECT k.DistCd AS dist, Coalesce(k.SchCat, 9) AS cat, Coalesce(k.SchMgt, 9) AS mgt, "
      "Coalesce(k.RurUrb, 9) AS rur, Sum(" + pupils("e", 1, 8) + ") AS enr, Sum(" + pupils("e", 1, 5) +
      ") AS enr15 FROM VELKA_KEYVAR k" + join("VELKA_TOTENROLMENT", "e") + u +
      " GROUP BY k.DistCd, Coalesce(k.SchCat, 9), Coalesce(k.SchMgt, 9), Coalesce(k.RurUrb, 9)) e" + on("e") +
      " LEFT JOIN (SELECT " + keys + ", Sum(" + nvl("n", cols("C%1_SEC", 1, 8)) + ") AS sec FROM VELKA_KEYVAR k" +
      join("VELKA_ENROLMENT", "n") + u + group + ") n" + on("n") +
      " LEFT JOIN (SELECT " + keys + ", Sum(" + nvl("g", ages) + ") AS aged FROM VELKA_KEYVAR k" +
      join("VELKA_ENROLAGE", "g") + u + group + ") g" + on("g") +
      " LEFT JOIN (SELECT " + keys + ", Sum(" + rep(1, 5) + ") AS pr, Sum(" + rep(6, 8) + ") AS up FROM VELKA_KEYVAR k" +
      join("VELKA_REPEATERS", "p") + u + group + ") q" + on("q") + " WHERE d.DistCd IN " + kDistricts;
  // A district's population is written where it has schools joined to it,
  // which every district being compiled has.
  return "INSERT INTO REF_R_SELINDICATOR (DISTCD, Ac_Year, Cat, mgt, rururb, TotSch, TOTWDAYS, TotClass, CLSMAJREP, "
         "SchL10Yr, SchNInspect, TotTch, Sch1Tch, TOTPOP, TotEnr, TotENR15, TotSEC, TotEnr_age610, TotRepPri, "
         "TotRepUPri) SELECT d.DistCd, :y, c.v, m.v, r.v, Coalesce(a.n, 0), Coalesce(a.wd, 0), Coalesce(a.cr, 0), "
         "Coalesce(a.cm, 0), Coalesce(s.young, 0), Coalesce(s.uninspected, 0), Coalesce(t.teachers, 0), "
         "Coalesce(t.single, 0), Coalesce(p.TOT_610B, 0) + Coalesce(p.TOT_610G, 0), Coalesce(e.enr, 0), "
         "Coalesce(e.enr15, 0), Coalesce(n.sec, 0), Coalesce(g.aged, 0), Coalesce(q.pr, 0), Coalesce(q.up, 0)" + from;
}

// The rows come from the blocks named by the schools, not from VELKA_BLOCK, so a block without
// schools gets no row. Schools of categories 2 and 3 count in both pr_schools and upr_schools, so
// the two do not add up to the number of schools. Teachers and sections count only where the first
// six characters of the school code equal the school's BlkCd. The other subqueries may cover more
// districts; the LEFT JOINs from x discard those blocks.
QString aggregates() {
  QStringList mgt;
  QStringList mgtCols;
  for (int m = 1; m <= 6; ++m)
    for (const char* sex : {"b", "g"}) {
      // Makes the columns m1b, m1g, m2b and so on up to m6g, each over eight classes. Pupils of
      // schools whose SchMgt is NULL or 9 enter none of them.
      mgt << QString("Sum(CASE WHEN k.SchMgt = %1 THEN %2 ELSE 0 END) AS m%1%3")
                 .arg(m)
                 .arg(nvl("e", cols(QString("c%1_tot") + sex, 1, 8)))
                 .arg(sex);
      mgtCols << QString("Coalesce(me.m%1%2, 0)").arg(m).arg(sex);
    }
  QStringList names;
  // Must run through management and sex in the same order as mgtCols, since the INSERT pairs names
  // and values by position.
  for (int m = 1; m <= 6; ++m) names << QString("mgt%1_enrb").arg(m) << QString("mgt%1_enrg").arg(m);
  // The marker takes the list of codes. A missing Cls_Taught becomes 9 and is counted in nr_tch
  // through the list "5, 9".
  const QString teacher = "Sum(CASE WHEN Coalesce(t.Cls_Taught, 9) IN (%1) THEN 1 ELSE 0 END)";
  return "INSERT INTO REF_R_STAGG (BLKCD, Ac_Year, BLKNAME, distname, brc, crc, village, rurschool, urbschool, "
         "nr_rururb, govtschool, pvtschool, nr_mgt, resischool, shftschool, ppsch, pr_schools, upr_schools, "
         "pr_students, upr_students, pr_teachers, upr_teachers, nr_tch, pr_sections, upr_sections, " +
         names.join(", ") +
         ") SELECT x.BlkCd, :y, bl.BlkName, x.DistName, 1, Coalesce(cl.n, 0), Coalesce(vi.n, 0), x.rur, x.urb, x.nrr, "
         "x.govt, x.pvt, x.nrm, Coalesce(ms.res, 0), Coalesce(ms.shf, 0), Coalesce(ms.pp, 0), x.prs, x.ups, "
         "Coalesce(en.pr, 0), Coalesce(en.up, 0), Coalesce(tc.pr, 0), Coalesce(tc.up, 0), Coalesce(tc.nr, 0), "
         "Coalesce(se.pr, 0), Coalesce(se.up, 0), " + mgtCols.join(", ") +
         " FROM (SELECT BlkCd, Min(DistName) AS DistName, Sum(CASE WHEN RurUrb = 1 THEN 1 ELSE 0 END) AS rur, "
         "Sum(CASE WHEN RurUrb = 2 THEN 1 ELSE 0 END) AS urb, Sum(CASE WHEN Coalesce(RurUrb, 9) = 9 THEN 1 ELSE 0 END) "
         "AS nrr, Sum(CASE WHEN SchMgt IN (1, 2, 3, 6) THEN 1 ELSE 0 END) AS govt, Sum(CASE WHEN SchMgt IN (4, 5) THEN "
         "1 ELSE 0 END) AS pvt, Sum(CASE WHEN Coalesce(SchMgt, 9) = 9 THEN 1 ELSE 0 END) AS nrm, Sum(CASE WHEN SchCat "
         "IN (1, 2, 3) THEN 1 ELSE 0 END) AS prs, Sum(CASE WHEN SchCat IN (2, 3, 4, 5) THEN 1 ELSE 0 END) AS ups FROM "
         "VELKA_KEYVAR WHERE Ac_Year = :y AND Substr(BlkCd, 1, 4) IN " + kDistricts +
         " GROUP BY BlkCd) x LEFT JOIN VELKA_BLOCK bl ON bl.BlkCd = x.BlkCd"
         " LEFT JOIN (SELECT Cast(Substr(CluCd, 1, 6) AS TEXT) AS blk, Count(DISTINCT CluCd) AS n FROM VELKA_CLUSTER WHERE InitYear "
         "<= :y GROUP BY Substr(CluCd, 1, 6)) cl ON cl.blk = x.BlkCd"
         " LEFT JOIN (SELECT Cast(Substr(VilCd, 1, 6) AS TEXT) AS blk, Count(*) AS n FROM VELKA_VILLAGE WHERE InitYear <= :y GROUP "
         "BY Substr(VilCd, 1, 6)) vi ON vi.blk = x.BlkCd"
         " LEFT JOIN (SELECT Cast(Substr(SchCd, 1, 6) AS TEXT) AS blk, Sum(CASE WHEN SchRes_YN = 1 THEN 1 ELSE 0 END) AS res, "
         "Sum(CASE WHEN SchShi_YN = 1 THEN 1 ELSE 0 END) AS shf, Sum(CASE WHEN PPSec_YN = 1 THEN 1 ELSE 0 END) AS pp "
         "FROM VELKA_MASTER WHERE Ac_Year = :y GROUP BY Substr(SchCd, 1, 6)) ms ON ms.blk = x.BlkCd"
         " LEFT JOIN (SELECT Cast(Substr(SchCd, 1, 6) AS TEXT) AS blk, Sum(" + pupils("e", 1, 5) + ") AS pr, Sum(" +
         pupils("e", 6, 8) + ") AS up FROM VELKA_TOTENROLMENT e WHERE Ac_Year = :y GROUP BY Substr(SchCd, 1, 6)) en "
         "ON en.blk = x.BlkCd"
         " LEFT JOIN (SELECT k.BlkCd AS blk, " + teacher.arg("1, 3") + " AS pr, " + teacher.arg("2, 4") + " AS up, " +
         teacher.arg("5, 9") + " AS nr FROM VELKA_TEACHER t JOIN VELKA_KEYVAR k ON k.SchCd = t.SchCd AND k.Ac_Year = "
         "t.Ac_Year WHERE t.Ac_Year = :y AND Substr(t.SchCd, 1, 6) = k.BlkCd GROUP BY k.BlkCd) tc ON tc.blk = x.BlkCd"
         " LEFT JOIN (SELECT k.BlkCd AS blk, Sum(" + nvl("n", cols("c%1_sec", 1, 5)) + ") AS pr, Sum(" +
         nvl("n", cols("c%1_sec", 6, 8)) + ") AS up FROM VELKA_ENROLMENT n JOIN VELKA_KEYVAR k ON k.SchCd = n.SchCd "
         "AND k.Ac_Year = n.Ac_Year WHERE n.Ac_Year = :y AND Substr(n.SchCd, 1, 6) = k.BlkCd GROUP BY k.BlkCd) se ON "
         "se.blk = x.BlkCd"
         " LEFT JOIN (SELECT Cast(Substr(e.SchCd, 1, 6) AS TEXT) AS blk, " + mgt.join(", ") +
         " FROM VELKA_KEYVAR k JOIN VELKA_TOTENROLMENT e ON e.SchCd = k.SchCd AND e.Ac_Year = k.Ac_Year WHERE "
         "k.Ac_Year = :y GROUP BY Substr(e.SchCd, 1, 6)) me ON me.blk = x.BlkCd";
}

// Writes seven age rows for each block, management and area, 7 * 7 * 3 = 147 per block, with
// category and sex spread over thirteen columns.
QString profile() {
  // Months from the first of the birth month (the reference date when there
  // is none) to 1 September 2008.
  const QString dob = "Cast(t.Dob AS VARCHAR(19))";
  // Only year and month count; the day is ignored. A birth date in March 1970 gives 24105 - (1970
  // * 12 + 3) = 462 months, which lies between 426 and 545 and so goes to SeqId 4. A missing date
  // gives 0 months and goes to SeqId 7, whose range is -5 to 5.
  const QString months = "(2008 * 12 + 9) - Coalesce(Cast(Substr(" + dob + ", 1, 4) AS INTEGER) * 12 + Cast(Substr(" +
                         dob + ", 6, 2) AS INTEGER), 2008 * 12 + 9)";
  // The age buckets over months (an age of a years is 12a - 6 to 12a + 5
  // months), the dates summed by month first.
  QStringList conds;
  // The order must follow the target columns: sex 1 fills n1 to n6 and sex 2 fills n7 to n12, so
  // sex 2 with category 3 is n9, written to Cat3F.
  for (int sex : {1, 2})
    for (int cat : {1, 2, 3, 4, 5, 9}) conds << QString("sex = %1 AND cat = %2").arg(sex).arg(cat);
  // Missing sex has become 9 in the inner query, and these teachers are counted whatever their
  // category.
  conds << "sex = 9";
  // The LEFT JOIN gives a school without teachers one row with a NULL SlNo. That row carries tch =
  // 0, so it adds nothing, although its missing sex and date would otherwise place it in Sex9 of
  // SeqId 7. The columns must add up tch instead of counting rows, since the grouping by month has
  // already merged teachers. Months below -5 get a NULL seq and match no row.
  return "INSERT INTO REF_R_TCHPROF (BlkCd, Ac_Year, Mgt, rururb, GrpId, SeqId, Cat1M, Cat2M, Cat3M, Cat4M, Cat5M, "
         "Cat9M, Cat1F, Cat2F, Cat3F, Cat4F, Cat5F, Cat9F, Sex9, DISTCD) SELECT b.BlkCd, :y, m.v, r.v, 8, q.v, " +
         picked("x", 13) + ", Substr(b.BlkCd, 1, 4) FROM VELKA_BLOCK b CROSS JOIN " + kMgts + " m CROSS JOIN " +
         kAreas + " r CROSS JOIN " + seq(7) +
         " q LEFT JOIN (SELECT blk, mgt, rur, CASE WHEN mo BETWEEN 6 AND 209 THEN 1 WHEN mo BETWEEN 210 AND 305 THEN 2 "
         "WHEN mo BETWEEN 306 AND 425 THEN 3 WHEN mo BETWEEN 426 AND 545 THEN 4 WHEN mo BETWEEN 546 AND 665 THEN 5 "
         "WHEN mo >= 666 THEN 6 WHEN mo BETWEEN -5 AND 5 THEN 7 END AS seq, " + sums(conds, "n", "tch") +
         " FROM (SELECT blk, mgt, rur, cat, sex, mo, Sum(tch) AS tch FROM (SELECT k.BlkCd AS blk, k.SchMgt AS mgt, k.RurUrb AS rur, k.SchCat AS cat, Coalesce(t.Sex, 9) "
         "AS sex, CASE WHEN t.SlNo IS NULL THEN 0 ELSE 1 END AS tch, " + months +
         " AS mo FROM VELKA_KEYVAR k LEFT JOIN VELKA_TEACHER t ON t.SchCd = k.SchCd AND t.Ac_Year = k.Ac_Year WHERE " +
         kCounted + ") a "
         "GROUP BY blk, mgt, rur, cat, sex, mo) b GROUP BY blk, mgt, rur, seq) x ON x.blk = b.BlkCd AND x.mgt = m.v AND x.rur = r.v AND x.seq = q.v WHERE "
         "Substr(b.BlkCd, 1, 4) IN " + kDistricts;
}

// Builds the column list and the value list side by side while it collects the matching
// subqueries. Every append to target needs one to value at the same step, or all later columns
// shift.
QString summary() {
  // Only the base subquery v is limited to these districts. The others group all villages of the
  // year, and the LEFT JOINs from v drop the blocks that are not wanted.
  const QString vd = "(SELECT Substr(VILCD, 1, 4) FROM VELKA_VILMASTER WHERE AC_YEAR = :y AND CHECKBIT = 0)";
  QStringList target{"AC_YEAR", "BLKCD", "VILLAGE", "HABITAT", "HAB_PR", "HAB_UPR"}, value{":y", "v.blk", "v.n",
                                                                                          "v.h", "v.hp", "v.hu"};
  QStringList inst;
  int i = 0;
  for (const auto& [t, s] : schema::summaryInstitutionGroups()) {
    // The target and source tables spell the second suffix differently, _UNREC against _UREC, so
    // each pair holds both.
    for (const auto& [suffix, source] : {std::pair{"_REC", "_REC"}, {"_UNREC", "_UREC"}}) {
      target << t + suffix;
      // The increment happens here, and the line after uses the same i for its alias. Swapping the
      // two would make ins.i1 read a column that was never defined.
      value << QString("Coalesce(ins.i%1, 0)").arg(++i);
      inst << QString("Sum(Coalesce(s.%1%2, 0)) AS i%3").arg(s, source).arg(i);
    }
  }
  QStringList joins;
  // Each entry gives the target prefix, the source table, its type column and the type value to
  // select. Eight entries with five measures each add 40 columns.
  const std::vector<std::tuple<QString, QString, QString, int>> kinds{
      {"NFE", "VELKA_VILNFE", "NATURE", 1}, {"ASH", "VELKA_VILNFE", "NATURE", 2}, {"EGS", "VELKA_VILNFE", "NATURE", 3},
      {"OTH", "VELKA_VILNFE", "NATURE", 4}, {"BAL", "VELKA_VILPPF", "FACIL_TYPE", 1},
      {"ANG", "VELKA_VILPPF", "FACIL_TYPE", 2}, {"IND", "VELKA_VILPPF", "FACIL_TYPE", 3},
      {"PPA", "VELKA_VILPPF", "FACIL_TYPE", 4}};
  QStringList centre;
  for (const auto& [code, table, column, kind] : kinds) {
    // The lower-case code is also the alias of the joined subquery, so codes must differ from each
    // other and from the aliases v, ins and hh.
    const QString a = code.toLower();
    for (const auto& [suffix, e] : std::vector<std::pair<QString, QString>>{{"", "Count(*)"},
                                                                            {"_ENR_B", "Sum(Coalesce(s.ENROL_B, 0))"},
                                                                            {"_ENR_G", "Sum(Coalesce(s.ENROL_G, 0))"},
                                                                            {"_TCH_M", "Sum(Coalesce(s.TCH_M, 0))"},
                                                                            {"_TCH_F", "Sum(Coalesce(s.TCH_F, 0))"}}) {
      target << code + suffix;
      // Rebuilds the column names that the join below spells out: an empty suffix gives cn, and
      // _ENR_B gives cenr_b. A new measure has to be added in both places.
      value << QString("Coalesce(%1.c%2, 0)").arg(a).arg(suffix.isEmpty() ? "n" : suffix.mid(1).toLower());
    }
    joins << QString(" LEFT JOIN (SELECT Cast(Substr(m.VILCD, 1, 6) AS TEXT) AS blk, Count(*) AS cn, Sum(Coalesce(s.ENROL_B, 0)) AS "
                     "cenr_b, Sum(Coalesce(s.ENROL_G, 0)) AS cenr_g, Sum(Coalesce(s.TCH_M, 0)) AS ctch_m, "
                     "Sum(Coalesce(s.TCH_F, 0)) AS ctch_f FROM VELKA_VILMASTER m JOIN %1 s ON s.VILCD = m.VILCD AND "
                     "s.AC_YEAR = m.AC_YEAR WHERE m.AC_YEAR = :y AND s.%2 = %3 GROUP BY Substr(m.VILCD, 1, 6)) %4 ON "
                     "%4.blk = v.blk")
                 .arg(table, column)
                 .arg(kind)
                 .arg(a);
  }
  QStringList house;
  // Numbering starts again at 1 for the h columns, which the loop keeps in step in value and house
  // just as it does for the institutions.
  i = 0;
  for (const auto& [t, s] : schema::summaryHouseholdCells()) {
    target << t;
    value << QString("Coalesce(hh.h%1, 0)").arg(++i);
    house << QString("Sum(Coalesce(s.%1, 0)) AS h%2").arg(s).arg(i);
  }
  // A constant 1 goes into CHECKBIT; reportTables() leaves that column out of its list.
  target << "CHECKBIT";
  value << "1";
  return "INSERT INTO REF_R_VILSUMMARY (" + target.join(", ") + ") SELECT " + value.join(", ") +
         " FROM (SELECT Cast(Substr(VILCD, 1, 6) AS TEXT) AS blk, Count(DISTINCT VILCD) AS n, Sum(Coalesce(HABITATION, 0)) AS h, "
         "Sum(Coalesce(HAB_PR, 0)) AS hp, Sum(Coalesce(HAB_UPR, 0)) AS hu FROM VELKA_VILMASTER WHERE AC_YEAR = :y AND "
         "Substr(VILCD, 1, 4) IN " + vd + " GROUP BY Substr(VILCD, 1, 6)) v"
         " LEFT JOIN (SELECT Cast(Substr(m.VILCD, 1, 6) AS TEXT) AS blk, " + inst.join(", ") +
         " FROM VELKA_VILMASTER m LEFT JOIN VELKA_VILINST s ON s.VILCD = m.VILCD AND s.AC_YEAR = m.AC_YEAR WHERE "
         "m.AC_YEAR = :y GROUP BY Substr(m.VILCD, 1, 6)) ins ON ins.blk = v.blk" + joins.join("") +
         " LEFT JOIN (SELECT Cast(Substr(m.VILCD, 1, 6) AS TEXT) AS blk, " + house.join(", ") +
         " FROM VELKA_VILMASTER m JOIN VELKA_VILHHLD s ON s.VILCD = m.VILCD AND s.AC_YEAR = m.AC_YEAR WHERE "
         "m.AC_YEAR = :y AND s.HHLD_YN = 1 GROUP BY Substr(m.VILCD, 1, 6)) hh ON hh.blk = v.blk";
}

// The count has to be taken before the replacement, which removes every ":y". Each occurrence
// becomes its own positional "?", including those that come in through kDistricts and kCounted, so
// the year must be bound n times. No other parameter may be added to the statements without
// changing this.
Reference bound(QString sql) {
  const int n = static_cast<int>(sql.count(":y"));
  sql.replace(":y", "?");
  return {sql, n};
}

}  // namespace

const std::vector<ReportTable>& reportTables() {
  // Built once, on the first call, and kept for the life of the program, so the returned reference
  // stays valid.
  static const std::vector<ReportTable> all = [] {
    std::vector<ReportTable> out;
    for (const char* name : {"VELKA_R_SCH_ENR_WRK", "VELKA_R_SCH_CAT_MGT_RUR", "VELKA_R_SELINDICATOR",
                             "VELKA_R_STAGG", "VELKA_R_TCHPROF", "VELKA_R_VILSUMMARY"}) {
      QStringList columns;
      // The result of find() is used directly, so each name in the list must exist in the schema.
      // The comparison ignores case because the column is spelled both CheckBit and CHECKBIT.
      for (const QString& c : schema::find(name)->columnNames())
        if (c.compare("CHECKBIT", Qt::CaseInsensitive) != 0) columns << c;
      // Turns VELKA_R_STAGG into REF_R_STAGG, the name the INSERT statements write to; the two
      // must stay in step.
      out.push_back({name, QString(name).replace("VELKA_", "REF_"), columns});
    }
    return out;
  }();
  return all;
}

// The statements stand in the same order as the tables of reportTables(), so entry i here fills
// the reference table of entry i there.
std::vector<Reference> referenceStatements() {
  return {bound(workTable()), bound(distributions()), bound(indicators()),
          bound(aggregates()), bound(profile()),      bound(summary())};
}

}  // namespace velka::bench::compile
