/*
 * Fills a VELKA database or a district export with made-up but repeatable data, through a
 * transaction the caller has connected. createVelka and the head of writeTavo send single
 * statements through Batch, while the export's large tables go through Tables and TableWriter, one
 * table at a time. Nothing generated is kept between tables: a school, its enrolment or a
 * habitation's population is drawn again from the same key wherever it is needed, which is what
 * makes the tables agree. Errors latch: after the first failure the remaining writes are skipped,
 * and the reason stays in the transaction for the caller to print.
 */
#include "tools/sample/sample.h"

#include "shared/password.h"

#include "tools/sample/random.h"

#include <algorithm>
#include <functional>

#include <QDate>

#include "shared/schema.h"

namespace velka::sample {

using rt::db::Transaction;

namespace {

// A small deterministic generator (the same numbers on every machine).

struct State {
  const char* code;
  const char* name;
};
// The first two digits of a district code are its state's code, so 2301 to 2308 belong to EASTLAND
// and 2101 to NORTHMARK. SOUTHREACH has no district in districts().
constexpr State kStates[] = {
    {"21", "NORTHMARK"}, {"22", "WESTFIELD"}, {"23", "EASTLAND"}, {"24", "SOUTHREACH"}};

// Returns -1 after the first failed statement, keeping its error.
struct Batch {
  Transaction& t;
  // Latches to false at the first failure; later run() calls then send nothing, so they cannot
  // replace the error held in t.
  bool ok = true;
  void run(const QString& sql, const std::vector<rt::db::Value>& v = {}) {
    if (ok && t.execute(sql, v) != 0) ok = false;
  }
  // Must be called once after the last run(): it commits when all statements went through,
  // otherwise it rolls back and returns -1.
  int end() {
    if (!ok) {
      // The rollback is itself a call on t and may overwrite the error fields, so the first
      // failure is saved and put back for the caller's message.
      const long code = t.SQLCode;
      const QString text = t.SQLErrText;
      t.rollback();
      t.SQLCode = code;
      t.SQLErrText = text;
      return -1;
    }
    return t.commit();
  }
};

}  // namespace

// The third value is the phase, 0 where the district belongs to none. The list is built at the
// first call and lives until the program ends, so callers may keep the reference. The sample tool
// also searches it by name for a district's code.
const std::vector<District>& districts() {
  static const std::vector<District> all = {
      {"2301", "EASTVALE", 1},  {"2302", "RIVERTON", 0}, {"2303", "HILLCREST", 2},
      {"2304", "LAKESIDE", 2},  {"2305", "STONEBRIDGE", 3}, {"2306", "MAPLEWOOD", 0},
      {"2307", "ASHFORD", 1},   {"2308", "GREENHOLM", 3},
      {"2101", "NORTHPORT", 1}, {"2102", "FROSTDALE", 1}, {"2201", "WESTBURY", 2}};
  return all;
}

// Can be run again on a filled database: each row's key is deleted before the row is inserted, so
// no duplicates arise and rows with other keys stay. Returns 0 on success and nonzero on failure,
// with the error in t.
int createVelka(Transaction& t) {
  if (schema::create(t, schema::Db::Velka) != 0) return -1;
  Batch b{t};
  for (const State& s : kStates) {
    b.run("Delete From VELKA_STATLIST Where StatCd = ?", {s.code});
    b.run("Insert Into VELKA_STATLIST (StatCd, StatName) Values (?, ?)", {s.code, s.name});
  }
  for (const District& d : districts()) {
    b.run("Delete From VELKA_DISTLIST Where DistCd = ?", {d.code});
    // Phase 0 is stored as an empty Value rather than as the number 0, which has no row in
    // VELKA_DISTPHASE: RIVERTON gets no phase, EASTVALE gets 1.
    b.run("Insert Into VELKA_DISTLIST (DistCd, DistName, Phase) Values (?, ?, ?)",
          {d.code, d.name, d.phase == 0 ? rt::db::Value() : rt::db::Value(d.phase)});
  }
  const char* groups[] = {"Districts of the first survey round", "Districts of the second round",
                          "Districts of the third round"};
  for (int p = 1; p <= 3; ++p) {
    // Phases count from 1 but the array from 0, hence groups[p - 1]; a fourth phase needs a fourth
    // text and a higher bound here.
    b.run("Delete From VELKA_DISTPHASE Where Phase = ?", {p});
    b.run("Insert Into VELKA_DISTPHASE (Phase, description) Values (?, ?)", {p, groups[p - 1]});
  }
  // The state's education cycle of the sample years: five primary classes,
  // eight elementary ones.
  for (const char* year : {"2008-09", "2009-10", "2010-11"}) {
    // Deletes by year alone, so a year's rows for other states go too and one row per sample year
    // remains.
    b.run("Delete From VELKA_CYCLE Where Ac_Year = ?", {year});
    b.run("Insert Into VELKA_CYCLE (Ac_Year, StatCd, StatName, PrLimit, UprLimit) "
          "Values (?, ?, ?, 5, 8)",
          {year, "23", "EASTLAND"});
  }
  // Deletes without a condition: the table ends up with exactly one row.
  b.run("Delete From VELKA_DATE");
  b.run("Insert Into VELKA_DATE (Dummy) Values ('X')");
  // Stored information queries of the database-information window.
  const char* queries[][2] = {
      {"Districts of the state list", "Select DistCd, DistName, Phase From VELKA_DISTLIST Order By DistCd"},
      {"District groups", "Select Phase, description From VELKA_DISTPHASE Order By Phase"},
      {"Schools per academic year", "Select Ac_Year, Count(*) As Schools From VELKA_KEYVAR Group By Ac_Year"},
  };
  // The ids are the array position plus one, so inserting a query in the middle renumbers those
  // after it. The bound 3 must follow the array's length.
  for (int i = 0; i < 3; ++i) {
    b.run("Delete From VELKA_DBINFO Where DbInfo_Id = ?", {i + 1});
    b.run("Insert Into VELKA_DBINFO (DbInfo_Id, Db_Desc, Db_CmdLine) Values (?, ?, ?)",
          {i + 1, queries[i][0], queries[i][1]});
  }
  // The lists are committed before the password is looked at, so a failure in ensureSamplePassword
  // leaves them in place.
  if (b.end() != 0) return -1;
  return ensureSamplePassword(t);
}

// Sets the sample password only where VELKA_AUTH has no row for level 1, so a password already set
// there survives a repeated run. The sample tool also calls it after completing an existing
// database.
int ensureSamplePassword(Transaction& t) {
  long long levels = 0;
  if (t.selectInto("Select Count(*) From VELKA_AUTH Where ALEVEL = 1", {}, {levels}) != 0)
    return -1;
  return levels > 0 ? 0 : setLevelPassword(t, 1, kSamplePassword);
}

namespace {

// Writes rows into one table through the engine's bulk path. One writer at
// a time: a PostgreSQL COPY holds its session until it finishes.
class TableWriter {
 public:
  // When beginWrite fails, the constructor returns with w_ null and ok_ false. add() and finish()
  // test ok_ before they touch w_, so the object can still be used and finish() reports the
  // failure.
  TableWriter(Transaction& t, const char* table, std::vector<std::string> columns) : t_(t) {
    rt::db::WriteLayout layout;
    layout.table = table;
    layout.columns = std::move(columns);
    if (t_.beginWrite() != 0) return;
    w_ = t_.connection()->bulkWriter(layout);
    ok_ = record(w_->begin());
  }
  // A row's values must stand in the order of the columns given to the constructor. After a
  // failure rows are dropped without a sign; only finish() tells the caller.
  void add(const std::vector<rt::db::Value>& row) {
    if (ok_) ok_ = record(w_->add(row));
  }
  // Must be called after the last row, since the bulk write is completed here; the destructor does
  // not do it.
  bool finish() {
    if (ok_) ok_ = record(w_->finish());
    return ok_;
  }

