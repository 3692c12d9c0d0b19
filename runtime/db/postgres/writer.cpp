/*
 * Writes rows to PostgreSQL in two ways behind the same begin(), add(), finish() sequence. The
 * COPY writer formats rows into a buffer that flush() sends in growing chunks, and learns the
 * server's verdict in finish(), where an upsert is also merged from its staging table. When a COPY
 * or its merge fails, abandon() undoes the work. The row writer prepares a statement in begin()
 * and runs it for each add(), so errors surface at once. Both refuse to work after orphan() has
 * cleared their connection.
 */
#include "runtime/db/postgres/writer.h"

#include "runtime/db/postgres/copy_text.h"

#include <algorithm>
#include <atomic>
#include <charconv>

namespace rt::db::postgres {
namespace {

// Shared by both writers and by all threads, hence atomic: staging tables and prepared statements
// of one session must not meet under the same name.
std::atomic<int> nextName{0};
// Small enough that the server works on one chunk while the next is being
// formatted (a chunk larger than the socket buffers leaves the server idle
// while the client fills it), large enough that sends stay few.
constexpr std::size_t kChunk = 1 << 16;
// The first chunk of a COPY goes out small, so that the server starts on
// the rows at once instead of waiting for a whole chunk; each later one is
// twice the one before, up to kChunk. libpq sends a message once it holds
// 8 KB, so a smaller chunk would only wait in its buffer.
constexpr std::size_t kFirstChunk = 1 << 13;
const char* const kSavepoint = "velka_bulk";

// NULL is written as a bare \N, while a text that reads \N has its backslash doubled by
// appendCopyText(), so the two stay distinct.
void appendCopyValue(std::string& out, const Value& v) {
  char num[32];
  switch (v.kind()) {
    case Value::Kind::Null: out += "\\N"; break;
    case Value::Kind::Text: appendCopyText(out, v.text().data(), v.text().size()); break;
    case Value::Kind::Int: {
      const auto r = std::to_chars(num, num + sizeof num, v.toInt());
      out.append(num, r.ptr);
      break;
    }
    case Value::Kind::Real: out += v.toText(); break;
  }
}

// PostgreSQL wants the DISTINCT ON expressions to lead the ORDER BY; using this one list for both
// keeps them matched.
std::string keyOrder(const WriteLayout& layout) { return nameList(layout.key); }

}  // namespace

// Stretches without special characters are copied whole. For a, tab, b the loop appends "a", then
// a backslash and "t", and moves run to "b", which the last append copies. Empty text adds
// nothing, and an empty field is not NULL.
void appendCopyText(std::string& out, const char* p, std::size_t n) {
  const char* end = p + n;
  const char* run = p;
  for (; p < end; ++p) {
    const char c = *p;
    if (c != '\\' && c != '\t' && c != '\n' && c != '\r') continue;
    out.append(run, p);
    out += '\\';
    out += c == '\\' ? '\\' : c == '\t' ? 't' : c == '\n' ? 'n' : 'r';
    run = p + 1;
  }
  out.append(run, end);
}

PgCopyWriter::PgCopyWriter(PgConnection* c, WriteLayout layout) : c_(c), layout_(std::move(layout)) { c_->adopt(this); }

PgCopyWriter::~PgCopyWriter() {
  if (!c_) return;
  if (open_) {
    // An error message here makes the server fail the COPY, so none of its rows stay. The results
    // must be read to the end before abandon() can send its commands.
    PQputCopyEnd(c_->handle(), "the writer was abandoned");
    while (PGresult* res = PQgetResult(c_->handle())) PQclear(res);
    c_->setCopying(false);
    open_ = false;
    abandon({});
  }
  c_->release(this);
}

// Returns `why`, with any trouble met during the undo added to its text. Rolling back to the
// savepoint also removes the staging table, which was created after it; without a savepoint the
// table has to be dropped by name. IF EXISTS covers a CREATE that itself failed.
Result PgCopyWriter::abandon(Result why) {
  if (!c_) return why;
  if (savepoint_) {
    savepoint_ = false;
    const Result undo = c_->command(std::string("ROLLBACK TO SAVEPOINT ") + kSavepoint);
    if (!undo.ok()) {
      why.text += " (and rolling back to the savepoint before it failed: " + undo.text + ")";
      return why;
    }
    const Result rel = c_->command(std::string("RELEASE SAVEPOINT ") + kSavepoint);
    if (!rel.ok()) why.text += " (and releasing the savepoint failed: " + rel.text + ")";
  } else if (!stage_.empty()) {
    const Result drop = c_->command("DROP TABLE IF EXISTS " + stage_);
    if (!drop.ok()) why.text += " (and dropping the staging table failed: " + drop.text + ")";
  }
  stage_.clear();
  return why;
}

Result PgCopyWriter::begin() {
  if (!c_) return Result::failure("the session was closed");
  Result r = checkWriteLayout(layout_);
  if (!r.ok()) return r;
  r = c_->settle();
  if (!r.ok()) return r;
  written_ = 0;
  sendFailed_ = false;
  buf_.clear();
  // The extra 4096 bytes leave room for the row that carries the buffer past kChunk, since the
  // size is checked only after a whole row.
  buf_.reserve(kChunk + 4096);
  chunk_ = kFirstChunk;
  // SAVEPOINT is an error outside a transaction block, so it is set only when one is open.
  savepoint_ = c_->inTransaction();
  if (savepoint_) {
    r = c_->command(std::string("SAVEPOINT ") + kSavepoint);
    if (!r.ok()) {
      savepoint_ = false;
      return r;
    }
  }
  const std::string cols = nameList(layout_.columns);
  std::string copy;
  if (layout_.mode == WriteMode::Upsert) {
    // ON COMMIT DROP is added only inside a transaction: outside one, the CREATE would commit by
    // itself and the table would be gone before the COPY.
    stage_ = "velka_stage_" + std::to_string(++nextName);
    // Only the carried columns, without constraints: the target's own
    // constraints judge the rows when they are merged. The ordinal lets the
    // last row of a key win.
    r = c_->command("CREATE TEMP TABLE " + stage_ + (savepoint_ ? " ON COMMIT DROP" : "") + " AS SELECT " + cols +
                    ", 0::bigint AS velka_ord FROM " + layout_.table + " WITH NO DATA");
    if (!r.ok()) return abandon(r);
    copy = "COPY " + stage_ + " (" + cols + ", velka_ord) FROM STDIN";
  } else {
    copy = "COPY " + layout_.table + " (" + cols + ") FROM STDIN";
  }
  PGresult* res = PQexec(c_->handle(), copy.c_str());
  if (PQresultStatus(res) != PGRES_COPY_IN) {
    r = failure(c_->handle(), res, copy);
    PQclear(res);
    return abandon(r);
  }
  PQclear(res);
  open_ = true;
  c_->setCopying(true);
  return {};
}

bool PgCopyWriter::flush() {
  if (buf_.empty() || sendFailed_) return !sendFailed_;
  if (PQputCopyData(c_->handle(), buf_.data(), static_cast<int>(buf_.size())) != 1) sendFailed_ = true;
  buf_.clear();
  // Chunks are sent at about 8192, 16384 and 32768 bytes, then at 65536 from the fourth on.
  chunk_ = std::min(chunk_ * 2, kChunk);
  return !sendFailed_;
}

Result PgCopyWriter::add(const std::vector<Value>& row) {
  if (!c_ || !open_) return Result::failure("the writer is not begun");
  // Checked before anything is appended, so a refused row leaves no partial line in the buffer.
  if (row.size() != layout_.columns.size())
    return Result::failure("a row of " + std::to_string(row.size()) + " cells for " +
                           std::to_string(layout_.columns.size()) + " columns");
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i) buf_ += '\t';
    appendCopyValue(buf_, row[i]);
  }
  ++written_;
  if (!stage_.empty()) {
    char num[24];
    // The row's number, counted from 1, is its velka_ord; it must be the last field, as in the
    // COPY column list.
    const auto r = std::to_chars(num, num + sizeof num, written_);
    buf_ += '\t';
    buf_.append(num, r.ptr);
  }
  buf_ += '\n';
  if (buf_.size() >= chunk_) flush();
  return {};
}

