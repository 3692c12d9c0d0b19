// velka-bench: the pipeline engine beside each engine's own bulk path, on
// the same generated rows and the same machine.
//
//   velka-bench [rows] [--repeat N]
//
// rows: the source's schools (default 1,000,000). Every path runs N times
// (default 3) at that size and at a tenth of it; the table shows the median
// time and the highest peak memory. PostgreSQL is measured when
// VELKA_BENCH_PG holds a libpq connection string of a role that may create
// tables. Files go to a temporary folder ($VELKA_BENCH_DIR when set), which
// is removed at the end.
//
// Each measurement is a process of its own (this program started again with
// --child), so the peak resident memory that wait4() reports for it belongs
// to that one path and that one size, and nothing one path leaves behind
// (caches, allocator pools) flatters or burdens the next.
#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/bench/bench.h"
#include "tools/bench/common.h"

namespace velka::bench {
namespace {

// What a path is to the report.
enum class Role {
  Engine,     // the pipeline engine: measured against the fastest bulk path
  Bulk,       // a bulk path of the destination engine
  Reference,  // shown for comparison only (no target)
};

struct Path {
  const char* key;
  const char* engine;
  const char* label;
  bool pg;
  Role role;
  bool holdsAllRows;   // keeps every row in memory by design
};

// The minimum share of the fastest bulk path's speed the engine must reach.
constexpr double kTargetRatio = 0.9;

const Path kPaths[] = {
    {"sqlite-engine", "SQLite", "pipeline engine, source file direct", false, Role::Engine, false},
    {"sqlite-engine-odbc", "SQLite", "pipeline engine, source by ODBC data source", false, Role::Engine, false},
    {"sqlite-engine-driver", "SQLite", "pipeline engine, fetched by ODBC driver, by rows", false, Role::Reference,
     false},
    {"sqlite-engine-rows", "SQLite", "pipeline engine, rows one by one", false, Role::Reference, false},
    {"sqlite-bulk", "SQLite", "ATTACH + INSERT INTO ... SELECT", false, Role::Bulk, false},
    {"pg-engine", "PostgreSQL", "pipeline engine, source file direct", true, Role::Engine, false},
    {"pg-engine-odbc", "PostgreSQL", "pipeline engine, source by ODBC data source", true, Role::Engine, false},
    {"pg-copy", "PostgreSQL", "COPY FROM STDIN, streamed from the source", true, Role::Bulk, false},
    {"pg-copy-pre", "PostgreSQL", "COPY FROM STDIN, rows formatted beforehand", true, Role::Reference, true},
};

// --- the child ------------------------------------------------------------

int child(const std::string& key, const std::string& source, const std::string& dest, long long rows) {
  const char* pg = std::getenv("VELKA_BENCH_PG");
  const std::string conninfo = pg ? pg : "";
  Outcome o;
  if (key == "generate") o = generateSource(source, rows);
  else if (key == "sqlite-engine") o = sqliteEngine(source, dest, SourceBy::File);
  else if (key == "sqlite-engine-odbc") o = sqliteEngine(source, dest, SourceBy::DataSource);
  else if (key == "sqlite-engine-driver") o = sqliteEngine(source, dest, SourceBy::Driver);
  else if (key == "sqlite-engine-rows") o = sqliteEngine(source, dest, SourceBy::FileRowByRow);
  else if (key == "sqlite-bulk") o = sqliteBulk(source, dest);
  else if (key == "pg-engine") o = pgEngine(source, conninfo, SourceBy::File);
  else if (key == "pg-engine-odbc") o = pgEngine(source, conninfo, SourceBy::DataSource);
  else if (key == "pg-copy") o = pgCopyStreamed(source, conninfo);
  else if (key == "pg-copy-pre") o = pgCopyPreformatted(source, conninfo);
  else o.error = "no path named " + key;
  if (!o.error.empty()) {
    std::replace(o.error.begin(), o.error.end(), '\n', ' ');
    std::printf("error\t%s\n", o.error.c_str());
    return 1;
  }
  std::printf("%lld\t%.6f\t%s\n", o.rows, o.seconds, o.fingerprint.c_str());
  return 0;
}

// --- the parent -----------------------------------------------------------

struct Run {
  Outcome outcome;
  long peakKiB = 0;
};

// Starts this program again as a child for one measurement and waits for it.
Run measure(const std::string& key, const std::string& source, const std::string& dest, long long rows) {
  Run run;
  const ChildRun child = runSelf({"velka-bench", "--child", key, source, dest, std::to_string(rows)});
  run.peakKiB = child.peakKiB;
  const std::vector<std::string> f = childFields(child, 3, run.outcome.error);
  if (!f.empty()) {
    run.outcome.rows = std::atoll(f[0].c_str());
    run.outcome.seconds = std::atof(f[1].c_str());
    run.outcome.fingerprint = f[2];
  }
  return run;
}

struct Summary {
  bool ok = false;
  std::string error;
  double seconds = 0;  // median
  long long rows = 0;
  long peakKiB = 0;    // highest of the runs
  std::string fingerprint;
  double rate() const { return seconds > 0 ? rows / seconds : 0; }
};

Summary summarize(const std::vector<Run>& runs) {
  Summary s;
  std::vector<double> secs;
  for (const Run& r : runs) {
    if (!r.outcome.error.empty()) {
      s.error = r.outcome.error;
      return s;
    }
    secs.push_back(r.outcome.seconds);
    s.peakKiB = std::max(s.peakKiB, r.peakKiB);
    s.rows = r.outcome.rows;
    if (s.fingerprint.empty()) s.fingerprint = r.outcome.fingerprint;
    else if (s.fingerprint != r.outcome.fingerprint) s.fingerprint = "differs from run to run";
  }
  if (secs.empty()) return s;
  s.seconds = median(secs);
  s.ok = true;
  return s;
}

void dropPgTable(const std::string& conninfo) {
  PGconn* c = PQconnectdb(conninfo.c_str());
  if (PQstatus(c) == CONNECTION_OK) {
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    PQclear(PQexec(c, (std::string("Drop Table If Exists ") + kDestTable).c_str()));
  }
  PQfinish(c);
}

int usage() {
  std::fprintf(stderr,
               "usage: velka-bench [rows] [--repeat N]\n"
               "  rows      schools in the generated source (default 1,000,000)\n"
               "  --repeat  runs of every path at every size (default 3; the median is shown)\n"
               "  VELKA_BENCH_PG=<libpq connection string> also measures PostgreSQL\n");
  return 2;
}

int parent(int argc, char** argv) {
  long long rows = 1'000'000;
  int repeat = 3;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--repeat" && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else if (a == "-h" || a == "--help") {
      return usage();
    } else {
      rows = parseCount(a);
      if (rows < 10) return usage();
    }
  }
  const char* pgEnv = std::getenv("VELKA_BENCH_PG");
  const std::string conninfo = pgEnv ? pgEnv : "";
  const bool withPg = !conninfo.empty();

