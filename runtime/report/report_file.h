#pragma once
// The report file (extension PSR): a report's definition name, columns and
// rows, and what the report showed beyond its definition, which the viewer
// opens again as it was saved. The system's own format: UTF-8 text, lines
// ended by a line feed, fields separated by one tab.
//
//   VELKA report file 2
//   name <tab> <definition name>
//   columns <tab> <n>
//   column <tab> <name> <tab> text|integer|number|datetime [<tab> <heading>]
//                                                               (n lines)
//   asof <tab> <date>                       (the time today() showed; optional)
//   item <tab> <item> <tab> text|x|width|visible <tab> <value>
//                        (a property a Modify of the report changed; any number)
//   rows <tab> <m>
//   <cell> <tab> <cell> ...                                      (m lines of n cells)
//   end
//
// Files of version 1 have neither "asof" nor "item" lines, and read as
// before, their numbers in the form that version wrote them. A cell is \N
// for null; anything else is a value, the empty text included, with
// backslash, tab, line feed and carriage return written \\, \t, \n and \r.
// Numbers are the shortest decimal text that reads back to the same double
// (numberText), dates yyyy-mm-dd hh:mm:ss with .zzz when they have
// milliseconds. A reader refuses, by its line, a file that is not all there
// (no end line, fewer rows than announced) or goes on after its end line,
// rather than show part of it, and a value that no saved file holds (a
// fraction in an integer column, a number in another form, nan, a column
// named twice, a count or position with a sign or leading zero, "asof" or
// an item's property given twice).

#include <QDateTime>
#include <QString>

#include "runtime/report/definition.h"
#include "runtime/report/progress.h"
#include "runtime/report/rows.h"

namespace rt::report {

// What a report showed beyond its definition and rows.
struct Shown {
  QDateTime asOf;                  // today(); invalid when not known
  std::vector<ItemSetting> items;  // properties changed since the definition
};

struct ReportFile {
  QString name;
  std::vector<ColumnDef> columns;
  Shown shown;
  std::vector<Row> rows;
};

// Writes the rows shown; `headings` stores the column headings too. 1
// saved, 0 cancelled through `progress`, -1 when the file cannot be written
// (unless saved, a file that was there is left as it was).
int writeReportFile(const QString& path, const QString& name, const Rows& rows,
                    bool headings = true, const Shown& shown = {}, Progress* progress = nullptr);

// Reads `path` into `out`. "" on success; otherwise why not, naming the
// line ("line 7: 3 cells where the report has 4 columns"), and `out` is
// unchanged.
QString readReportFile(const QString& path, ReportFile& out);

}  // namespace rt::report
