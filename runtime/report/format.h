#pragma once
// Display formats of report fields.
//
// Dates and times: dd, d (day), dddd, ddd (weekday name), mmmm, mmm, mm, m
// (month: name, short name, two digits, digits), yyyy, yy, hh, h (hour),
// mm or m right after an hour or before a second means minutes, ss, s, and
// AM/PM (which makes the hour a 12-hour one). [shortdate] is the system's
// short date (dd/mm/yyyy), [time] hh:mm:ss, [general] the plain text.
// Numbers: "0", "0.00", "#,##0", "#,##0.00" and the like: the digits after
// the point give the decimals, a comma groups thousands. Anything else in a
// format stands for itself. Month and day names are English.
// An empty format, or [general], shows the plain text of the value.

#include <QString>

#include "runtime/report/datum.h"

namespace rt::report {

QString formatDatum(const Datum& value, const QString& format);
// Whether `format` is a number format ("#,##0.00": only 0, #, comma and
// point).
bool isNumberFormat(const QString& format);

}  // namespace rt::report
