/*
 * Turns one value into the text a report field shows. formatDatum settles null and plain-text
 * cases first, then sends dates and times to a left-to-right scan of the format, and numbers to a
 * formatter that reads only decimals and grouping from it. No state is kept between calls.
 */
#include "runtime/report/format.h"

#include <cmath>

#include <QRegularExpression>

namespace rt::report {
namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                             "Friday", "Saturday", "Sunday"};

QString two(int n) { return QString("%1").arg(n, 2, 10, QChar('0')); }

QString formatDate(const QDateTime& t, QString f) {
  f.replace("[shortdate]", "dd/mm/yyyy", Qt::CaseInsensitive);
  f.replace("[time]", "hh:mm:ss", Qt::CaseInsensitive);
  const bool twelve = f.contains("AM/PM", Qt::CaseInsensitive);
  const QDate d = t.date();
  const QTime tm = t.time();
  QString out;
  bool afterHour = false;
  for (qsizetype i = 0; i < f.size();) {
    auto run = [&](QChar c) {
      qsizetype j = i;
      while (j < f.size() && f[j].toLower() == c) ++j;
      return static_cast<int>(j - i);
    };
    const QChar c = f[i].toLower();
    // Tested ahead of the single letters: taken one character at a time, the M would be read as a
    // month or minute.
    if (f.mid(i, 5).compare("AM/PM", Qt::CaseInsensitive) == 0) {
      out += tm.hour() < 12 ? "AM" : "PM";
      i += 5;
      continue;
    }
    if (c == 'd') {
      const int n = run('d');
      out += n >= 4 ? QString(kDays[d.dayOfWeek() - 1])
                    : n == 3 ? QString(kDays[d.dayOfWeek() - 1]).left(3)
                             : n == 2 ? two(d.day()) : QString::number(d.day());
      i += n;
      afterHour = false;
    } else if (c == 'y') {
      const int n = run('y');
      out += n >= 3 ? QString::number(d.year()) : two(d.year() % 100);
      i += n;
    } else if (c == 'h') {
      const int n = run('h');
      int h = tm.hour();
      if (twelve) h = h % 12 == 0 ? 12 : h % 12;
      out += n >= 2 ? two(h) : QString::number(h);
      i += n;
      afterHour = true;
    } else if (c == 's') {
      const int n = run('s');
      out += n >= 2 ? two(tm.second()) : QString::number(tm.second());
      i += n;
    } else if (c == 'm') {
      const int n = run('m');
      // Minutes right after an hour, or right before seconds.
      qsizetype k = i + n;
      while (k < f.size() && (f[k] == ':' || f[k] == ' ')) ++k;
      // In "dd/mm/yyyy hh:mm" the first mm has no hour before it and a slash after it, so it is
      // the month; the second follows hh. In "mm:ss" the look past the colon finds the s. Three or
      // more m's always give a month name.
      const bool minutes = (afterHour && n <= 2) || (k < f.size() && f[k].toLower() == 's' && n <= 2);
      if (minutes)
        out += n == 2 ? two(tm.minute()) : QString::number(tm.minute());
      else
        out += n >= 4 ? QString(kMonths[d.month() - 1])
                      : n == 3 ? QString(kMonths[d.month() - 1]).left(3)
                               : n == 2 ? two(d.month()) : QString::number(d.month());
      i += n;
      afterHour = false;
    } else {
      // A literal letter cuts the link from an hour to the next m; the colon in "hh:mm" must leave
      // it.
      if (c.isLetter()) afterHour = false;
      out += f[i++];
    }
  }
  return out;
}

QString formatNumber(double v, const QString& f) {
  const qsizetype dot = f.indexOf('.');
  int decimals = 0;
  if (dot >= 0)
    for (qsizetype i = dot + 1; i < f.size() && (f[i] == '0' || f[i] == '#'); ++i) ++decimals;
  const bool group = f.left(dot < 0 ? f.size() : dot).contains(',');
  QString s = QString::number(std::fabs(v), 'f', decimals);
  if (group) {
    const qsizetype point = s.indexOf('.');
    // With 1234567.50 the point is at 7, so commas go in at 4 and then 1, giving 1,234,567.50.
    // Working leftwards keeps the later positions valid, and stopping at 0 spares 123 a leading
    // comma.
    for (qsizetype i = (point < 0 ? s.size() : point) - 3; i > 0; i -= 3) s.insert(i, ',');
  }
  // The digits come from the absolute value, so -0.004 at two decimals is 0.00 and gets no minus.
  if (v < 0 && s.contains(QRegularExpression("[1-9]"))) s.prepend('-');
  return s;
}

}  // namespace

bool isNumberFormat(const QString& f) {
  for (QChar c : f)
    if (c != '0' && c != '#' && c != ',' && c != '.') return false;
  return !f.isEmpty();
}

QString formatDatum(const Datum& value, const QString& format) {
  if (value.isNull()) return {};
  if (format.isEmpty() || format.compare("[general]", Qt::CaseInsensitive) == 0)
    return value.toText();
  switch (value.kind()) {
    case Datum::Kind::DateTime: return formatDate(value.toDateTime(), format);
    case Datum::Kind::Number:
      // A number with any other format, such as "0 kg", falls back to its plain text.
      if (isNumberFormat(format)) return formatNumber(value.toNumber(), format);
      return value.toText();
    default: return value.toText();
  }
}

}  // namespace rt::report
