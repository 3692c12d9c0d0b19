/*
 * Opens libpq sessions and runs statements on them, turning libpq results into Result values.
 * Statements go through settle() before they are sent, so that a streamed query's rows are off the
 * wire and a COPY in progress is not disturbed. With a transaction open, guarded(), query() and
 * describeTypes() set the same savepoint name; guarded() sends it in a pipeline, the other two
 * through command(). lastInTransaction_ is brought up to date around statements because
 * inTransaction() falls back on it while libpq reports a running command. Error texts come from
 * failure(), which prefers the result's own fields to the connection's message.
 */
#include "runtime/db/postgres/connection.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstring>

#include <poll.h>

#include "runtime/db/postgres/query.h"
#include "runtime/db/postgres/writer.h"

namespace rt::db::postgres {
namespace {

const char* const kSavepoint = "velka_sp";

// libpq ends its messages with a newline and returns null for an error field that is absent; both
// are evened out here, null becoming an empty text.
std::string trimmedMessage(const char* m) {
  std::string s = m ? m : "";
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

// SQLSTATE as a number: "23505" -> 23505; codes with letters ("42P01")
// read in base 36 so each still maps to one number.
long long sqlstateCode(const char* state) {
  if (!state || !*state) return 0;
  long long v = 0;
  bool digits = true;
  // One letter anywhere switches the whole code to base 36, so the base has to be settled before
  // the first character is converted.
  for (const char* p = state; *p; ++p) digits = digits && std::isdigit(static_cast<unsigned char>(*p));
  for (const char* p = state; *p; ++p) {
    const int d = std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0'
                                                                : std::toupper(static_cast<unsigned char>(*p)) - 'A' + 10;
    // "42P01" has P as 25 and runs 4, 146, 5281, 190116, 6844177.
    v = v * (digits ? 10 : 36) + d;
  }
  return v;
}

void ignoreNotice(void*, const char*) {}

// PQresultStatus reads a null result as PGRES_FATAL_ERROR, so callers may pass null and get false.
bool succeeded(const PGresult* res) {
  const ExecStatusType s = PQresultStatus(res);
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

long long touched(const PGresult* res) {
  const char* n = PQcmdTuples(const_cast<PGresult*>(res));
  // The count is an empty string for commands that have none, such as CREATE TABLE, and reads as
  // 0; "INSERT 0 3" gives 3.
  return n && *n ? std::atoll(n) : 0;
}

}  // namespace

Result failure(PGconn* conn, const PGresult* res, std::string_view sql) {
  // A null result skips this branch and takes the connection's message, which is where a failed
  // send leaves its reason.
  if (res && PQresultStatus(res) == PGRES_FATAL_ERROR) {
    std::string text = trimmedMessage(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY));
    const std::string detail = trimmedMessage(PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL));
    if (!detail.empty()) text += " (" + detail + ")";
    // Errors that libpq raises itself, such as a lost connection, carry no separate fields: the
    // whole message is used, and the missing SQLSTATE becomes code 0.
    if (text.empty()) text = trimmedMessage(PQresultErrorMessage(res));
    return Result::failure(text, std::string(sql), sqlstateCode(PQresultErrorField(res, PG_DIAG_SQLSTATE)));
  }
  std::string text = trimmedMessage(PQerrorMessage(conn));
  if (text.empty()) text = res ? "unexpected result: " + std::string(PQresStatus(PQresultStatus(res))) : "no result";
  return Result::failure(text, std::string(sql));
}

// The pointers are borrowed: texts from `values`, other kinds from numbers_. Both must stay
// unchanged until the statement has been sent, and the next set() invalidates what values() gave.
void Params::set(const std::vector<Value>& values) {
  const std::size_t n = values.size();
  // Grown before the loop, since a resize within it could move strings whose c_str() is already in
  // ptr_. It does not shrink, which keeps the strings' buffers for later rows.
  if (numbers_.size() < n) numbers_.resize(n);
  ptr_.resize(n);
  len_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Value& v = values[i];
    switch (v.kind()) {
      case Value::Kind::Null:
        ptr_[i] = nullptr;
        len_[i] = 0;
        break;
      case Value::Kind::Text:
        ptr_[i] = v.text().c_str();
        len_[i] = static_cast<int>(v.text().size());
        break;
      default:
        numbers_[i] = v.toText();
        ptr_[i] = numbers_[i].c_str();
        len_[i] = static_cast<int>(numbers_[i].size());
    }
  }
}

