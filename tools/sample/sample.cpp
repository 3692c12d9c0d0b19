#include "tools/sample/sample.h"

#include <algorithm>

#include "shared/schema.h"

namespace velka::sample {

using rt::db::Transaction;

namespace {

// A small deterministic generator (the same numbers on every machine).
class Random {
 public:
  explicit Random(unsigned seed) : s_(seed * 2654435761u + 12345u) {}
  unsigned next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  int between(int lo, int hi) { return lo + static_cast<int>(next() % unsigned(hi - lo + 1)); }

 private:
  unsigned s_;
};

struct State {
  const char* code;
  const char* name;
};
constexpr State kStates[] = {
    {"21", "NORTHMARK"}, {"22", "WESTFIELD"}, {"23", "EASTLAND"}, {"24", "SOUTHREACH"}};

// Returns -1 after the first failed statement, keeping its error.
struct Batch {
  Transaction& t;
  bool ok = true;
  void run(const QString& sql, const std::vector<rt::db::Value>& v = {}) {
    if (ok && t.execute(sql, v) != 0) ok = false;
  }
  int end() {
    if (!ok) {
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

const std::vector<District>& districts() {
  static const std::vector<District> all = {
      {"2301", "EASTVALE", 1},  {"2302", "RIVERTON", 0}, {"2303", "HILLCREST", 2},
      {"2304", "LAKESIDE", 2},  {"2305", "STONEBRIDGE", 3}, {"2306", "MAPLEWOOD", 0},
      {"2307", "ASHFORD", 1},   {"2308", "GREENHOLM", 3},
      {"2101", "NORTHPORT", 1}, {"2102", "FROSTDALE", 1}, {"2201", "WESTBURY", 2}};
  return all;
}

int createVelka(Transaction& t) {
  if (schema::create(t, schema::Db::Velka) != 0) return -1;
  Batch b{t};
  for (const State& s : kStates) {
    b.run("Delete From VELKA_STATLIST Where StatCd = ?", {s.code});
    b.run("Insert Into VELKA_STATLIST (StatCd, StatName) Values (?, ?)", {s.code, s.name});
  }
  for (const District& d : districts()) {
    b.run("Delete From VELKA_DISTLIST Where DistCd = ?", {d.code});
    b.run("Insert Into VELKA_DISTLIST (DistCd, DistName, Phase) Values (?, ?, ?)",
          {d.code, d.name, d.phase == 0 ? rt::db::Value() : rt::db::Value(d.phase)});
  }
  const char* groups[] = {"Districts of the first survey round", "Districts of the second round",
                          "Districts of the third round"};
  for (int p = 1; p <= 3; ++p) {
    b.run("Delete From VELKA_DISTPHASE Where Phase = ?", {p});
    b.run("Insert Into VELKA_DISTPHASE (Phase, description) Values (?, ?)", {p, groups[p - 1]});
  }
  b.run("Delete From VELKA_DATE");
  b.run("Insert Into VELKA_DATE (Dummy) Values ('X')");
  return b.end();
}

namespace {

// Writes rows into one table through the engine's bulk path.
class TableWriter {
 public:
  TableWriter(Transaction& t, const char* table, std::vector<std::string> columns) : t_(t) {
    rt::db::WriteSpec spec;
    spec.table = table;
    spec.columns = std::move(columns);
    if (t_.beginWrite() != 0) return;
    w_ = t_.connection()->bulkWriter(spec);
    ok_ = record(w_->begin());
  }
  void add(const std::vector<rt::db::Value>& row) {
    if (ok_) ok_ = record(w_->add(row));
  }
  bool finish() {
    if (ok_) ok_ = record(w_->finish());
    return ok_;
  }

 private:
  bool record(const rt::db::Result& r) { return t_.record(r) == 0; }
  Transaction& t_;
  std::unique_ptr<rt::db::BulkWriter> w_;
  bool ok_ = false;
};

QString two(int n) { return QString("%1").arg(n, 2, 10, QChar('0')); }
QString three(int n) { return QString("%1").arg(n, 3, 10, QChar('0')); }

// Place names from syllables, the same for a seed on every machine.
QString placeName(Random& r) {
  static const char* const first[] = {"BA", "KA", "MA", "RA", "SA", "TA", "NA", "PA", "DA", "VA"};
  static const char* const middle[] = {"LI", "RO", "MU", "NE", "SI", "GA", "DO", "HI", "KU", "TE"};
  static const char* const last[] = {"PUR", "GAON", "NAGAR", "WADI", "PALLI", "GARH", "KOT", "PET"};
  return QString(first[r.next() % 10]) + middle[r.next() % 10] + last[r.next() % 8];
}

}  // namespace

int writeTavo(Transaction& t, const TavoOptions& o) {
  if (schema::create(t, schema::Db::Tavo) != 0) return -1;
  Random rnd(o.seed);
  Batch b{t};
  for (const schema::Table* table : schema::tables(schema::Db::Tavo))
    b.run("Delete From " + table->name);
  b.run("Insert Into Tavo2k_District (DistCd, DistName, StName, PrLimit, UprLimit) "
        "Values (?, ?, ?, ?, ?)",
        {rt::db::Value(), o.district, o.state, 5, 8});
  if (b.end() != 0) return -1;

  // Schools spread over villages of blocks: a few hundred schools make four
  // blocks of ten villages; any number up to millions still gets codes.
  const int schools = std::max(o.schools, 1);
  const int blocks = std::clamp((schools + 74) / 75, 2, 99);
  const int villagesPerBlock = std::clamp((schools + blocks * 8 - 1) / (blocks * 8), 1, 999);
  const int perVillage = (schools + blocks * villagesPerBlock - 1) / (blocks * villagesPerBlock);
  const QString firstYear = o.years.isEmpty() ? QString("2008-09") : *std::min_element(o.years.begin(), o.years.end());

  TableWriter block(t, "Tavo2K_Block", {"BlkCd", "BlkName"});
  TableWriter cluster(t, "Tavo2K_Cluster", {"CluCode", "CluName", "InitYear"});
  TableWriter panchayat(t, "Tavo2K_Panchayat", {"PanCode", "PanName"});
  TableWriter eduBlock(t, "Tavo2K_EduBlock", {"EduBlkCode", "EduBlkName"});
  for (int bl = 1; bl <= blocks; ++bl) {
    const QString code = two(bl);
    block.add({code, placeName(rnd) + " BLOCK"});
    eduBlock.add({code, placeName(rnd) + " EDUCATION BLOCK"});
    for (int c = 1; c <= 3; ++c) cluster.add({code + two(c), placeName(rnd) + " CLUSTER", firstYear});
    for (int p = 1; p <= 2; ++p) panchayat.add({code + two(p), placeName(rnd) + " PANCHAYAT"});
  }
  if (!block.finish() || !cluster.finish() || !panchayat.finish() || !eduBlock.finish()) return -1;

  TableWriter city(t, "Tavo2K_City", {"CityCode", "CityName"});
  TableWriter municipality(t, "Tavo2K_Municipality", {"MunCode", "MunName"});
  TableWriter constituency(t, "Tavo2K_Constituency", {"ConstCode", "ConstName"});
  for (int i = 1; i <= 3; ++i) {
    if (i <= 2) city.add({three(i), placeName(rnd) + " CITY"});
    if (i <= 2) municipality.add({three(i), placeName(rnd) + " MUNICIPALITY"});
    constituency.add({three(i), placeName(rnd) + " CONSTITUENCY"});
  }
  if (!city.finish() || !municipality.finish() || !constituency.finish()) return -1;

  TableWriter village(t, "Tavo2K_Village", {"VilCode", "VilName", "InitYear"});
  TableWriter habitation(t, "Tavo2K_Habitation", {"HabCode", "HabName"});
  TableWriter school(t, "Tavo2K_School", {"SchCode", "SchName"});
  TableWriter master(t, "Tavo2k_Master",
                     {"SchCode", "Ac_Year", "SchName", "CluCode", "SchCat", "SchMgt", "RurUrb",
                      "SchType", "WorkDays", "EstdYear", "NoInspect", "SchRes_YN", "SchShi_YN",
                      "PPSec_YN", "MedInstr1", "MedInstr2", "MedInstr3", "MedInstr4", "TchPosn",
                      "ParaPosn", "ClRooms", "ClMajor", "BldStatus", "BoundWall", "Water",
                      "ChkBit"});
  static const int managements[] = {1, 2, 3, 4, 5, 6};
  int written = 0;
  for (int bl = 1; bl <= blocks && written < schools; ++bl) {
    for (int v = 1; v <= villagesPerBlock && written < schools; ++v) {
      const QString vil = two(bl) + three(v);
      const QString vilName = placeName(rnd);
      village.add({vil, vilName, firstYear});
      habitation.add({vil + "01", vilName});
      habitation.add({vil + "02", vilName + " TOLA"});
      for (int s = 1; s <= perVillage && written < schools; ++s, ++written) {
        const QString code = vil + two(s);
        const QString name = (s == 1 ? "GOVT PRIMARY SCHOOL " : "SCHOOL NO " + QString::number(s) + " ") + vilName;
        school.add({code, name.left(35)});
        const int category = rnd.between(1, 5);
        const int management = managements[rnd.next() % 6];
        const int area = rnd.between(1, 4) == 4 ? 2 : 1;
        const int posts = rnd.between(1, 12);
        for (const QString& year : o.years) {
          master.add({code, year, name.left(35), two(bl) + two(rnd.between(1, 3)), category,
                      management, area, rnd.between(1, 3), rnd.between(180, 240),
                      rnd.between(1950, 2007), rnd.between(0, 4), rnd.between(0, 9) == 0 ? 1 : 0,
                      rnd.between(0, 9) == 0 ? 1 : 0, rnd.between(1, 2), rnd.between(1, 20),
                      rnd.between(0, 3) == 0 ? rnd.between(1, 20) : 98, 98, 98, posts,
                      rnd.between(0, 3), rnd.between(1, posts + 2), rnd.between(0, 2),
                      rnd.between(1, 5), rnd.between(1, 5), rnd.between(1, 5), 1});
        }
      }
    }
  }
  if (!village.finish() || !habitation.finish() || !school.finish() || !master.finish()) return -1;
  return t.commit();
}

}  // namespace velka::sample
