#include "runtime/pipeline.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <span>

#include <QLabel>

#include "runtime/datawindow.h"
#include "runtime/db/dialect.h"

namespace rt {

using db::Result;
using db::Transaction;
using db::Value;

namespace {

std::map<QString, PipelineDef>& registry() {
  static std::map<QString, PipelineDef> defs;
  return defs;
}

std::function<void(const Pipe&)>& afterStartHook() {
  static std::function<void(const Pipe&)> hook;
  return hook;
}

// Rolls the destination back unless the start got to its commit.
struct RollbackGuard {
  Transaction& t;
  bool armed = true;
  ~RollbackGuard() {
    if (armed) t.rollback();
  }
};

// Whether `src`, a session of the destination's database, reads there
// what the destination's session would read in its place: it has no
// temporary table or view of its own (which it would read where the other
// reads the database's), and the same role and schemas judge its names.
bool readsAsDestination(Transaction& src, Transaction& dst) {
  const db::Dialect& d = src.connection()->dialect();
  long long n = 1;
  if (!d.temporaryTablesQuery || src.selectInto(d.temporaryTablesQuery, {}, {n}) != 0 || n > 0) return false;
  if (!d.readerQuery) return true;
  QString a, b;
  return src.selectInto(d.readerQuery, {}, {a}) == 0 && dst.selectInto(d.readerQuery, {}, {b}) == 0 && a == b;
}

bool tableExists(Transaction& t, const QString& table) {
  return t.query("Select 1 From " + table + " Where 1 = 0") != nullptr;
}

// The values for the `?` of `sql` (outside quoted literals): the first of
// `args`.
std::vector<Value> valuesFor(const QString& sql, const std::vector<Value>& args) {
  size_t n = 0;
  bool quoted = false;
  for (QChar c : sql) {
    if (c == '\'') quoted = !quoted;
    else if (c == '?' && !quoted) ++n;
  }
  return std::vector<Value>(args.begin(), args.begin() + std::min(n, args.size()));
}

// The key cells of a refused row, "SchCd 23010100101, Ac_Year 2010-11":
// the pipeline object's key columns, or its first column without a key.
QString keyText(const PipelineDef& def, const std::vector<Value>& row) {
  if (row.empty()) return {};
  QStringList key = def.key.isEmpty() ? QStringList{def.columns.value(0)} : def.key;
  QStringList parts;
  for (const QString& k : key) {
    const qsizetype i = def.columns.indexOf(k, Qt::CaseInsensitive);
    if (i >= 0 && static_cast<std::size_t>(i) < row.size()) parts << k + " " + row[i].toQString();
  }
  return parts.join(", ");
}

}  // namespace

void registerPipeline(const PipelineDef& def) { registry()[def.name.toLower()] = def; }

const PipelineDef* findPipeline(const QString& name) {
  auto it = registry().find(name.trimmed().toLower());
  return it == registry().end() ? nullptr : &it->second;
}

std::vector<const PipelineDef*> pipelines() {
  std::vector<const PipelineDef*> all;
  for (const auto& [k, d] : registry()) all.push_back(&d);
  return all;
}

db::WriteLayout writeLayout(const PipelineDef& def) {
  db::WriteLayout layout;
  layout.table = def.table.toStdString();
  for (const QString& c : def.columns) layout.columns.push_back(c.toStdString());
  for (const QString& k : def.key) layout.key.push_back(k.toStdString());
  layout.mode = def.mode;
  for (const QString& c : def.insertOnly) layout.insertOnly.push_back(c.toStdString());
  return layout;
}

namespace {
bool& copyInOneStatement() {
  static bool oneStatement = true;
  return oneStatement;
}
}  // namespace

void Pipe::setCopyInOneStatement(bool oneStatement) { copyInOneStatement() = oneStatement; }

void Pipe::setAfterStart(std::function<void(const Pipe&)> hook) { afterStartHook() = std::move(hook); }

int Pipe::start(Transaction& src, Transaction& dst, DataWindow* errors,
                const std::vector<Value>& args) {
  read_ = written_ = errors_ = 0;
  lastError_.clear();
  refusals_.clear();
  table_.clear();
  copiedWhole_ = false;
  tally_ = {};
  tally_.column = tallyColumn_;
  tallyColumn_ = -1;
  lastShown_ = 0;
  args_ = args;
  joined_ = pending_;
  hold_ = joinNext;
  pending_ = joinNext = false;
  const int rc = run(src, dst, errors, args);
  if (rc != kPipeOk) {
    written_ = 0;  // rolled back: nothing of this start stays
    tally_.adjacent = false;
    // Nor of the start it was one unit with, however early this one failed.
    if (joined_ && dst.isConnected()) dst.rollback();
  } else {
    pending_ = hold_;
  }
  show(errors, true);
  if (afterStartHook()) afterStartHook()(*this);
  return rc;
}

int Pipe::fail(int code, const QString& why) {
  lastError_ = why;
  return code;
}

void Pipe::show(DataWindow* errors, bool force) {
  if (!errors) return;
  using Clock = std::chrono::steady_clock;
  const long long now =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
  if (!force && now - lastShown_ < 200) return;
  lastShown_ = now;
  QWidget* win = errors->window();
  const std::pair<const char*, long long> counters[] = {
      {"st_read", read_}, {"st_written", written_}, {"st_error", errors_}};
  for (const auto& [name, value] : counters) {
    if (auto label = win->findChild<QLabel*>(name)) {
      label->setText(QString::number(value));
      label->repaint();
    }
  }
}

int Pipe::run(Transaction& src, Transaction& dst, DataWindow* errors,
              const std::vector<Value>& args) {
  const PipelineDef* def = findPipeline(dataobject);
  if (!def) return fail(kPipeOpenFailed, "There is no pipeline object named " + dataobject);
  if (!src.isConnected() || !dst.isConnected())
    return fail(kPipeMissingConnection, "The source or the destination is not connected");
  if (static_cast<int>(args.size()) != def->arguments)
    return fail(kPipeWrongArguments, QString("The pipeline object %1 takes %2 arguments, not %3")
                                         .arg(def->name)
                                         .arg(def->arguments)
                                         .arg(args.size()));
  table_ = def->table;

  // Work left pending on the destination belongs to its caller: it is
  // committed first, so that a rollback of this start cannot undo it. The
  // pending work of the start this one is a unit with is not the caller's.
  if (!joined_ && dst.commit() != 0) return fail(kPipeDestinationError, dst.SQLErrText);
  if (dst.beginWrite() != 0) return fail(kPipeDestinationError, dst.SQLErrText);
  RollbackGuard guard{dst};

  std::vector<Value> scope;
  if (!def->scope.isEmpty() || def->finish) {
    if (!def->scopeValues.isEmpty()) {
      auto q = src.query(def->scopeValues, valuesFor(def->scopeValues, args));
      if (!q) return fail(kPipeSourceError, src.SQLErrText);
      const int rc = q->next(scope);
      if (rc < 0) return fail(kPipeSourceError, QString::fromStdString(q->error().text));
      bool missing = rc != 0;
      for (const Value& v : scope) missing = missing || v.isNull();
      if (missing)
        return fail(kPipeSourceError,
                    "The source does not say which rows its data replace (" + def->scopeValues + ")");
    }
    scope.insert(scope.end(), args.begin(), args.end());
  }
  auto deleteScope = [&]() -> int {
    if (def->scope.isEmpty()) return 0;
    return dst.execute("Delete From " + def->table + " Where " + def->scope, scope);
  };
  if (deleteScope() != 0) {
    const QString why = dst.SQLErrText;
    return fail(tableExists(dst, def->table) ? kPipeDestinationError : kPipeTableMissing, why);
  }

  // Ends a start that wrote every row: the writes are committed, or left
  // for the next start of a unit to commit with its own.
  auto done = [&]() -> int {
    if (def->finish && def->finish(dst, scope) != 0) return fail(kPipeDestinationError, dst.SQLErrText);
    if (hold_) {
      guard.armed = false;
      return kPipeOk;
    }
    if (dst.commit() != 0) return fail(kPipeDestinationError, dst.SQLErrText);
    guard.armed = false;
    return kPipeOk;
  };

  const std::vector<Value> sourceArgs = valuesFor(def->source, args);
  const db::WriteLayout layout = writeLayout(*def);

  // Between two SQLite databases, or inside one SQLite or PostgreSQL
  // database, the destination's engine copies the rows itself in one
  // statement. Where it cannot, or the statement fails (a row the table
  // refuses), nothing of it stays and the rows go the row path below, which
  // names each refused row and its reason. A source session of the
  // destination's own database reads what is committed, so the
  // destination's session reads for it; that session itself reads what the
  // destination's does.
  const bool ownSession = src.connection() == dst.connection();
  const bool copies = dst.engine() == db::Engine::SQLite || dst.engine() == db::Engine::PostgreSQL;
  if (copyInOneStatement() && copies && (ownSession || !src.connection()->inTransaction())) {
    const std::string from = src.connection()->sqliteFile();
    const bool fileSource = dst.engine() == db::Engine::SQLite && !from.empty();
    const bool oneEngine = src.engine() == dst.engine() && (fileSource || dst.engine() == db::Engine::PostgreSQL);
    const QString id = oneEngine || fileSource ? src.identity() : QString();
    const bool sameDatabase = !id.isEmpty() && id == dst.identity();
    const bool within = sameDatabase && oneEngine && (ownSession || readsAsDestination(src, dst));
    const bool fromFile = fileSource && !sameDatabase;
    if (within || fromFile) {
      auto progress = [&](long long rows) {
        read_ = written_ = rows;
        show(errors, false);
      };
      db::DistinctTally* tally = tally_.column >= 0 ? &tally_ : nullptr;
      const Result whole =
          within ? dst.connection()->copyWithin(def->source.toStdString(), sourceArgs, layout, progress, tally)
                 : dst.connection()->copyFromFile(from, def->source.toStdString(), sourceArgs, layout, progress, tally);
      read_ = written_ = 0;
      if (whole.ok()) {
        read_ = written_ = whole.rows;
        copiedWhole_ = true;
        return done();
      }
    }
  }

  auto q = src.query(def->source, sourceArgs);
  if (!q) return fail(kPipeSourceError, src.SQLErrText);
  if (q->columnCount() != def->columns.size())
    return fail(kPipeColumnMismatch,
                QString("The source selects %1 columns for the %2 of %3")
                    .arg(q->columnCount())
                    .arg(def->columns.size())
                    .arg(def->table));

  auto writer = dst.connection()->bulkWriter(layout);
  Result r = writer->begin();
  if (!r.ok()) {
    const QString why = QString::fromStdString(r.text);
    return fail(tableExists(dst, def->table) ? kPipeDestinationError : kPipeTableMissing, why);
  }

  std::vector<Value> row;
  bool tooMany = false;
  // Records a refused row; false once the error limit is reached.
  // The grid shows the refused rows of the last start that refused any.
  auto reject = [&](const std::vector<Value>& cells, const std::string& text) {
    const QString reason = QString::fromStdString(text).trimmed();
    refusals_.push_back({keyText(*def, cells), reason});
    if (!errors) return;
    if (refusals_.size() == 1) errors->setColumns(QStringList(def->columns) << "Error");
    QStringList shown;
    for (const Value& v : cells) shown << v.toQString();
    shown << reason;
    errors->appendRow(shown);
  };
  auto refused = [&](const std::vector<Value>& cells, const Result& a) {
    ++errors_;
    reject(cells, a.text);
    tooMany = errors_ >= maxErrors;
    return !tooMany;
  };
  // Rows go to the writer a run at a time, so that a writer that can put
  // several rows into one statement does; it still says for each row what
  // add() would have said, and the rows are counted and refused one by one
  // as before. Reading a few rows ahead of a stop at the error limit changes
  // nothing: the start rolls back.
  constexpr std::size_t kRun = 64;
  std::vector<std::vector<Value>> run(kRun);
  std::vector<Result> results;
  int rc = 0;
  while (rc == 0 && !tooMany) {
    std::size_t n = 0;
    while (n < kRun && (rc = q->next(run[n])) == 0) ++n;
    if (n == 0) break;
    writer->addRows(std::span<const std::vector<Value>>(run.data(), n), results);
    for (std::size_t i = 0; i < n; ++i) {
      ++read_;
      if (tally_.column >= 0) {
        if (static_cast<std::size_t>(tally_.column) < run[i].size()) tally_.add(run[i][tally_.column]);
        else tally_.addOther();
      }
      if (!results[i].ok() && !refused(run[i], results[i])) break;
      if ((read_ & 1023) == 0) {
        written_ = writer->written();
        show(errors, false);
      }
    }
  }
  // A source error in a run after the row that reached the error limit is
  // not this start's outcome: row by row, reading had stopped before it.
  if (rc < 0 && !tooMany) return fail(kPipeSourceError, QString::fromStdString(q->error().text));
  q.reset();

  r = writer->finish();
  written_ = writer->written();
  if (!r.ok() && !writer->rowsKnown()) {
    // The fast path refused its rows as a whole. Write them again one by one
    // in a transaction that is rolled back, to learn which rows and why.
    const QString whole = QString::fromStdString(r.text);
    writer.reset();
    dst.rollback();
    dst.beginWrite();
    if (deleteScope() == 0) {
      auto again = src.query(def->source, sourceArgs);
      auto one = dst.connection()->rowByRowWriter(layout);
      if (again && one->begin().ok()) {
        while (again->next(row) == 0) {
          const Result a = one->add(row);
          if (!a.ok() && !refused(row, a)) break;
        }
      }
    }
    written_ = 0;
    if (errors_ == 0) {
      ++errors_;
      reject({}, r.text);
      return fail(kPipeDestinationError, whole);
    }
  }
  if (errors_ > 0) {
    return fail(tooMany ? kPipeTooManyErrors : kPipeDestinationError,
                QString("%1 rows could not be written into %2; the first: %3")
                    .arg(errors_)
                    .arg(def->table, refusals_.front().reason));
  }
  if (!r.ok()) return fail(kPipeDestinationError, QString::fromStdString(r.text));
  return done();
}

}  // namespace rt