std::unique_ptr<Connection> open(const Login& login, Result& r) {
  std::vector<const char*> keys, values;
  for (const auto& [k, v] : login.params) {
    // A keyword left out makes libpq use its own default, for example from the environment.
    if (v.empty()) continue;
    keys.push_back(k.c_str());
    values.push_back(v.c_str());
  }
  keys.push_back(nullptr);
  values.push_back(nullptr);
  // The key and value pointers refer to strings in `login`, which has to live until this call
  // returns.
  PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 1);
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    // A failed connection is still an object to be freed, with the reason inside it; null means
    // that not even that could be allocated. PQfinish accepts null.
    r = Result::failure(conn ? trimmedMessage(PQerrorMessage(conn)) : "out of memory");
    PQfinish(conn);
    return nullptr;
  }
  // NOTICEs (drop cascades ..., relation exists, skipping) are not errors.
  PQsetNoticeProcessor(conn, ignoreNotice, nullptr);
  if (PQsetClientEncoding(conn, "UTF8") != 0) {
    r = Result::failure(trimmedMessage(PQerrorMessage(conn)));
    PQfinish(conn);
    return nullptr;
  }
  // From here `c` owns the connection: the early returns below close it through the destructor and
  // must not call PQfinish themselves.
  auto c = std::make_unique<PgConnection>(conn);
  if (!login.schema.empty()) {
    // Quoting keeps the schema's case and special characters: Sales gives SET search_path TO
    // "Sales", public, where the bare name would fold to sales.
    char* id = PQescapeIdentifier(conn, login.schema.data(), login.schema.size());
    if (!id) {
      r = Result::failure(trimmedMessage(PQerrorMessage(conn)));
      return nullptr;
    }
    const std::string path = "SET search_path TO " + std::string(id) + ", public";
    PQfreemem(id);
    r = c->command(path);
    if (!r.ok()) return nullptr;
  }
  for (const char* setup : dialect().sessionSetup) {
    r = c->command(setup);
    if (!r.ok()) return nullptr;
  }
  // Clears whatever the caller's `r` held before, as neither step above need have assigned it.
  r = {};
  return c;
}

PgConnection::~PgConnection() {
  // Children let go while the connection still exists. An orphan() must not call release(), which
  // would erase from the list this loop is walking.
  for (Child* c : children_) c->orphan();
  PQfreeCancel(cancel_);
  PQfinish(conn_);
}

// True means that the request reached the server, not that the statement has stopped; its outcome
// still has to be read from the statement's own result.
bool PgConnection::cancel() {
  char why[256];
  return cancel_ && PQcancel(cancel_, why, sizeof why) == 1;
}

void PgConnection::awaitResult() {
  // Without a hook there is nothing to call meanwhile, and the PQgetResult that follows may simply
  // block.
  if (!waiting_) return;
  using Clock = std::chrono::steady_clock;
  constexpr auto kEvery = std::chrono::milliseconds(50);
  auto last = Clock::now();
  while (PQisBusy(conn_)) {
    pollfd p{PQsocket(conn_), POLLIN, 0};
    if (p.fd < 0) return;
    ::poll(&p, 1, static_cast<int>(kEvery.count()));
    // A broken connection: PQgetResult then says so.
    if (!PQconsumeInput(conn_)) return;
    // Incoming data ends the poll early, so the time is checked as well; otherwise a fast stream
    // would call the hook for every packet.
    if (Clock::now() - last >= kEvery) {
      waiting_();
      last = Clock::now();
    }
  }
}

Result PgConnection::describe(std::string_view sql, std::vector<ColumnInfo>& columns) {
  columns.clear();
  std::vector<TypedColumn> typed;
  const Result r = describeTypes(sql, typed);
  // After a failure `typed` is empty, so `columns` stays empty too.
  for (TypedColumn& t : typed) {
    ColumnInfo c;
    c.name = std::move(t.name);
    c.kind = columnKind(t.type);
    columns.push_back(std::move(c));
  }
  return r;
}

