#include "runtime/report/rows.h"

#include <algorithm>

namespace rt::report {

Rows::Rows(std::vector<ColumnDef> columns) : columns_(std::move(columns)) {}

long Rows::retrieve(db::Transaction& tran, const QString& sql, const std::vector<db::Value>& args,
                    const std::function<void(long)>& progress) {
  all_.clear();
  view_.clear();
  std::unique_ptr<db::Query> q = tran.query(sql, args);
  if (!q) return -1;
  if (q->columnCount() != static_cast<int>(columns_.size())) {
    db::Result r = db::Result::failure(
        QString("The report has %1 columns but its source gives %2.")
            .arg(columns_.size())
            .arg(q->columnCount())
            .toStdString(),
        sql.toStdString());
    tran.record(r);
    return -1;
  }
  std::vector<db::Value> cells;
  for (;;) {
    const int rc = q->next(cells);
    if (rc == 100) break;
    if (rc != 0) {
      all_.clear();
      tran.record(q->error());
      return -1;
    }
    Row row(cells.size());
    for (size_t c = 0; c < cells.size(); ++c) row[c] = Datum::fromDb(cells[c], columns_[c].type);
    all_.push_back(std::move(row));
    if (progress && all_.size() % 2000 == 0) progress(static_cast<long>(all_.size()));
  }
  tran.record(db::Result{});
  rebuild();
  return static_cast<long>(all_.size());
}

void Rows::setRows(std::vector<Row> rows) {
  all_ = std::move(rows);
  rebuild();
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

void Rows::sort() {
  sortApplied_ = sortStated_;
  rebuild();
}

QString Rows::setFilter(const QString& expression) {
  QStringList names;
  for (const ColumnDef& c : columns_) names << c.name;
  Expression e = Expression::parse(expression, names);
  if (!e.empty() && !e.ok()) return e.error();
  filter_ = std::move(e);
  return {};
}

void Rows::filter() {
  filterApplied_ = filter_;
  rebuild();
}

void Rows::rebuild() {
  view_.clear();
  view_.reserve(all_.size());
  Scope scope;
  for (int i = 0; i < static_cast<int>(all_.size()); ++i) {
    if (filterApplied_.ok()) {
      scope.row = &all_[i];
      if (!filterApplied_.test(scope)) continue;
    }
    view_.push_back(i);
  }
  if (sortApplied_.empty()) return;
  std::stable_sort(view_.begin(), view_.end(), [this](int a, int b) {
    for (const SortKey& k : sortApplied_) {
      const int c = Datum::compare(all_[a][k.column], all_[b][k.column]);
      if (c != 0) return k.ascending ? c < 0 : c > 0;
    }
    return false;
  });
}

}  // namespace rt::report