Result PgCopyWriter::finish() {
  if (!c_ || !open_) return Result::failure("the writer is not begun");
  PGconn* conn = c_->handle();
  flush();
  // Cleared early so that the destructor does not end the same COPY a second time.
  open_ = false;
  Result r;
  if (PQputCopyEnd(conn, nullptr) != 1) r = failure(conn, nullptr, "COPY " + layout_.table);
  PGresult* res = PQgetResult(conn);
  if (r.ok() && PQresultStatus(res) != PGRES_COMMAND_OK) r = failure(conn, res, "COPY " + layout_.table);
  PQclear(res);
  while ((res = PQgetResult(conn))) PQclear(res);
  c_->setCopying(false);
  if (!r.ok()) {
    // COPY takes all rows or none, so a failure leaves nothing written.
    written_ = 0;
    return abandon(r);
  }
  // This counts the rows added, not the rows changed: ten rows sharing four keys are reported as
  // 10.
  long long rows = written_;
  if (!stage_.empty()) {
    const std::string cols = nameList(layout_.columns);
    // DISTINCT ON keeps the first row of each key, and velka_ord DESC puts the latest there: of
    // rows 3 and 9 with one key, 9 stays. Without this, ON CONFLICT DO UPDATE would fail on
    // meeting the same target row twice in one statement.
    const std::string merge = "INSERT INTO " + layout_.table + " (" + cols + ") SELECT DISTINCT ON (" + keyOrder(layout_) +
                              ") " + cols + " FROM " + stage_ + " ORDER BY " + keyOrder(layout_) +
                              ", velka_ord DESC " + conflictClause(layout_);
    r = c_->guarded([&] { return PQsendQueryParams(conn, merge.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0); },
                    merge);
    if (r.ok()) r = c_->command("DROP TABLE " + stage_);
    if (!r.ok()) {
      written_ = 0;
      return abandon(r);
    }
    stage_.clear();
  }
  if (savepoint_) {
    savepoint_ = false;
    r = c_->command(std::string("RELEASE SAVEPOINT ") + kSavepoint);
    if (!r.ok()) return r;
  }
  r.rows = rows;
  return r;
}

