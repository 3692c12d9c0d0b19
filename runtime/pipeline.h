#pragma once
// Data pipelines: a pipeline object copies one source selection into one
// destination table. Pipeline objects are data (PipelineDef), registered by
// name; the pipe (uo_pipe) is told which one to run and started with a
// source and a destination transaction.
//
// A start is atomic and idempotent:
//   - it writes inside one destination transaction and commits only when
//     every source row was written; when any row is refused it rolls back,
//     so the destination is exactly as it was before the start, and the
//     refused rows go into the error DataWindow with the database's reason
//     (a start that refuses no row leaves the DataWindow as it was, so the
//     rows an earlier start refused stay there to be saved) and into
//     refusals();
//   - two starts may be one unit (joinNext): the first leaves its writes
//     pending and the second commits both, or rolls both back;
//   - before writing it deletes the destination rows the source replaces
//     (the replace scope), so starting it again with the same source leaves
//     the same rows, and rows outside the scope are never touched;
//   - source rows are streamed, never all held in memory; between two
//     SQLite databases, and inside one SQLite or PostgreSQL database, they
//     are copied in one statement where that writes what the row path
//     would (setCopyInOneStatement).
// While it runs it keeps the texts st_read, st_written and st_error of the
// error DataWindow's window current (a few times a second, repainting them).

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "runtime/db/connection.h"
#include "runtime/db/transaction.h"

namespace rt {

class DataWindow;

struct PipelineDef {
  QString name;        // matched without regard to case
  QString source;      // SELECT on the source; its `?` take the first retrieval arguments, in order
  int arguments = 0;   // retrieval arguments a start must pass
  QString table;       // destination table
  QStringList columns; // destination columns, in the order of the select list
  QStringList key;     // identifying columns (required for Upsert)
  db::WriteMode mode = db::WriteMode::Insert;
  // Upsert: columns written only into rows it inserts (see WriteLayout).
  QStringList insertOnly;
  // Replace scope: the destination rows satisfying `scope` are deleted
  // before the rows are written. Its `?` take, in order, the values of the
  // one row that `scopeValues` (a query on the source; its own `?` take the
  // first retrieval arguments) returns, then the retrieval arguments. A scope value that is
  // missing (no row, or NULL) fails the start: rows without their owner
  // must not be written. Empty scope: nothing is deleted. The same values
  // go to `finish`.
  QString scope;
  QString scopeValues;
  // Completes the written rows on the destination inside the start's
  // transaction, after the last row and before the commit: `values` are the
  // row of `scopeValues` (when given) followed by the retrieval arguments.
  // It returns 0, or the SQLCode of its failure with `dst`'s error set; a
  // failure rolls the whole start back. Null: nothing to complete.
  std::function<int(db::Transaction& dst, const std::vector<db::Value>& values)> finish;
};

// Registers a pipeline object (a later one of the same name replaces it).
void registerPipeline(const PipelineDef& def);
// The pipeline object of that name, or null.
const PipelineDef* findPipeline(const QString& name);
std::vector<const PipelineDef*> pipelines();
// The table, columns, key, mode and insert-only columns a start writes `def` with.
db::WriteLayout writeLayout(const PipelineDef& def);

// Start results (1 success; the negative codes are those the system's
// pipeline error texts name).
enum PipeResult {
  kPipeOk = 1,
  kPipeOpenFailed = -1,       // no pipeline object of that name
  kPipeTableMissing = -4,     // destination table does not exist
  kPipeMissingConnection = -5,
  kPipeWrongArguments = -6,
  kPipeColumnMismatch = -7,   // select list and destination columns differ in number
  kPipeSourceError = -8,      // the source selection failed
  kPipeDestinationError = -9, // the destination refused rows or the commit
  kPipeTooManyErrors = -10,   // more refused rows than the error limit; reading stopped
};

// A row a start refused: its key cells ("BlkCd 230101", the key columns of
// the pipeline object, or its first column when it has none) and the
// database's reason.
struct Refusal {
  QString key;
  QString reason;
};

class Pipe {
 public:
  // The pipeline object the next start runs.
  QString dataobject;
  // Refused rows kept before a start stops reading.
  int maxErrors = 100;
  // When set, a successful start commits nothing: its writes stay pending
  // in the destination transaction, and the next start of this pipe writes
  // into the same transaction and commits both, or rolls both back when it
  // fails (also when it fails before writing). A table that two pipelines
  // fill is so written as one unit. The flag holds for one start only.
  bool joinNext = false;
  // Between two SQLite databases, a start copies the rows in one statement
  // (the source attached to the destination's session, one INSERT ...
  // SELECT) and goes the row path only when that statement fails, so that
  // each refused row is still named with its reason. Set false, every start
  // of every pipe goes the row path (to compare the two). True unless set
  // otherwise.
  static void setCopyInOneStatement(bool oneStatement);
  // The next start also counts the distinct texts of the source column at
  // `column` (from 0) of the rows it writes, as they pass (see
  // db::DistinctTally); distinct() gives the count after it. The request
  // holds for one start only.
  void countDistinct(int column) { tallyColumn_ = column; }

  // Runs the pipeline object `dataobject` from `src` to `dst`. `errors`
  // (may be null) receives the refused rows: at a start's first refused row
  // it is reset to the destination columns plus "Error". Returns 1, or a
  // PipeResult code after rolling back; lastError() then says why (for
  // refused rows: how many, and the first one's reason).
  int start(db::Transaction& src, db::Transaction& dst, DataWindow* errors,
            const std::vector<db::Value>& args = {});
  int start(db::Transaction& src, db::Transaction& dst, DataWindow* errors, const QString& arg) {
    return start(src, dst, errors, std::vector<db::Value>{db::Value(arg)});
  }

  long long rowsRead() const { return read_; }
  long long rowsWritten() const { return written_; }
  long long rowsInError() const { return errors_; }
  const QString& lastError() const { return lastError_; }
  // The retrieval arguments of the last start.
  const std::vector<db::Value>& arguments() const { return args_; }
  // The destination table of the last start, and the rows it refused.
  const QString& table() const { return table_; }
  // True when the last start copied its rows in one statement.
  bool copiedWhole() const { return copiedWhole_; }
  const std::vector<Refusal>& refusals() const { return refusals_; }
  // The count countDistinct() asked for: valid when the last start succeeded
  // and the tally's `adjacent` holds.
  const db::DistinctTally& distinct() const { return tally_; }

  // Runs after every start, whatever it returned, with the pipe that ran
  // (the host numbers the pipelines of a run with it).
  static void setAfterStart(std::function<void(const Pipe&)> hook);

 private:
  int run(db::Transaction& src, db::Transaction& dst, DataWindow* errors,
          const std::vector<db::Value>& args);
  int fail(int code, const QString& why);
  void show(DataWindow* errors, bool force);

  long long read_ = 0, written_ = 0, errors_ = 0;
  std::vector<db::Value> args_;
  QString lastError_;
  QString table_;
  std::vector<Refusal> refusals_;
  bool copiedWhole_ = false;
  int tallyColumn_ = -1;
  db::DistinctTally tally_;
  bool pending_ = false;  // the last start left its writes for the next one to commit
  bool joined_ = false;   // this start writes into the last one's transaction
  bool hold_ = false;     // this start leaves its writes for the next one
  long long lastShown_ = 0;
};

}  // namespace rt
