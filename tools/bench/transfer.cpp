// velka-transfer-bench: a whole district transfer, run through the real
// windows as an operator runs it, beside a copy of the rows it wrote into an
// empty copy of their tables (the least any transfer must do) and beside a
// plain bulk copy of the same tables, on the same generated district export.
//
//   velka-transfer-bench [schools] [--repeat N] [--through-driver] [--steps]
//
// schools: the export's schools (default 100,000); every measurement also
// runs on an export of a tenth of that size. VELKA is measured on SQLite,
// and on PostgreSQL when VELKA_BENCH_PG holds a libpq connection string
// (the role's schema of its own name is dropped and made again for every
// run). Files go to a temporary folder ($VELKA_BENCH_DIR when set), which is
// removed at the end. With --through-driver the transfer fetches the export
// through the SQLite ODBC driver instead of reading its file (as it did
// before), for comparison. With --steps the seconds of each start of the
// transfer, and of each table of SQLite's copy of the finished rows, go to
// standard error: where the time goes.
//
// The transfer: the export is reached through the ODBC data source TavoXprt,
// the host starts up, the district match proceeds, the operator picks the
// year and presses Transfer and answers Yes; the clock runs from the press
// to the end of the run. Every pipeline the run starts is noted with its
// arguments.
//
// The copy of the finished rows: the tables the transfer wrote, made again
// empty as it left them (SQLite: their Create Table and Create Index texts
// in a new file; PostgreSQL: Like them, with every check and index, in a
// schema of their own), then filled from the transfer's own tables in one
// transaction: SQLite attaches the transfer's database and copies each
// table with one INSERT ... SELECT, PostgreSQL streams each one with COPY.
// Each statement's plan is checked before the clock starts: one scan of
// the finished table.
//
// The bulk copy: on a fresh VELKA database, the same pipelines' selections
// with the same arguments and replace scopes, in one transaction. On SQLite
// the export is attached and each table is one INSERT ... SELECT; on
// PostgreSQL each table is one COPY fed from the export through libsqlite3.
// Afterwards both give the rows of every table they wrote, which must be
// the same.
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QRegularExpression>

#include "compile/library.h"
#include "host/pipelines.h"
#include "host/services.h"
#include "host/startup.h"
#include "import/library.h"
#include "import/w_map.h"
#include "import/w_transfer.h"
#include "runtime/app.h"
#include "runtime/db/dialect.h"
#include "runtime/db/odbc/connection.h"
#include "runtime/db/transaction.h"
#include "runtime/pipeline.h"
#include "runtime/settings.h"
#include "runtime/ui_scripted.h"
#include "shared/globals.h"
#include "tools/bench/bench.h"
#include "tools/bench/common.h"
#include "tools/sample/sample.h"

