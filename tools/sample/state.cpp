/*
 * Generates the rows of a synthetic state and writes them table by table in one transaction,
 * committing only when every table has succeeded. Codes walks districts, blocks, villages and
 * schools in a fixed nested order and gives each village or school a running number n. That number
 * picks the unit's random stream and also decides, by remainders, which units get no row in a
 * table. Each write() call wraps a bulk Writer around a callback that adds the rows. The first
 * failure makes the remaining write() calls be skipped.
 */
#include "tools/sample/state.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <tuple>

#include <QDate>

#include "shared/schema.h"
#include "tools/sample/random.h"

namespace velka::sample {
namespace {

using rt::db::Transaction;
using rt::db::Value;

// One of `choices`, NULL standing for a missing value.
Value pick(Random& r, std::initializer_list<std::optional<int>> choices) {
  // Picks by position, so a value listed twice is twice as likely. The list must not be empty,
  // since its size is the divisor.
  const auto& c = *(choices.begin() + r.next() % choices.size());
  return c ? Value(*c) : Value();
}

// A count 0..hi, missing one time in `nullEvery`.
Value count(Random& r, int hi, int nullEvery = 11) {
  // The test for a missing value uses a draw of its own before the value is drawn. A change to
  // nullEvery or to the number of calls therefore shifts the later values from the same generator.
  if (r.next() % nullEvery == 0) return Value();
  return Value(r.between(0, hi));
}

// Pads to at least two digits but never cuts: 7 gives "07" and 100 gives "100", which would make
// the codes longer.
QString two(int n) { return QString("%1").arg(n, 2, 10, QChar('0')); }
QString three(int n) { return QString("%1").arg(n, 3, 10, QChar('0')); }

// Bulk writer for one table with a sticky error state: ok_ turns true only once the engine's
// writer has begun, and the first failure turns it false for good. Callers can add rows without
// checking and read the outcome from finish().
class Writer {
 public:
  Writer(Transaction& t, const char* table, const QStringList& columns) : t_(t) {
    rt::db::WriteLayout layout;
    layout.table = table;
    for (const QString& c : columns) layout.columns.push_back(c.toStdString());
    // On this early return w_ stays null and ok_ false. The tests of ok_ in add() and finish() are
    // what keep the null pointer from being used.
    if (t_.beginWrite() != 0) return;
    w_ = t_.connection()->bulkWriter(layout);
    ok_ = t_.record(w_->begin()) == 0;
  }
  void add(const std::vector<Value>& row) {
    if (ok_) ok_ = t_.record(w_->add(row)) == 0;
  }
  // Has to come after the last add(). The engine's own finish is not called once a step has
  // failed.
  bool finish() { return ok_ && t_.record(w_->finish()) == 0; }

