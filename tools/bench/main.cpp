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
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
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

extern char** environ;

namespace velka::bench {
namespace {

struct Path {
  const char* key;
  const char* engine;
  const char* label;
  bool pg;
  bool isEngine;       // the pipeline engine (else a bulk path it is measured against)
  bool holdsAllRows;   // keeps every row in memory by design
};

const Path kPaths[] = {
    {"sqlite-engine", "SQLite", "pipeline engine (Pipe::start)", false, true, false},
    {"sqlite-bulk", "SQLite", "ATTACH + INSERT INTO ... SELECT", false, false, false},
    {"pg-engine", "PostgreSQL", "pipeline engine (Pipe::start)", true, true, false},
    {"pg-copy", "PostgreSQL", "COPY FROM STDIN, streamed from the source", true, false, false},
    {"pg-copy-pre", "PostgreSQL", "COPY FROM STDIN, rows formatted beforehand", true, false, true},
};

// --- the child ------------------------------------------------------------

int child(const std::string& key, const std::string& source, const std::string& dest, long long rows) {
  const char* pg = std::getenv("VELKA_BENCH_PG");
  const std::string conninfo = pg ? pg : "";
  Outcome o;
  if (key == "generate") o = generateSource(source, rows);
  else if (key == "sqlite-engine") o = sqliteEngine(source, dest);
  else if (key == "sqlite-bulk") o = sqliteBulk(source, dest);
  else if (key == "pg-engine") o = pgEngine(source, conninfo);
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
  int fds[2];
  if (pipe(fds) != 0) {
    run.outcome.error = "pipe: " + std::string(std::strerror(errno));
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  const std::string rowText = std::to_string(rows);
  std::vector<std::string> args = {"velka-bench", "--child", key, source, dest, rowText};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    run.outcome.error = "cannot start a child: " + std::string(std::strerror(rc));
    return run;
  }
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  rusage ru{};
  while (wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
  }
  run.peakKiB = ru.ru_maxrss;

  while (!out.empty() && out.back() == '\n') out.pop_back();
  const std::size_t t1 = out.find('\t');
  const std::size_t t2 = t1 == std::string::npos ? t1 : out.find('\t', t1 + 1);
  if (out.rfind("error\t", 0) == 0) {
    run.outcome.error = out.substr(6);
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || t2 == std::string::npos) {
    run.outcome.error = "the child ended without a result (status " + std::to_string(status) + ")";
  } else {
    run.outcome.rows = std::atoll(out.substr(0, t1).c_str());
    run.outcome.seconds = std::atof(out.substr(t1 + 1, t2 - t1 - 1).c_str());
    run.outcome.fingerprint = out.substr(t2 + 1);
  }
  return run;
}

// 1234567 -> "1,234,567"
std::string grouped(long long v) {
  const std::string digits = std::to_string(v);
  std::string out;
  const std::size_t lead = digits[0] == '-' ? 1 : 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > lead && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string mib(long kib) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f MB", kib / 1024.0);
  return b;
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
  std::sort(secs.begin(), secs.end());
  s.seconds = secs[secs.size() / 2];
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
      a.erase(std::remove_if(a.begin(), a.end(), [](char c) { return c == ',' || c == '_'; }), a.end());
      char* end = nullptr;
      rows = std::strtoll(a.c_str(), &end, 10);
      if (a.empty() || *end || rows < 10) return usage();
    }
  }
  const char* pgEnv = std::getenv("VELKA_BENCH_PG");
  const std::string conninfo = pgEnv ? pgEnv : "";
  const bool withPg = !conninfo.empty();

  std::string dir;
  if (const char* d = std::getenv("VELKA_BENCH_DIR"); d && *d) {
    dir = std::string(d) + "/velka-bench." + std::to_string(getpid());
    std::filesystem::create_directories(dir);
  } else {
    std::string tmpl = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : "/tmp") + "/velka-bench.XXXXXX";
    if (!mkdtemp(tmpl.data())) {
      std::fprintf(stderr, "velka-bench: cannot make a temporary folder: %s\n", std::strerror(errno));
      return 1;
    }
    dir = tmpl;
  }
  struct Cleanup {
    std::string dir;
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  } cleanup{dir};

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
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(dest + suffix, ec);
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
  std::printf("%-11s %-44s %11s %9s %15s %15s %13s\n", "destination", "path", "rows/s", "seconds", bigHead.c_str(),
              smallHead.c_str(), "rows/s @ 1/10");
  std::printf("%s\n", std::string(11 + 1 + 44 + 1 + 11 + 1 + 9 + 1 + 15 + 1 + 15 + 1 + 13, '-').c_str());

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
    double engineRate = 0, bulkRate = 0;
    std::string bulkName;
    long engineBig = 0, engineSmall = 0;
    for (const Path& p : kPaths) {
      if (std::string(p.engine) != engine) continue;
      const Summary big = summarize(runs[{p.key, rows}]);
      const Summary little = summarize(runs[{p.key, small}]);
      if (!big.ok || !little.ok) {
        allOk = false;
        std::printf("%-11s %-44s failed: %s\n", engine, p.label, (big.ok ? little.error : big.error).c_str());
        continue;
      }
      std::printf("%-11s %-44s %11s %9.2f %15s %15s %13s%s\n", engine, p.label,
                  grouped(static_cast<long long>(big.rate())).c_str(), big.seconds, mib(big.peakKiB).c_str(),
                  mib(little.peakKiB).c_str(), grouped(static_cast<long long>(little.rate())).c_str(),
                  p.holdsAllRows ? "  *" : "");
      for (const Summary* s : {&big, &little}) {
        std::string& first = fingerprints[std::to_string(s->rows)];
        if (s->rows != (s == &big ? rows : small)) sameRows = false;
        if (first.empty()) first = s->fingerprint;
        else if (first != s->fingerprint) sameRows = false;
      }
      if (p.isEngine) {
        engineRate = big.rate();
        engineBig = big.peakKiB;
        engineSmall = little.peakKiB;
      } else if (big.rate() > bulkRate) {
        bulkRate = big.rate();
        bulkName = p.label;
      }
    }
    if (engineRate > 0 && bulkRate > 0) {
      const double ratio = engineRate / bulkRate;
      char line[256];
      std::snprintf(line, sizeof line, "%-11s engine / fastest bulk path (%s) = %.2f: %s", engine, bulkName.c_str(),
                    ratio, ratio >= 0.5 ? "at least half, target met" : "BELOW HALF, target missed");
      verdicts.push_back(line);
      const long grown = engineBig - engineSmall;
      const bool flat = engineBig <= engineSmall * 11 / 10 + 2048;
      std::snprintf(line, sizeof line,
                    "%-11s engine peak %s with %s rows, %s with %s rows (%+.1f MB for 9x the rows): %s", engine,
                    mib(engineBig).c_str(), grouped(rows).c_str(), mib(engineSmall).c_str(), grouped(small).c_str(),
                    grown / 1024.0, flat ? "does not grow with the row count" : "GROWS with the row count");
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