PgRowWriter::PgRowWriter(PgConnection* c, WriteLayout layout) : c_(c), layout_(std::move(layout)) { c_->adopt(this); }

// Under the savepoint: a failed DEALLOCATE would abort the open transaction.
Result PgRowWriter::deallocate() {
  if (name_.empty()) return {};
  const std::string sql = "DEALLOCATE " + name_;
  // Forgotten before the command is sent, so a failed DEALLOCATE is not tried again.
  name_.clear();
  return c_->guarded([&] { return PQsendQueryParams(c_->handle(), sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0); }, sql);
}

PgRowWriter::~PgRowWriter() {
  if (!c_) return;
  deallocate();
  c_->release(this);
}

Result PgRowWriter::begin() {
  if (!c_) return Result::failure("the session was closed");
  Result r = checkWriteLayout(layout_);
  if (!r.ok()) return r;
  r = c_->settle();
  if (!r.ok()) return r;
  // Drops the statement of an earlier begin(), so a writer can be begun again.
  r = deallocate();
  if (!r.ok()) return r;
  written_ = 0;
  sql_ = layout_.mode == WriteMode::Upsert ? upsertStatement(layout_) : insertStatement(layout_);
  const std::string name = "velka_row_" + std::to_string(++nextName);
  const std::string text = dollarPlaceholders(sql_);
  // A failed prepare would abort the open transaction like any statement.
  r = c_->guarded(
      [&] {
        // With no parameter types given, the server infers them from the statement.
        return PQsendPrepare(c_->handle(), name.c_str(), text.c_str(), static_cast<int>(layout_.columns.size()),
                             nullptr);
      },
      sql_);
  // name_ is set only after a successful prepare; add() and finish() take an empty name as not
  // begun.
  if (r.ok()) name_ = name;
  return r;
}

Result PgRowWriter::add(const std::vector<Value>& row) {
  if (!c_ || name_.empty()) return Result::failure("the writer is not begun", sql_);
  if (row.size() != layout_.columns.size())
    return Result::failure("a row of " + std::to_string(row.size()) + " cells for " +
                           std::to_string(layout_.columns.size()) + " columns", sql_);
  params_.set(row);
  const Result r = c_->guarded(
      [&] {
        return PQsendQueryPrepared(c_->handle(), name_.c_str(), params_.count(), params_.values(),
                                   params_.lengths(), nullptr, 0);
      },
      sql_);
  // A refused row is not counted, and the statement stays prepared for the next one.
  if (r.ok()) ++written_;
  return r;
}

Result PgRowWriter::finish() {
  if (!c_ || name_.empty()) return Result::failure("the writer is not begun", sql_);
  Result r = deallocate();
  r.rows = r.ok() ? written_ : 0;
  return r;
}

}  // namespace rt::db::postgres
