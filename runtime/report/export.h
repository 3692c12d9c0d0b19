#pragma once
// Saving a report's rows and pages to files.
//
//   CSV      the rows shown, one line each, under the column headings, as
//            the report shows them (a code table's texts, display
//            formats; a column without a format in plain text, numbers
//            to the last digit, dates with their milliseconds), quoted
//            where they hold a comma, quote or line break; UTF-8
//   Text     the same separated by tabs (tabs and line breaks inside a
//            cell become blanks)
//   HTML     a table of the same
//   PDF      the laid-out pages (paint.h)
//   XLSX     one sheet: the headings in bold, then the rows with their
//            types: numbers as numbers and dates as dates, each in its
//            column's display format, a code table's texts and other
//            texts as texts, null as blank. The workbook library keeps
//            16 significant digits of a number.
//   Report   the report file (report_file.h), which the viewer opens again
//
// Every format is written beside the target and moved over it when
// complete: a failed or cancelled save leaves a file that was there as it
// was.

#include <optional>

#include <QString>

#include "runtime/report/definition.h"
#include "runtime/report/page_model.h"
#include "runtime/report/progress.h"
#include "runtime/report/rows.h"

namespace rt::report {

enum class FileFormat { CSV, Text, HTML, PDF, XLSX, Report };

// The save-as dialog's list of formats, in the dialog's filter form.
QString saveAsFilter();
// The format the file's extension names, else the one the dialog's chosen
// description names; none when neither does. A typed extension wins over
// the type chosen, so that the file holds what its name says.
std::optional<FileFormat> formatFor(const QString& description, const QString& path);
// The usual extension of a format ("csv", "psr", ...).
QString extensionOf(FileFormat f);

// Saves in one of the formats of rows (CSV, Text, HTML, XLSX). `headings`
// puts the column headings first. 1 saved, 0 cancelled through `progress`
// (one unit a row), -1 when the file cannot be written.
int saveRows(const Definition& definition, const Rows& rows, const QString& path, FileFormat f,
             bool headings = true, Progress* progress = nullptr);

// The spreadsheet number format that shows a value as the display format
// `format` of a column of `type` does ("[shortdate] [time]" is
// "dd/mm/yyyy hh:mm:ss"); the plain form for an empty format, with
// milliseconds when `milliseconds`.
QString sheetFormat(const QString& format, ColumnType type, bool milliseconds);

// A cell of a CSV line: quoted (with its quotes doubled) when it holds a
// comma, a quote or a line break.
QString csvField(const QString& s);
// Text with &, <, > and " written as HTML entities.
QString htmlEscaped(QString s);

// Moves the finished file `part` over `path` in one step. False when it
// cannot (then `part` is removed and `path` is as it was).
bool replaceFile(const QString& part, const QString& path);

}  // namespace rt::report
