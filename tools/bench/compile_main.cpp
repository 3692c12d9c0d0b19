// velka-compile-bench: the whole set of aggregate builders for one year of a
// generated state, beside the same report rows computed by plain grouped
// queries (one INSERT ... SELECT per report table), on SQLite and, when
// VELKA_BENCH_PG holds a libpq connection string, on PostgreSQL.
//
//   velka-compile-bench [schools] [--repeat N] [--steps] [--plans]
//
// schools: the generated state's schools (default 20,000, in 30 districts;
// at least 30 districts always). Each size runs at that size and at a tenth
// of it, N times (default 3), on a fresh database each time. Each side runs
// in a process of its own (this program again, with --child), so the peak
// resident memory wait4() reports is that side's alone. After both sides
// the builders' tables must hold exactly the reference's rows. --steps adds
// the median seconds of each builder and of each reference statement;
// --plans prints the engine's plan of every reference statement (on
// standard error) after the last run at the full size.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "compile/builders/frame.h"
#include "compile/control/enrolment_view.h"
#include "compile/library.h"
#include "runtime/app.h"
#include "runtime/ui_scripted.h"
#include "shared/globals.h"
#include "shared/schema.h"
#include "tools/bench/common.h"
#include "tools/bench/compile_bench.h"
#include "tools/sample/state.h"

