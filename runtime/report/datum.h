#pragma once
// A value of a report: a cell of a retrieved row, or what an expression
// gives. Unlike a database Value it knows dates and truth values, so that
// display formats and filters can work on them.

#include <QDateTime>
#include <QString>

#include "runtime/db/value.h"

namespace rt::report {

// The types a report column can have.
enum class ColumnType { Text, Integer, Number, DateTime };

class Datum {
 public:
  enum class Kind { Null, Number, Text, DateTime, Bool };

  Datum() = default;
  static Datum number(double d) { Datum v; v.kind_ = Kind::Number; v.n_ = d; return v; }
  static Datum text(QString s) { Datum v; v.kind_ = Kind::Text; v.s_ = std::move(s); return v; }
  static Datum dateTime(QDateTime t) {
    Datum v;
    if (!t.isValid()) return v;
    v.kind_ = Kind::DateTime;
    v.t_ = std::move(t);
    return v;
  }
  static Datum boolean(bool b) { Datum v; v.kind_ = Kind::Bool; v.n_ = b ? 1 : 0; return v; }

  // A database value read as a column of `type`. A text that is not a
  // number (for a number column) or not a date (for a date column) is null.
  static Datum fromDb(const db::Value& v, ColumnType type);
  // The value bound or stored for this datum (dates as ISO text).
  db::Value toDb() const;

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  double toNumber() const { return kind_ == Kind::Number || kind_ == Kind::Bool ? n_ : 0; }
  bool toBool() const { return (kind_ == Kind::Bool || kind_ == Kind::Number) && n_ != 0; }
  const QDateTime& toDateTime() const { return t_; }
  // Text as a plain conversion shows it: numbers as numberText() writes
  // them, dates as dateTimeText(), truth values as "true"/"false".
  QString toText() const;

  // Orders null first, then by value; values of unlike kinds by kind.
  static int compare(const Datum& a, const Datum& b);
  bool operator==(const Datum& o) const { return compare(*this, o) == 0; }

 private:
  Kind kind_ = Kind::Null;
  double n_ = 0;
  QString s_;
  QDateTime t_;
};

// The shortest text that reads back to `d`: whole numbers in plain digits
// ("9007199254740992"), others as 0.30000000000000004 or 5e-324.
QString numberText(double d);
// "yyyy-MM-dd hh:mm:ss", with ".zzz" when the time has milliseconds.
QString dateTimeText(const QDateTime& t);

// Reads "yyyy-MM-dd hh:mm:ss[.fff]", "yyyy-MM-ddThh:mm:ss" or "yyyy-MM-dd"
// as local time; invalid when the text is none of them.
QDateTime parseDateTime(const QString& text);

}  // namespace rt::report
