#pragma once
// The report file (extension PSR): a report's definition name, columns and
// rows, which the viewer opens again. The system's own format: UTF-8 text,
// lines ended by a line feed, fields separated by one tab.
//
//   VELKA report file 1
//   name <tab> <definition name>
//   columns <tab> <n>
//   column <tab> <name> <tab> text|integer|number|datetime [<tab> <heading>]
//                                                               (n lines)
//   rows <tab> <m>
//   <cell> <tab> <cell> ...                                      (m lines of n cells)
//   end
//
// A cell is \N for null; otherwise its text with backslash, tab, line feed
// and carriage return written \\, \t, \n and \r. Numbers are plain decimal
// text, dates yyyy-mm-dd hh:mm:ss. A reader refuses a file that is not all
// there (no end line, fewer rows than announced) rather than show part of
// it.

#include <QString>

#include "runtime/report/definition.h"
#include "runtime/report/rows.h"

namespace rt::report {

struct ReportFile {
  QString name;
  std::vector<ColumnDef> columns;
  std::vector<Row> rows;
};

// Writes the rows shown; `headings` stores the column headings too. 1
// saved; -1 when the file cannot be written (a file that was there is left
// as it was).
int writeReportFile(const QString& path, const QString& name, const Rows& rows,
                    bool headings = true);

// Reads `path` into `out`. "" on success; otherwise why not, naming the
// line ("line 7: 3 cells where the report has 4 columns"), and `out` is
// unchanged.
QString readReportFile(const QString& path, ReportFile& out);

}  // namespace rt::report
