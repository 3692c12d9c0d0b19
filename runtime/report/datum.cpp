/*
 * Moves report cells between three forms: database values, typed Datum values and text. Database
 * values come in through fromDb, which picks the kind from the column type, and toDb and toText
 * turn a Datum back. Dates cross as text, so parseDateTime and dateTimeText have to agree on the
 * format. Numbers and booleans share the one numeric field n_, which conversion and comparison
 * both rely on.
 */
#include "runtime/report/datum.h"

#include <charconv>
#include <cmath>

namespace rt::report {

QDateTime parseDateTime(const QString& text) {
  // Read by hand: a report of many rows parses one date per row, and the
  // general parser costs several microseconds each.
  const QString t = text.trimmed();
  const qsizetype n = t.size();
  qsizetype i = 0;
  auto digits = [&](int count, int& out) {
    out = 0;
    for (int k = 0; k < count; ++k, ++i) {
      if (i >= n || !t[i].isDigit()) return false;
      out = out * 10 + t[i].digitValue();
    }
    return true;
  };
  // Steps past the character even when it does not match; that does no harm because each failed
  // read ends the parse with a null date.
  auto sep = [&](QChar c) { return i < n && t[i++] == c; };
  int y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
  if (!digits(4, y) || !sep('-') || !digits(2, mo) || !sep('-') || !digits(2, d)) return {};
  if (i < n) {
    if (t[i] != ' ' && t[i] != 'T') return {};
    ++i;
    if (!digits(2, h) || !sep(':') || !digits(2, mi)) return {};
    if (i < n && !(sep(':') && digits(2, sec))) return {};
    if (i < n && t[i] == '.') {
      ++i;
      // The first digit counts hundreds of milliseconds, so ".5" gives 500. From the fourth digit
      // on scale is 0, so ".1239" gives 123: extra digits are dropped, not rounded.
      int scale = 100;
      while (i < n && t[i].isDigit()) {
        ms += t[i++].digitValue() * scale;
        scale /= 10;
      }
    }
    if (i < n) return {};
  }
  const QDate date(y, mo, d);
  const QTime time(h, mi, sec, ms);
  if (!date.isValid() || !time.isValid()) return {};
  return QDateTime(date, time);
}

QString numberText(double d) {
  if (d == 0) return "0";  // -0 too
  // The shortest text that reads back to the same double: whole numbers in
  // plain digits however large, fractions in plain decimals down to 0.0001
  // and in exponent form below it.
  char buf[400];
  const bool plain = !std::isfinite(d) || d == std::floor(d) || std::fabs(d) >= 1e-4;
  // buf holds the longest plain form, a sign and 309 digits. 0.00005 takes the exponent form,
  // "5e-05".
  const auto r = std::to_chars(buf, buf + sizeof buf, d,
                               plain ? std::chars_format::fixed : std::chars_format::scientific);
  return QString::fromLatin1(buf, r.ptr - buf);
}

QString dateTimeText(const QDateTime& t) {
  return t.toString(t.time().msec() != 0 ? "yyyy-MM-dd hh:mm:ss.zzz" : "yyyy-MM-dd hh:mm:ss");
}

Datum Datum::fromDb(const db::Value& v, ColumnType type) {
  if (v.isNull()) return {};
  switch (type) {
    case ColumnType::Text: return text(v.toQString());
    case ColumnType::Integer:
    case ColumnType::Number: {
      if (v.kind() == db::Value::Kind::Text) {
        bool ok = false;
        const double d = v.toQString().trimmed().toDouble(&ok);
        // Text that is not a number becomes null, not 0.
        if (!ok) return {};
        return number(type == ColumnType::Integer ? std::round(d) : d);
      }
      return number(type == ColumnType::Integer ? static_cast<double>(v.toInt()) : v.toReal());
    }
    case ColumnType::DateTime: return dateTime(parseDateTime(v.toQString()));
  }
  return {};
}

db::Value Datum::toDb() const {
  switch (kind_) {
    case Kind::Null: return {};
    case Kind::Number:
      // Below 9e15, which is under 2^53, a whole double converts to an integer exactly: 3.0 is
      // stored as 3, while 2.5 stays a real.
      if (n_ == std::floor(n_) && std::fabs(n_) < 9e15) return db::Value(static_cast<long long>(n_));
      return db::Value(n_);
    case Kind::Bool: return db::Value(static_cast<long long>(n_));
    case Kind::Text: return db::Value(s_);
    case Kind::DateTime: return db::Value(dateTimeText(t_));
  }
  return {};
}

QString Datum::toText() const {
  switch (kind_) {
    case Kind::Null: return {};
    case Kind::Number: return numberText(n_);
    case Kind::Bool: return n_ != 0 ? "true" : "false";
    case Kind::Text: return s_;
    case Kind::DateTime: return dateTimeText(t_);
  }
  return {};
}

int Datum::compare(const Datum& a, const Datum& b) {
  if (a.kind_ != b.kind_) {
    const bool an = a.kind_ == Kind::Number || a.kind_ == Kind::Bool;
    const bool bn = b.kind_ == Kind::Number || b.kind_ == Kind::Bool;
    // Unlike kinds sort by their order in the Kind enum, without looking at the values. A number
    // and a boolean go on to compare by n_, so 1 equals true.
    if (!(an && bn)) return static_cast<int>(a.kind_) < static_cast<int>(b.kind_) ? -1 : 1;
  }
  switch (a.kind_) {
    case Kind::Null: return 0;
    case Kind::Number:
    case Kind::Bool: return a.n_ < b.n_ ? -1 : (a.n_ > b.n_ ? 1 : 0);
    case Kind::Text: {
      // Compares by character code, case-sensitively and without locale rules, so "B" sorts before
      // "a".
      const int c = QString::compare(a.s_, b.s_);
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Kind::DateTime: return a.t_ < b.t_ ? -1 : (a.t_ > b.t_ ? 1 : 0);
  }
  return 0;
}

}  // namespace rt::report
