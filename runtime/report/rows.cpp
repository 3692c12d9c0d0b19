#include "runtime/report/rows.h"

#include <algorithm>
#include <cmath>

namespace rt::report {

Rows::Rows(std::vector<ColumnDef> columns) : columns_(std::move(columns)) {}

namespace {

// A retrieve's progress while the filter and sort in force arrange the rows
// it read: the dialog goes on saying how many were read, and its Cancel
// still stops the retrieve.
class Arranging : public Progress {
 public:
  Arranging(Progress* retrieve, long read) : retrieve_(retrieve), read_(read) {}
  bool advance(long, long) override { return goOn(retrieve_, read_, 0); }

 private:
  Progress* retrieve_;
  long read_;
};

}  // namespace

long Rows::retrieve(db::Transaction& tran, const QString& sql, const std::vector<db::Value>& args,
                    Progress* progress) {
  std::unique_ptr<db::Query> q = tran.query(sql, args);
  if (!q) {
    setRows({});
    return -1;
  }
  if (q->columnCount() != static_cast<int>(columns_.size())) {
    db::Result r = db::Result::failure(
        QString("The report has %1 columns but its source gives %2.")
            .arg(columns_.size())
            .arg(q->columnCount())
            .toStdString(),
        sql.toStdString());
    tran.record(r);
    setRows({});
    return -1;
  }
  // Read aside: the rows shown stay whole while the retrieve runs (a window
  // repaints them while its progress is up). A column typed by its values
  // keeps them as read until all of them are known.
  const bool byValues = std::any_of(columns_.begin(), columns_.end(),
                                    [](const ColumnDef& c) { return c.typedByValues; });
  std::vector<Row> read;
  std::vector<std::vector<db::Value>> raw;
  std::vector<db::Value> cells;
  auto cancelled = [&] {
    tran.record(db::Result::failure("The retrieve was cancelled.", sql.toStdString()));
    return -1;
  };
  for (;;) {
    const int rc = q->next(cells);
    if (rc == 100) break;
    if (rc != 0) {
      tran.record(q->error());
      setRows({});
      return -1;
    }
    if (byValues) {
      raw.push_back(cells);
    } else {
      Row row(cells.size());
      for (size_t c = 0; c < cells.size(); ++c) row[c] = Datum::fromDb(cells[c], columns_[c].type);
      read.push_back(std::move(row));
    }
    if (!goOn(progress, static_cast<long>(byValues ? raw.size() : read.size()), 0))
      return cancelled();
  }
  // The types the values gave hold with the rows they were read from: a
  // cancel leaves the columns as the rows shown need them.
  std::vector<ColumnType> types;
  for (const ColumnDef& c : columns_) types.push_back(c.type);
  if (byValues) {
    for (size_t c = 0; c < columns_.size(); ++c)
      if (columns_[c].typedByValues) types[c] = typeOfValues(raw, c);
    read.reserve(raw.size());
    for (const std::vector<db::Value>& values : raw) {
      Row row(values.size());
      for (size_t c = 0; c < values.size(); ++c) row[c] = Datum::fromDb(values[c], types[c]);
      read.push_back(std::move(row));
    }
  }
  // Arranged aside too, so that a cancel meanwhile leaves the rows shown.
  std::vector<int> view;
  Arranging arranging(progress, static_cast<long>(read.size()));
  Progress* p = progress ? &arranging : nullptr;
  if (!select(read, filterApplied_, view, p, 0, 0) || !order(read, sortApplied_, view, p, 0, 0))
    return cancelled();
  for (size_t c = 0; c < columns_.size(); ++c) columns_[c].type = types[c];
  tran.record(db::Result{});
  all_ = std::move(read);
  view_ = std::move(view);
  return static_cast<long>(all_.size());
}

ColumnType Rows::typeOfValues(const std::vector<std::vector<db::Value>>& rows, size_t column) {
  bool whole = true, any = false;
  for (const std::vector<db::Value>& row : rows) {
    const db::Value& v = row[column];
    if (v.isNull()) continue;
    any = true;
    if (v.kind() == db::Value::Kind::Real) whole = false;
    else if (v.kind() != db::Value::Kind::Int) return ColumnType::Text;
  }
  return !any ? ColumnType::Text : whole ? ColumnType::Integer : ColumnType::Number;
}

void Rows::setRows(std::vector<Row> rows) {
  all_ = std::move(rows);
  view_.clear();
  // The filter and sort in force apply to the new rows (without a
  // progress nothing can cancel them).
  select(all_, filterApplied_, view_, nullptr, 0, 0);
  order(all_, sortApplied_, view_, nullptr, 0, 0);
}

QString Rows::setSort(const QString& order) {
  std::vector<SortKey> keys;
  for (const QString& part : order.split(',', Qt::SkipEmptyParts)) {
    const QStringList words = part.simplified().split(' ');
    if (words.isEmpty() || words[0].isEmpty()) continue;
    SortKey k;
    const QString& name = words[0];
    if (name.startsWith('#')) {
      bool ok = false;
      k.column = name.mid(1).toInt(&ok) - 1;
      if (!ok || k.column < 0 || k.column >= static_cast<int>(columns_.size()))
        return "there is no column " + name;
    } else {
      k.column = -1;
      for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) k.column = static_cast<int>(i);
      if (k.column < 0) return "unknown column '" + name + "'";
    }
    if (words.size() > 2) return "unexpected '" + words[2] + "' after " + name;
    if (words.size() == 2) {
      if (words[1].compare("A", Qt::CaseInsensitive) == 0) k.ascending = true;
      else if (words[1].compare("D", Qt::CaseInsensitive) == 0) k.ascending = false;
      else return "the order of " + name + " is A or D, not '" + words[1] + "'";
    }
    keys.push_back(k);
  }
  sortStated_ = std::move(keys);
  sortText_ = order;
  return {};
}

