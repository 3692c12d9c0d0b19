#pragma once
// Pieces of the builders' statements: the key values of the report rows,
// bucket choices, sums over class columns and the grouped update that adds
// (or sets) one count per bucket column.
//
// Bounds and codes are this system's own constants, written into the texts
// as numbers; values from data are always bound (frame.h).

#include <climits>
#include <initializer_list>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

namespace rollup::builders {

// Key values of the base rows (report 6) and so of every report copied from
// them.
extern const std::vector<int> kAreas;        // RUR: 1 rural, 2 urban, 9 not recorded
extern const std::vector<int> kCategories;   // CAT: 1..5, 9 not recorded
extern const std::vector<int> kManagements;  // MGT: 1..6, 9 not recorded

// "(SELECT 1 AS v UNION ALL SELECT 2 AS v ...)": a derived table of numbers.
QString numbers(const std::vector<int>& values);
QString numbers(int from, int to);

// One bucket: values low..high (INT_MIN / INT_MAX for an open end) go to
// bucket `to`.
struct Range {
  int low;
  int high;
  int to;
};
// CASE choosing the bucket of `expr` by the ranges in order; a value no
// range takes gets `otherwise` (0: no bucket, NULL, counted nowhere).
QString bucket(const QString& expr, const std::vector<Range>& ranges, int otherwise = 0);

// The category rule: school category 1..5 to DAY1..DAY5, 9 to DAY6; any
// other value (or none) to DAY6 when `otherToSix`, else nowhere.
QString categoryColumn(const QString& expr, bool otherToSix);

// "Coalesce(a.c1, 0) + Coalesce(a.c2, 0) + ..." over `columns` of alias `a`
// ("0" when there are none).
QString sumOf(const QString& alias, const QStringList& columns);
// Column names from a pattern with %1 the class: ("c%1_totb", 1, 5).
QStringList classes(const QString& pattern, int from, int to);
// Boys' and girls' class totals of VELKA_TOTENROLMENT, classes from..to.
QStringList classTotals(int from, int to);

// The grouped update of the counting pass: every row of `source` gives its
// key columns, a column number `col` (1 = columns[0], ...; NULL = none) and
// a count `n`; the rows are summed per key and column, and each sum is added
// to (or, without `add`, set into) that column of the target row (alias w)
// whose keys are the group's and that meets `where`. A group whose keys
// have no target row changes nothing.
struct Pivot {
  QString table;
  QStringList columns;
  std::vector<std::pair<QString, QString>> keys;  // target column, source column
  QString where;
  QString source;
  bool add = true;
  // Further assignments made in each row the update reaches ("CHECKBIT = 1").
  QStringList alsoSet = {};
};
QString pivotUpdate(const Pivot& p);

// The template step and the counting pass in one statement: inserts the rows
// of `templateSelect` (which names its columns as the target's `columns`),
// each with the summed counts of the `source` rows whose keys are its own
// added to its `counted` columns (counted[0] takes the rows whose `col` is
// 1, ...). The rows are those the template step alone would insert, with
// the counts the counting pass would have added to them.
struct CountedCopy {
  QString table;
  QStringList columns;
  QString templateSelect;
  QStringList counted;
  std::vector<std::pair<QString, QString>> keys;  // template column, source column
  QString source;
};
QString countedInsert(const CountedCopy& c);

// "UPDATE table AS w SET c = g.c, ... FROM (source) g WHERE w.k = g.k ...
// AND where": sets the named columns from one grouped row per target row.
struct GroupedSet {
  QString table;
  std::vector<std::pair<QString, QString>> set;   // target column, value (over g)
  std::vector<std::pair<QString, QString>> keys;  // target column, source column
  QString where;
  QString source;
};
QString groupedUpdate(const GroupedSet& u);

}  // namespace rollup::builders
