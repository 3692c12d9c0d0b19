/*
 * Writes a report's rows as CSV, tabbed text, HTML or an Excel workbook, and maps formats to their
 * names and extensions. saveRows() picks the writer: saveText() shares one row loop among the
 * three text formats, while saveXlsx() keeps numbers and dates typed and turns display formats
 * into sheet formats through sheetFormat(). Both writers ask the progress object before each row
 * whether to go on, and both build the result in another file that takes the target's place at the
 * end. They return 1 for saved, 0 for cancelled and -1 for failed.
 */
#include "runtime/report/export.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <xlsxwriter.h>

#include "runtime/report/format.h"

namespace rt::report {
namespace {

struct FormatName {
  FileFormat format;
  const char* description;
  const char* extension;
};

// The order here is the order of the dialog's list. saveAsFilter(), formatFor() and extensionOf()
// all read this table, so the text the dialog shows is the text formatFor() recognises.
const FormatName kFormats[] = {
    {FileFormat::CSV, "Comma separated values (*.CSV)", "csv"},
    {FileFormat::Text, "Text with tabs (*.TXT)", "txt"},
    {FileFormat::HTML, "HTML table (*.HTM)", "htm"},
    {FileFormat::PDF, "PDF document (*.PDF)", "pdf"},
    {FileFormat::XLSX, "Excel workbook (*.XLSX)", "xlsx"},
    {FileFormat::Report, "Report (*.PSR)", "psr"},
};

QString textCell(QString s) {
  s.replace('\t', ' ');
  // The pair goes before its single characters, so a Windows line break becomes one blank and not
  // two.
  s.replace("\r\n", " ");
  s.replace('\n', ' ');
  s.replace('\r', ' ');
  return s;
}

QString heading(const ColumnDef& c) { return c.heading.isEmpty() ? c.name : c.heading; }

int saveText(const Definition& def, const Rows& rows, const QString& path, FileFormat f,
             bool headings, Progress* progress) {
  // QSaveFile collects the output in a temporary file and puts it in the place of `path` only at
  // commit().
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return -1;
  QTextStream s(&out);
  s.setEncoding(QStringConverter::Utf8);
  const auto& cols = rows.columns();
  const bool html = f == FileFormat::HTML;
  const QChar sep = f == FileFormat::CSV ? ',' : '\t';
  // One line of cells; `tag` is an HTML row's cell element.
  auto line = [&](const QStringList& cells, const char* tag) {
    if (html) {
      s << "<tr>";
      for (const QString& c : cells) s << '<' << tag << '>' << htmlEscaped(c) << "</" << tag << '>';
      s << "</tr>\n";
      return;
    }
    QStringList q;
    // CSV keeps line breaks by quoting the cell. The tabbed form has no quoting, so a tab or break
    // left in a cell would shift the columns or split the row.
    for (const QString& c : cells) q << (f == FileFormat::CSV ? csvField(c) : textCell(c));
    s << q.join(sep) << "\r\n";
  };
  if (html)
    s << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << htmlEscaped(def.name)
      << "</title></head><body>\n<table border=\"1\">\n";
  if (headings) {
    QStringList h;
    for (const ColumnDef& c : cols) h << heading(c);
    line(h, "th");
  }
  const int n = rows.count();
  for (int r = 0; r < n; ++r) {
    if (!goOn(progress, r, n)) {
      // Drops the temporary file, so the target keeps its former content.
      out.cancelWriting();
      return 0;
    }
    QStringList cells;
    const Row& row = rows.at(r);
    // Assumes that a row holds a value for each of the columns, in the same order.
    for (size_t c = 0; c < cols.size(); ++c) cells << displayText(cols[c], row[c]);
    line(cells, "td");
  }
  if (html) s << "</table>\n</body></html>\n";
  // The text stream has a buffer of its own. Without the flush its last part could still be
  // missing from the file when commit() moves it into place.
  s.flush();
  return out.commit() ? 1 : -1;
}

// The sheet's cell formats, one per number format used.
class SheetFormats {
 public:
  // The formats belong to the workbook, so this object must not be used after workbook_close().
  explicit SheetFormats(lxw_workbook* book) : book_(book) {}
  // Null for the general format.
  lxw_format* operator()(const QString& numberFormat) {
    if (numberFormat.isEmpty()) return nullptr;
    auto it = formats_.find(numberFormat);
    if (it != formats_.end()) return it->second;
    // Adds a format once per distinct text. One per cell would fill the workbook with equal
    // formats, as the library makes a new one at each call.
    lxw_format* f = workbook_add_format(book_);
    format_set_num_format(f, numberFormat.toUtf8().constData());
    formats_[numberFormat] = f;
    return f;
  }