Result PgConnection::describeTypes(std::string_view sql, std::vector<TypedColumn>& columns) {
  columns.clear();
  Result r = settle();
  if (!r.ok()) return r;
  // A statement that does not prepare would abort an open transaction. Not
  // guarded(): the savepoint's release is a statement of its own, which
  // would take the place of the unnamed one before it is described.
  const bool sp = inTransaction();
  if (sp && !(r = command(std::string("SAVEPOINT ") + kSavepoint)).ok()) return r;
  const std::string text = dollarPlaceholders(sql);
  // An empty name replaces the previous unnamed statement, so nothing needs deallocating; with no
  // parameter types given, the server infers them.
  PGresult* res = PQprepare(conn_, "", text.c_str(), 0, nullptr);
  if (PQresultStatus(res) != PGRES_COMMAND_OK) r = failure(conn_, res, sql);
  PQclear(res);
  if (r.ok()) {
    res = PQdescribePrepared(conn_, "");
    if (PQresultStatus(res) != PGRES_COMMAND_OK) {
      r = failure(conn_, res, sql);
    } else {
      for (int i = 0; i < PQnfields(res); ++i) columns.push_back({PQfname(res, i), PQftype(res, i), PQfmod(res, i)});
    }
    PQclear(res);
  }
  if (sp) {
    // ROLLBACK TO keeps the savepoint itself, so it is released as well; otherwise one more would
    // pile up in the transaction with each failed describe.
    const Result end = command(r.ok() ? std::string("RELEASE SAVEPOINT ") + kSavepoint
                                      : std::string("ROLLBACK TO SAVEPOINT ") + kSavepoint + "; RELEASE SAVEPOINT " +
                                            kSavepoint);
    if (r.ok() && !end.ok()) r = end;
  }
  lastInTransaction_ = inTransaction();
  if (!r.ok()) columns.clear();
  return r;
}

void PgConnection::release(Child* c) { children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end()); }

Result PgConnection::settle() {
  if (copying_) return Result::failure("a bulk write (COPY) holds this session until it is finished");
  // Draining here would not help: a COPY ends only when its writer finishes it.
  if (streaming_) streaming_->drain();
  return {};
}

Result PgConnection::command(const std::string& sql) {
  Result r = settle();
  if (!r.ok()) return r;
  // PQexec takes several commands separated by semicolons, which the rollback-and-release text
  // relies on. Rows in the result are dropped.
  PGresult* res = PQexec(conn_, sql.c_str());
  if (!succeeded(res)) r = failure(conn_, res, sql);
  PQclear(res);
  lastInTransaction_ = inTransaction();
  return r;
}

Result PgConnection::scalar(const std::string& sql, std::string& out) {
  Result r = settle();
  if (!r.ok()) return r;
  PGresult* res = PQexec(conn_, sql.c_str());
  // Exactly one row is required. An SQL NULL arrives as an empty text, and on failure `out` is
  // left as it was.
  if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1 && PQnfields(res) >= 1)
    out.assign(PQgetvalue(res, 0, 0), PQgetlength(res, 0, 0));
  else
    r = succeeded(res) ? Result::failure("no row", sql) : failure(conn_, res, sql);
  PQclear(res);
  return r;
}

namespace {

// The result of the next command sent; the NULL that ends it is read too.
PGresult* nextResult(PGconn* conn) {
  PGresult* res = PQgetResult(conn);
  // Skipped for a null result: in a pipeline another PQgetResult would already move on to the next
  // command.
  if (res)
    while (PGresult* more = PQgetResult(conn)) PQclear(more);
  return res;
}

// Sends a command without values; in pipeline mode only the extended
// protocol is allowed.
int sendPlain(PGconn* conn, const char* sql) {
  return PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
}

}  // namespace