 private:
  // Passes the engine's result to the transaction, which is how a bulk error reaches the
  // SQLErrText that the caller prints.
  bool record(const rt::db::Result& r) { return t_.record(r) == 0; }
  Transaction& t_;
  std::unique_ptr<rt::db::BulkWriter> w_;
  // False until the bulk writer has begun, so a constructor that stops early counts as failed.
  bool ok_ = false;
};

// Writes whole tables one after the other, every column of each in the
// order its definition gives; after a failure the rest are not written.
struct Tables {
  Transaction& t;
  bool ok = true;
  // Runs fill with a writer for the named table and finishes it before returning, so two writers
  // are not open at once as long as fill does not call write() itself.
  void write(const char* table, const std::function<void(TableWriter&)>& fill) {
    if (!ok) return;
    std::vector<std::string> columns;
    // The result of find() is used without a test, so the name must be one the schema defines.
    // Columns come from that definition, so adding one there means adding a value to each row
    // written to the table.
    for (const QString& c : schema::find(table)->columnNames()) columns.push_back(c.toStdString());
    TableWriter w(t, table, std::move(columns));
    // Runs even if the writer failed to begin; its rows are then dropped and finish() returns
    // false.
    fill(w);
    ok = w.finish();
  }
};

// The width is a minimum, not a limit: 7 gives 07, but 123 stays 123. Codes keep their length only
// while the numbers fit, which Layout ensures for blocks and villages.
QString two(int n) { return QString("%1").arg(n, 2, 10, QChar('0')); }
QString three(int n) { return QString("%1").arg(n, 3, 10, QChar('0')); }

// Place names from syllables, the same for a seed on every machine.
QString placeName(Random& r) {
  // Ten by ten by eight syllables give 800 different names, so larger samples repeat names. Places
  // are told apart by their codes.
  static const char* const first[] = {"BA", "KA", "MA", "RA", "SA", "TA", "NA", "PA", "DA", "VA"};
  static const char* const middle[] = {"LI", "RO", "MU", "NE", "SI", "GA", "DO", "HI", "KU", "TE"};
  static const char* const last[] = {"PUR", "GAON", "NAGAR", "WADI", "PALLI", "GARH", "KOT", "PET"};
  return QString(first[r.next() % 10]) + middle[r.next() % 10] + last[r.next() % 8];
}

// Values that several tables must agree on are drawn from a generator of
// their own (seed, what, which unit, which year), so each table is written
// in a pass of its own and still matches the others.
enum Draw : unsigned {
  // These values go into the seed, so reordering them or inserting one changes the generated data.
  // Add new ones at the end.
  kSchoolDraw = 1,
  kVillageDraw,
  kEnrolmentDraw,
  kTeacherDraw,
  kAdmissionDraw,
  kVillageDataDraw,
  kHabitationDraw,
  kYearDraw,
  kMediumDraw,
  kIncentiveDraw,
  kAgeDraw,
  kRepeaterDraw,
  kDisabilityDraw,
  kYearFormatDraw
};
// Equal arguments give a generator that starts at the same number, so two tables agree only if
// they also draw in the same order. The products wrap as unsigned arithmetic, and unit is reduced
// to an unsigned; a negative unit is therefore allowed, as Tavo2K_EnrCentXam uses.
Random draw(unsigned seed, Draw what, long long unit, int year = 0) {
  return Random(seed * 40503u + what * 2246822519u + unsigned(unit) * 3266489917u +
                unsigned(year) * 668265263u);
}

// How a district's schools are spread: a few hundred schools make four
// blocks of ten villages; any number up to millions still gets codes.
struct Layout {
  // The constructor computes each of these from those before it, and members are initialised in
  // the order declared here, so this order must stay.
  int schools, blocks, villagesPerBlock, perVillage;
  // For 300 schools: 374 / 75 gives 4 blocks, 331 / 32 gives 10 villages per block, 339 / 40 gives
  // 8 schools per village. Zero or a negative number counts as one school. The upper limits of 99
  // and 999 keep block and village numbers within two and three digits; beyond them the villages
  // get more schools.
  explicit Layout(int n)
      : schools(std::max(n, 1)),
        blocks(std::clamp((schools + 74) / 75, 2, 99)),
        villagesPerBlock(std::clamp((schools + blocks * 8 - 1) / (blocks * 8), 1, 999)),
        perVillage((schools + blocks * villagesPerBlock - 1) / (blocks * villagesPerBlock)) {}
  // Schools of village v (0-based over the district), never past the total.
  int schoolsIn(int v) const { return std::clamp(schools - v * perVillage, 0, perVillage); }
  // Counts only villages that have schools: 300 schools at 8 each fill 38 villages, the last with
  // 4, although four blocks of ten have room for 40.
  int villages() const { return (schools + perVillage - 1) / perVillage; }
  // Block number, then the village's number within the block, both from 1: with 10 villages per
  // block, v = 12 gives 02003.
  QString villageCode(int v) const {
    return two(v / villagesPerBlock + 1) + three(v % villagesPerBlock + 1);
  }
};

// The lasting facts of a school.
struct School {
  QString code;
  int category;  // 1 primary, 2 primary and upper primary, 3 classes 1 to 12,
                 // 4 upper primary, 5 classes 6 to 12
  int management, area, posts;
  // Categories 1 to 3 start at class 1, 4 and 5 at class 6.
  int firstClass() const { return category <= 3 ? 1 : 6; }
  int lastClass() const { return category == 1 ? 5 : (category == 3 || category == 5) ? 12 : 8; }
  // Relies on a school's classes being one unbroken range, as they are for all five categories.
  bool teaches(int c) const { return c >= firstClass() && c <= lastClass(); }
};

// Builds school s (from 0) of village v from the seed and its position alone. No year enters the
// key, so a school keeps its code, category and posts through all years and tables.
School school(unsigned seed, const Layout& l, int v, int s) {
  static const int managements[] = {1, 2, 3, 4, 5, 6};
  Random r = draw(seed, kSchoolDraw, (long long)v * l.perVillage + s);
  School out;
  // The school's number within its village is added to the village code: the third school of
  // village 02003 is 0200303.
  out.code = l.villageCode(v) + two(s + 1);
  out.category = r.between(1, 5);
  out.management = managements[r.next() % 6];
  // One draw in four gives 2, the others 1.
  out.area = r.between(1, 4) == 4 ? 2 : 1;
  out.posts = r.between(1, 12);
  return out;
}

// Enrolment of a school in a year: [class 1..12][group G, C, T, O][boys, girls].
struct Enrolment {
  // Thirteen rows so that a class number indexes directly; row 0 is unused. Classes the school
  // does not teach stay zero, so callers can sum over 1 to 12 without asking teaches().
  int cell[13][4][2] = {};
  int sum(int c, int sex) const {
    return cell[c][0][sex] + cell[c][1][sex] + cell[c][2][sex] + cell[c][3][sex];
  }
  int total(int c) const { return sum(c, 0) + sum(c, 1); }
};

// The year argument is the position in the list of years, not the year itself. Each caller must
// pass the same index and position for a school to see the same pupils.
Enrolment enrolment(unsigned seed, const School& sc, long long index, int year) {
  Random r = draw(seed, kEnrolmentDraw, index, year);
  Enrolment e;
  // Largest count per group and sex. The first group has at least 5, so a taught class has between
  // 5 and 49 boys, and likewise girls.
  static const int most[] = {25, 8, 6, 10};
  for (int c = sc.firstClass(); c <= sc.lastClass(); ++c)
    for (int g = 0; g < 4; ++g)
      for (int sex = 0; sex < 2; ++sex) e.cell[c][g][sex] = r.between(g == 0 ? 5 : 0, most[g]);
  return e;
}

// The media of instruction of a school in a year (codes of Tavo2k_MedInstr;
// 98 where the school has no such medium), and a medium beyond them that a
// few schools teach some pupils in (0 for none).
struct Media {
  int slot[4];
  int other;
};
// Called for both Tavo2k_Master and Tavo2K_EnrMedium with the same key, so the media listed for a
// school are those its pupils are counted under.
Media media(unsigned seed, long long index, int year) {
  Random r = draw(seed, kMediumDraw, index, year);
  Media m{{r.between(1, 12), 98, 98, 98}, 0};
  // One school-year in four has a second medium, the code after the first, wrapping at 12 so that
  // it differs from the first: 4 gives 5, 12 gives 1.
  if (r.between(0, 3) == 0) m.slot[1] = m.slot[0] % 12 + 1;
  if (r.between(0, 9) == 0) m.other = r.between(1, 12);
  return m;
}

// A year's population of a habitation: the twenty counts, then the four
// minority counts, each group's counts adding up to the totals.
std::vector<int> habitationPopulation(unsigned seed, long long habitation, int year) {
  // Cell g * 4 + k holds group g (0 the total, then sc, st, obc, gen) of band k, and cells 20 to
  // 23 hold the minorities.
  Random r = draw(seed, kHabitationDraw, habitation, year);
  std::vector<int> cells(24, 0);
  for (int k = 0; k < 4; ++k) {  // 610B, 610G, 1113B, 1113G
    const int sc = r.between(5, 25), st = r.between(0, 15), obc = r.between(10, 40),
              gen = r.between(10, 60);
    // The total is computed from the four groups instead of drawn, so it matches them: 10 + 5 + 20
    // + 30 gives 65, and the minority count is then at most 13.
    const int groups[] = {sc + st + obc + gen, sc, st, obc, gen};
    for (int g = 0; g < 5; ++g) cells[g * 4 + k] = groups[g];
    cells[20 + k] = r.between(0, groups[0] / 5);
  }
  return cells;
}

// Adds cell by cell; the target must be at least as long as the cells added.
void add(std::vector<int>& to, const std::vector<int>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) to[i] += cells[i];
}

// Joins a row's key values and its counts in column order. Nothing checks the length here, so head
// and cells together must match the table's columns.
std::vector<rt::db::Value> row(std::initializer_list<rt::db::Value> head,
                               const std::vector<int>& cells) {
  std::vector<rt::db::Value> out(head);
  for (int c : cells) out.emplace_back(c);
  return out;
}

// The 2009-format tables of the latest of the years.
void writeYearFormat(Tables& tables, const TavoOptions& o, const Layout& l, unsigned seed) {
  // Needs at least one year, which writeTavo checks before the call. The years compare as text,
  // which puts 2010-11 after 2009-10. The position is kept because the draws are keyed by it; with
  // it the enrolment here equals that of the older-format tables.
  const int y = int(std::max_element(o.years.begin(), o.years.end()) - o.years.begin());
  const QString year = o.years[y];
  // Goes through the schools again for each table and gives each school a fresh generator with the
  // same key. A change to the draws of one table thus leaves the others as they were.
  auto forEachSchool = [&](const std::function<void(const School&, const Enrolment&, long long,
                                                   Random&)>& f) {
    for (int v = 0; v < l.villages(); ++v)
      for (int s = 0; s < l.schoolsIn(v); ++s) {
        const long long index = (long long)v * l.perVillage + s;
        const School sc = school(seed, l, v, s);
        Random r = draw(seed, kYearFormatDraw, index, y);
        f(sc, enrolment(seed, sc, index, y), index, r);
      }
  };
  // Cells of classes 1 to 12, boys before girls, from a function of (class, sex).
  auto classCells = [](const std::function<int(int, int)>& cell) {
    // Makes 24 values and calls the function in that same order, also for classes the school
    // lacks, so functions that draw numbers use up the same amount for any school.
    std::vector<int> out;
    for (int c = 1; c <= 12; ++c)
      for (int sex = 0; sex < 2; ++sex) out.push_back(cell(c, sex));
    return out;
  };
  // A class's pupils by age: a sixth a year younger than usual, two thirds
  // of the usual age, the rest a year older (class 1: ages 5, 6 and 7).
  auto byAge = [](int pupils, int c, int age) {
    // The last share is what remains after rounding, so the three add up to the class: 20 pupils
    // give 3, 13 and 4. Class 3 has ages 7, 8 and 9; other ages get 0.
    const int younger = pupils / 6, usual = pupils * 2 / 3;
    const int d = age - (c + 5);
    return d == -1 ? younger : d == 0 ? usual : d == 1 ? pupils - younger - usual : 0;
  };

  tables.write("Tavo2K_MDM", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment& e, long long, Random& r) {
      int pupils = 0;
      // Stops at class 8, so the upper classes of categories 3 and 5 are left out.
      for (int c = 1; c <= 8; ++c) pupils += e.total(c);
      w.add({sc.code, year, r.between(180, 230), std::max(pupils - r.between(0, 10), 0),
             r.between(0, 1)});
    });
  });
  tables.write("Tavo2K_Enrolment09", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment& e, long long, Random&) {
      // Group position k is stored as k + 1, so ids 1 to 4 follow the order G, C, T, O of
      // Enrolment.
      for (int k = 0; k < 4; ++k)
        w.add(row({sc.code, year, k + 1},
                  classCells([&](int c, int sex) { return e.cell[c][k][sex]; })));
    });
  });
  tables.write("Tavo2K_EnrAgeByCaste", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment& e, long long, Random&) {
      for (int k = -1; k < 4; ++k)  // -1: all castes
        for (int age = 5; age <= 18; ++age) {
          // Ages 5 to 18 cover byAge for all twelve classes: 5 is the younger age of class 1 and
          // 18 the older age of class 12.
          const std::vector<int> cells = classCells([&](int c, int sex) {
            return k < 0 ? byAge(e.sum(c, sex), c, age) : byAge(e.cell[c][k][sex], c, age);
          });
          // Ages without any pupil get no row; a school that ends at class 5 has none above age
          // 11.
          if (std::any_of(cells.begin(), cells.end(), [](int n) { return n > 0; }))
            w.add(row({sc.code, year, k + 1, age}, cells));
        }
    });
  });
  tables.write("Tavo2K_Attendance09", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment& e, long long, Random& r) {
      // Only taught classes get rows. The share is 70 to 95 percent, rounded down: 49 pupils at 95
      // percent give 46.
      for (int c = sc.firstClass(); c <= sc.lastClass(); ++c)
        w.add({sc.code, year, c, e.sum(c, 0) * r.between(70, 95) / 100,
               e.sum(c, 1) * r.between(70, 95) / 100});
    });
  });
  tables.write("Tavo2K_Disability09", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment& e, long long, Random& r) {
      // About one cell in four gets a 1, and the minimum keeps classes without pupils at 0.
      for (int kind = 1; kind <= 6; ++kind)
        w.add(row({sc.code, year, kind}, classCells([&](int c, int sex) {
                    return std::min(e.sum(c, sex), r.between(0, 3) == 0 ? 1 : 0);
                  })));
    });
  });
  tables.write("Tavo2K_Incentives09", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment& e, long long, Random& r) {
      for (int kind = 1; kind <= 4; ++kind)
        for (int k = 0; k < 4; ++k) {
          // [primary, upper primary, classes 9 to 12][boys, girls]
          int pupils[3][2] = {};
          // Adds the group's pupils into three bands: class 5 is the last of the first band and
          // class 8 the last of the second.
          for (int c = 1; c <= 12; ++c)
            for (int sex = 0; sex < 2; ++sex)
              pupils[c <= 5 ? 0 : c <= 8 ? 1 : 2][sex] += e.cell[c][k][sex];
          // Free text books reach every pupil; the other incentives some.
          auto given = [&](int n) { return kind == 1 ? n : n * r.between(0, 50) / 100; };
          // The pupils of classes 9 to 12 feed two pairs of cells, each halved, so the pairs
          // together do not exceed the band: 11 text books become 5 and 5. For the other kinds
          // each pair is drawn anew.
          w.add({sc.code, year, kind, k + 1, given(pupils[0][0]), given(pupils[0][1]),
                 given(pupils[1][0]), given(pupils[1][1]), given(pupils[2][0]) / 2,
                 given(pupils[2][1]) / 2, given(pupils[2][0]) / 2, given(pupils[2][1]) / 2});
        }
    });
  });
  tables.write("Tavo2K_Examination09", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment& e, long long, Random& r) {
      for (int k = 0; k < 4; ++k) {
        std::vector<int> cells;
        // Each of these classes gives four cells, boys and girls appeared and then a second pair
        // up to two lower. The second pair needs the first, hence the array; all are kept at 0 or
        // above for classes the school lacks.
        for (int c : {5, 8, 10, 12}) {
          int appeared[2];
          for (int sex = 0; sex < 2; ++sex)
            cells.push_back(appeared[sex] = std::max(e.cell[c][k][sex] - r.between(0, 1), 0));
          for (int sex = 0; sex < 2; ++sex)
            cells.push_back(std::max(appeared[sex] - r.between(0, 2), 0));
        }
        w.add(row({sc.code, year, k + 1}, cells));
      }
    });
  });
  tables.write("Tavo2K_Repeaters", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment& e, long long, Random& r) {
      // At most two per cell and never more than the group's pupils, so classes not taught stay 0.
      for (int k = 0; k < 4; ++k)
        w.add(row({sc.code, year, k + 1}, classCells([&](int c, int sex) {
                    return std::min(e.cell[c][k][sex], r.between(0, 2));
                  })));
    });
  });
  tables.write("Tavo2K_EnrMedInstr", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment& e, long long index, Random&) {
      // Puts a school's whole enrolment under one code, its index modulo 3 plus 1: school 0 gets
      // 1, school 4 gets 2.
      w.add(row({sc.code, year, int(index % 3) + 1},
                classCells([&](int c, int sex) { return e.sum(c, sex); })));
    });
  });
  tables.write("Tavo2K_SuppVar", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment&, long long, Random& r) {
      // The number is written as text, unlike the counts in the other tables.
      for (int id = 1; id <= 3; ++id) w.add({sc.code, year, id, QString::number(r.between(0, 12))});
    });
  });
  tables.write("Tavo2K_SuppVarEntry", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment&, long long, Random& r) {
      for (int id = 1; id <= 2; ++id) w.add({sc.code, year, id, r.between(0, 1) ? "YES" : "NO"});
    });
  });
  tables.write("Tavo2K_EntityTableMaster", [&](TableWriter& w) {
    w.add({1, "SCHOOL FACILITIES"});
    w.add({2, "COMMUNITY PARTICIPATION"});
  });
  tables.write("Tavo2K_EntityMaster", [&](TableWriter& w) {
    // The second number ties an entity to one of the two rows written just before: 1 for the
    // facilities, 2 for the community entries.
    w.add({1, 1, "SOLAR PANELS"});
    w.add({2, 1, "LIBRARY CORNER"});
    w.add({3, 2, "PARENT VOLUNTEERS"});
    w.add({4, 2, "VILLAGE EDUCATION COMMITTEE"});
  });
  tables.write("Tavo2K_CWSNFacility", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment&, long long, Random& r) {
      w.add({sc.code, year, r.between(0, 1), r.between(0, 1), r.between(0, 1)});
    });
  });
  tables.write("Tavo2K_RTEInfo", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment&, long long, Random& r) {
      w.add({sc.code, year, r.between(0, 1), r.between(0, 12), r.between(0, 1)});
    });
  });
  tables.write("Tavo2K_NewAdmGrd1", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment& e, long long, Random&) {
      // Schools that begin at class 6 have no class 1 and get no rows. For the others the three
      // ages are those byAge gives class 1, so the rows add up to its enrolment.
      if (sc.firstClass() != 1) return;
      for (int age = 5; age <= 7; ++age)
        w.add({sc.code, year, age, byAge(e.sum(1, 0), 1, age), byAge(e.sum(1, 1), 1, age)});
    });
  });
  tables.write("Tavo2K_TxtBkTleSports", [&](TableWriter& w) {
    forEachSchool([&](const School& sc, const Enrolment&, long long, Random& r) {
      for (int item = 1; item <= 3; ++item) w.add({sc.code, year, item, r.between(0, 1)});
    });
  });
}