namespace velka::bench {
namespace {

using rt::db::Transaction;
using rt::db::Value;

constexpr const char* kYear = "2010-11";

struct Measured {
  double seconds = 0;
  long long rows = 0;
  std::string fingerprint;  // "table=rows;..." of the tables written
  std::string error;
};

Measured failure(const std::string& why) {
  Measured m;
  m.error = why;
  return m;
}

std::string conninfo() {
  const char* pg = std::getenv("VELKA_BENCH_PG");
  return pg ? pg : "";
}

// --- the state database ---------------------------------------------------

// A fresh VELKA database with the sample lists, and the settings that name
// it: a file of a server folder, or the role's own schema on PostgreSQL.
bool freshVelka(const std::string& work, bool pg, std::string& why) {
  rt::settings::useFile(QString::fromStdString(work + "/velka.ini"));
  rt::settings::setValue("StateName", "EASTLAND");
  rt::settings::setValue("StateCode", "23");
  rt::settings::setValue("LogFolder", QString::fromStdString(work + "/logs"));
  rt::settings::setValue("ShutdownCommand", "true");
  Transaction t;
  if (!pg) {
    const std::string folder = work + "/server";
    std::filesystem::create_directories(folder);
    removeDatabaseFile(folder + "/velka.db");
    rt::settings::setValue("Servers/local/Engine", "sqlite");
    rt::settings::setValue("Servers/local/Folder", QString::fromStdString(folder));
    rt::settings::setValue("Velka/Server", "local");
    rt::settings::setValue("Velka/User", "velka");
    t.DBMS = "SQLite";
    t.Database = QString::fromStdString(folder + "/velka.db");
    t.DBParm = "Create=Yes";
  } else {
    PgTarget target;
    if (!parseConninfo(conninfo(), target) || target.user.empty()) {
      why = "VELKA_BENCH_PG must name the user (user=...)";
      return false;
    }
    PGconn* c = PQconnectdb(conninfo().c_str());
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    const std::string schema = "\"" + target.user + "\"";
    bool ok = PQstatus(c) == CONNECTION_OK;
    for (const std::string& sql : {"Drop Schema If Exists " + schema + " Cascade", "Create Schema " + schema}) {
      if (!ok) break;
      PGresult* r = PQexec(c, sql.c_str());
      ok = PQresultStatus(r) == PGRES_COMMAND_OK;
      if (!ok) why = sql + ": " + PQresultErrorMessage(r);
      PQclear(r);
    }
    if (PQstatus(c) != CONNECTION_OK) why = "cannot connect: " + std::string(PQerrorMessage(c));
    PQfinish(c);
    if (!ok) return false;
    rt::settings::setValue("Servers/central/Engine", "postgres");
    rt::settings::setValue("Servers/central/Host", QString::fromStdString(target.host));
    rt::settings::setValue("Servers/central/Port", QString::fromStdString(target.port));
    rt::settings::setValue("Servers/central/Database", QString::fromStdString(target.dbname));
    rt::settings::setValue("Velka/Server", "central");
    rt::settings::setValue("Velka/User", QString::fromStdString(target.user));
    t.DBMS = "PostgreSQL";
    t.DBParm = QString::fromStdString(conninfo());
  }
  if (t.connect() != 0 || sample::createVelka(t) != 0) {
    why = "the VELKA database: " + t.SQLErrText.toStdString();
    return false;
  }
  return true;
}

std::unique_ptr<Transaction> velkaSession(const std::string& work, bool pg) {
  auto t = std::make_unique<Transaction>();
  if (pg) {
    t->DBMS = "PostgreSQL";
    t->DBParm = QString::fromStdString(conninfo());
  } else {
    t->DBMS = "SQLite";
    t->Database = QString::fromStdString(work + "/server/velka.db");
  }
  t->connect();
  return t;
}

// "table=rows;..." for every table of `tables`, in name order.
std::string fingerprint(Transaction& t, const std::set<std::string>& tables, long long& total) {
  std::string s;
  total = 0;
  for (const std::string& table : tables) {
    long long n = -1;
    t.selectInto(QString::fromStdString("Select Count(*) From " + table), {}, {n});
    total += std::max(0LL, n);
    s += (s.empty() ? "" : ";") + table + "=" + std::to_string(n);
  }
  return s;
}

// --- the pipelines a transfer started --------------------------------------

struct Start {
  std::string pipeline;
  std::vector<std::string> args;  // texts (the retrieval arguments are the year)
};

void saveStarts(const std::string& file, const std::vector<Start>& starts) {
  std::ofstream out(file);
  for (const Start& s : starts) {
    out << s.pipeline;
    for (const std::string& a : s.args) out << '\t' << a;
    out << '\n';
  }
}

std::vector<Start> loadStarts(const std::string& file) {
  std::vector<Start> starts;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    Start s;
    std::getline(cells, s.pipeline, '\t');
    for (std::string a; std::getline(cells, a, '\t');) s.args.push_back(a);
    if (!s.pipeline.empty()) starts.push_back(s);
  }
  return starts;
}

std::set<std::string> tablesOf(const std::vector<Start>& starts) {
  std::set<std::string> tables;
  for (const Start& s : starts)
    if (const rt::PipelineDef* d = rt::findPipeline(QString::fromStdString(s.pipeline)))
      tables.insert(d->table.toStdString());
  return tables;
}

// --- the children -----------------------------------------------------------

// The export the transfer reads, a copy of the generated one, and the data
// source naming it.
bool placeExport(const std::string& generated, const std::string& work, std::string& file, std::string& why) {
  file = work + "/TavoXprt.Db";
  removeDatabaseFile(file);
  std::error_code ec;
  std::filesystem::copy_file(generated, file, ec);
  if (ec) {
    why = "copying the export: " + ec.message();
    return false;
  }
  const std::string ini = work + "/odbc.ini";
  std::ofstream(ini) << "[TavoXprt]\nDriver=SQLite3\nDatabase=" << file << "\n";
  setenv("ODBCINI", ini.c_str(), 1);
  return true;
}

Measured generate(const std::string& file, long long schools) {
  removeDatabaseFile(file);
  Transaction t;
  t.DBMS = "SQLite";
  t.Database = QString::fromStdString(file);
  t.DBParm = "Create=Yes";
  sample::TavoOptions o;
  o.schools = static_cast<int>(schools);
  const double start = now();
  if (t.connect() != 0 || sample::writeTavo(t, o) != 0) return failure(t.SQLErrText.toStdString());
  Measured m;
  m.seconds = now() - start;
  t.disconnect();
  std::error_code ec;
  m.rows = static_cast<long long>(std::filesystem::file_size(file, ec));
  return m;
}

Measured transfer(const std::string& generated, const std::string& work, bool pg, const std::string& startsFile) {
  // For comparison: the export fetched through the SQLite ODBC driver, as
  // before the data source's file was read directly.
  if (std::getenv("VELKA_BENCH_THROUGH_DRIVER")) rt::db::odbc::readSqliteFilesDirectly(false);
  std::string why, exportFile;
  if (!placeExport(generated, work, exportFile, why) || !freshVelka(work, pg, why)) return failure(why);

  rt::ScriptedUi& ui = rt::useScriptedUi();
  rt::app().reset();
  dataload::registerLibrary();
  rollup::registerLibrary();
  host::registerServices();
  if (host::startup() != 0) return failure("start-up: " + (ui.boxes.empty() ? "" : ui.last().text.toStdString()));
  std::vector<Start> starts;
  // With --steps, the seconds from the end of one start to the end of the
  // next (the count and status rows between them included): where the time goes.
  const bool steps = std::getenv("VELKA_BENCH_STEPS") != nullptr;
  double last = 0;
  rt::Pipe::setAfterStart([&](const rt::Pipe& p) {
    ++g().pipecounter;  // as the host's own hook does
    if (steps) {
      const double t = now();
      std::fprintf(stderr, "velka-transfer-bench: step %8.3f s %9lld rows  %s\n", last > 0 ? t - last : 0.0,
                   p.rowsWritten(), qPrintable(p.dataobject));
      last = t;
    }
    Start s{p.dataobject.toStdString(), {}};
    for (const Value& a : p.arguments()) s.args.push_back(a.toText());
    starts.push_back(s);
  });

  Measured m;
  bool opened = false;
  ui.onOpen("w_map", [&](rt::Window& w) {
    auto& map = static_cast<dataload::w_map&>(w);
    if (map.cb_next->isEnabled()) map.cb_next->press();
  });
  ui.onOpen("w_transfer", [&](rt::Window& w) {
    opened = true;
    auto& t = static_cast<dataload::w_transfer&>(w);
    if (!t.ddlb_yr->choose(kYear)) {
      m.error = std::string("the export has no year ") + kYear;
    } else {
      ui.answers.push_back(1);
      const std::size_t boxes = ui.boxes.size();
      const double start = now();
      last = start;
      t.cb_create->press();
      m.seconds = now() - start;
      // What the run said past the question (parts this version does not
      // transfer say so); whether it failed is read from its status rows.
      for (std::size_t i = boxes + 1; i < ui.boxes.size(); ++i)
        std::fprintf(stderr, "velka-transfer-bench: the transfer said: %s\n", qPrintable(ui.boxes[i].text));
    }
    if (!t.isClosing()) t.closeWindow();
  });
  rt::app().open("w_map");
  if (!opened && m.error.empty())
    m.error = "the transfer window did not open" + (ui.boxes.empty() ? "" : ": " + ui.last().text.toStdString());
  if (!m.error.empty()) return m;

  auto v = velkaSession(work, pg);
  long failed = -1;
  v->selectInto("Select Count(*) From VELKA_CHECK Where Status <> 0", {}, {failed});
  if (failed != 0) return failure(std::to_string(failed) + " tables of the transfer failed (VELKA_CHECK)");
  saveStarts(startsFile, starts);
  m.fingerprint = fingerprint(*v, tablesOf(starts), m.rows);
  host::shutdown();
  return m;
}

// The values of the replace scope of `def` for `args`, read on the export.
bool scopeValues(sqlite3* source, const rt::PipelineDef& def, const std::vector<std::string>& args,
                 std::vector<std::string>& out, std::string& why) {
  out.clear();
  if (def.scope.isEmpty()) return true;
  if (!def.scopeValues.isEmpty()) {
    sqlite3_stmt* st = nullptr;
    const std::string sql = def.scopeValues.toStdString();
    if (sqlite3_prepare_v2(source, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
      why = sql + ": " + sqlite3_errmsg(source);
      return false;
    }
    for (int i = 0; i < sqlite3_bind_parameter_count(st) && i < static_cast<int>(args.size()); ++i)
      sqlite3_bind_text(st, i + 1, args[i].c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW)
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const unsigned char* v = sqlite3_column_text(st, i);
        out.push_back(v ? reinterpret_cast<const char*>(v) : "");
      }
    sqlite3_finalize(st);
  }
  out.insert(out.end(), args.begin(), args.end());
  return true;
}

// Whether the selection of `def` reads the export (else it reads the state
// database itself: the derived tables of a later year).
bool readsExport(sqlite3* source, const rt::PipelineDef& def) {
  sqlite3_stmt* st = nullptr;
  const std::string sql = def.source.toStdString();
  const bool ok = sqlite3_prepare_v2(source, sql.c_str(), -1, &st, nullptr) == SQLITE_OK;
  sqlite3_finalize(st);
  return ok;
}

// SQLite: the export attached, one INSERT ... SELECT per table.
std::string bulkSqlite(Transaction& dst, sqlite3* source, const std::string& exportFile,
                       const std::vector<Start>& starts) {
  rt::db::Connection* c = dst.connection();
  auto check = [](const rt::db::Result& r, const std::string& what) {
    return r.ok() ? std::string() : what + ": " + r.text;
  };
  std::string why = check(c->execute("ATTACH DATABASE ? AS src", {Value(exportFile)}), "attach");
  if (why.empty()) why = check(c->begin(), "begin");
  for (const Start& s : starts) {
    if (!why.empty()) break;
    const rt::PipelineDef* def = rt::findPipeline(QString::fromStdString(s.pipeline));
    if (!def) return "no pipeline object " + s.pipeline;
    std::vector<std::string> scope;
    const bool fromExport = readsExport(source, *def);
    if (fromExport) {
      if (!scopeValues(source, *def, s.args, scope, why)) break;
    } else if (!def->scope.isEmpty()) {
      // A selection of the state database itself: its scope values too.
      if (!def->scopeValues.isEmpty()) {
        rt::db::Result r;
        auto q = c->query(def->scopeValues.toStdString(),
                          std::vector<Value>(s.args.begin(), s.args.begin() + std::min<std::size_t>(
                              s.args.size(), def->scopeValues.count('?'))), r);
        std::vector<Value> row;
        if (q && q->next(row) == 0)
          for (const Value& v : row) scope.push_back(v.toText());
      }
      scope.insert(scope.end(), s.args.begin(), s.args.end());
    }
    std::vector<Value> values(scope.begin(), scope.end());
    if (!def->scope.isEmpty())
      why = check(c->execute("Delete From " + def->table.toStdString() + " Where " + def->scope.toStdString(), values),
                  "delete");
    if (!why.empty()) break;
    const rt::db::WriteLayout w = rt::writeLayout(*def);
    std::string sql = "Insert Into " + w.table + " (" + rt::db::nameList(w.columns) + ") " +
                      def->source.toStdString();
    // An upsert after a SELECT needs a WHERE for SQLite to tell the two apart.
    if (w.mode == rt::db::WriteMode::Upsert)
      sql = "Insert Into " + w.table + " (" + rt::db::nameList(w.columns) + ") Select * From (" +
            def->source.toStdString() + ") Where true " + rt::db::conflictClause(w);
    // As many retrieval arguments as the selection has placeholders.
    const std::size_t n = std::min<std::size_t>(s.args.size(), def->source.count('?'));
    why = check(c->execute(sql, std::vector<Value>(s.args.begin(), s.args.begin() + n)), s.pipeline);
  }
  if (why.empty()) why = check(c->commit(), "commit");
  if (why.empty()) c->execute("DETACH DATABASE src", {});
  return why;
}

struct PgSession {
  PGconn* conn = nullptr;
  std::string error;
  ~PgSession() { PQfinish(conn); }
  bool exec(const std::string& sql, const std::vector<std::string>& params = {}) {
    std::vector<const char*> p;
    for (const std::string& s : params) p.push_back(s.c_str());
    PGresult* r = PQexecParams(conn, sql.c_str(), static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) error = sql + ": " + PQresultErrorMessage(r);
    PQclear(r);
    return ok;
  }
};

// PostgreSQL: one COPY per table fed from the export (an upsert goes
// through a staging table and one INSERT ... ON CONFLICT).
std::string bulkPg(sqlite3* source, const std::vector<Start>& starts) {
  PgSession pg;
  pg.conn = PQconnectdb(conninfo().c_str());
  if (PQstatus(pg.conn) != CONNECTION_OK) return "cannot connect: " + std::string(PQerrorMessage(pg.conn));
  PQsetNoticeProcessor(pg.conn, [](void*, const char*) {}, nullptr);
  if (!pg.exec("BEGIN")) return pg.error;
  constexpr std::size_t kChunk = 1 << 16;
  std::string buf;
  for (const Start& s : starts) {
    const rt::PipelineDef* def = rt::findPipeline(QString::fromStdString(s.pipeline));
    if (!def) return "no pipeline object " + s.pipeline;
    std::string why;
    std::vector<std::string> scope;
    const rt::db::WriteLayout w = rt::writeLayout(*def);
    if (!readsExport(source, *def)) {
      // A selection of the state database itself: one INSERT ... SELECT there.
      if (!def->scope.isEmpty()) {
        if (!def->scopeValues.isEmpty()) {
          std::vector<const char*> p;
          for (std::size_t i = 0; i < s.args.size() && i < static_cast<std::size_t>(def->scopeValues.count('?')); ++i)
            p.push_back(s.args[i].c_str());
          PGresult* r = PQexecParams(pg.conn, rt::db::dollarPlaceholders(def->scopeValues.toStdString()).c_str(),
                                     static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, 0);
          if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
            for (int i = 0; i < PQnfields(r); ++i) scope.push_back(PQgetvalue(r, 0, i));
          PQclear(r);
        }
        scope.insert(scope.end(), s.args.begin(), s.args.end());
        if (!pg.exec(rt::db::dollarPlaceholders("Delete From " + w.table + " Where " + def->scope.toStdString()), scope))
          return pg.error;
      }
      std::string sql = "Insert Into " + w.table + " (" + rt::db::nameList(w.columns) + ") " + def->source.toStdString();
      if (w.mode == rt::db::WriteMode::Upsert) sql += " " + rt::db::conflictClause(w);
      const std::size_t n = std::min<std::size_t>(s.args.size(), def->source.count('?'));
      if (!pg.exec(rt::db::dollarPlaceholders(sql), std::vector<std::string>(s.args.begin(), s.args.begin() + n)))
        return pg.error;
      continue;
    }
    if (!scopeValues(source, *def, s.args, scope, why)) return why;
    if (!def->scope.isEmpty() &&
        !pg.exec(rt::db::dollarPlaceholders("Delete From " + w.table + " Where " + def->scope.toStdString()), scope))
      return pg.error;
    const bool upsert = w.mode == rt::db::WriteMode::Upsert;
    const std::string into = upsert ? "bulk_stage" : w.table;
    if (upsert && !pg.exec("Create Temp Table bulk_stage (Like " + w.table + ") On Commit Drop")) return pg.error;

    sqlite3_stmt* st = nullptr;
    const std::string select = def->source.toStdString();
    if (sqlite3_prepare_v2(source, select.c_str(), -1, &st, nullptr) != SQLITE_OK)
      return select + ": " + sqlite3_errmsg(source);
    for (std::size_t i = 0; i < s.args.size(); ++i)
      sqlite3_bind_text(st, static_cast<int>(i + 1), s.args[i].c_str(), -1, SQLITE_TRANSIENT);
    const std::string copy = "COPY " + into + " (" + rt::db::nameList(w.columns) + ") FROM STDIN";
    PGresult* r = PQexec(pg.conn, copy.c_str());
    const bool copying = PQresultStatus(r) == PGRES_COPY_IN;
    if (!copying) why = copy + ": " + PQresultErrorMessage(r);
    PQclear(r);
    if (!copying) {
      sqlite3_finalize(st);
      return why;
    }
    const int columns = sqlite3_column_count(st);
    bool sent = true;
    int rc;
    buf.clear();
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      appendCopyRow(buf, st, columns);
      if (buf.size() >= kChunk) {
        sent = sent && PQputCopyData(pg.conn, buf.data(), static_cast<int>(buf.size())) == 1;
        buf.clear();
      }
    }
    if (!buf.empty()) sent = sent && PQputCopyData(pg.conn, buf.data(), static_cast<int>(buf.size())) == 1;
    if (rc != SQLITE_DONE) why = select + ": " + sqlite3_errmsg(source);
    sqlite3_finalize(st);
    PQputCopyEnd(pg.conn, sent && why.empty() ? nullptr : "the rows could not be read");
    r = PQgetResult(pg.conn);
    if (PQresultStatus(r) != PGRES_COMMAND_OK && why.empty()) why = copy + ": " + PQresultErrorMessage(r);
    PQclear(r);
    while ((r = PQgetResult(pg.conn))) PQclear(r);
    if (!why.empty()) return why;
    if (upsert) {
      const std::string cols = rt::db::nameList(w.columns);
      if (!pg.exec("Insert Into " + w.table + " (" + cols + ") Select " + cols + " From bulk_stage " +
                   rt::db::conflictClause(w)) ||
          !pg.exec("Drop Table bulk_stage"))
        return pg.error;
    }
  }
  if (!pg.exec("COMMIT")) return pg.error;
  return {};
}