Result PgConnection::guarded(const std::function<int()>& send, std::string_view sql) {
  Result r = settle();
  if (!r.ok()) return r;
  if (!inTransaction()) {
    // Outside a transaction a failed command undoes itself, so it needs no savepoint.
    if (!send()) return failure(conn_, nullptr, sql);
    PGresult* res = nextResult(conn_);
    if (succeeded(res)) r.rows = touched(res);
    else r = failure(conn_, res, sql);
    PQclear(res);
    lastInTransaction_ = inTransaction();
    return r;
  }
  // SAVEPOINT, the command and RELEASE in one round trip (a pipeline): after
  // an error the server skips what follows up to the sync.
  static const std::string setSql = std::string("SAVEPOINT ") + kSavepoint;
  static const std::string releaseSql = std::string("RELEASE SAVEPOINT ") + kSavepoint;
  static const std::string undoSql =
      std::string("ROLLBACK TO SAVEPOINT ") + kSavepoint + "; RELEASE SAVEPOINT " + kSavepoint;
  if (!PQenterPipelineMode(conn_)) return failure(conn_, nullptr, sql);
  // The order sent is the order read below: savepoint, command, release, sync.
  if (!sendPlain(conn_, setSql.c_str()) || !send() || !sendPlain(conn_, releaseSql.c_str()) || !PQpipelineSync(conn_)) {
    r = failure(conn_, nullptr, sql);
    PQexitPipelineMode(conn_);
    return r;
  }
  PGresult* set = nextResult(conn_);
  PGresult* res = nextResult(conn_);
  PGresult* rel = nextResult(conn_);
  while (PGresult* s = PQgetResult(conn_)) {
    const bool sync = PQresultStatus(s) == PGRES_PIPELINE_SYNC;
    PQclear(s);
    if (sync) break;
  }
  // The earliest failure is the cause; the commands after it come back merely as skipped, so they
  // are looked at later.
  if (PQresultStatus(set) != PGRES_COMMAND_OK) r = failure(conn_, set, setSql);
  else if (succeeded(res)) {
    r.rows = touched(res);
    if (PQresultStatus(rel) != PGRES_COMMAND_OK) r = failure(conn_, rel, releaseSql);
  } else {
    r = failure(conn_, res, sql);
  }
  // Taken before the results are cleared. If the savepoint was not set, there is nothing to roll
  // back to.
  const bool undo = PQresultStatus(set) == PGRES_COMMAND_OK && !succeeded(res);
  PQclear(set);
  PQclear(res);
  PQclear(rel);
  if (!PQexitPipelineMode(conn_) && r.ok()) r = failure(conn_, nullptr, sql);
  // Has to follow the end of pipeline mode, where PQexec is not allowed. The rollback makes the
  // transaction usable again after the error.
  if (undo) {
    PGresult* u = PQexec(conn_, undoSql.c_str());
    if (PQresultStatus(u) != PGRES_COMMAND_OK)
      r.text += " (and rolling back to the savepoint before it failed: " + failure(conn_, u, undoSql).text + ")";
    PQclear(u);
  }
  lastInTransaction_ = inTransaction();
  return r;
}

Result PgConnection::execute(std::string_view sql, const std::vector<Value>& params) {
  const std::string text = dollarPlaceholders(sql);
  params_.set(params);
  // guarded() calls the lambda before it returns, so capturing the local `text` by reference
  // holds. Errors quote the caller's `sql`, not the text with its placeholders changed.
  return guarded(
      [&] {
        return PQsendQueryParams(conn_, text.c_str(), params_.count(), nullptr, params_.values(), params_.lengths(),
                                 nullptr, 0);
      },
      sql);
}

std::unique_ptr<Query> PgConnection::query(std::string_view sql, const std::vector<Value>& params, Result& r) {
  r = settle();
  if (!r.ok()) return nullptr;
  const bool sp = inTransaction();
  // The rows are read after this method returns, so the savepoint cannot be released here as in
  // guarded(); `sp` tells the PgQuery that one is open.
  if (sp) {
    r = command(std::string("SAVEPOINT ") + kSavepoint);
    if (!r.ok()) return nullptr;
  }
  const std::string text = dollarPlaceholders(sql);
  params_.set(params);
  if (!PQsendQueryParams(conn_, text.c_str(), params_.count(), nullptr, params_.values(), params_.lengths(),
                         nullptr, 0)) {
    r = failure(conn_, nullptr, sql);
    if (sp) {
      const Result undo = command(std::string("ROLLBACK TO SAVEPOINT ") + kSavepoint);
      if (!undo.ok()) r.text += " (and rolling back to the savepoint before it failed: " + undo.text + ")";
    }
    return nullptr;
  }
  // libpq accepts this only right after the send, before the first result is fetched.
  PQsetSingleRowMode(conn_);
  lastInTransaction_ = sp;
  auto q = std::make_unique<PgQuery>(this, std::string(sql), sp);
  r = q->start();
  if (!r.ok()) return nullptr;
  return q;
}