// The items of each TAVO master code list, code and name.
using Items = std::vector<std::pair<int, const char*>>;
// Pairs of a table name and its items, written by writeTavo near its end. Codes that the
// generators draw must appear here: categories 1 to 5 in Tavo2k_SchCat, for example, and media 1
// to 12 with 98 in Tavo2k_MedInstr. The texts are string literals, so keeping pointers to them is
// fine.
const std::vector<std::pair<const char*, Items>>& masterItems() {
  static const std::vector<std::pair<const char*, Items>> all = {
      {"Tavo2k_SchCat",
       {{1, "Primary only"},
        {2, "Primary with upper primary"},
        {3, "Primary with upper primary and secondary"},
        {4, "Upper primary only"},
        {5, "Upper primary with secondary"},
        {9, "Not given"}}},
      {"Tavo2k_SchMgt",
       {{1, "Department of Education"},
        {2, "Tribal or Social Welfare Department"},
        {3, "Local body"},
        {4, "Private aided"},
        {5, "Private unaided"},
        {6, "Other government"},
        {9, "Not given"}}},
      {"Tavo2k_MedInstr",
       {{1, "Assamese"},  {2, "Bengali"},  {3, "Gujarati"}, {4, "Hindi"},
        {5, "Kannada"},   {6, "Marathi"},  {7, "Odia"},     {8, "Punjabi"},
        {9, "Tamil"},     {10, "Telugu"},  {11, "Urdu"},    {12, "English"},
        {98, "Not applicable"}, {99, "Not given"}}},
      {"Tavo2k_ResiType",
       {{1, "Ashram (government)"},
        {2, "Non-ashram (government)"},
        {3, "Private"},
        {4, "Others"},
        {98, "Not applicable"},
        {99, "Not given"}}},
      {"Tavo2k_BldStatus",
       {{1, "Private"},
        {2, "Rented"},
        {3, "Government"},
        {4, "Government school in a rent-free building"},
        {5, "No building"},
        {9, "Not given"}}},
      {"Tavo2k_Bndrywall",
       {{1, "Pucca"},
        {2, "Pucca but broken"},
        {3, "Barbed wire fencing"},
        {4, "Hedges"},
        {5, "No boundary wall"},
        {9, "Not given"}}},
      {"Tavo2k_Water",
       {{1, "Hand pump"}, {2, "Well"}, {3, "Tap water"}, {4, "Others"}, {5, "None"}, {9, "Not given"}}},
      {"Tavo2k_TchCat", {{1, "Regular"}, {2, "Contract"}, {3, "Part-time"}, {9, "Not given"}}},
      {"Tavo2k_TchCaste",
       {{1, "General"}, {2, "Scheduled caste"}, {3, "Scheduled tribe"}, {4, "Other backward class"},
        {9, "Not given"}}},
      {"Tavo2k_TchPQual",
       {{1, "Junior basic training"},
        {2, "Senior basic training"},
        {3, "Bachelor of education"},
        {4, "None"},
        {9, "Not given"}}},
      {"Tavo2k_TchAQual",
       {{1, "Below secondary"},
        {2, "Secondary"},
        {3, "Higher secondary"},
        {4, "Graduate"},
        {5, "Post graduate"},
        {9, "Not given"}}},
      {"Tavo2k_TchClsTaught",
       {{1, "Primary only"},
        {2, "Upper primary only"},
        {3, "Primary and upper primary"},
        {4, "Upper primary and secondary"},
        {5, "Secondary only"},
        {9, "Not given"}}},
      {"Tavo2k_TchSubTaught",
       {{1, "All subjects"},
        {2, "Languages"},
        {3, "Mathematics"},
        {4, "Environmental studies"},
        {5, "Physical education"},
        {6, "Music and arts"},
        {7, "Science"},
        {8, "Social studies"},
        {9, "Not given"}}},
  };
  return all;
}

}  // namespace