namespace velka::bench::compile {
namespace {

using rt::db::Transaction;
using rt::db::Value;

// `target` names a database: a file path for SQLite, "pg" for the server of
// VELKA_BENCH_PG.
bool connect(Transaction& t, const std::string& target, std::string& error) {
  if (target == "pg") {
    const char* conninfo = std::getenv("VELKA_BENCH_PG");
    if (!conninfo) return error = "VELKA_BENCH_PG is not set", false;
    t.DBMS = "PostgreSQL";
    t.DBParm = QString::fromStdString(conninfo);
  } else {
    t.DBMS = "SQLite";
    t.Database = QString::fromStdString(target);
    t.DBParm = "Create=Yes";
  }
  if (t.connect() == 0) return true;
  error = t.SQLErrText.toStdString();
  return false;
}

// Connects for a timed side: on PostgreSQL with JIT compilation off, which
// would otherwise compile the larger statements anew in every run.
bool connectForRun(Transaction& t, const std::string& target, std::string& error) {
  if (!connect(t, target, error)) return false;
  if (target == "pg") t.execute("SET jit = off");
  return true;
}

bool run(Transaction& t, const QString& sql, std::string& error, const std::vector<Value>& values = {}) {
  if (t.execute(sql, values) == 0) return true;
  error = t.SQLErrText.toStdString() + " in " + sql.left(200).toStdString();
  return false;
}

// The source tables read once, so that neither side pays for a cold cache.
void warm(Transaction& t) {
  for (const char* table : {"VELKA_KEYVAR", "VELKA_MASTER", "VELKA_BLDEQP", "VELKA_TEACHER", "VELKA_TOTENROLMENT",
                            "VELKA_ENROLMENT", "VELKA_ENROLAGE", "VELKA_REPEATERS", "VELKA_VILMASTER", "VELKA_VILINST",
                            "VELKA_VILNFE", "VELKA_VILPPF", "VELKA_VILHHLD"}) {
    long long n = 0;
    t.selectInto(QString("SELECT Count(*) FROM ") + table, {}, {n});
  }
}

// The targets: the builders within 1.25 times the reference at the full
// size, and their peak memory there within 10 % of the peak at a tenth.
constexpr double kTargetRatio = 1.25;
constexpr double kTargetPeakGrowth = 10.0;

// The builders in the order the school run and then the village run call
// them.
constexpr const char* kBuilders[] = {
    "f_ts_sch_enr",     "f_ts_state_aggr",   "f_ts_bed",      "f_ts_sch_cat",       "f_ts_sch_wrk",
    "f_ts_sch_mgt_rururb", "f_sy_sch_tch",   "f_sy_sch_clrooms", "f_ts_tchprof_byage", "f_ts_enrbymgt",
    "f_sy_selindicator", "f_ts_sch_enr_last", "f_vil_summary", "f_vil_summary1",     "f_vil_summary2"};
// The school run's builders are the first twelve.
constexpr int kSchoolBuilders = 12;

// Seconds of each step, comma-separated (the third field of a side's line).
std::string timings(const std::vector<double>& seconds) {
  std::string out;
  for (double s : seconds) out += (out.empty() ? "" : ",") + std::to_string(s);
  return out;
}

// --- the children -----------------------------------------------------------

int childPrepare(const std::string& target, int schools) {
  Transaction t;
  std::string error;
  if (!connect(t, target, error)) return std::printf("error\t%s\n", error.c_str()), 0;
  if (target == "pg") {
    for (const schema::Table* table : schema::tables(schema::Db::Velka))
      t.execute("DROP TABLE IF EXISTS " + table->name + " CASCADE");
    for (const ReportTable& r : reportTables()) t.execute("DROP TABLE IF EXISTS " + r.reference);
    t.execute("DROP VIEW IF EXISTS velk_vclsenrfil");
    t.commit();
  }
  sample::StateOptions o;
  o.year = kYear;
  o.districts = 30;
  o.blocksPerDistrict = 10;
  o.schoolsPerVillage = 3;
  o.villagesPerBlock = std::max(1, static_cast<int>(std::ceil(schools / 900.0)));
  if (sample::writeState(t, o) != 0) return std::printf("error\t%s\n", t.SQLErrText.toStdString().c_str()), 0;
  if (!run(t, "INSERT INTO VELKA_CYCLE (Ac_Year, StatCd, StatName, PrLimit, UprLimit) VALUES (?, '23', 'EASTLAND', 5, 8)",
           error, {Value(kYear)}))
    return std::printf("error\t%s\n", error.c_str()), 0;
  // Statistics of the imported rows, as the server has them by the time a
  // compilation follows a transfer.
  for (const schema::Table* table : schema::tables(schema::Db::Velka)) t.execute("ANALYZE " + table->name);
  // The reference tables are the report tables under another name: the
  // same columns, key and storage, so both sides keep the same index.
  for (const ReportTable& r : reportTables()) {
    schema::Table twin = *schema::find(r.table);
    twin.name = r.reference;
    if (!run(t, QString::fromStdString(schema::createStatement(twin, t.engine())), error))
      return std::printf("error\t%s\n", error.c_str()), 0;
  }
  t.commit();
  long long n = 0;
  t.selectInto("SELECT Count(*) FROM VELKA_KEYVAR", {}, {n});
  std::printf("%lld\t0\t-\n", n);
  return 0;
}

int childReference(const std::string& target) {
  Transaction t;
  std::string error;
  if (!connectForRun(t, target, error)) return std::printf("error\t%s\n", error.c_str()), 0;
  warm(t);
  const double start = now();
  std::vector<double> steps;
  for (const Reference& r : referenceStatements()) {
    const double begun = now();
    if (!run(t, r.sql, error, std::vector<Value>(r.placeholders, Value(kYear))))
      return std::printf("error\t%s\n", error.c_str()), 0;
    steps.push_back(now() - begun);
  }
  t.commit();
  std::printf("0\t%.4f\t%s\n", now() - start, timings(steps).c_str());
  return 0;
}

// The query plan of every reference statement, as the engine gives it:
// EXPLAIN QUERY PLAN on SQLite, EXPLAIN on PostgreSQL. Printed to standard
// error, so that the result line stays the last one.
int childPlans(const std::string& target) {
  Transaction t;
  std::string error;
  if (!connectForRun(t, target, error)) return std::printf("error\t%s\n", error.c_str()), 0;
  const QString explain = target == "pg" ? "EXPLAIN " : "EXPLAIN QUERY PLAN ";
  int n = 0;
  for (const Reference& r : referenceStatements()) {
    std::fprintf(stderr, "--- %s, %s\n", target == "pg" ? "PostgreSQL" : "SQLite",
                 reportTables()[n++].reference.toStdString().c_str());
    const auto q = t.query(explain + r.sql, std::vector<Value>(r.placeholders, Value(kYear)));
    if (!q) return std::printf("error\t%s\n", t.SQLErrText.toStdString().c_str()), 0;
    std::vector<Value> row;
    while (q->next(row) == 0) {
      QStringList cells;
      for (const Value& v : row) cells << v.toQString();
      std::fprintf(stderr, "%s\n", cells.join(" | ").toStdString().c_str());
    }
  }
  t.rollback();
  std::printf("0\t0\t-\n");
  return 0;
}

int childBuilders(const std::string& target) {
  auto& g = velka::g();
  g.tran_orcl = std::make_unique<Transaction>();
  std::string error;
  if (!connectForRun(*g.tran_orcl, target, error)) return std::printf("error\t%s\n", error.c_str()), 0;
  rt::ScriptedUi& ui = rt::useScriptedUi();
  rollup::registerLibrary();
  g.gstatcd = sample::kStateCode;
  g.gmodname = "R - ";
  warm(*g.tran_orcl);
  const double start = now();
  g.flagerror = 0;
  g.flagroll = 0;
  std::vector<double> steps;
  rollup::recreateEnrolmentView(*g.tran_orcl);
  steps.push_back(now() - start);
  // Each run's builders in one transaction, as the school run and the
  // village run hold them; its commit counts to the run's last builder.
  for (const auto& [from, to] : {std::pair{0, kSchoolBuilders}, std::pair{kSchoolBuilders, int(std::size(kBuilders))}}) {
    rollup::builders::RunTransaction work(*g.tran_orcl);
    for (int i = from; i < to; ++i) {
      const double begun = now();
      rt::app().call(kBuilders[i], {QString(kYear)});
      steps.push_back(now() - begun);
    }
    const double begun = now();
    if (g.flagerror == 0 && work.commit() != 0)
      return std::printf("error\tthe run's commit failed: %s\n", g.tran_orcl->SQLErrText.toStdString().c_str()), 0;
    steps.back() += now() - begun;
  }
  const double seconds = now() - start;
  if (g.flagerror != 0 || !ui.boxes.empty())
    return std::printf("error\ta builder failed: %s\n", ui.texts().join(" / ").toStdString().c_str()), 0;
  std::printf("0\t%.4f\t%s\n", seconds, timings(steps).c_str());
  return 0;
}

// Rows in one table and not in the other, both ways, per report table.
int childCompare(const std::string& target) {
  Transaction t;
  std::string error;
  if (!connect(t, target, error)) return std::printf("error\t%s\n", error.c_str()), 0;
  long long rows = 0, differing = 0;
  QStringList bad;
  for (const ReportTable& r : reportTables()) {
    const QString c = r.columns.join(", ");
    long long n = 0, a = 0, b = 0;
    t.selectInto("SELECT Count(*) FROM " + r.table, {}, {n});
    t.selectInto("SELECT Count(*) FROM (SELECT " + c + " FROM " + r.table + " EXCEPT SELECT " + c + " FROM " +
                     r.reference + ") x",
                 {}, {a});
    t.selectInto("SELECT Count(*) FROM (SELECT " + c + " FROM " + r.reference + " EXCEPT SELECT " + c + " FROM " +
                     r.table + ") x",
                 {}, {b});
    if (t.SQLCode < 0) return std::printf("error\t%s\n", t.SQLErrText.toStdString().c_str()), 0;
    rows += n;
    differing += a + b;
    if (a + b) bad << QString("%1 (%2)").arg(r.table).arg(a + b);
  }
  std::printf("%lld\t%lld\t%s\n", rows, differing, bad.isEmpty() ? "-" : bad.join(" ").toStdString().c_str());
  return 0;
}

int child(const std::string& what, const std::string& target, int schools) {
  if (what == "prepare") return childPrepare(target, schools);
  if (what == "reference") return childReference(target);
  if (what == "builders") return childBuilders(target);
  if (what == "compare") return childCompare(target);
  if (what == "plans") return childPlans(target);
  return 2;
}

// --- the parent -------------------------------------------------------------

struct Outcome {
  std::string first, second, third, error;
  long peakKiB = 0;
};

// Runs one side in a child; its line is three tab-separated fields, or
// "error" and the reason.
Outcome spawn(const std::string& what, const std::string& target, int schools) {
  Outcome o;
  const ChildRun run = runSelf({"velka-compile-bench", "--child", what, target, std::to_string(schools)});
  o.peakKiB = run.peakKiB;
  const std::vector<std::string> f = childFields(run, 3, o.error);
  if (!f.empty()) o.first = f[0], o.second = f[1], o.third = f[2];
  return o;
}

struct Row {
  std::string engine;
  int schools = 0;
  std::vector<double> builders, reference;
  // Per run, the seconds of each step: the view and each builder; each
  // reference statement.
  std::vector<std::vector<double>> builderSteps, referenceSteps;
  long builderPeak = 0, referencePeak = 0;
  long long rows = 0;
  std::string error;
};

std::vector<double> splitTimings(const std::string& field) {
  std::vector<double> out;
  for (std::size_t at = 0; at < field.size();) {
    const std::size_t comma = std::min(field.find(',', at), field.size());
    out.push_back(std::atof(field.substr(at, comma - at).c_str()));
    at = comma + 1;
  }
  return out;
}

// The median of step i over the runs.
double stepMedian(const std::vector<std::vector<double>>& runs, std::size_t i) {
  std::vector<double> v;
  for (const auto& r : runs)
    if (i < r.size()) v.push_back(r[i]);
  return median(v);
}

void printSteps(const Row& r) {
  std::printf("\n%s, %s schools: seconds per step (median)\n", r.engine.c_str(), grouped(r.schools).c_str());
  std::printf("  %-22s %8.3f\n", "enrolment view", stepMedian(r.builderSteps, 0));
  for (std::size_t i = 0; i < std::size(kBuilders); ++i)
    std::printf("  %-22s %8.3f\n", kBuilders[i], stepMedian(r.builderSteps, i + 1));
  for (std::size_t i = 0; i < reportTables().size(); ++i)
    std::printf("  %-22s %8.3f\n", reportTables()[i].reference.toStdString().c_str(),
                stepMedian(r.referenceSteps, i));
}

}  // namespace
}  // namespace velka::bench::compile

