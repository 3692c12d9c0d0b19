#pragma once
// What both benchmarks share: each measurement runs in a child process (the
// program started again with its own arguments), so that the peak resident
// memory wait4() reports for it belongs to that one measurement; the
// numbers are printed grouped; the files go to a folder removed at the end.

#include <sqlite3.h>

#include <string>
#include <vector>

namespace velka::bench {

// Seconds on the monotonic clock.
double now();

// One child's output and peak.
struct ChildRun {
  std::string out;     // everything it printed on its standard output
  bool exitedOk = false;
  int status = 0;
  long peakKiB = 0;    // ru_maxrss
  std::string error;   // set when the child could not be started
};

// Starts this program again with `args` (args[0] is its name) and waits.
ChildRun runSelf(const std::vector<std::string>& args);

// A child's result: its last line split at tabs into `fields` fields (the
// last one takes the rest of the line). Empty, with `error` set, when the
// child could not be started, printed "error\t" and its reason at the start
// of a line (the reason runs to the end of the output), or ended without
// such a result.
std::vector<std::string> childFields(const ChildRun& run, std::size_t fields, std::string& error);

// The middle one of `v` once sorted (the upper of the two middle ones); 0
// for none.
double median(std::vector<double> v);

// 1234567 -> "1,234,567"
std::string grouped(long long v);
// 2048 (KiB) -> "2.0 MB"
std::string mib(long kib);
// "1,000,000", "1_000_000" and "1000000" read alike; -1 for anything else.
long long parseCount(std::string text);

// A new folder for the files of one run: under $VELKA_BENCH_DIR when set,
// else under $TMPDIR or /tmp. Removed with everything in it when the
// object goes. `path` is empty when it could not be made.
class WorkDir {
 public:
  explicit WorkDir(const char* prefix);
  ~WorkDir();
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Removes an SQLite file with its journal files.
void removeDatabaseFile(const std::string& file);

// The host, port, database and user a libpq connection string names ("" for
// what it leaves to libpq's defaults); false when it cannot be read.
struct PgTarget {
  std::string host, port, dbname, user;
};
bool parseConninfo(const std::string& conninfo, PgTarget& out);

// The current row of `st` as one line of COPY text (tab-separated, \N for
// NULL), appended to `out`.
void appendCopyRow(std::string& out, sqlite3_stmt* st, int columns);

}  // namespace velka::bench