// Creates the tables, empties them, and writes the export anew. Returns 0 on success and nonzero
// on failure, with the error in t.
int writeTavo(Transaction& t, const TavoOptions& o) {
  if (schema::create(t, schema::Db::Tavo) != 0) return -1;
  // One running generator for the names of blocks, clusters, panchayats and towns. Unlike the
  // keyed draws it depends on what was drawn before, so adding or moving one of those tables
  // changes the names after it.
  Random rnd(o.seed);
  Batch b{t};
  // Empties the tables the schema lists for the export, so a second run replaces the data instead
  // of adding to it.
  for (const schema::Table* table : schema::tables(schema::Db::Tavo))
    b.run("Delete From " + table->name);
  // Without a code the district row gets an empty Value, not an empty text.
  b.run("Insert Into Tavo2k_District (DistCd, DistName, StName) Values (?, ?, ?)",
        {o.code.isEmpty() ? rt::db::Value() : rt::db::Value(o.code), o.district, o.state});
  // Commits the emptied tables and the district row before the bulk writes begin, so a later
  // failure does not bring the old rows back.
  if (b.end() != 0) return -1;

  const Layout l(o.schools);
  // Text order finds the earliest year. With no years at all, a fixed one still fills the year
  // column of clusters and villages.
  const QString firstYear =
      o.years.isEmpty() ? QString("2008-09") : *std::min_element(o.years.begin(), o.years.end());
  const unsigned seed = o.seed;
  // With no years this is 0: the yearly tables are still opened and finished, but get no rows.
  const int years = int(o.years.size());
  // Villages before the last are full, so index runs from 0 to the number of schools minus 1
  // without gaps. It is the same number school() uses as its key.
  auto forEachSchool = [&](const std::function<void(int v, int s, long long index)>& f) {
    for (int v = 0; v < l.villages(); ++v)
      for (int s = 0; s < l.schoolsIn(v); ++s) f(v, s, (long long)v * l.perVillage + s);
  };
  // Keyed by village alone, so the village, its habitations and its schools carry the same name
  // without a stored list.
  auto villageName = [&](int v) {
    Random r = draw(seed, kVillageDraw, v);
    return placeName(r);
  };

  // Location codes.
  Tables tables{t};
  tables.write("Tavo2K_Block", [&](TableWriter& w) {
    for (int bl = 1; bl <= l.blocks; ++bl) w.add({two(bl), placeName(rnd) + " BLOCK"});
  });
  tables.write("Tavo2K_EduBlock", [&](TableWriter& w) {
    for (int bl = 1; bl <= l.blocks; ++bl) w.add({two(bl), placeName(rnd) + " EDUCATION BLOCK"});
  });
  tables.write("Tavo2K_Cluster", [&](TableWriter& w) {
    for (int bl = 1; bl <= l.blocks; ++bl)
      for (int c = 1; c <= 3; ++c)
        w.add({two(bl) + two(c), placeName(rnd) + " CLUSTER", firstYear});
  });
  tables.write("Tavo2K_Panchayat", [&](TableWriter& w) {
    for (int bl = 1; bl <= l.blocks; ++bl)
      for (int p = 1; p <= 2; ++p) w.add({two(bl) + two(p), placeName(rnd) + " PANCHAYAT"});
  });
  const std::tuple<const char*, const char*, int> towns[] = {
      {"Tavo2K_City", " CITY", 2},
      {"Tavo2K_Municipality", " MUNICIPALITY", 2},
      {"Tavo2K_Constituency", " CONSTITUENCY", 3}};
  for (const auto& [table, kind, number] : towns) {
    tables.write(table, [&](TableWriter& w) {
      for (int i = 1; i <= number; ++i) w.add({three(i), placeName(rnd) + kind});
    });
  }
  tables.write("Tavo2K_Village", [&](TableWriter& w) {
    for (int v = 0; v < l.villages(); ++v) w.add({l.villageCode(v), villageName(v), firstYear});
  });
  tables.write("Tavo2K_Habitation", [&](TableWriter& w) {
    for (int v = 0; v < l.villages(); ++v) {
      // The suffixes 01 and 02 are the habitation numbers under which the population tables
      // report, so both places must change together.
      w.add({l.villageCode(v) + "01", villageName(v)});
      w.add({l.villageCode(v) + "02", villageName(v) + " TOLA"});
    }
  });
  auto schoolName = [&](int v, int s) {
    // The first school of a village gets the government name, the others their number. The cut at
    // 35 is a bound only: the longest name these syllables give has 29 characters.
    return ((s == 0 ? "GOVT PRIMARY SCHOOL " : "SCHOOL NO " + QString::number(s + 1) + " ") +
            villageName(v))
        .left(35);
  };
  tables.write("Tavo2K_School", [&](TableWriter& w) {
    forEachSchool([&](int v, int s, long long) {
      w.add({school(seed, l, v, s).code, schoolName(v, s)});
    });
  });

  // Each school's data of each year.
  auto forEachSchoolYear =
      [&](const std::function<void(const School&, int v, int s, long long index, int y)>& f) {
        forEachSchool([&](int v, int s, long long index) {
          // Built once per school and passed to each of its years, so category, management and
          // posts stay the same over time.
          const School sc = school(seed, l, v, s);
          for (int y = 0; y < years; ++y) f(sc, v, s, index, y);
        });
      };
  tables.write("Tavo2k_Master", [&](TableWriter& w) {
    forEachSchoolYear([&](const School& sc, int v, int s, long long index, int y) {
      Random r = draw(seed, kYearDraw, index, y);
      const Media m = media(seed, index, y);
      // Values in braces are evaluated from left to right, so the draws follow the column order. A
      // draw inserted in the middle changes the values after it in the row.
      w.add({sc.code,
             o.years[y],
             schoolName(v, s),
             sc.code.left(2) + two(r.between(1, 3)),
             sc.category,
             sc.management,
             sc.area,
             r.between(1, 3),
             r.between(180, 240),
             r.between(1950, 2007),
             r.between(0, 4),
             r.between(0, 9) == 0 ? 1 : 0,
             r.between(0, 9) == 0 ? 1 : 0,
             r.between(1, 2),
             m.slot[0],
             m.slot[1],
             m.slot[2],
             m.slot[3],
             sc.posts,
             r.between(0, 3),
             r.between(1, sc.posts + 2),
             r.between(0, 2),
             r.between(1, 5),
             r.between(1, 5),
             r.between(1, 5),
             1});
    });
  });

  // Teachers: one per filled post, teaching the classes the school has
  // (1 or 3 primary, 2 or 4 upper primary).
  tables.write("Tavo2k_Teacher", [&](TableWriter& w) {
    forEachSchoolYear([&](const School& sc, int, int, long long index, int y) {
      Random r = draw(seed, kTeacherDraw, index, y);
      // Either all posts are filled or all but one, and a school with a single post still has a
      // teacher.
      const int teachers = std::max(1, sc.posts - r.between(0, 1));
      for (int n = 1; n <= teachers; ++n) {
        // The number is drawn only for schools that start at class 1 and go beyond 5; for the
        // others the answer is fixed and no draw is used up.
        const bool primary = sc.firstClass() == 1 && (sc.lastClass() == 5 || r.between(0, 1) == 0);
        // Base 1 or 2, and one time in four 2 more: a primary teacher gets 1 or 3, another 2 or 4.
        const int taught = (primary ? 1 : 2) + (r.between(0, 3) == 0 ? 2 : 0);
        // Days stop at 28 so that the date is valid in any month, February included.
        const QDate dob(r.between(1955, 1990), r.between(1, 12), r.between(1, 28));
        w.add({sc.code, o.years[y], n, sc.management, sc.category, r.between(1, 2),
               dob.toString("yyyy-MM-dd 00:00:00"), r.between(1, 4), r.between(1, 3),
               r.between(1, 5), r.between(1, 4), taught, r.between(1, 9), r.between(1, 8),
               r.between(1, 8), r.between(1, 9), 1});
      }
    });
  });

  // Enrolment, sections and examination results; a class the school does
  // not have is empty, a terminal class's pupils sit its examination.
  tables.write("Tavo2K_EnrCentXam", [&](TableWriter& w) {
    forEachSchoolYear([&](const School& sc, int, int, long long index, int y) {
      const Enrolment e = enrolment(seed, sc, index, y);
      // enrolment() already uses this draw with the index itself. The negative unit, -1 for school
      // 0 and -2 for school 1, gives a different sequence, so these numbers do not repeat the ones
      // behind the pupils.
      Random r = draw(seed, kEnrolmentDraw, -index - 1, y);
      std::vector<int> cells;
      // Here the order is class, sex, group, giving 96 cells. Tavo2K_Enrolment09 holds the same
      // pupils with one row per group.
      for (int c = 1; c <= 12; ++c)
        for (int sex = 0; sex < 2; ++sex)
          for (int g = 0; g < 4; ++g) cells.push_back(e.cell[c][g][sex]);
      // Sections of up to 40 pupils, rounded up: 40 give 1, 41 give 2, and a class without pupils
      // gives 0.
      for (int c = 1; c <= 12; ++c) cells.push_back((e.total(c) + 39) / 40);
      // Four cells per class: boys and girls who appeared, then a pair up to four lower, neither
      // below 0.
      for (int c : {5, 8, 10, 12}) {
        int appeared[2];
        for (int sex = 0; sex < 2; ++sex)
          cells.push_back(appeared[sex] =
                              sc.teaches(c) ? std::max(e.sum(c, sex) - r.between(0, 2), 0) : 0);
        for (int sex = 0; sex < 2; ++sex)
          cells.push_back(std::max(appeared[sex] - r.between(0, 4), 0));
      }
      cells.push_back(1);
      w.add(row({sc.code, o.years[y]}, cells));
    });
  });

  // New admissions and transfer cases: most pupils of an entry class are
  // new, a few of the others came by transfer; never more than enrolled.
  // The older format's table has classes 1 to 8, the newer format's 1 to 12.
  for (const auto& [table, last] :
       {std::pair{"Tavo2K_EnrolAge2", 8}, std::pair{"Tavo2k_EnrolAge2_2k6", 12}}) {
    // Both tables use the same key, but the second draws for classes 9 to 12 between boys and
    // girls, so from the girls on the two hold different numbers.
    tables.write(table, [&, last = last](TableWriter& w) {
      forEachSchoolYear([&](const School& sc, int, int, long long index, int y) {
        const Enrolment e = enrolment(seed, sc, index, y);
        Random r = draw(seed, kAdmissionDraw, index, y);
        std::vector<int> cells;
        for (int sex = 0; sex < 2; ++sex)
          for (int c = 1; c <= last; ++c) {
            // An entry class is the school's first, or class 9 or 11. With 20 enrolled it gets 17
            // to 20; another class gets 0 to 2.
            const bool entry = c == sc.firstClass() || c == 9 || c == 11;
            const int enrolled = e.sum(c, sex);
            // The clamp to the enrolment also sets classes the school lacks to 0, although a
            // number is drawn for them.
            cells.push_back(
                std::clamp(entry ? enrolled - r.between(0, 3) : r.between(0, 2), 0, enrolled));
          }
        cells.push_back(1);
        // Only the older table has these further 50 cells; the newer row ends here.
        if (last == 8) {
          // The older format's repeaters: a few of a class's pupils failed,
          // were absent too long, or (class 5) were read back.
          Random rr = draw(seed, kRepeaterDraw, index, y);
          auto some = [&](int c, int sex, int most) {
            return sc.teaches(c) ? std::min(rr.between(0, most), e.sum(c, sex)) : 0;
          };
          for (const auto& [from, to] : {std::pair{1, 8}, std::pair{9, 12}}) {
            // An even kind is boys and an odd one girls; the first two kinds go up to 3 pupils,
            // the last two up to 2.
            for (int kind = 0; kind < 4; ++kind)  // FAILB, FAILG, ABSB, ABSG
              for (int c = from; c <= to; ++c) cells.push_back(some(c, kind % 2, kind < 2 ? 3 : 2));
            // The two class 5 cells stand between the cells of classes 1 to 8 and those of 9 to
            // 12, so they are added inside the loop after the first range.
            if (from == 1)
              for (int sex = 0; sex < 2; ++sex) cells.push_back(some(5, sex, 1));
          }
        }
        w.add(row({sc.code, o.years[y]}, cells));
      });
    });
  }

  // Population of habitations, villages (the sum of their habitations) and
  // blocks (the sum of their villages), and the dropouts of each age band.
  auto population =
      [&](const std::function<void(const QString&, int level, int y, const std::vector<int>&)>& f) {
        // Calls f for a village's two habitations (level 3), then the village (2), and after a
        // block's last village the block (1). Both tables below run it in full and get equal
        // numbers, as the population is drawn by key.
        for (int y = 0; y < years; ++y) {
          std::vector<int> block(24, 0);
          for (int v = 0; v < l.villages(); ++v) {
            std::vector<int> village(24, 0);
            for (int h = 1; h <= 2; ++h) {
              // Units 1 and 2 belong to village 0, 3 and 4 to village 1, so no two habitations
              // share a key.
              const std::vector<int> cells = habitationPopulation(seed, v * 2LL + h, y);
              f(l.villageCode(v) + two(h), 3, y, cells);
              add(village, cells);
            }
            f(l.villageCode(v), 2, y, village);
            add(block, village);
            // A block ends when its villages are full or the district has no more. With 38
            // villages and 10 per block that is after v = 9, 19, 29 and 37; without the first test
            // the last block would get no row.
            if (v + 1 == l.villages() || (v + 1) % l.villagesPerBlock == 0) {
              f(l.villageCode(v).left(2), 1, y, block);
              // Cleared for the next block, or its sum would include this one.
              block.assign(24, 0);
            }
          }
        }
      };
  tables.write("Tavo2K_Population", [&](TableWriter& w) {
    population([&](const QString& code, int level, int y, const std::vector<int>& cells) {
      w.add(row({code, o.years[y], level}, cells));
    });
  });
  tables.write("Tavo2k_PopDropByAge", [&](TableWriter& w) {
    population([&](const QString& code, int level, int y, const std::vector<int>& cells) {
      std::vector<int> popDrop(cells.begin(), cells.begin() + 4);  // the totals
      // A twelfth of each total, rounded down: 65 give 5.
      for (int k = 0; k < 4; ++k) popDrop.push_back(cells[k] / 12);
      w.add(row({code, o.years[y], level}, popDrop));
    });
  });

  // Village data of each year. The institutions are the village's schools
  // by category (recognised) and a few unrecognised ones.
  auto forEachVillageYear = [&](const std::function<void(int v, int y, Random& r)>& f) {
    for (int v = 0; v < l.villages(); ++v)
      for (int y = 0; y < years; ++y) {
        // The generator restarts for each table, village and year, so tables that draw in the same
        // way hold the same numbers.
        Random r = draw(seed, kVillageDataDraw, v, y);
        f(v, y, r);
      }
  };
  tables.write("Tavo2K_VilMaster", [&](TableWriter& w) {
    forEachVillageYear([&](int v, int y, Random& r) {
      w.add({l.villageCode(v), o.years[y], 2, r.between(1, 2), r.between(0, 2)});
    });
  });
  tables.write("Tavo2K_VilHhld", [&](TableWriter& w) {
    forEachVillageYear([&](int v, int y, Random& r) {
      // One village in ten gets 0 in the first cell. Eleven cells follow the key in all.
      std::vector<int> cells{r.between(0, 9) == 0 ? 0 : 1, r.between(0, 6), r.between(0, 4)};
      for (int k = 0; k < 8; ++k) cells.push_back(r.between(0, k < 4 ? 6 : 4));
      w.add(row({l.villageCode(v), o.years[y]}, cells));
    });
  });
  tables.write("Tavo2K_VilInst", [&](TableWriter& w) {
    // Category 1 counts as primary, 2 as primary with upper primary, 3 as
    // those with secondary, 4 as upper primary, 5 as upper primary with
    // secondary (the pairs PRI, PUP, PUPSEC, UPRI, UPSEC).
    static const int pairOf[] = {0, 0, 2, 3, 1, 5};
    forEachVillageYear([&](int v, int y, Random& r) {
      // Ten pairs: the even cells count the village's own schools and the odd cells the
      // unrecognised ones.
      std::vector<int> cells(20, 0);
      // The schools are drawn again rather than looked up, so the counts match Tavo2k_Master. A
      // school of category 3 maps to pair 3 and adds one to cell 6.
      for (int s = 0; s < l.schoolsIn(v); ++s) ++cells[pairOf[school(seed, l, v, s).category] * 2];
      for (int p = 0; p < 10; ++p) cells[p * 2 + 1] = r.between(0, 5) == 0 ? 1 : 0;
      w.add(row({l.villageCode(v), o.years[y]}, cells));
    });
  });
  for (const char* table : {"Tavo2K_VilPpf", "Tavo2K_VilNfe"}) {
    tables.write(table, [&](TableWriter& w) {
      forEachVillageYear([&](int v, int y, Random& r) {
        // A village may have no unit in a year and then gets no row; otherwise the units are
        // numbered from 1.
        const int units = r.between(0, 2);
        for (int n = 1; n <= units; ++n)
          w.add({l.villageCode(v), o.years[y], n, r.between(1, 4), r.between(5, 30),
                 r.between(5, 30), r.between(0, 1), r.between(1, 2)});
      });
    });
  }
  for (const char* table : {"Tavo2k_Dropout", "Tavo2k_NvrEnrolled"}) {
    tables.write(table, [&](TableWriter& w) {
      forEachVillageYear([&](int v, int y, Random& r) {
        w.add({l.villageCode(v), o.years[y], r.between(0, 8), r.between(0, 8), r.between(0, 10),
               r.between(0, 12)});
      });
    });
  }
  tables.write("Tavo2k_Varsettings", [&](TableWriter& w) {
    static const char* const variables[] = {"DISTANCE FROM CLUSTER CENTRE", "ELECTRICITY",
                                            "COMPUTERS FOR TEACHING"};
    for (int y = 0; y < years; ++y)
      for (int id = 1; id <= 3; ++id) w.add({o.years[y], id, variables[id - 1]});
  });

  // The older-format school tables. Beneficiaries, pupils by age and
  // children with disabilities never exceed the pupils enrolled.
  tables.write("Tavo2K_Incentives", [&](TableWriter& w) {
    forEachSchoolYear([&](const School& sc, int, int, long long index, int y) {
      const Enrolment e = enrolment(seed, sc, index, y);
      Random r = draw(seed, kIncentiveDraw, index, y);
      // Pupils of a range of classes for one sex, of group g or, when g is negative, of all
      // groups.
      auto pupils = [&](int from, int to, int g, int sex) {
        int n = 0;
        for (int c = from; c <= to; ++c) n += g < 0 ? e.sum(c, sex) : e.cell[c][g][sex];
        return n;
      };
      std::vector<int> cells;
      for (const auto& [from, to] : {std::pair{1, 5}, std::pair{6, 8}})  // P, then U
        for (int kind = 0; kind < 4; ++kind)
          for (int sex = 0; sex < 2; ++sex)
            for (int g = 0; g < 4; ++g) {
              const int n = pupils(from, to, g, sex);
              // The last kind reaches up to a quarter of the pupils, the others between half and
              // all: of 10 pupils 0 to 2, or 5 to 10. No pupils give 0 in both cases.
              cells.push_back(kind == 3 ? r.between(0, n / 4) : r.between(n / 2, n));
            }
      // No groups here: each cell is up to a third of all pupils of that sex in classes 9 to 12,
      // so the cells of P and U for one kind together stay within the enrolment.
      for (int level = 0; level < 2; ++level)  // classes 9 to 12 of P, then of U
        for (int kind = 0; kind < 4; ++kind)
          for (int sex = 0; sex < 2; ++sex) cells.push_back(r.between(0, pupils(9, 12, -1, sex) / 3));
      cells.push_back(1);
      w.add(row({sc.code, o.years[y]}, cells));
    });
  });
  tables.write("Tavo2K_EnrolAge", [&](TableWriter& w) {
    // The cells are taken from the schema's own names, and class, age and sex are read back from
    // each name, so values follow the order of the names.
    const QStringList names = schema::ageCells(1, 5) + schema::ageCells(9, 12);
    forEachSchoolYear([&](const School& sc, int, int, long long index, int y) {
      const Enrolment e = enrolment(seed, sc, index, y);
      Random r = draw(seed, kAgeDraw, index, y);
      std::vector<int> cells;
      // Most of a class's pupils are of its first age, the rest older.
      for (const QString& name : names) {
        // A name has one leading letter, the class, an underscore, the age and a final letter:
        // 5_10B after the leading letter means class 5, age 10, boys.
        const int c = name.mid(1, name.indexOf('_') - 1).toInt();
        const int age = name.mid(name.indexOf('_') + 1).chopped(1).toInt();
        const int sex = name.endsWith('B') ? 0 : 1;
        const int n = e.sum(c, sex);
        // The first age is class plus 4 but at least 6, so classes 1 and 2 both use 6 and class 5
        // uses 9. With 20 pupils that cell gets 15 and another age 0 to 5.
        cells.push_back(age == std::max(6, c + 4) ? n * 3 / 4 : r.between(0, n / 4));
      }
      cells.push_back(1);
      w.add(row({sc.code, o.years[y]}, cells));
    });
  });
  tables.write("Tavo2K_EnrMedium", [&](TableWriter& w) {
    forEachSchoolYear([&](const School& sc, int, int, long long index, int y) {
      const Enrolment e = enrolment(seed, sc, index, y);
      const Media m = media(seed, index, y);
      // A second medium teaches a third of the pupils, another medium a few.
      std::vector<std::pair<int, int>> taught{{1, m.slot[0]}};
      // 98 marks a slot without a medium, so it gets no row.
      if (m.slot[1] != 98) taught.emplace_back(2, m.slot[1]);
      // The medium beyond the four slots is written as slot 5.
      if (m.other) taught.emplace_back(5, m.other);
      for (const auto& [slot, code] : taught) {
        std::vector<int> cells;
        for (int sex = 0; sex < 2; ++sex)
          for (int c = 1; c <= 12; ++c) {
            const int n = e.sum(c, sex);
            // The first medium keeps what the others leave, so the rows of a school add up to its
            // enrolment: with both others present, 20 pupils split into 12, 6 and 2.
            const int second = m.slot[1] != 98 ? n / 3 : 0, other = m.other ? n / 10 : 0;
            cells.push_back(slot == 1 ? n - second - other : slot == 2 ? second : other);
          }
        cells.push_back(1);
        w.add(row({sc.code, o.years[y], slot, code}, cells));
      }
    });
  });
  tables.write("Tavo2K_Disability", [&](TableWriter& w) {
    forEachSchoolYear([&](const School& sc, int, int, long long index, int y) {
      const Enrolment e = enrolment(seed, sc, index, y);
      Random r = draw(seed, kDisabilityDraw, index, y);
      std::vector<int> cells;
      for (const auto& [from, to] : {std::pair{1, 8}, std::pair{9, 12}})
        for (int kind = 0; kind < 6; ++kind)
          for (int sex = 0; sex < 2; ++sex) {
            int n = 0;
            for (int c = from; c <= to; ++c) n += e.sum(c, sex);
            // The test for pupils must come first: with n = 0 the range would be 1 to 0, and
            // between() would divide by zero.
            cells.push_back(n > 0 && r.between(0, 3) == 0 ? r.between(1, std::min(n, 3)) : 0);
          }
      cells.push_back(1);
      w.add(row({sc.code, o.years[y]}, cells));
    });
  });

  // The district's master code lists: the codes its school and teacher
  // data use, and the reserved codes (9, or 98 and 99).
  for (const auto& [table, items] : masterItems()) {
    tables.write(table, [&, &items = items](TableWriter& w) {
      for (const auto& [code, name] : items) w.add({code, name, 0, 0});
    });
  }

  // The 2009-format tables of the later year. The enrolment by caste group
  // is the school's enrolment of that year (caste group k is the older
  // format's group letter k), the enrolment by age spreads each class over
  // three ages, and the rows of all castes (CasteId 0) are the sums of the
  // groups' rows.
  if (!o.years.isEmpty()) writeYearFormat(tables, o, l, seed);
  // After a failed table this returns without the commit; t already holds the error of the first
  // failure.
  if (!tables.ok) return -1;
  return t.commit();
}

}  // namespace velka::sample
