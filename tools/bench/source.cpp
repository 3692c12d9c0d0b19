// The generated district export: one district row and a school table of
// eleven columns (codes, a name, small integers, an occasional NULL), written
// straight through SQLite's C interface so that generating a few million
// rows takes seconds and nothing of the engine under test is involved.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/bench/bench.h"
#include "tools/bench/common.h"

#include "tools/sample/random.h"

namespace velka::bench {
namespace {

std::string villageName(unsigned v) {
  static const char* const first[] = {"BA", "KA", "MA", "RA", "SA", "TA", "NA", "PA", "DA", "VA"};
  static const char* const middle[] = {"LI", "RO", "MU", "NE", "SI", "GA", "DO", "HI", "KU", "TE"};
  static const char* const last[] = {"PUR", "GAON", "NAGAR", "WADI", "PALLI", "GARH", "KOT", "PET"};
  const unsigned h = v * 2654435761u;
  return std::string(first[(h >> 8) % 10]) + middle[(h >> 16) % 10] + last[(h >> 24) % 8];
}

struct Db {
  sqlite3* db = nullptr;
  std::string error;
  ~Db() { sqlite3_close_v2(db); }
  bool exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = std::string(sql) + ": " + (msg ? msg : sqlite3_errmsg(db));
    sqlite3_free(msg);
    return false;
  }
};

}  // namespace

Outcome generateSource(const std::string& file, long long rows) {
  Outcome out;
  // Codes have room for 99 blocks of 9,999 villages of 50 schools.
  constexpr long long kPerBlock = 9'999LL * 50;
  if (rows < 1 || rows > 99 * kPerBlock) {
    out.error = "the source holds 1 to " + std::to_string(99 * kPerBlock) + " rows";
    return out;
  }
  removeDatabaseFile(file);

  const double start = now();
  Db d;
  if (sqlite3_open_v2(file.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    out.error = "cannot create " + file;
    return out;
  }
  // Nothing to protect while the file is being made.
  if (!d.exec("PRAGMA journal_mode=OFF") || !d.exec("PRAGMA synchronous=OFF") ||
      !d.exec("Create Table Tavo2k_District (DistCd Varchar(4), DistName Varchar(40), StName Varchar(40))") ||
      !d.exec("Create Table Bench_School (SchCode Varchar(9) Not Null Primary Key, SchName Varchar(40) Not Null, "
              "VilCode Varchar(6), CluCode Varchar(4), SchCat Integer, SchMgt Integer, RurUrb Integer, "
              "EstdYear Integer, TchPosn Integer, ClRooms Integer, PinCode Varchar(6))") ||
      !d.exec("Begin") ||
      !d.exec((std::string("Insert Into Tavo2k_District Values ('") + kDistrictCode + "', 'EASTVALE', 'EASTLAND')")
                  .c_str())) {
    out.error = d.error;
    return out;
  }

  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(d.db, "Insert Into Bench_School Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &st,
                         nullptr) != SQLITE_OK) {
    out.error = sqlite3_errmsg(d.db);
    return out;
  }
  sample::Random rnd(1);
  char code[16], village[16], cluster[16], pin[16];
  std::string name, vilName;
  unsigned lastVillage = ~0u;
  for (long long i = 0; i < rows; ++i) {
    const int block = static_cast<int>(i / kPerBlock) + 1;
    const int vil = static_cast<int>((i / 50) % 9'999) + 1;
    const int school = static_cast<int>(i % 50) + 1;
    const unsigned villageIndex = static_cast<unsigned>(i / 50);
    if (villageIndex != lastVillage) {
      vilName = villageName(villageIndex);
      lastVillage = villageIndex;
    }
    std::snprintf(code, sizeof code, "%02d%04d%03d", block, vil, school);
    std::snprintf(village, sizeof village, "%02d%04d", block, vil);
    std::snprintf(cluster, sizeof cluster, "%02d%02d", block, (vil - 1) / 100 % 99 + 1);
    std::snprintf(pin, sizeof pin, "4%05d", rnd.between(0, 99'999));
    name = school == 1 ? "GOVT PRIMARY SCHOOL " + vilName : "SCHOOL NO " + std::to_string(school) + " " + vilName;
    if (name.size() > 35) name.resize(35);

    sqlite3_bind_text(st, 1, code, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 3, village, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 4, cluster, -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 5, rnd.between(1, 5));
    sqlite3_bind_int(st, 6, rnd.between(1, 6));
    sqlite3_bind_int(st, 7, rnd.between(1, 4) == 4 ? 2 : 1);
    sqlite3_bind_int(st, 8, rnd.between(1900, 2010));
    sqlite3_bind_int(st, 9, rnd.between(1, 12));
    // A school that did not report its class rooms.
    if (rnd.between(1, 20) == 1) sqlite3_bind_null(st, 10);
    else sqlite3_bind_int(st, 10, rnd.between(1, 15));
    sqlite3_bind_text(st, 11, pin, -1, SQLITE_STATIC);
    if (sqlite3_step(st) != SQLITE_DONE) {
      out.error = sqlite3_errmsg(d.db);
      sqlite3_finalize(st);
      return out;
    }
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  // The engine opens its sources in WAL mode; the file is left that way so
  // that no path changes it for the paths after it.
  if (!d.exec("Commit") || !d.exec("PRAGMA journal_mode=WAL")) {
    out.error = d.error;
    return out;
  }
  out.rows = rows;
  out.seconds = now() - start;
  std::error_code ec;
  out.fingerprint = std::to_string(std::filesystem::file_size(file, ec));
  return out;
}

}  // namespace velka::bench
