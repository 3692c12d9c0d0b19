#pragma once
// The expression language of reports: computed fields and filters.
//
//   expression := or
//   or         := and { "or" and }
//   and        := not { "and" not }
//   not        := "not" not | comparison
//   comparison := sum [ ("=" | "<>" | "!=" | "<" | "<=" | ">" | ">=") sum ]
//   sum        := product { ("+" | "-") product }
//   product    := unary { ("*" | "/") unary }
//   unary      := "-" unary | primary
//   primary    := number | 'text' | "text" | true | false | null
//               | column | function "(" [ expression ] ")" | "(" expression ")"
//
// Words (and, or, not, true, false, null, column and function names) are
// matched without regard to case. Functions: today() and now() (the time the
// report was laid out), page() and pageCount(), sum(e) and count(e) over the
// rows of the band's group (the whole report in the header, summary and
// footer; count counts the rows where e is not null), and countDistinct(e),
// the number of different values of e that are not null. An aggregate
// does not stand inside another, and an expression nests at most 256
// levels deep (parentheses, "not"s, operators in a row): deeper text is
// refused with the position where it goes too deep.
//
// "+" joins when either side is text (numbers then show as plain text), else
// adds. A comparison of a date with a text reads the text as a date.
// Arithmetic on a null, or a division by zero, gives null; a comparison with
// a null is false, except null = null.

#include <functional>
#include <memory>
#include <vector>

#include <QDateTime>
#include <QStringList>

#include "runtime/report/datum.h"

namespace rt::report {

using Row = std::vector<Datum>;

// What an expression is evaluated against.
struct Scope {
  const Row* row = nullptr;  // the current row; null where a band has none
  // The rows aggregates run over: rowAt(first) .. rowAt(last); none when
  // last < first.
  std::function<const Row&(int)> rowAt;
  int first = 0;
  int last = -1;
  int page = 1;       // 1-based
  int pageCount = 1;
  QDateTime now;
};

class Expression {
 public:
  Expression() = default;
  // Parses `text`; names are looked up in `columns` (without regard to case).
  // A text that does not parse gives an expression that is not ok(), whose
  // error() says what was expected where.
  static Expression parse(const QString& text, const QStringList& columns);

  bool ok() const { return root_ != nullptr; }
  bool empty() const { return text_.trimmed().isEmpty(); }
  // "" when ok(); else e.g. "expected ) at position 12", "unknown column
  // 'schcd' at position 1".
  const QString& error() const { return error_; }
  const QString& text() const { return text_; }
  // Whether page() or pageCount() occurs (such fields are evaluated per page).
  bool usesPage() const { return usesPage_; }

  // The value; null for an expression that is not ok().
  Datum evaluate(const Scope& scope) const;
  // As a filter: true only for a true (or non-zero) value.
  bool test(const Scope& scope) const { return evaluate(scope).toBool(); }

  struct Node;

 private:
  QString text_;
  QString error_;
  std::shared_ptr<const Node> root_;
  bool usesPage_ = false;
};

}  // namespace rt::report
