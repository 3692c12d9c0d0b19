/*
 * Starts the running program again as a child, captures its standard output and peak memory, and
 * turns its last line into fields; around that sit helpers for number formatting, scratch files
 * and COPY text. A measurement passes from runSelf, which gathers output, exit status and peak, to
 * childFields, which decides whether the run gave a usable result. The failures checked for come
 * back as values (an error text, an empty path, -1 or false).
 */
#include "tools/bench/common.h"

#include <libpq-fe.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "runtime/db/postgres/copy_text.h"

extern char** environ;

namespace velka::bench {

double now() {
  // The clock's epoch is arbitrary, so only the difference of two calls means anything.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ChildRun runSelf(const std::vector<std::string>& args) {
  ChildRun run;
  int fds[2];
  if (pipe(fds) != 0) {
    run.error = "pipe: " + std::string(std::strerror(errno));
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  // posix_spawn wants writable char pointers, so argv points into this copy, which must outlive
  // the call.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The child inherits environ, so variables such as VELKA_BENCH_PG reach it, and its standard
  // error stays the parent's. posix_spawn returns the error number instead of setting errno.
  const int rc = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before reading: while it is open, read() never sees end of
  // file.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    run.error = "cannot start a child: " + std::string(std::strerror(rc));
    return run;
  }
  char buf[4096];
  ssize_t n;
  // Reads to end of file before waiting; a child with more output than the pipe holds would
  // otherwise block while the parent waits for it.
  while ((n = read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) run.out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  rusage ru{};
  while (wait4(pid, &run.status, 0, &ru) < 0 && errno == EINTR) {
  }
  run.peakKiB = ru.ru_maxrss;
  run.exitedOk = WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
  while (!run.out.empty() && run.out.back() == '\n') run.out.pop_back();
  return run;
}

std::vector<std::string> childFields(const ChildRun& run, std::size_t fields, std::string& error) {
  if (!run.error.empty()) return error = run.error, std::vector<std::string>{};
  const std::string& out = run.out;
  // A child may report an error and still exit with 0, so the text is searched before the status
  // counts. For "x\nerror\tfull" reason is 1, the next tab is at 7, and error becomes "full".
  const std::size_t reason = out.rfind("error\t", 0) == 0 ? 0 : out.find("\nerror\t");
  if (reason != std::string::npos) {
    error = out.substr(out.find('\t', reason) + 1);
    return {};
  }
  const std::size_t nl = out.rfind('\n');
  const std::string last = nl == std::string::npos ? out : out.substr(nl + 1);
  std::vector<std::string> cells;
  for (std::size_t at = 0; fields > 0;) {
    // The last field is not searched for tabs: with 3 fields, "5\t0.1\ta\tb" gives "5", "0.1" and
    // "a\tb". Too few tabs end the loop early, and the count check below rejects the line.
    const std::size_t tab = cells.size() + 1 == fields ? std::string::npos : last.find('\t', at);
    if (tab == std::string::npos) {
      cells.push_back(last.substr(at));
      break;
    }
    cells.push_back(last.substr(at, tab - at));
    at = tab + 1;
  }
  if (!run.exitedOk || cells.size() != fields) {
    error = "the child ended without a result (status " + std::to_string(run.status) + ")";
    return {};
  }
  return cells;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string grouped(long long v) {
  const std::string digits = std::to_string(v);
  std::string out;
  const std::size_t lead = digits[0] == '-' ? 1 : 0;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // Comparing with lead keeps a comma from following the sign: -123456 gives "-123,456", not
    // "-,123,456".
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

long long parseCount(std::string a) {
  a.erase(std::remove_if(a.begin(), a.end(), [](char c) { return c == ',' || c == '_'; }), a.end());
  // Without this check strtoll would read empty text, or a lone ",", as a valid 0.
  if (a.empty()) return -1;
  char* end = nullptr;
  const long long v = std::strtoll(a.c_str(), &end, 10);
  return *end ? -1 : v;
}

WorkDir::WorkDir(const char* prefix) {
  const char* base = std::getenv("VELKA_BENCH_DIR");
  if (!base || !*base) base = std::getenv("TMPDIR");
  if (!base || !*base) base = "/tmp";
  std::error_code ec;
  std::filesystem::create_directories(base, ec);
  std::string tmpl = std::string(base) + "/" + prefix + ".XXXXXX";
  // mkdtemp fills in the X's in place; path_ is set only on success, so the destructor removes
  // nothing it did not create.
  if (mkdtemp(tmpl.data())) path_ = tmpl;
}

WorkDir::~WorkDir() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void removeDatabaseFile(const std::string& file) {
  std::error_code ec;
  // A journal left beside a deleted database could be applied to a new one of the same name. Files
  // that do not exist are no error.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(file + suffix, ec);
}

bool parseConninfo(const std::string& conninfo, PgTarget& out) {
  char* err = nullptr;
  PQconninfoOption* opts = PQconninfoParse(conninfo.c_str(), &err);
  PQfreemem(err);
  if (!opts) return false;
  for (PQconninfoOption* o = opts; o->keyword; ++o) {
    // Options the string leaves out have a null value; out keeps what it held for them.
    if (!o->val) continue;
    const std::string k = o->keyword;
    if (k == "host") out.host = o->val;
    else if (k == "port") out.port = o->val;
    else if (k == "dbname") out.dbname = o->val;
    else if (k == "user") out.user = o->val;
  }
  PQconninfoFree(opts);
  return true;
}

void appendCopyRow(std::string& out, sqlite3_stmt* st, int columns) {
  char num[32];
  for (int i = 0; i < columns; ++i) {
    if (i) out += '\t';
    sqlite3_value* v = sqlite3_column_value(st, i);
    switch (sqlite3_value_type(v)) {
      case SQLITE_NULL: out += "\\N"; break;
      case SQLITE_INTEGER: {
        // The longest 64-bit integer takes 20 characters, so num always suffices; to_chars adds no
        // terminator, hence the end pointer.
        const auto r = std::to_chars(num, num + sizeof num, sqlite3_value_int64(v));
        out.append(num, r.ptr);
        break;
      }
      default:
        rt::db::postgres::appendCopyText(out, reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                         sqlite3_value_bytes(v));
    }
  }
  out += '\n';
}

}  // namespace velka::bench