Measured bulk(const std::string& work, bool pg, const std::string& startsFile) {
  // The export as the transfer left it: the district match wrote the
  // district's code into it.
  std::string why;
  const std::string exportFile = work + "/TavoXprt.Db";
  if (!std::filesystem::exists(exportFile)) return failure("no export left by the transfer in " + work);
  host::registerPipelines();
  const std::vector<Start> starts = loadStarts(startsFile);
  if (starts.empty()) return failure("no pipelines noted by the transfer (" + startsFile + ")");

  sqlite3* source = nullptr;
  if (sqlite3_open_v2(exportFile.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
    return failure("cannot open " + exportFile);
  Measured m;
  auto dst = velkaSession(work, pg);
  if (!dst->isConnected()) return failure("the VELKA database: " + dst->SQLErrText.toStdString());
  // The state database as the transfer left it (it makes some of its
  // tables itself), with every table it wrote emptied again.
  for (const std::string& table : tablesOf(starts)) {
    const QString empty = QString::fromStdString((pg ? "Truncate Table " : "Delete From ") + table);
    if (dst->execute(empty) != 0 || dst->commit() != 0)
      return failure("emptying " + table + ": " + dst->SQLErrText.toStdString());
  }
  if (!pg && dst->connection()->execute("VACUUM", {}).code != 0) return failure("vacuum");
  if (!pg) {
    // The selections name their tables unqualified: a table of the state
    // database of the same name as one they read would be read instead.
    dst->connection()->execute("ATTACH DATABASE ? AS src", {Value(exportFile)});
    rt::db::Cursor both(*dst, "Select m.name From main.sqlite_master m, src.sqlite_master s Where m.type = 'table' "
                              "And s.type = 'table' And Upper(m.name) = Upper(s.name)");
    QString name;
    std::string clash;
    both.open();
    while (both.fetch({name}) == 0)
      for (const Start& s : starts)
        if (const rt::PipelineDef* d = rt::findPipeline(QString::fromStdString(s.pipeline)))
          if (d->source.contains(QRegularExpression("\\b" + name + "\\b", QRegularExpression::CaseInsensitiveOption)))
            clash = name.toStdString();
    both.close();
    dst->connection()->execute("DETACH DATABASE src", {});
    if (!clash.empty()) return failure("the state database and the export both have a table " + clash);
  }
  const double start = now();
  why = pg ? bulkPg(source, starts) : bulkSqlite(*dst, source, exportFile, starts);
  m.seconds = now() - start;
  sqlite3_close_v2(source);
  if (!why.empty()) return failure(why);
  m.fingerprint = fingerprint(*dst, tablesOf(starts), m.rows);
  return m;
}

// --- the copy of the finished rows -------------------------------------------

// The rows `sql` gives on `c` (empty when it fails).
std::vector<std::vector<Value>> rowsOf(rt::db::Connection* c, const std::string& sql, const std::vector<Value>& params = {}) {
  std::vector<std::vector<Value>> rows;
  rt::db::Result r;
  auto q = c->query(sql, params, r);
  for (std::vector<Value> row; q && q->next(row) == 0;) rows.push_back(row);
  return rows;
}

// SQLite: an empty database with the written tables as the transfer left
// them (their Create Table and Create Index texts), the finished database
// attached, and per table one INSERT ... SELECT in one transaction. The
// column list keeps SQLite from its record copy between tables of one
// schema, which trusts the source's checks and skips them: a transfer's
// rows come from outside and must be judged, so the reference judges them
// too (every check, every index entry). Each statement's plan must read the
// finished table once, in its order, and nothing else.
Measured copySqlite(const std::string& work, const std::set<std::string>& tables) {
  const std::string folder = work + "/copy", file = folder + "/velka.db";
  std::filesystem::create_directories(folder);
  removeDatabaseFile(file);
  Transaction t;
  t.DBMS = "SQLite";
  t.Database = QString::fromStdString(file);
  t.DBParm = "Create=Yes";
  if (t.connect() != 0) return failure("the copy's database: " + t.SQLErrText.toStdString());
  rt::db::Connection* c = t.connection();
  auto check = [](const rt::db::Result& r, const std::string& what) {
    return r.ok() ? std::string() : what + ": " + r.text;
  };
  std::string why = check(c->execute("ATTACH DATABASE ? AS done", {Value(work + "/server/velka.db")}), "attach");
  for (const std::string& table : tables)
    for (const auto& ddl : rowsOf(c, "Select sql From done.sqlite_master Where sql Is Not Null And type In "
                                     "('table', 'index') And Upper(tbl_name) = Upper(?) Order By type Desc",
                                  {Value(table)}))
      if (why.empty()) why = check(c->execute(ddl[0].toText(), {}), ddl[0].toText());
  std::vector<std::string> inserts;
  for (const std::string& table : tables) {
    std::vector<std::string> names;
    for (const auto& col : rowsOf(c, "Select name From pragma_table_info(?, 'done') Order By cid", {Value(table)}))
      names.push_back(col[0].toText());
    const std::string cols = rt::db::nameList(names);
    const std::string select = "Select " + cols + " From done." + table;
    // One full scan of the finished table, no sorter, no temporary b-tree.
    std::string steps;
    for (const auto& step : rowsOf(c, "Explain Query Plan " + select))
      steps += (steps.empty() ? "" : "; ") + step.back().toText();
    if (steps != "SCAN done." + table && why.empty()) why = "the plan of " + select + " is " + steps;
    inserts.push_back("Insert Into main." + table + " (" + cols + ") " + select);
  }
  if (!why.empty()) return failure(why);
  Measured m;
  const double start = now();
  why = check(c->begin(), "begin");
  const bool steps = std::getenv("VELKA_BENCH_STEPS") != nullptr;
  for (const std::string& sql : inserts) {
    const double at = now();
    if (why.empty()) why = check(c->execute(sql, {}), sql);
    if (steps)
      std::fprintf(stderr, "velka-transfer-bench: copy %8.3f s  %s\n", now() - at,
                   sql.substr(12, sql.find(' ', 12) - 12).c_str());
  }
  if (why.empty()) why = check(c->commit(), "commit");
  m.seconds = now() - start;
  if (!why.empty()) return failure(why);
  c->execute("DETACH DATABASE done", {});
  m.fingerprint = fingerprint(t, tables, m.rows);
  return m;
}

// PostgreSQL: a schema of its own beside the finished one, each written
// table made Like the finished one (its checks, defaults and indexes), and
// per table one COPY of the finished rows, streamed from a COPY ... TO
// STDOUT of a second session, in one transaction. Each read must be one
// sequential scan of the finished table.
Measured copyPg(const std::set<std::string>& tables) {
  PgTarget target;
  if (!parseConninfo(conninfo(), target) || target.user.empty()) return failure("VELKA_BENCH_PG must name the user");
  const std::string done = "\"" + target.user + "\"", into = "\"" + target.user + "_copy\"";
  PgSession reader, writer;
  reader.conn = PQconnectdb(conninfo().c_str());
  writer.conn = PQconnectdb(conninfo().c_str());
  if (PQstatus(reader.conn) != CONNECTION_OK || PQstatus(writer.conn) != CONNECTION_OK)
    return failure("cannot connect: " + std::string(PQerrorMessage(writer.conn)));
  for (PGconn* conn : {reader.conn, writer.conn}) PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
  if (!writer.exec("Drop Schema If Exists " + into + " Cascade") || !writer.exec("Create Schema " + into))
    return failure(writer.error);
  for (const std::string& table : tables) {
    if (!writer.exec("Create Table " + into + "." + table + " (Like " + done + "." + table + " Including All)"))
      return failure(writer.error);
    PGresult* r = PQexec(reader.conn, ("Explain (Costs Off) Select * From " + done + "." + table).c_str());
    std::string plan;
    for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i)
      plan += (plan.empty() ? "" : "; ") + std::string(PQgetvalue(r, i, 0));
    PQclear(r);
    if (plan.rfind("Seq Scan on ", 0) != 0 || plan.find(';') != std::string::npos)
      return failure("the plan of the read of " + table + " is " + plan);
  }
  Measured m;
  std::string why;
  const double start = now();
  if (!writer.exec("BEGIN")) return failure(writer.error);
  for (const std::string& table : tables) {
    PGresult* out = PQexec(reader.conn, ("COPY " + done + "." + table + " TO STDOUT").c_str());
    PGresult* in = PQexec(writer.conn, ("COPY " + into + "." + table + " FROM STDIN").c_str());
    const bool copying = PQresultStatus(out) == PGRES_COPY_OUT && PQresultStatus(in) == PGRES_COPY_IN;
    if (!copying) why = table + ": " + PQresultErrorMessage(out) + PQresultErrorMessage(in);
    PQclear(out);
    PQclear(in);
    if (!copying) break;
    char* row = nullptr;
    int n;
    while ((n = PQgetCopyData(reader.conn, &row, 0)) > 0) {
      if (PQputCopyData(writer.conn, row, n) != 1) why = table + ": " + PQerrorMessage(writer.conn);
      PQfreemem(row);
    }
    for (PGresult* r; (r = PQgetResult(reader.conn));) PQclear(r);
    PQputCopyEnd(writer.conn, why.empty() ? nullptr : "the rows could not be read");
    for (PGresult* r; (r = PQgetResult(writer.conn));) {
      if (PQresultStatus(r) != PGRES_COMMAND_OK && why.empty()) why = table + ": " + PQresultErrorMessage(r);
      PQclear(r);
    }
    if (!why.empty()) break;
  }
  if (why.empty() && !writer.exec("COMMIT")) why = writer.error;
  m.seconds = now() - start;
  if (!why.empty()) return failure(why);
  Transaction t;
  t.DBMS = "PostgreSQL";
  t.DBParm = QString::fromStdString(conninfo());
  if (t.connect() != 0) return failure("the copy's session: " + t.SQLErrText.toStdString());
  std::set<std::string> copied;
  for (const std::string& table : tables) copied.insert(into + "." + table);
  m.fingerprint = fingerprint(t, copied, m.rows);
  // The names as the transfer's fingerprint has them.
  std::string::size_type at;
  while ((at = m.fingerprint.find(into + ".")) != std::string::npos) m.fingerprint.erase(at, into.size() + 1);
  t.disconnect();
  writer.exec("Drop Schema " + into + " Cascade");
  return m;
}

Measured copy(const std::string& work, bool pg, const std::string& startsFile) {
  host::registerPipelines();
  const std::vector<Start> starts = loadStarts(startsFile);
  if (starts.empty()) return failure("no pipelines noted by the transfer (" + startsFile + ")");
  return pg ? copyPg(tablesOf(starts)) : copySqlite(work, tablesOf(starts));
}

int child(int argc, char** argv) {
  // --child <what> <generated export> <work folder> <sqlite|pg> <starts file> <schools>
  const std::string what = argv[2], generated = argv[3], work = argv[4], engine = argv[5], starts = argv[6];
  const long long schools = std::atoll(argv[7]);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  Measured m;
  if (what == "generate") m = generate(generated, schools);
  else if (what == "transfer") m = transfer(generated, work, engine == "pg", starts);
  else if (what == "bulk") m = bulk(work, engine == "pg", starts);
  else if (what == "copy") m = copy(work, engine == "pg", starts);
  else m.error = "no child named " + what;
  if (!m.error.empty()) {
    std::replace(m.error.begin(), m.error.end(), '\n', ' ');
    std::printf("error\t%s\n", m.error.c_str());
    return 1;
  }
  std::printf("%lld\t%.6f\t%s\n", m.rows, m.seconds, m.fingerprint.c_str());
  std::fflush(stdout);
  // The application's objects need not be torn down one by one.
  _exit(0);
}

// --- the parent -------------------------------------------------------------

struct Run {
  Measured m;
  long peakKiB = 0;
};

Run measure(const std::string& what, const std::string& generated, const std::string& work, const std::string& engine,
            const std::string& starts, long long schools) {
  std::filesystem::create_directories(work);
  const ChildRun c =
      runSelf({"velka-transfer-bench", "--child", what, generated, work, engine, starts, std::to_string(schools)});
  Run run;
  run.peakKiB = c.peakKiB;
  const std::vector<std::string> f = childFields(c, 3, run.m.error);
  if (!f.empty()) {
    run.m.rows = std::atoll(f[0].c_str());
    run.m.seconds = std::atof(f[1].c_str());
    run.m.fingerprint = f[2];
  }
  return run;
}

int usage() {
  std::fprintf(stderr,
               "usage: velka-transfer-bench [schools] [--repeat N] [--through-driver] [--steps]\n"
               "  schools   schools of the generated district export (default 100,000); a tenth of it runs too\n"
               "  --repeat  runs of every measurement at every size (default 1; the median is shown)\n"
               "  VELKA_BENCH_PG=<libpq connection string> also measures VELKA on PostgreSQL\n"
               "  --through-driver  the transfer fetches the export through the SQLite ODBC driver\n"
               "  --steps   the seconds of each start of the transfer, and of each table of SQLite's copy, on stderr\n");
  return 2;
}

int parent(int argc, char** argv) {
  long long schools = 100'000;
  int repeat = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
    else if (a == "--through-driver") setenv("VELKA_BENCH_THROUGH_DRIVER", "1", 1);
    else if (a == "--steps") setenv("VELKA_BENCH_STEPS", "1", 1);
    else if (a == "-h" || a == "--help") return usage();
    else if ((schools = parseCount(a)) < 20) return usage();
  }
  const bool withPg = !conninfo().empty();
  const WorkDir work("velka-transfer-bench");
  if (work.path().empty()) {
    std::fprintf(stderr, "velka-transfer-bench: cannot make a temporary folder: %s\n", std::strerror(errno));
    return 1;
  }
  const std::vector<long long> sizes = {schools / 10, schools};
  std::vector<std::string> engines = {"sqlite"};
  if (withPg) engines.push_back("pg");

  struct Cell {
    std::vector<double> transfer, copy, bulk;
    long transferPeak = 0, copyPeak = 0, bulkPeak = 0;
    long long rows = 0;
    std::string error;
    bool same = true;
  };
  std::map<std::pair<std::string, long long>, Cell> cells;
  std::map<long long, Run> generated;
  for (long long n : sizes) {
    const std::string file = work.path() + "/export-" + std::to_string(n) + ".db";
    std::fprintf(stderr, "velka-transfer-bench: generating an export of %s schools ...\n", grouped(n).c_str());
    generated[n] = measure("generate", file, work.path() + "/gen", "-", "-", n);
    if (!generated[n].m.error.empty()) {
      std::fprintf(stderr, "velka-transfer-bench: generating failed: %s\n", generated[n].m.error.c_str());
      return 1;
    }
    for (int r = 0; r < repeat; ++r) {
      for (const std::string& e : engines) {
        Cell& cell = cells[{e, n}];
        if (!cell.error.empty()) continue;
        const std::string starts = work.path() + "/starts-" + e + "-" + std::to_string(n) + ".txt";
        std::fprintf(stderr, "velka-transfer-bench: VELKA on %s, %s schools, run %d of %d: transfer ...\n", e.c_str(),
                     grouped(n).c_str(), r + 1, repeat);
        const Run t = measure("transfer", file, work.path() + "/run", e, starts, n);
        // The copy reads the transfer's own rows: before the bulk copy
        // replaces them.
        std::fprintf(stderr, "velka-transfer-bench: ... copy of the finished rows ...\n");
        const Run c = t.m.error.empty() ? measure("copy", file, work.path() + "/run", e, starts, n) : Run{};
        std::fprintf(stderr, "velka-transfer-bench: ... bulk copy ...\n");
        const Run b = c.m.error.empty() && t.m.error.empty()
                          ? measure("bulk", file, work.path() + "/run", e, starts, n)
                          : Run{};
        std::error_code ec;
        std::filesystem::remove_all(work.path() + "/run", ec);
        if (!t.m.error.empty() || !c.m.error.empty() || !b.m.error.empty()) {
          cell.error = !t.m.error.empty()   ? "transfer: " + t.m.error
                       : !c.m.error.empty() ? "copy of the finished rows: " + c.m.error
                                            : "bulk copy: " + b.m.error;
          std::fprintf(stderr, "velka-transfer-bench: %s\n", cell.error.c_str());
          continue;
        }
        cell.transfer.push_back(t.m.seconds);
        cell.copy.push_back(c.m.seconds);
        cell.bulk.push_back(b.m.seconds);
        cell.transferPeak = std::max(cell.transferPeak, t.peakKiB);
        cell.copyPeak = std::max(cell.copyPeak, c.peakKiB);
        cell.bulkPeak = std::max(cell.bulkPeak, b.peakKiB);
        cell.rows = t.m.rows;
        if (t.m.fingerprint != b.m.fingerprint || t.m.fingerprint != c.m.fingerprint) {
          cell.same = false;
          std::fprintf(stderr, "velka-transfer-bench: the rows differ:\n  transfer %s\n  copy     %s\n  bulk     %s\n",
                       t.m.fingerprint.c_str(), c.m.fingerprint.c_str(), b.m.fingerprint.c_str());
        }
      }
    }
  }
  if (withPg) {
    PgTarget target;
    parseConninfo(conninfo(), target);
    PGconn* c = PQconnectdb(conninfo().c_str());
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    PQclear(PQexec(c, ("Drop Schema If Exists \"" + target.user + "\" Cascade").c_str()));
    PQfinish(c);
  }

  std::printf("\nvelka-transfer-bench: a whole district transfer (year %s) through the real windows, beside a\n"
              "copy of its finished rows into an empty copy of their tables (SQLite: INSERT ... SELECT from\n"
              "the attached database; PostgreSQL: COPY) and beside a bulk copy that runs the pipelines'\n"
              "selections; %d run%s of each, each in a process of its own; median time, highest peak\n"
              "resident memory (wait4 maxrss).\n\n",
              kYear, repeat, repeat == 1 ? "" : "s");
  std::printf("%-10s %9s %11s %11s %9s %6s %9s %6s %14s %10s %10s  %s\n", "VELKA on", "schools", "rows",
              "transfer s", "copy s", "ratio", "bulk s", "ratio", "transfer peak", "copy peak", "bulk peak",
              "same rows");
  std::printf("%s\n", std::string(125, '-').c_str());
  bool ok = true;
  std::vector<std::string> verdicts;
  for (const std::string& e : engines) {
    const char* name = e == "pg" ? "PostgreSQL" : "SQLite";
    for (long long n : sizes) {
      const Cell& c = cells[{e, n}];
      if (!c.error.empty()) {
        ok = false;
        std::printf("%-10s %9s failed: %s\n", name, grouped(n).c_str(), c.error.c_str());
        continue;
      }
      const double t = median(c.transfer), k = median(c.copy), b = median(c.bulk);
      std::printf("%-10s %9s %11s %11.2f %9.2f %6.2f %9.2f %6.2f %14s %10s %10s  %s\n", name, grouped(n).c_str(),
                  grouped(c.rows).c_str(), t, k, k > 0 ? t / k : 0, b, b > 0 ? t / b : 0,
                  mib(c.transferPeak).c_str(), mib(c.copyPeak).c_str(), mib(c.bulkPeak).c_str(),
                  c.same ? "yes" : "NO");
      ok = ok && c.same;
    }
    const Cell& small = cells[{e, sizes[0]}];
    const Cell& big = cells[{e, sizes[1]}];
    if (!small.error.empty() || !big.error.empty()) continue;
    // The copy of the finished rows is the least a transfer must do; the
    // server's COPY leaves less room above it than SQLite's statement.
    const double target = e == "pg" ? 1.3 : 1.5;
    const double ratio = median(big.transfer) / std::max(1e-9, median(big.copy));
    char line[300];
    std::snprintf(line, sizeof line, "%-10s transfer / copy of the finished rows at %s schools = %.2f: %s %.1f, %s",
                  name, grouped(sizes[1]).c_str(), ratio, ratio <= target ? "within" : "OVER", target,
                  ratio <= target ? "target met" : "target missed");
    verdicts.push_back(line);
    const double bulkRatio = median(big.transfer) / std::max(1e-9, median(big.bulk));
    std::snprintf(line, sizeof line, "%-10s transfer / bulk copy at %s schools = %.2f (for comparison)", name,
                  grouped(sizes[1]).c_str(), bulkRatio);
    verdicts.push_back(line);
    const double growth = 100.0 * (big.transferPeak - small.transferPeak) / std::max(1L, small.transferPeak);
    std::snprintf(line, sizeof line, "%-10s transfer peak %s at %s schools, %s at %s (%+.1f %%): %s", name,
                  mib(big.transferPeak).c_str(), grouped(sizes[1]).c_str(), mib(small.transferPeak).c_str(),
                  grouped(sizes[0]).c_str(), growth, growth <= 10 ? "within 10 %, target met" : "OVER 10 %, target missed");
    verdicts.push_back(line);
  }
  if (!withPg)
    std::printf("PostgreSQL skipped: set VELKA_BENCH_PG to a libpq connection string (see tools/bench/README.md)\n");
  std::printf("\n");
  for (const std::string& v : verdicts) std::printf("%s\n", v.c_str());
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace velka::bench

int main(int argc, char** argv) {
  if (argc == 8 && std::strcmp(argv[1], "--child") == 0) return velka::bench::child(argc, argv);
  return velka::bench::parent(argc, argv);
}