  const WorkDir work("velka-bench");
  if (work.path().empty()) {
    std::fprintf(stderr, "velka-bench: cannot make a temporary folder: %s\n", std::strerror(errno));
    return 1;
  }
  const std::string& dir = work.path();

  const std::vector<long long> sizes = {rows, rows / 10};
  std::map<long long, std::string> sources;
  std::map<long long, Run> generated;
  for (long long n : sizes) {
    sources[n] = dir + "/source-" + std::to_string(n) + ".db";
    std::fprintf(stderr, "velka-bench: generating a source of %s rows ...\n", grouped(n).c_str());
    generated[n] = measure("generate", sources[n], "-", n);
    if (!generated[n].outcome.error.empty()) {
      std::fprintf(stderr, "velka-bench: generating the source failed: %s\n", generated[n].outcome.error.c_str());
      return 1;
    }
  }

  // Runs of one path interleave with the others' so that a slow moment of
  // the machine does not fall on one path alone.
  std::map<std::pair<std::string, long long>, std::vector<Run>> runs;
  for (long long n : sizes) {
    for (int r = 0; r < repeat; ++r) {
      for (const Path& p : kPaths) {
        if (p.pg && !withPg) continue;
        std::fprintf(stderr, "velka-bench: %s, %s rows, run %d of %d ...\n", p.key, grouped(n).c_str(), r + 1,
                     repeat);
        const std::string dest = p.pg ? "-" : dir + "/dest-" + p.key + ".db";
        Run run = measure(p.key, sources[n], dest, n);
        if (!run.outcome.error.empty())
          std::fprintf(stderr, "velka-bench: %s failed: %s\n", p.key, run.outcome.error.c_str());
        runs[{p.key, n}].push_back(run);
        removeDatabaseFile(dest);
      }
    }
  }
  if (withPg) dropPgTable(conninfo);

  // --- the report ---
  const long long small = sizes[1];
  std::printf("\nvelka-bench: %s source rows (a school table of 11 columns), %d run%s of every path\n",
              grouped(rows).c_str(), repeat, repeat == 1 ? "" : "s");
  std::printf("in a process of its own; median time, highest peak resident memory (wait4 maxrss).\n");
  std::printf("Source: SQLite file of %s bytes, generated in %.1f s.\n\n",
              grouped(std::atoll(generated[rows].outcome.fingerprint.c_str())).c_str(),
              generated[rows].outcome.seconds);

