/*
 * Assembles SQL text only; nothing here runs a statement. Small pieces (number tables, CASE
 * choices, column sums) go into source queries that yield key columns, col and n. groupedCounts
 * folds such a source to one row per key, which pivotUpdate and countedInsert then join as g to
 * the target row w or the template row t. Those aliases are fixed, so conditions and values passed
 * in must be written against them.
 */
#include "compile/builders/sql.h"

namespace rollup::builders {

const std::vector<int> kAreas{1, 2, 9};
const std::vector<int> kCategories{1, 2, 3, 4, 5, 9};
const std::vector<int> kManagements{1, 2, 3, 4, 5, 6, 9};

// Needs at least one value: an empty list, or from above to in the other overload, gives just
// "()".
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
    // At least one end must be closed, or the WHEN has no test. {666, INT_MAX, 6} over months
    // gives "WHEN months >= 666 THEN 6".
    if (r.low != INT_MIN) cond << QString("%1 >= %2").arg(expr).arg(r.low);
    if (r.high != INT_MAX) cond << QString("%1 <= %2").arg(expr).arg(r.high);
    out += QString(" WHEN %1 THEN %2").arg(cond.join(" AND "), QString::number(r.to));
  }
  // Without ELSE an unmatched value yields NULL, which equals no column number and no join key.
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
  // Coalesce wraps each term because a single NULL column would turn the whole sum NULL.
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
  // Appended without brackets, so a condition containing OR must bring its own.
  if (!where.isEmpty()) cond << where;
  return cond.join(" AND ");
}

// The rows of `source` summed per group: its key columns, then n1..n<columns>,
// n<i> the sum of n over the group's rows whose col is i.
QString groupedCounts(const std::vector<std::pair<QString, QString>>& keys, qsizetype columns,
                      const QString& source) {
  QStringList groupKeys, sums;
  for (const auto& [target, column] : keys) groupKeys << column;
  // Column numbers start at 1. A row whose col is NULL adds to no sum, yet its group still
  // appears, with zeros.
  for (qsizetype i = 0; i < columns; ++i)
    sums << QString("Sum(CASE WHEN col = %1 THEN n ELSE 0 END) AS n%1").arg(i + 1);
  return QString("(SELECT %1, %2 FROM (%3) s GROUP BY %1)").arg(groupKeys.join(", "), sums.join(", "), source);
}

}  // namespace

QString pivotUpdate(const Pivot& p) {
  QStringList set;
  for (int i = 0; i < p.columns.size(); ++i)
    set << (p.add ? QString("%1 = w.%1 + g.n%2") : QString("%1 = g.n%2")).arg(p.columns[i]).arg(i + 1);
  set += p.alsoSet;
  return QString("UPDATE %1 AS w SET %2 FROM %3 g WHERE %4")
      .arg(p.table, set.join(", "), groupedCounts(p.keys, p.columns.size(), p.source), keyJoin(p.keys, p.where));
}

QString countedInsert(const CountedCopy& c) {
  QStringList values, on;
  for (const auto& [target, source] : c.keys) on << QString("t.%1 = g.%2").arg(target, source);
  for (const QString& column : c.columns) {
    // Matched by name, since the two lists may differ in order: teacher_age's Cat1F is eighth in
    // columns but seventh in counted, giving "t.Cat1F + Coalesce(g.n7, 0)".
    const qsizetype i = c.counted.indexOf(column);
    values << (i < 0 ? "t." + column : QString("t.%1 + Coalesce(g.n%2, 0)").arg(column).arg(i + 1));
  }
  // The LEFT JOIN keeps template rows that have no counts.
  return QString("INSERT INTO %1 (%2) SELECT %3 FROM (%4) t LEFT JOIN %5 g ON %6")
      .arg(c.table, c.columns.join(", "), values.join(", "), c.templateSelect,
           groupedCounts(c.keys, c.counted.size(), c.source), on.join(" AND "));
}

// Target rows without a matching group keep their values.
QString groupedUpdate(const GroupedSet& u) {
  QStringList set;
  for (const auto& [target, value] : u.set) set << QString("%1 = %2").arg(target, value);
  return QString("UPDATE %1 AS w SET %2 FROM (%3) g WHERE %4")
      .arg(u.table, set.join(", "), u.source, keyJoin(u.keys, u.where));
}

}  // namespace rollup::builders
