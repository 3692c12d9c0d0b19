#pragma once
// The rows of a report: retrieved through a transaction, or read from a
// report file; sorted and filtered as the operator asks.
//
// Every retrieved row is kept; the rows shown are those that pass the
// filter in force, in the order of the sort in force (rows that compare
// equal keep their retrieved order). Setting a sort or filter only states
// it; sort() and filter() apply what is stated, as the platform's
// DataWindows do.
//
// A retrieve, sort or filter tells its progress (progress.h); cancelled,
// it leaves the rows as they were before it began.

#include <functional>
#include <vector>

#include <QString>

#include "runtime/db/transaction.h"
#include "runtime/report/definition.h"
#include "runtime/report/expression.h"
#include "runtime/report/progress.h"

namespace rt::report {

struct SortKey {
  int column = 0;
  bool ascending = true;
  bool operator==(const SortKey&) const = default;
};

class Rows {
 public:
  explicit Rows(std::vector<ColumnDef> columns = {});

  const std::vector<ColumnDef>& columns() const { return columns_; }

  // Replaces every row with the rows of `sql` run through `tran` with `args`.
  // Returns the number of rows, or -1 when the query failed (then no rows
  // are left, and the transaction's SQLCode, SQLErrText and SQLStatement
  // say why). A source with another number of columns than the definition
  // is -1 too. Cancelled through `progress` (while it reads, or while the
  // filter and sort in force arrange the rows read), -1 as well, with the
  // transaction saying so, and the rows retrieved before are kept.
  long retrieve(db::Transaction& tran, const QString& sql, const std::vector<db::Value>& args,
                Progress* progress = nullptr);
  // Replaces every row (a report file's rows; each as long as columns()).
  void setRows(std::vector<Row> rows);

  // The rows shown.
  int count() const { return static_cast<int>(view_.size()); }
  const Row& at(int i) const { return all_[view_[i]]; }
  // Rows the filter keeps out.
  int filteredCount() const { return static_cast<int>(all_.size() - view_.size()); }

  // "name [A|D], ..." (names without regard to case, or #n for the n-th
  // column; A ascending, the default, or D descending). "" on success; else
  // why the text cannot be used, and the stated sort is unchanged.
  QString setSort(const QString& order);
  const QString& sortText() const { return sortText_; }
  // False when cancelled. The rows are always in the order of the sort
  // last applied: applying it again changes nothing, and costs nothing.
  bool sort(Progress* progress = nullptr);
  // A filter expression (expression.h); empty keeps every row. "" on
  // success; else why it does not parse, and the stated filter is
  // unchanged.
  QString setFilter(const QString& expression);
  const QString& filterText() const { return filter_.text(); }
  // False when cancelled.
  bool filter(Progress* progress = nullptr);

 private:
  // The indexes of `rows` that `filter` keeps, in `view`; the progress
  // counts one unit a row, from `base` of `total`.
  static bool select(const std::vector<Row>& rows, const Expression& filter, std::vector<int>& view,
                     Progress* progress, long base, long total);
  // `view` in the order of `keys` over `rows`, equal rows in retrieved
  // order; the progress counts up to view.size() units from `base` of
  // `total`.
  static bool order(const std::vector<Row>& rows, const std::vector<SortKey>& keys,
                    std::vector<int>& view, Progress* progress, long base, long total);

  // The type of a column typed by its values (ColumnDef::typedByValues).
  static ColumnType typeOfValues(const std::vector<std::vector<db::Value>>& rows, size_t column);

  std::vector<ColumnDef> columns_;
  std::vector<Row> all_;
  std::vector<int> view_;
  QString sortText_;
  std::vector<SortKey> sortStated_, sortApplied_;
  Expression filter_, filterApplied_;
};

}  // namespace rt::report
