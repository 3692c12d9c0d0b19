// The measured paths. Each one starts from an empty destination table that
// it creates itself, times only the copy (from the start of the write to
// the commit, connecting and creating the table excluded), and reads a
// fingerprint of what it wrote afterwards.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <filesystem>

#include "runtime/db/dialect.h"
#include "runtime/db/odbc/connection.h"
#include "runtime/db/transaction.h"
#include "runtime/pipeline.h"
#include "tools/bench/bench.h"
#include "tools/bench/common.h"


namespace velka::bench {

using rt::db::Transaction;
using rt::db::Value;

const std::vector<std::string>& destColumns() {
  static const std::vector<std::string> cols = {"SchCd",    "SchName", "VilCd",   "CluCd",
                                                "SchCat",   "SchMgt",  "RurUrb",  "EstdYear",
                                                "TchPosn",  "ClRooms", "PinCd"};
  return cols;
}

std::string destColumnList() {
  std::string s;
  for (const std::string& c : destColumns()) s += (s.empty() ? "" : ", ") + c;
  return s;
}

std::string destCreate() {
  return std::string("Create Table ") + kDestTable +
         " (SchCd Varchar(14) Not Null Primary Key, SchName Varchar(40), VilCd Varchar(10), CluCd Varchar(8), "
         "SchCat Integer, SchMgt Integer, RurUrb Integer, EstdYear Integer, TchPosn Integer, ClRooms Integer, "
         "PinCd Varchar(6))";
}

std::string sourceSelect(const std::string& schema) {
  return "Select d.DistCd || s.SchCode, s.SchName, d.DistCd || s.VilCode, d.DistCd || s.CluCode, s.SchCat, "
         "s.SchMgt, s.RurUrb, s.EstdYear, s.TchPosn, s.ClRooms, s.PinCode From " +
         schema + kSourceTable + " s, " + schema + "Tavo2k_District d";
}

namespace {

Outcome failed(const std::string& why) {
  Outcome o;
  o.error = why;
  return o;
}

Outcome failed(const Transaction& t, const std::string& what) {
  return failed(what + ": " + t.SQLErrText.toStdString());
}

bool connectSqlite(Transaction& t, const std::string& file, bool create) {
  t.DBMS = "SQLite";
  t.Database = QString::fromStdString(file);
  t.DBParm = create ? "Create=Yes" : "";
  return t.connect() == 0;
}

// The source session as `by` says. The data source is named in an odbc.ini
// of the child's own beside the source, as the transfer names its export.
bool connectSource(Transaction& t, const std::string& source, SourceBy by) {
  // The driver's path is measured as it was before: its rows one by one.
  rt::Pipe::setCopyInOneStatement(by == SourceBy::File || by == SourceBy::DataSource);
  if (by == SourceBy::File || by == SourceBy::FileRowByRow) return connectSqlite(t, source, false);
  const std::string ini = source + ".odbc.ini";
  if (FILE* f = std::fopen(ini.c_str(), "w")) {
    std::fprintf(f, "[BenchXprt]\nDriver=SQLite3\nDatabase=%s\n", source.c_str());
    std::fclose(f);
  }
  setenv("ODBCINI", ini.c_str(), 1);
  rt::db::odbc::readSqliteFilesDirectly(by == SourceBy::DataSource);
  t.DBMS = "ODBC";
  t.DBParm = "Connectstring='DSN=BenchXprt'";
  return t.connect() == 0;
}

// The fingerprint through the engine (both engines read it alike).
std::string fingerprint(Transaction& t) {
  std::vector<std::string> v(7);
  if (t.selectInto(kFingerprint, {}, {v[0], v[1], v[2], v[3], v[4], v[5], v[6]}) != 0)
    return "unreadable: " + t.SQLErrText.toStdString();
  std::string s;
  for (const std::string& x : v) s += (s.empty() ? "" : "/") + x;
  return s;
}

rt::PipelineDef pipelineDef() {
  rt::PipelineDef def;
  def.name = "P_bench_school";
  def.source = QString::fromStdString(sourceSelect());
  def.table = kDestTable;
  for (const std::string& c : destColumns()) def.columns << QString::fromStdString(c);
  def.key = {"SchCd"};
  def.scope = kScope;
  def.scopeValues = kScopeValues;
  return def;
}

// The pipeline engine, exactly as the transfer window starts it (without
// an error DataWindow: a run that refuses rows is a failed benchmark).
Outcome runPipe(Transaction& src, Transaction& dst) {
  rt::registerPipeline(pipelineDef());
  rt::Pipe pipe;
  pipe.dataobject = "P_bench_school";
  const double start = now();
  const int rc = pipe.start(src, dst, nullptr);
  Outcome o;
  o.seconds = now() - start;
  if (rc != rt::kPipeOk) return failed("the pipeline returned " + std::to_string(rc) + ": " + pipe.lastError().toStdString());
  o.rows = pipe.rowsWritten();
  o.fingerprint = fingerprint(dst);
  return o;
}

// --- PostgreSQL without the engine ---------------------------------------

struct Pg {
  PGconn* conn = nullptr;
  std::string error;
  ~Pg() { PQfinish(conn); }
  bool open(const std::string& conninfo) {
    conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn) == CONNECTION_OK) {
      PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
      return true;
    }
    error = "cannot connect: " + std::string(PQerrorMessage(conn));
    return false;
  }
  bool exec(const std::string& sql, int params = 0, const char* const* values = nullptr) {
    PGresult* res = PQexecParams(conn, sql.c_str(), params, nullptr, values, nullptr, nullptr, 0);
    const ExecStatusType s = PQresultStatus(res);
    const bool ok = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    if (!ok) error = sql + ": " + PQresultErrorMessage(res);
    PQclear(res);
    return ok;
  }
  std::string fingerprint() {
    PGresult* res = PQexec(conn, kFingerprint);
    std::string s;
    if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1)
      for (int i = 0; i < PQnfields(res); ++i) s += (i ? "/" : "") + std::string(PQgetvalue(res, 0, i));
    else
      s = "unreadable: " + std::string(PQresultErrorMessage(res));
    PQclear(res);
    return s;
  }
};