bool Rows::sort(Progress* progress) {
  // Every change of the rows shown applies the sort last applied.
  if (sortStated_ == sortApplied_) return true;
  std::vector<int> view = view_;
  const long n = static_cast<long>(view.size());
  if (!order(all_, sortStated_, view, progress, 0, n)) return false;
  sortApplied_ = sortStated_;
  view_ = std::move(view);
  return true;
}

QString Rows::setFilter(const QString& expression) {
  QStringList names;
  for (const ColumnDef& c : columns_) names << c.name;
  Expression e = Expression::parse(expression, names);
  if (!e.empty() && !e.ok()) return e.error();
  filter_ = std::move(e);
  return {};
}

bool Rows::filter(Progress* progress) {
  std::vector<int> view;
  const long n = static_cast<long>(all_.size());
  const long total = sortApplied_.empty() ? n : 2 * n;
  if (!select(all_, filter_, view, progress, 0, total) ||
      !order(all_, sortApplied_, view, progress, n, total))
    return false;
  filterApplied_ = filter_;
  view_ = std::move(view);
  return true;
}

bool Rows::select(const std::vector<Row>& rows, const Expression& filter, std::vector<int>& view,
                  Progress* progress, long base, long total) {
  view.clear();
  view.reserve(rows.size());
  Scope scope;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    if (!goOn(progress, base + i, total)) return false;
    if (filter.ok()) {
      scope.row = &rows[i];
      if (!filter.test(scope)) continue;
    }
    view.push_back(i);
  }
  return true;
}

namespace {
struct Cancelled {};
}  // namespace

bool Rows::order(const std::vector<Row>& rows, const std::vector<SortKey>& keys,
                 std::vector<int>& view, Progress* progress, long base, long total) {
  // Told by the comparisons made, of about n log2 n; a cancel leaves the
  // sort by an exception, and `view` is a copy the caller drops.
  const double n = static_cast<double>(view.size());
  const double expected = n > 1 ? n * std::log2(n) : 1;
  long compared = 0;
  auto less = [&](int a, int b) {
    if (progress && ++compared % 4096 == 0 &&
        !progress->advance(base + static_cast<long>(std::min(n, compared / expected * n)), total))
      throw Cancelled{};
    for (const SortKey& k : keys) {
      const int c = Datum::compare(rows[a][k.column], rows[b][k.column]);
      if (c != 0) return k.ascending ? c < 0 : c > 0;
    }
    return a < b;
  };
  try {
    // Without keys the rows stand in the order read: a view made by
    // select() is that already, one left by a sort that is cleared is not.
    if (keys.empty()) {
      if (!std::is_sorted(view.begin(), view.end())) std::sort(view.begin(), view.end());
    }
    else std::sort(view.begin(), view.end(), less);
  } catch (const Cancelled&) {
    return false;
  }
  return true;
}

}  // namespace rt::report