int main(int argc, char** argv) {
  using namespace velka::bench;
  using namespace velka::bench::compile;
  QCoreApplication app(argc, argv);
  if (argc == 5 && std::strcmp(argv[1], "--child") == 0) return child(argv[2], argv[3], std::atoi(argv[4]));

  int schools = 20000, repeat = 3;
  bool steps = false, plans = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--steps") == 0) steps = true;
    else if (std::strcmp(argv[i], "--plans") == 0) plans = true;
    else if (const long long n = parseCount(argv[i]); n > 0)
      schools = static_cast<int>(std::max(900LL, n));
    else
      return std::fprintf(stderr, "usage: velka-compile-bench [schools] [--repeat N] [--steps] [--plans]\n"), 2;
  }
  const WorkDir dir("velka-compile-bench");
  if (dir.path().empty()) return std::fprintf(stderr, "cannot make a folder for the database files\n"), 1;
  std::vector<std::string> targets{"sqlite"};
  if (std::getenv("VELKA_BENCH_PG")) targets.push_back("pg");
  else std::printf("VELKA_BENCH_PG is not set: PostgreSQL is skipped.\n");

  std::vector<Row> rows;
  bool ok = true;
  for (int size : {schools / 10, schools})
    for (const std::string& engine : targets) {
      Row row;
      row.engine = engine == "pg" ? "PostgreSQL" : "SQLite";
      for (int r = 0; r < repeat && row.error.empty(); ++r) {
        const std::string target = engine == "pg" ? "pg" : dir.path() + "/state-" + std::to_string(size) + ".db";
        if (engine != "pg") removeDatabaseFile(target);
        const Outcome prepared = spawn("prepare", target, size);
        if (!prepared.error.empty()) { row.error = "prepare: " + prepared.error; break; }
        row.schools = std::atoi(prepared.first.c_str());
        const Outcome reference = spawn("reference", target, size);
        const Outcome builders = reference.error.empty() ? spawn("builders", target, size) : Outcome{};
        const Outcome compared = builders.error.empty() && reference.error.empty() ? spawn("compare", target, size) : Outcome{};
        if (!reference.error.empty()) row.error = "reference: " + reference.error;
        else if (!builders.error.empty()) row.error = "builders: " + builders.error;
        else if (!compared.error.empty()) row.error = "compare: " + compared.error;
        else if (compared.second != "0") row.error = "builders and reference differ: " + compared.third;
        if (!row.error.empty()) break;
        row.reference.push_back(std::atof(reference.second.c_str()));
        row.builders.push_back(std::atof(builders.second.c_str()));
        row.referenceSteps.push_back(splitTimings(reference.third));
        row.builderSteps.push_back(splitTimings(builders.third));
        row.referencePeak = std::max(row.referencePeak, reference.peakKiB);
        row.builderPeak = std::max(row.builderPeak, builders.peakKiB);
        row.rows = std::atoll(compared.first.c_str());
        if (plans && size == schools && r + 1 == repeat) {
          std::fflush(stdout);
          if (const Outcome p = spawn("plans", target, size); !p.error.empty()) row.error = "plans: " + p.error;
        }
      }
      ok = ok && row.error.empty();
      rows.push_back(row);
    }

  std::printf("\nAggregate builders of one year (15 builders and the enrolment view) beside one grouped\n"
              "INSERT ... SELECT per report table; median of %d runs, each side in a process of its own.\n\n",
              repeat);
  std::printf("%-11s %8s %10s %10s %10s %7s %12s %12s\n", "engine", "schools", "rows", "builders", "reference",
              "ratio", "peak build", "peak ref");
  for (const Row& r : rows) {
    if (!r.error.empty()) {
      std::printf("%-11s %8d  failed: %s\n", r.engine.c_str(), r.schools, r.error.c_str());
      continue;
    }
    const double b = median(r.builders), f = median(r.reference);
    std::printf("%-11s %8s %10s %9.3fs %9.3fs %6.2fx %12s %12s\n", r.engine.c_str(), grouped(r.schools).c_str(),
                grouped(r.rows).c_str(), b, f, f > 0 ? b / f : 0, mib(r.builderPeak).c_str(),
                mib(r.referencePeak).c_str());
  }
  // rows holds the tenth of the size first, then the size, each per engine.
  std::printf("\n");
  for (std::size_t e = 0; e < targets.size() && targets.size() + e < rows.size(); ++e) {
    const Row& small = rows[e];
    const Row& big = rows[targets.size() + e];
    if (!small.error.empty() || !big.error.empty()) continue;
    const double ratio = median(big.builders) / std::max(1e-9, median(big.reference));
    std::printf("%-11s builders / reference at %s schools = %.2f: %s %.2f, target %s\n", big.engine.c_str(),
                grouped(big.schools).c_str(), ratio, ratio <= kTargetRatio ? "within" : "OVER", kTargetRatio,
                ratio <= kTargetRatio ? "met" : "missed");
    const double growth = 100.0 * (big.builderPeak - small.builderPeak) / std::max(1L, small.builderPeak);
    std::printf("%-11s builders' peak %s at %s schools, %s at %s (%+.1f %%): %s %.0f %%, target %s\n",
                big.engine.c_str(),
                mib(big.builderPeak).c_str(), grouped(big.schools).c_str(), mib(small.builderPeak).c_str(),
                grouped(small.schools).c_str(), growth, growth <= kTargetPeakGrowth ? "within" : "OVER",
                kTargetPeakGrowth, growth <= kTargetPeakGrowth ? "met" : "missed");
  }
  if (steps)
    for (const Row& r : rows)
      if (r.error.empty()) printSteps(r);
  return ok ? 0 : 1;
}