 private:
  Transaction& t_;
  std::unique_ptr<rt::db::BulkWriter> w_;
  bool ok_ = false;
};

// Writes one table with `fill`; false after a failure.
bool write(Transaction& t, const char* table, const QStringList& columns,
           const std::function<void(Writer&)>& fill) {
  Writer w(t, table, columns);
  // Runs even if the writer could not begin; its add() calls then do nothing and finish() returns
  // false.
  fill(w);
  return w.finish();
}

// Builds codes by prefix, so a school's code contains those of its village, block and district:
// school(1, 2, 3, 1) is 23, 01, 02, 003 and 01 joined, "23010200301". Holds the options by
// reference, so they must outlive it.
struct Codes {
  const StateOptions& o;
  QString district(int d) const { return kStateCode + two(d); }
  QString block(int d, int b) const { return district(d) + two(b); }
  QString village(int d, int b, int v) const { return block(d, b) + three(v); }
  QString school(int d, int b, int v, int s) const { return village(d, b, v) + two(s); }
  // Calls f(d, b, v, s, n) for every school, n counting from 0.
  void schools(const std::function<void(int, int, int, int, int)>& f) const {
    // n depends on the sizes in the options. With three schools per village, the first school of
    // the second village has n 3; with four it has n 4, and so draws other values and may fall
    // into other gaps.
    int n = 0;
    for (int d = 1; d <= o.districts; ++d)
      for (int b = 1; b <= o.blocksPerDistrict; ++b)
        for (int v = 1; v <= o.villagesPerBlock; ++v)
          for (int s = 1; s <= o.schoolsPerVillage; ++s) f(d, b, v, s, n++);
  }
  void villages(const std::function<void(int, int, int, int)>& f) const {
    int n = 0;
    for (int d = 1; d <= o.districts; ++d)
      for (int b = 1; b <= o.blocksPerDistrict; ++b)
        for (int v = 1; v <= o.villagesPerBlock; ++v) f(d, b, v, n++);
  }
};

// Both ends are included: "C%1_SEC" from 1 to 8 gives C1_SEC to C8_SEC. The result is empty if to
// is below from.
QStringList numbered(const QString& pattern, int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << pattern.arg(i);
  return out;
}

}  // namespace

int writeState(Transaction& t, const StateOptions& o) {
  // The tables must exist before the first bulk write, so a failure here ends the run.
  if (schema::create(t, schema::Db::Velka) != 0) return -1;
  const Codes c{o};
  const QString y = o.year;
  const int first = y.left(4).toInt();
  // The academic year after the generated one: "2008-09" gives "2009-10". The remainder and the
  // padding carry it over a century, as "1998-99" gives "1999-00".
  const QString later = QString("%1-%2").arg(first + 1).arg((first + 2) % 100, 2, 10, QChar('0'));
  // A draw of its own for each table and unit, so tables agree however they
  // are written.
  auto rng = [&](unsigned table, int n) { return Random(o.seed * 7919u + table * 104729u + unsigned(n)); };

  bool ok = write(t, "VELKA_DISTRICT", {"DistCd", "DistName", "StatName", "InitYear"}, [&](Writer& w) {
    for (int d = 1; d <= o.districts; ++d)
      w.add({c.district(d), QString("DISTRICT %1").arg(d), "EASTLAND", "2001-02"});
  });
  ok = ok && write(t, "VELKA_BLOCK", {"BlkCd", "BlkName"}, [&](Writer& w) {
    for (int d = 1; d <= o.districts; ++d)
      for (int b = 1; b <= o.blocksPerDistrict; ++b)
        w.add({c.block(d, b), QString("BLOCK %1-%2").arg(d).arg(b)});
  });
  // Three clusters per block, the third with an InitYear after the generated year. The key rows
  // choose a cluster by 1 + n % 3, so the two counts have to change together.
  ok = ok && write(t, "VELKA_CLUSTER", {"CluCd", "CluName", "InitYear"}, [&](Writer& w) {
    for (int d = 1; d <= o.districts; ++d)
      for (int b = 1; b <= o.blocksPerDistrict; ++b)
        for (int k = 1; k <= 3; ++k)
          w.add({c.block(d, b) + two(k), QString("CLUSTER %1").arg(k), k == 3 ? later : y});
  });
  // Villages 4, 9, 14 and so on get an InitYear after the generated year.
  ok = ok && write(t, "VELKA_VILLAGE", {"VilCd", "VilName", "InitYear"}, [&](Writer& w) {
    c.villages([&](int d, int b, int v, int n) {
      w.add({c.village(d, b, v), QString("VILLAGE %1").arg(n), n % 5 == 4 ? later : y});
    });
  });
  // With the default three districts, district 1 gets 1017 and a missing TOT_610G, district 2 gets
  // 2017 and 1800, and district 3 has no row.
  ok = ok && write(t, "VELKA_POPULATION", {"DistCd", "Ac_Year", "TOT_610B", "TOT_610G"}, [&](Writer& w) {
    for (int d = 1; d <= o.districts; ++d)
      if (d % 4 != 3) w.add({c.district(d), y, 1000 * d + 17, d % 2 ? Value() : Value(900 * d)});
  });

  ok = ok && write(t, "VELKA_KEYVAR",
                   {"SchCd", "Ac_Year", "DistCd", "DistName", "BlkCd", "VilCd", "CluCd", "SchName",
                    "SchCat", "SchMgt", "RurUrb", "SchType", "CheckBit"},
                   [&](Writer& w) {
                     c.schools([&](int d, int b, int v, int s, int n) {
                       Random r = rng(1, n);
                       const QString code = c.school(d, b, v, s);
                       // A braced list is evaluated left to right, so the picks are drawn in
                       // column order. Moving or inserting one changes the values of those after
                       // it.
                       w.add({code, y, c.district(d), QString("DISTRICT %1").arg(d), c.block(d, b),
                              c.village(d, b, v), c.block(d, b) + two(1 + n % 3),
                              QString("SCHOOL %1").arg(n),
                              pick(r, {1, 1, 2, 2, 3, 4, 5, 9, 7, std::nullopt}),
                              pick(r, {1, 1, 2, 3, 4, 5, 6, 9, 8, std::nullopt}),
                              pick(r, {1, 1, 1, 2, 2, 9, std::nullopt}), Value(1 + n % 3), 0});
                     });
                   });
  ok = ok && write(t, "VELKA_MASTER",
                   {"SchCd", "Ac_Year", "WorkDays", "EstdYear", "NoInspect", "SchRes_YN", "SchShi_YN",
                    "PPSec_YN"},
                   [&](Writer& w) {
                     c.schools([&](int d, int b, int v, int s, int n) {
                       // The tables leave out schools by different remainders, so the gaps mostly
                       // fall on different schools. Master skips 8, 17, 26 and building skips 6,
                       // 13, 20; the first school without either is 62.
                       if (n % 9 == 8) return;  // a school without a master row
                       Random r = rng(2, n);
                       // Neighbours such as 125 and 126 put schools on both sides of a limit
                       // between them. The EstdYear choices move with the generated year: for 2008
                       // they include 1988, 1998, 1999, 2007 and 2009.
                       w.add({c.school(d, b, v, s), y,
                              pick(r, {std::nullopt, 90, 125, 126, 150, 151, 175, 176, 200, 201,
                                       225, 226, 250, 251, 300}),
                              pick(r, {std::nullopt, 0, first - 20, first - 10, first - 9, first - 1,
                                       first + 1}),
                              pick(r, {std::nullopt, 0, 0, 1}), pick(r, {1, 0, 0, std::nullopt}),
                              pick(r, {1, 0, 0}), pick(r, {1, 1, 0, std::nullopt})});
                     });
                   });
  ok = ok && write(t, "VELKA_BLDEQP", {"SchCd", "Ac_Year", "ClRooms", "ClMajor"}, [&](Writer& w) {
    c.schools([&](int d, int b, int v, int s, int n) {
      if (n % 7 == 6) return;  // no building row
      Random r = rng(3, n);
      w.add({c.school(d, b, v, s), y,
             pick(r, {std::nullopt, -1, 0, 1, 2, 3, 4, 6, 7, 10, 11, 15, 16, 40}), count(r, 3)});
    });
  });
  ok = ok && write(t, "VELKA_TEACHER", {"SchCd", "Ac_Year", "SlNo", "Sex", "Dob", "Cls_Taught"},
                   [&](Writer& w) {
                     c.schools([&](int d, int b, int v, int s, int n) {
                       Random r = rng(4, n);
                       // Schools 5, 22 and 39 get 27 teachers, schools 2 and 15 get 7 to 11, and
                       // the others 0 to 4. A draw of 0 writes no row, which is how a school
                       // without teachers arises.
                       const int teachers = n % 17 == 5 ? 27 : r.between(0, 4) + (n % 13 == 2 ? 7 : 0);
                       for (int k = 1; k <= teachers; ++k) {
                         Value dob;
                         if (r.next() % 9 != 0) {
                           // Born 16 to 70 years before the reference date,
                           // or in the months around it.
                           const int back = r.next() % 12 == 0 ? r.between(-8, 8) : r.between(16 * 12, 70 * 12);
                           const QDate ref(first, 9, 1);
                           dob = ref.addMonths(-back).addDays(r.between(0, 27)).toString("yyyy-MM-dd 00:00:00");
                         }
                         w.add({c.school(d, b, v, s), y, k, pick(r, {1, 1, 2, 2, 9, std::nullopt, 3}), dob,
                                pick(r, {1, 2, 3, 4, 5, 9, std::nullopt})});
                       }
                     });
                   });
  ok = ok && write(t, "VELKA_TOTENROLMENT",
                   QStringList{"SchCd", "Ac_Year"} + numbered("C%1_TOTB", 1, 8) + numbered("C%1_TOTG", 1, 8),
                   [&](Writer& w) {
                     c.schools([&](int d, int b, int v, int s, int n) {
                       if (n % 11 == 10) return;  // no enrolment row
                       Random r = rng(5, n);
                       // Sizes from none to several hundred pupils.
                       const int scale = pick(r, {0, 1, 3, 6, 10, 18, 25, 40}).toInt();
                       std::vector<Value> row{c.school(d, b, v, s), y};
                       // Sixteen cells for the two groups of eight columns: C1_TOTB to C8_TOTB
                       // first, then C1_TOTG to C8_TOTG.
                       for (int k = 0; k < 16; ++k) row.push_back(count(r, scale, 13));
                       w.add(row);
                     });
                   });
  ok = ok && write(t, "VELKA_ENROLMENT",
                   QStringList{"SchCd", "Ac_Year"} + numbered("C%1_SEC", 1, 8), [&](Writer& w) {
                     c.schools([&](int d, int b, int v, int s, int n) {
                       if (n % 10 == 3) return;
                       Random r = rng(6, n);
                       std::vector<Value> row{c.school(d, b, v, s), y};
                       for (int k = 0; k < 8; ++k) row.push_back(count(r, 3));
                       w.add(row);
                     });
                   });
  {
    QStringList ages;
    for (int cl = 1; cl <= 5; ++cl)
      for (int age = std::max(6, cl + 4); age <= 10; ++age)
        for (const char* sex : {"B", "G"}) ages << QString("C%1_%2%3").arg(cl).arg(age).arg(sex);
    ok = ok && write(t, "VELKA_ENROLAGE", QStringList{"SchCd", "Ac_Year"} + ages, [&](Writer& w) {
      c.schools([&](int d, int b, int v, int s, int n) {
        if (n % 8 == 1) return;
        Random r = rng(7, n);
        std::vector<Value> row{c.school(d, b, v, s), y};
        for (int k = 0; k < ages.size(); ++k) row.push_back(count(r, 9));
        w.add(row);
      });
    });
  }
  {
    QStringList cols;
    // Four kinds for eight classes and the two C5_READ columns make 34 cells. The row loop takes
    // its length from this list, so added columns are filled without further changes.
    for (const char* kind : {"FAILB", "FAILG", "ABSB", "ABSG"}) cols += numbered(QString("C%1_") + kind, 1, 8);
    cols << "C5_READB" << "C5_READG";
    ok = ok && write(t, "VELKA_REPEATERS", QStringList{"SchCd", "Ac_Year"} + cols, [&](Writer& w) {
      c.schools([&](int d, int b, int v, int s, int n) {
        if (n % 6 == 4) return;
        Random r = rng(8, n);
        std::vector<Value> row{c.school(d, b, v, s), y};
        for (int k = 0; k < cols.size(); ++k) row.push_back(count(r, 4));
        w.add(row);
      });
    });
  }

  // Villages of the year.
  ok = ok && write(t, "VELKA_VILMASTER", {"VILCD", "AC_YEAR", "HABITATION", "HAB_PR", "HAB_UPR", "CHECKBIT"},
                   [&](Writer& w) {
                     c.villages([&](int d, int b, int v, int n) {
                       Random r = rng(9, n);
                       // The three counts are drawn independently, so HAB_PR or HAB_UPR can exceed
                       // HABITATION.
                       w.add({c.village(d, b, v), y, count(r, 5), count(r, 4), count(r, 3), 0});
                     });
                   });
  ok = ok && write(t, "VELKA_VILINST", QStringList{"VILCD", "AC_YEAR"} + schema::institutionCells(),
                   [&](Writer& w) {
                     c.villages([&](int d, int b, int v, int n) {
                       if (n % 4 == 2) return;  // a village without institutions
                       Random r = rng(10, n);
                       std::vector<Value> row{c.village(d, b, v), y};
                       // Takes its length from the same schema list as the column names, which
                       // keeps row and layout equally wide.
                       for (int k = 0; k < schema::institutionCells().size(); ++k) row.push_back(count(r, 3));
                       w.add(row);
                     });
                   });
  // The two tables share one layout apart from the name of the fourth column, and have separate
  // stream numbers. The lambda copies draw because a structured binding cannot be captured
  // directly before C++20.
  for (const auto& [table, kind, draw] :
       {std::tuple{"VELKA_VILNFE", "NATURE", 11u}, {"VELKA_VILPPF", "FACIL_TYPE", 12u}})
    ok = ok && write(t, table, QStringList{"VILCD", "AC_YEAR", "SlNo", kind} + schema::facilityCells(),
                     [&, draw = draw](Writer& w) {
                       c.villages([&](int d, int b, int v, int n) {
                         Random r = rng(draw, n);
                         const int centres = r.between(0, 3);
                         for (int k = 1; k <= centres; ++k)
                           w.add({c.village(d, b, v), y, k, pick(r, {1, 2, 3, 4, 1, 5}), count(r, 30),
                                  count(r, 30), count(r, 2), count(r, 2)});
                       });
                     });
  ok = ok && write(t, "VELKA_VILHHLD", QStringList{"VILCD", "AC_YEAR"} + schema::householdCells(),
                   [&](Writer& w) {
                     c.villages([&](int d, int b, int v, int n) {
                       if (n % 5 == 3) return;
                       Random r = rng(13, n);
                       std::vector<Value> row{c.village(d, b, v), y, pick(r, {1, 1, 0, std::nullopt})};
                       // Starts at 1 because the first household cell is already filled by the
                       // pick above.
                       for (int k = 1; k < schema::householdCells().size(); ++k) row.push_back(count(r, 12));
                       w.add(row);
                     });
                   });
  // Nothing has been committed at this point, so the transaction is left to the caller with its
  // error.
  if (!ok) return -1;
  return t.commit();
}

}  // namespace velka::sample