  const std::string bigHead = "peak @ " + grouped(rows);
  const std::string smallHead = "peak @ " + grouped(small);
  std::printf("%-11s %-47s %11s %9s %15s %15s %13s\n", "destination", "path", "rows/s", "seconds", bigHead.c_str(),
              smallHead.c_str(), "rows/s @ 1/10");
  std::printf("%s\n", std::string(11 + 1 + 47 + 1 + 11 + 1 + 9 + 1 + 15 + 1 + 15 + 1 + 13, '-').c_str());

  bool allOk = true;
  std::map<std::string, std::string> fingerprints;  // size -> first fingerprint
  bool sameRows = true;
  std::vector<std::string> verdicts, memory;
  for (const char* engine : {"SQLite", "PostgreSQL"}) {
    if (std::string(engine) == "PostgreSQL" && !withPg) {
      std::printf("%-11s skipped: set VELKA_BENCH_PG to a libpq connection string to measure it\n", engine);
      std::printf("%-11s (scripts/pg-test-server start gives a throwaway server; see tools/bench/README.md)\n", "");
      continue;
    }
    double bulkRate = 0;
    std::string bulkName;
    struct EngineRow {
      const char* label;
      double rate;
      long big, small;
    };
    std::vector<EngineRow> engines;
    for (const Path& p : kPaths) {
      if (std::string(p.engine) != engine) continue;
      const Summary big = summarize(runs[{p.key, rows}]);
      const Summary little = summarize(runs[{p.key, small}]);
      if (!big.ok || !little.ok) {
        allOk = false;
        std::printf("%-11s %-47s failed: %s\n", engine, p.label, (big.ok ? little.error : big.error).c_str());
        continue;
      }
      std::printf("%-11s %-47s %11s %9.2f %15s %15s %13s%s\n", engine, p.label,
                  grouped(static_cast<long long>(big.rate())).c_str(), big.seconds, mib(big.peakKiB).c_str(),
                  mib(little.peakKiB).c_str(), grouped(static_cast<long long>(little.rate())).c_str(),
                  p.holdsAllRows ? "  *" : "");
      for (const Summary* s : {&big, &little}) {
        std::string& first = fingerprints[std::to_string(s->rows)];
        if (s->rows != (s == &big ? rows : small)) sameRows = false;
        if (first.empty()) first = s->fingerprint;
        else if (first != s->fingerprint) sameRows = false;
      }
      if (p.role == Role::Engine) {
        engines.push_back({p.label, big.rate(), big.peakKiB, little.peakKiB});
      } else if (p.role == Role::Bulk && big.rate() > bulkRate) {
        bulkRate = big.rate();
        bulkName = p.label;
      }
    }
    for (const EngineRow& e : engines) {
      if (bulkRate <= 0) break;
      const double ratio = e.rate / bulkRate;
      char line[320];
      std::snprintf(line, sizeof line, "%-11s %s / fastest bulk path (%s) = %.2f: %s", engine, e.label,
                    bulkName.c_str(), ratio, ratio >= kTargetRatio ? "target (0.9) met" : "BELOW 0.9, target missed");
      verdicts.push_back(line);
      const long grown = e.big - e.small;
      const bool flat = e.big <= e.small * 11 / 10 + 2048;
      std::snprintf(line, sizeof line, "%-11s %s: peak %s with %s rows, %s with %s rows (%+.1f MB for 9x the rows): %s",
                    engine, e.label, mib(e.big).c_str(), grouped(rows).c_str(), mib(e.small).c_str(),
                    grouped(small).c_str(), grown / 1024.0,
                    flat ? "does not grow with the row count" : "GROWS with the row count");
      memory.push_back(line);
    }
  }
  std::printf("\n");
  for (const std::string& v : verdicts) std::printf("%s\n", v.c_str());
  for (const std::string& m : memory) std::printf("%s\n", m.c_str());
  if (withPg)
    std::printf("* keeps every row in memory before its clock starts (the server's ingest alone): its peak grows "
                "with the rows by design.\n");
  std::printf("Same rows: %s\n", sameRows ? "every path wrote the same rows (count, sums, lowest and highest code)"
                                          : "NO, the paths wrote different rows");
  return allOk && sameRows ? 0 : 1;
}

}  // namespace
}  // namespace velka::bench

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "--child") == 0)
    return velka::bench::child(argv[2], argv[3], argv[4], std::atoll(argv[5]));
  return velka::bench::parent(argc, argv);
}