 private:
  lxw_workbook* book_;
  std::map<QString, lxw_format*> formats_;
};

int saveXlsx(const Rows& rows, const QString& path, bool headings, Progress* progress) {
  // Built under another name in the same directory, which lets replaceFile() swap it in by a
  // rename within one file system.
  const QString part = path + ".part";
  const QByteArray file = QFile::encodeName(part);
  // Rows go out in order, so each is written as it is made and the sheet
  // is never held whole. Its temporary file lies beside the target, not in
  // a /tmp that may be held in memory.
  QByteArray tmpdir = QFile::encodeName(QFileInfo(part).absolutePath());
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = tmpdir.data();
  lxw_workbook* book = workbook_new_opt(file.constData(), &options);
  if (!book) return -1;
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  SheetFormats formats(book);
  const auto& cols = rows.columns();
  lxw_row_t r = 0;
  if (headings) {
    for (size_t c = 0; c < cols.size(); ++c) {
      const QByteArray h = heading(cols[c]).toUtf8();
      worksheet_write_string(sheet, r, static_cast<lxw_col_t>(c), h.constData(), bold);
    }
    ++r;
  }
  // A cell the sheet cannot hold (a row past the sheet's last, a text over
  // its length) fails the save: a workbook without it would look complete.
  lxw_error written = LXW_NO_ERROR;
  bool cancelled = false;
  const int n = rows.count();
  // `r` is the sheet's row and `i` the report's. With headings on, row 0 of the report lands in
  // row 1 of the sheet.
  for (int i = 0; i < n && written == LXW_NO_ERROR; ++i, ++r) {
    if (!goOn(progress, i, n)) {
      cancelled = true;
      break;
    }
    const Row& row = rows.at(i);
    for (size_t c = 0; c < row.size() && written == LXW_NO_ERROR; ++c) {
      const ColumnDef& column = cols[c];
      const Datum& d = row[c];
      const auto col = static_cast<lxw_col_t>(c);
      // A null writes nothing, which leaves the cell blank and does not turn it into 0.
      if (d.isNull()) continue;
      // A code shows its text, as on the screen; numbers and dates keep
      // their types.
      if (codeOf(column, d) || d.kind() == Datum::Kind::Text) {
        const QByteArray t = displayText(column, d).toUtf8();
        written = worksheet_write_string(sheet, r, col, t.constData(), nullptr);
      } else if (d.kind() == Datum::Kind::DateTime) {
        const QDateTime& t = d.toDateTime();
        const QTime time = t.time();
        // The library takes seconds as a fraction: 5 seconds and 250 milliseconds become 5.25.
        lxw_datetime dt{t.date().year(), t.date().month(), t.date().day(), time.hour(),
                        time.minute(), time.second() + time.msec() / 1000.0};
        written = worksheet_write_datetime(
            sheet, r, col, &dt, formats(sheetFormat(column.format, column.type, time.msec() != 0)));
      } else {
        // Truth values come here too and are written as 1 or 0.
        written = worksheet_write_number(sheet, r, col, d.toNumber(),
                                         formats(sheetFormat(column.format, column.type, false)));
      }
    }
  }
  // Closing comes first in the condition so that it runs after a failure or a cancel as well: it
  // writes the file and frees the workbook, its sheet and formats. Placed later, the short-circuit
  // could skip it.
  if (workbook_close(book) != LXW_NO_ERROR || written != LXW_NO_ERROR || cancelled) {
    QFile::remove(part);
    return cancelled ? 0 : -1;
  }
  return replaceFile(part, path) ? 1 : -1;
}

}  // namespace

QString csvField(const QString& s) {
  if (!s.contains(',') && !s.contains('"') && !s.contains('\n') && !s.contains('\r')) return s;
  // The quotes inside are doubled before the outer ones are added: a cell 5" pipe is written as
  // "5"" pipe".
  QString q = s;
  q.replace('"', "\"\"");
  return '"' + q + '"';
}

QString htmlEscaped(QString s) {
  // The ampersand has to go first. Done after the others it would escape their output again, and
  // "<" would end as "&amp;lt;".
  s.replace('&', "&amp;");
  s.replace('<', "&lt;");
  s.replace('>', "&gt;");
  s.replace('"', "&quot;");
  return s;
}

QString saveAsFilter() {
  // Descriptions and patterns alternate, all joined by commas: "Comma separated values
  // (*.CSV),*.CSV,Text with tabs (*.TXT),*.TXT" and so on. A description must therefore hold no
  // comma.
  QStringList parts;
  for (const FormatName& f : kFormats)
    parts << QString::fromLatin1(f.description)
          << "*." + QString::fromLatin1(f.extension).toUpper();
  return parts.join(',');
}

std::optional<FileFormat> formatFor(const QString& description, const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  for (const FormatName& f : kFormats)
    if (ext == QLatin1String(f.extension)) return f.format;
  // The table lists just "htm", so the longer spelling is accepted here, still ahead of the
  // description chosen.
  if (ext == "html") return FileFormat::HTML;
  for (const FormatName& f : kFormats)
    if (!description.isEmpty() &&
        description.compare(QLatin1String(f.description), Qt::CaseInsensitive) == 0)
      return f.format;
  return std::nullopt;
}

QString extensionOf(FileFormat f) {
  for (const FormatName& n : kFormats)
    if (n.format == f) return QString::fromLatin1(n.extension);
  return {};
}

int saveRows(const Definition& definition, const Rows& rows, const QString& path, FileFormat f,
             bool headings, Progress* progress) {
  switch (f) {
    case FileFormat::CSV:
    case FileFormat::Text:
    case FileFormat::HTML: return saveText(definition, rows, path, f, headings, progress);
    case FileFormat::XLSX: return saveXlsx(rows, path, headings, progress);
    // PDF and Report are not formats of rows, so they are refused without touching the file.
    default: return -1;
  }
}

QString sheetFormat(const QString& format, ColumnType type, bool milliseconds) {
  const bool general = format.isEmpty() || format.compare("[general]", Qt::CaseInsensitive) == 0;
  // For other columns a display format passes unchanged if it is a number format. Otherwise the
  // empty result makes SheetFormats use the general format.
  if (type != ColumnType::DateTime) return !general && isNumberFormat(format) ? format : QString();
  if (general) return milliseconds ? "yyyy-mm-dd hh:mm:ss.000" : "yyyy-mm-dd hh:mm:ss";
  // The bracketed names are spelled out before the loop, which would otherwise escape their
  // brackets and letters one by one.
  QString f = format;
  f.replace("[shortdate]", "dd/mm/yyyy", Qt::CaseInsensitive);
  f.replace("[time]", "hh:mm:ss", Qt::CaseInsensitive);
  // The date and time codes are the sheet's own; any other letter or digit
  // stands for itself there only when escaped.
  QString out;
  for (qsizetype i = 0; i < f.size(); ++i) {
    // Tested ahead of the single letters, or its M would be taken for a month code and its A and P
    // escaped. The step of 4 and the loop's own cover the five characters.
    if (f.mid(i, 5).compare("AM/PM", Qt::CaseInsensitive) == 0) {
      out += "AM/PM";
      i += 4;
    } else if (QString("dmyhs").contains(f[i].toLower())) {
      out += f[i].toLower();
    } else if (f[i].isLetterOrNumber() || QString("\\\"_*@;[]").contains(f[i])) {
      // The backslash makes the sheet show the next character as it is: "dd x" becomes "dd \x",
      // while "DD/MM" becomes "dd/mm".
      out += '\\';
      out += f[i];
    } else {
      out += f[i];
    }
  }
  return out;
}

bool replaceFile(const QString& part, const QString& path) {
  // On POSIX systems rename() replaces an existing target in one step, so a reader sees the old
  // file or the new one, not a half-written one.
  if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0)
    return true;
  QFile::remove(part);
  return false;
}

}  // namespace rt::report
