#include "compile/builders/sql.h"

namespace rollup::builders {

const std::vector<int> kAreas{1, 2, 9};
const std::vector<int> kCategories{1, 2, 3, 4, 5, 9};
const std::vector<int> kManagements{1, 2, 3, 4, 5, 6, 9};

QString numbers(const std::vector<int>& values) {
  QStringList parts;
  for (int v : values) parts << QString("SELECT %1 AS v").arg(v);
  return "(" + parts.join(" UNION ALL ") + ")";
}

QString numbers(int from, int to) {
  std::vector<int> values;
  for (int v = from; v <= to; ++v) values.push_back(v);
  return numbers(values);
}

QString bucket(const QString& expr, const std::vector<Range>& ranges, int otherwise) {
  QString out = "CASE";
  for (const Range& r : ranges) {
    QStringList cond;
    if (r.low != INT_MIN) cond << QString("%1 >= %2").arg(expr).arg(r.low);
    if (r.high != INT_MAX) cond << QString("%1 <= %2").arg(expr).arg(r.high);
    out += QString(" WHEN %1 THEN %2").arg(cond.join(" AND "), QString::number(r.to));
  }
  if (otherwise != 0) out += QString(" ELSE %1").arg(otherwise);
  return out + " END";
}

QString categoryColumn(const QString& expr, bool otherToSix) {
  QString out = "CASE " + expr;
  for (int c = 1; c <= 5; ++c) out += QString(" WHEN %1 THEN %1").arg(c);
  out += " WHEN 9 THEN 6";
  if (otherToSix) out += " ELSE 6";
  return out + " END";
}

QString sumOf(const QString& alias, const QStringList& columns) {
  if (columns.isEmpty()) return "0";
  QStringList terms;
  for (const QString& c : columns) terms << QString("Coalesce(%1.%2, 0)").arg(alias, c);
  return terms.join(" + ");
}

QStringList classes(const QString& pattern, int from, int to) {
  QStringList out;
  for (int c = from; c <= to; ++c) out << pattern.arg(c);
  return out;
}

QStringList classTotals(int from, int to) {
  return classes("c%1_totb", from, to) + classes("c%1_totg", from, to);
}

namespace {

QString keyJoin(const std::vector<std::pair<QString, QString>>& keys, const QString& where) {
  QStringList cond;
  for (const auto& [target, source] : keys) cond << QString("w.%1 = g.%2").arg(target, source);
  if (!where.isEmpty()) cond << where;
  return cond.join(" AND ");
}

}  // namespace

QString pivotUpdate(const Pivot& p) {
  QStringList set, sums, groupKeys;
  for (const auto& [target, source] : p.keys) groupKeys << source;
  for (int i = 0; i < p.columns.size(); ++i) {
    const QString c = p.columns[i];
    set << (p.add ? QString("%1 = w.%1 + g.n%2") : QString("%1 = g.n%2")).arg(c).arg(i + 1);
    sums << QString("Sum(CASE WHEN col = %1 THEN n ELSE 0 END) AS n%1").arg(i + 1);
  }
  return QString("UPDATE %1 AS w SET %2 FROM (SELECT %3, %4 FROM (%5) s GROUP BY %3) g WHERE %6")
      .arg(p.table, set.join(", "), groupKeys.join(", "), sums.join(", "), p.source,
           keyJoin(p.keys, p.where));
}

QString countedInsert(const CountedCopy& c) {
  QStringList values, sums, groupKeys, on;
  for (const auto& [target, source] : c.keys) {
    groupKeys << source;
    on << QString("t.%1 = g.%2").arg(target, source);
  }
  for (int i = 0; i < c.counted.size(); ++i)
    sums << QString("Sum(CASE WHEN col = %1 THEN n ELSE 0 END) AS n%1").arg(i + 1);
  for (const QString& column : c.columns) {
    const qsizetype i = c.counted.indexOf(column);
    values << (i < 0 ? "t." + column : QString("t.%1 + Coalesce(g.n%2, 0)").arg(column).arg(i + 1));
  }
  return QString("INSERT INTO %1 (%2) SELECT %3 FROM (%4) t LEFT JOIN (SELECT %5, %6 FROM (%7) s GROUP BY %5) g ON %8")
      .arg(c.table, c.columns.join(", "), values.join(", "), c.templateSelect, groupKeys.join(", "),
           sums.join(", "), c.source, on.join(" AND "));
}

QString groupedUpdate(const GroupedSet& u) {
  QStringList set;
  for (const auto& [target, value] : u.set) set << QString("%1 = %2").arg(target, value);
  return QString("UPDATE %1 AS w SET %2 FROM (%3) g WHERE %4")
      .arg(u.table, set.join(", "), u.source, keyJoin(u.keys, u.where));
}

}  // namespace rollup::builders