// A fresh, empty destination table.
bool freshPgTable(Pg& pg) {
  return pg.exec(std::string("Drop Table If Exists ") + kDestTable) && pg.exec(destCreate());
}

// The source file read straight through SQLite's C interface.
struct Source {
  sqlite3* db = nullptr;
  sqlite3_stmt* rows = nullptr;
  std::string district;
  std::string error;
  ~Source() {
    sqlite3_finalize(rows);
    sqlite3_close_v2(db);
  }
  bool open(const std::string& file) {
    // One thread: no mutex around every call, as the engine's sessions.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      error = "cannot open " + file;
      return false;
    }
    const std::string sql = sourceSelect();
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &rows, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db);
      return false;
    }
    return true;
  }
  // The scope value, as the engine reads it before writing.
  bool readDistrict() {
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, kScopeValues, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
    if (ok) district = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    else error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return ok;
  }
};

// The same chunks as the engine's COPY writer: small enough that the server
// works on one while the next is being formatted.
constexpr std::size_t kChunk = 1 << 16;

std::string pgScope() { return rt::db::dollarPlaceholders(std::string("Delete From ") + kDestTable + " Where " + kScope); }

// BEGIN, the scope's DELETE, COPY fed by `feed` (which calls `put` with the
// text to send), COMMIT. Returns the rows COPY reported, -1 on failure.
template <class Feed>
long long copyInto(Pg& pg, const std::string& district, Feed feed) {
  const char* scope[] = {district.c_str()};
  if (!pg.exec("BEGIN") || !pg.exec(pgScope(), 1, scope)) return -1;
  const std::string copy = std::string("COPY ") + kDestTable + " (" + destColumnList() + ") FROM STDIN";
  PGresult* res = PQexec(pg.conn, copy.c_str());
  const bool copying = PQresultStatus(res) == PGRES_COPY_IN;
  if (!copying) pg.error = copy + ": " + PQresultErrorMessage(res);
  PQclear(res);
  if (!copying) return -1;
  bool sent = true;
  feed([&](const char* p, std::size_t n) {
    if (sent && PQputCopyData(pg.conn, p, static_cast<int>(n)) != 1) sent = false;
  });
  if (PQputCopyEnd(pg.conn, sent ? nullptr : "the rows could not be sent") != 1) sent = false;
  long long rows = -1;
  res = PQgetResult(pg.conn);
  if (PQresultStatus(res) == PGRES_COMMAND_OK) rows = std::atoll(PQcmdTuples(res));
  else pg.error = copy + ": " + PQresultErrorMessage(res);
  PQclear(res);
  while ((res = PQgetResult(pg.conn))) PQclear(res);
  if (rows < 0 || !sent) return -1;
  if (!pg.exec("COMMIT")) return -1;
  return rows;
}

}  // namespace

Outcome sqliteEngine(const std::string& source, const std::string& dest, SourceBy by) {
  removeDatabaseFile(dest);
  Transaction src, dst;
  if (!connectSource(src, source, by)) return failed(src, "source");
  if (!connectSqlite(dst, dest, true)) return failed(dst, "destination");
  if (dst.execute(QString::fromStdString(destCreate())) != 0) return failed(dst, "creating the table");
  return runPipe(src, dst);
}

