/*
 * Builds and reads date texts with fixed English month tables, indexed by month minus one. The
 * conversions to and from DD-Mon-YYYY and to the database form answer unusable input with an empty
 * text or an invalid date, so callers test the result.
 */
#include "shared/dates.h"

namespace velka::dates {
namespace {

const char* const kShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLong[] = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};

QString two(int n) { return QString("%1").arg(n, 2, 10, QChar('0')); }

}  // namespace

QString toDdMonYyyy(const QString& databaseDate) {
  // Cutting to ten characters drops a time part unread.
  const QDate d = QDate::fromString(databaseDate.trimmed().left(10), "yyyy-MM-dd");
  if (!d.isValid()) return {};
  return two(d.day()) + "-" + kShort[d.month() - 1] + "-" + QString::number(d.year());
}

QDate fromDdMonYyyy(const QString& text) {
  const QStringList parts = text.trimmed().split('-');
  if (parts.size() != 3) return {};
  int month = 0;
  for (int m = 0; m < 12; ++m)
    if (parts[1].compare(kShort[m], Qt::CaseInsensitive) == 0) month = m + 1;
  bool dayOk = false, yearOk = false;
  const int day = parts[0].toInt(&dayOk);
  const int year = parts[2].toInt(&yearOk);
  // A month of 0 means no short name matched. A day such as 31-Feb-2026 passes this test and comes
  // back as an invalid QDate.
  if (!month || !dayOk || !yearOk) return {};
  return QDate(year, month, day);
}

QString toDatabase(const QDate& d) {
  return d.isValid() ? d.toString("yyyy-MM-dd") + " 00:00:00" : QString();
}

QString logStamp(const QDateTime& t) {
  const QDate d = t.date();
  return two(d.day()) + ", " + kLong[d.month() - 1] + ", " + QString::number(d.year()) + " " +
         two(t.time().hour()) + ":" + two(t.time().minute());
}

QString ddmmmyy(const QDate& d) {
  // The year is padded too: 2005 gives 05.
  return two(d.day()) + kShort[d.month() - 1] + two(d.year() % 100);
}

}  // namespace velka::dates
