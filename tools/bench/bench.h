#pragma once
// velka-bench: what the parent process (main.cpp) and the measuring child
// processes (paths.cpp, source.cpp) share. Each path runs in a process of
// its own so that its peak resident memory is its own and nothing else's.

#include <string>
#include <vector>

namespace velka::bench {

// The district the generated export belongs to; its code prefixes every
// code the pipeline writes, as in the state database's location tables.
constexpr const char* kDistrictCode = "2301";

// The generated school table of the export and the state table it goes to.
constexpr const char* kSourceTable = "Bench_School";
constexpr const char* kDestTable = "VELKA_BENCH_SCHOOL";

// The destination columns, in select-list order.
const std::vector<std::string>& destColumns();
// "SchCd, SchName, ..."
std::string destColumnList();
// Create Table text for the destination (the same text on both engines).
std::string destCreate();
// The source selection. `schema` prefixes the source tables ("src." when
// the source is attached to the destination's session).
std::string sourceSelect(const std::string& schema = {});
// The replace scope, as the real pipelines of the district's tables have it.
constexpr const char* kScope = "Substr(SchCd, 1, 4) = ?";
constexpr const char* kScopeValues = "Select DistCd From Tavo2k_District";
// A summary of the destination's rows that two paths writing the same rows
// give alike (count, sums, lowest and highest code).
constexpr const char* kFingerprint =
    "Select Count(*), Sum(SchCat), Sum(EstdYear), Count(ClRooms), Sum(Length(SchName)), Min(SchCd), Max(SchCd) "
    "From VELKA_BENCH_SCHOOL";

// What one child reports back: the rows it wrote, the timed seconds and the
// fingerprint of the destination afterwards; `error` when it failed.
struct Outcome {
  long long rows = 0;
  double seconds = 0;
  std::string fingerprint;
  std::string error;
};

// Writes a fresh source file of `rows` schools (deterministic data).
Outcome generateSource(const std::string& file, long long rows);

// How the pipeline engine's source session reaches the source file.
enum class SourceBy {
  File,        // an SQLite profile on the file
  DataSource,  // an ODBC data source naming the file, as the transfer reaches its export
  Driver,      // the same data source, every row fetched through the SQLite ODBC driver and written one by one
  FileRowByRow,  // as File, but SQLite to SQLite the rows go one by one (no copy in one statement)
};

// The measured paths. `dest` is a destination file path for SQLite and a
// libpq connection string for PostgreSQL.
Outcome sqliteEngine(const std::string& source, const std::string& dest, SourceBy by);
Outcome sqliteBulk(const std::string& source, const std::string& dest);
Outcome pgEngine(const std::string& source, const std::string& conninfo, SourceBy by);
Outcome pgCopyStreamed(const std::string& source, const std::string& conninfo);
Outcome pgCopyPreformatted(const std::string& source, const std::string& conninfo);

}  // namespace velka::bench