// SQLite's own bulk path: the source attached to the destination's session
// (which the engine set up: WAL, synchronous=NORMAL, foreign keys), one
// INSERT ... SELECT in one transaction with the same replace scope.
Outcome sqliteBulk(const std::string& source, const std::string& dest) {
  removeDatabaseFile(dest);
  Transaction dst;
  if (!connectSqlite(dst, dest, true)) return failed(dst, "destination");
  if (dst.execute(QString::fromStdString(destCreate())) != 0) return failed(dst, "creating the table");
  rt::db::Connection* c = dst.connection();

  const double start = now();
  auto check = [](const rt::db::Result& r, const char* what) {
    return r.ok() ? std::string() : std::string(what) + ": " + r.text;
  };
  std::string why = check(c->execute("ATTACH DATABASE ? AS src", {Value(source)}), "attach");
  if (why.empty()) why = check(c->begin(), "begin");
  std::vector<Value> district;
  if (why.empty()) {
    rt::db::Result r;
    auto q = c->query(std::string("Select DistCd From src.Tavo2k_District"), {}, r);
    if (!q || q->next(district) != 0) why = "reading the district: " + r.text;
  }
  long long rows = 0;
  if (why.empty())
    why = check(c->execute(std::string("Delete From ") + kDestTable + " Where " + kScope, district), "delete");
  if (why.empty()) {
    const rt::db::Result r = c->execute(
        std::string("Insert Into ") + kDestTable + " (" + destColumnList() + ") " + sourceSelect("src."), {});
    why = check(r, "insert");
    rows = r.rows;
  }
  if (why.empty()) why = check(c->commit(), "commit");
  Outcome o;
  o.seconds = now() - start;
  if (!why.empty()) return failed(why);
  c->execute("DETACH DATABASE src", {});
  o.rows = rows;
  o.fingerprint = fingerprint(dst);
  return o;
}

Outcome pgEngine(const std::string& source, const std::string& conninfo, SourceBy by) {
  {
    Pg pg;
    if (!pg.open(conninfo) || !freshPgTable(pg)) return failed(pg.error);
  }
  Transaction src, dst;
  if (!connectSource(src, source, by)) return failed(src, "source");
  dst.DBMS = "PostgreSQL";
  dst.DBParm = QString::fromStdString(conninfo);
  if (dst.connect() != 0) return failed(dst, "destination");
  return runPipe(src, dst);
}

// PostgreSQL's own bulk path fed straight from the source: each row read
// through SQLite's C interface, formatted for COPY and sent in large chunks.
Outcome pgCopyStreamed(const std::string& source, const std::string& conninfo) {
  Pg pg;
  if (!pg.open(conninfo) || !freshPgTable(pg)) return failed(pg.error);
  Source s;
  if (!s.open(source)) return failed(s.error);

  const double start = now();
  if (!s.readDistrict()) return failed(s.error);
  std::string buf;
  buf.reserve(kChunk + 4096);
  bool readFailed = false;
  const long long rows = copyInto(pg, s.district, [&](auto put) {
    const int columns = sqlite3_column_count(s.rows);
    int rc;
    while ((rc = sqlite3_step(s.rows)) == SQLITE_ROW) {
      appendCopyRow(buf, s.rows, columns);
      if (buf.size() >= kChunk) {
        put(buf.data(), buf.size());
        buf.clear();
      }
    }
    if (rc != SQLITE_DONE) readFailed = true;
    if (!buf.empty()) put(buf.data(), buf.size());
  });
  Outcome o;
  o.seconds = now() - start;
  if (readFailed) return failed(sqlite3_errmsg(s.db));
  if (rows < 0) return failed(pg.error);
  o.rows = rows;
  o.fingerprint = pg.fingerprint();
  return o;
}

// The server's ingest alone: every row formatted into memory before the
// clock starts, then only BEGIN, the DELETE, COPY and COMMIT are timed.
Outcome pgCopyPreformatted(const std::string& source, const std::string& conninfo) {
  Pg pg;
  if (!pg.open(conninfo) || !freshPgTable(pg)) return failed(pg.error);
  Source s;
  if (!s.open(source) || !s.readDistrict()) return failed(s.error);
  std::string all;
  const int columns = sqlite3_column_count(s.rows);
  while (sqlite3_step(s.rows) == SQLITE_ROW) appendCopyRow(all, s.rows, columns);

  const double start = now();
  const long long rows = copyInto(pg, s.district, [&](auto put) {
    for (std::size_t at = 0; at < all.size(); at += kChunk) put(all.data() + at, std::min(kChunk, all.size() - at));
  });
  Outcome o;
  o.seconds = now() - start;
  if (rows < 0) return failed(pg.error);
  o.rows = rows;
  o.fingerprint = pg.fingerprint();
  return o;
}

}  // namespace velka::bench
