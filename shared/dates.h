#pragma once
// Dates as the system writes them, with English month names whatever the
// machine's locale.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace velka::dates {

// "2026-12-26" or "2026-12-26 10:30:00" (a database date) -> "26-Dec-2026";
// "" for a text that is not a date.
QString toDdMonYyyy(const QString& databaseDate);
// "26-Dec-2026" (any letter case of the month) -> the date; invalid when the
// text is not one.
QDate fromDdMonYyyy(const QString& text);
// The date as a database value: "2026-12-26 00:00:00"; "" for an invalid date.
QString toDatabase(const QDate& d);
// "26, December, 2026 14:05" (the log file's stamp).
QString logStamp(const QDateTime& t);
// "26Dec26" (the log file name's day).
QString ddmmmyy(const QDate& d);

}  // namespace velka::dates