Result PgConnection::begin() { return command("BEGIN"); }

Result PgConnection::commit() {
  Result r = settle();
  if (!r.ok()) return r;
  // Sent directly rather than through command(), because the command tag is needed afterwards.
  PGresult* res = PQexec(conn_, "COMMIT");
  if (!succeeded(res)) r = failure(conn_, res, "COMMIT");
  // An aborted transaction "commits" as a ROLLBACK without an error.
  else if (std::strcmp(PQcmdStatus(res), "ROLLBACK") == 0)
    r = Result::failure("the transaction had failed and was rolled back", "COMMIT");
  PQclear(res);
  lastInTransaction_ = inTransaction();
  return r;
}

Result PgConnection::rollback() { return command("ROLLBACK"); }

bool PgConnection::inTransaction() const {
  switch (PQtransactionStatus(conn_)) {
    case PQTRANS_INTRANS:
    // A failed transaction is still open until it is rolled back, so it counts.
    case PQTRANS_INERROR: return true;
    // A streamed query is still running: the state it was started in.
    case PQTRANS_ACTIVE: return lastInTransaction_;
    default: return false;
  }
}

std::string PgConnection::identity() {
  std::string id;
  if (!scalar(dialect().identityQuery, id).ok()) return {};
  return id;
}

std::vector<std::string> PgConnection::missingChecks(std::string_view table,
                                                     const std::vector<Check>& checks) {
  // PostgreSQL folds unquoted names to lower case, so a check declared as Ck_Age is stored as
  // ck_age. Names are compared folded but returned in the caller's spelling, by which addChecks()
  // finds them again.
  auto lower = [](std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  std::vector<std::string> have;
  Result r;
  auto q = query("SELECT c.conname FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid "
                 "JOIN pg_namespace n ON n.oid = t.relnamespace "
                 "WHERE n.nspname = current_schema() AND t.relname = ? AND c.contype = 'c'",
                 {Value(lower(std::string(table)))}, r);
  std::vector<Value> row;
  while (q && q->next(row) == 0) have.push_back(row[0].toText());
  std::vector<std::string> missing;
  for (const Check& c : checks)
    if (std::find(have.begin(), have.end(), lower(c.name)) == have.end()) missing.push_back(c.name);
  return missing;
}

Result PgConnection::addChecks(std::string_view table, const std::vector<Check>& checks) {
  const std::vector<std::string> missing = missingChecks(table, checks);
  if (missing.empty()) return {};
  // The commit below would otherwise also commit the caller's pending work.
  if (inTransaction()) return Result::failure("work is pending on the session");
  const std::string t(table);
  if (!isSafeName(t)) return Result::failure("cannot name the table " + t);
  Result r = begin();
  if (!r.ok()) return r;
  for (const Check& c : checks) {
    if (std::find(missing.begin(), missing.end(), c.name) == missing.end()) continue;
    // The type changes first, so that the constraint is built against the new one.
    if (!c.type.empty()) r = execute("ALTER TABLE " + t + " ALTER COLUMN " + c.column + " TYPE " + c.type, {});
    if (r.ok()) r = execute("ALTER TABLE " + t + " ADD CONSTRAINT " + c.name + " CHECK (" + c.expression + ")", {});
    if (!r.ok()) {
      // ALTER TABLE is transactional here, so the checks are added all together or not at all.
      rollback();
      return r;
    }
  }
  return commit();
}

std::unique_ptr<BulkWriter> PgConnection::bulkWriter(const WriteLayout& layout) {
  return std::make_unique<PgCopyWriter>(this, layout);
}

std::unique_ptr<BulkWriter> PgConnection::rowByRowWriter(const WriteLayout& layout) {
  return std::make_unique<PgRowWriter>(this, layout);
}

Result PgConnection::rewrite(std::string_view text, std::vector<std::string>& out) {
  auto schema = [this] {
    std::string s;
    // current_schema() is NULL when no schema on the search path exists; scalar() gives that as an
    // empty text.
    if (!scalar("SELECT current_schema()", s).ok() || s.empty()) s = "public";
    char* id = PQescapeIdentifier(conn_, s.data(), s.size());
    std::string quoted = id ? id : "public";
    PQfreemem(id);
    return quoted;
  };
  return rewriteStatement(dialect(), text, schema, out);
}

}  // namespace rt::db::postgres
