#include "runtime/report/export.h"

#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <xlsxwriter.h>

namespace rt::report {
namespace {

struct FormatName {
  FileFormat format;
  const char* description;
  const char* extension;
};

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
  s.replace("\r\n", " ");
  s.replace('\n', ' ');
  s.replace('\r', ' ');
  return s;
}

QString heading(const ColumnDef& c) { return c.heading.isEmpty() ? c.name : c.heading; }

int saveText(const Definition& def, const Rows& rows, const QString& path, FileFormat f,
             bool headings) {
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return -1;
  QTextStream s(&out);
  s.setEncoding(QStringConverter::Utf8);
  const auto& cols = rows.columns();
  if (f == FileFormat::HTML) {
    s << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << htmlEscaped(def.name)
      << "</title></head><body>\n<table border=\"1\">\n";
    if (headings) {
      s << "<tr>";
      for (const ColumnDef& c : cols) s << "<th>" << htmlEscaped(heading(c)) << "</th>";
      s << "</tr>\n";
    }
    for (int r = 0; r < rows.count(); ++r) {
      s << "<tr>";
      for (size_t c = 0; c < cols.size(); ++c)
        s << "<td>" << htmlEscaped(displayText(cols[c], rows.at(r)[c])) << "</td>";
      s << "</tr>\n";
    }
    s << "</table>\n</body></html>\n";
  } else {
    const QChar sep = f == FileFormat::CSV ? ',' : '\t';
    auto line = [&](const QStringList& cells) {
      QStringList q;
      for (const QString& c : cells) q << (f == FileFormat::CSV ? csvField(c) : textCell(c));
      s << q.join(sep) << "\r\n";
    };
    if (headings) {
      QStringList h;
      for (const ColumnDef& c : cols) h << heading(c);
      line(h);
    }
    for (int r = 0; r < rows.count(); ++r) {
      QStringList cells;
      for (const Datum& d : rows.at(r)) cells << d.toText();
      line(cells);
    }
  }
  s.flush();
  return out.commit() ? 1 : -1;
}

int saveXlsx(const Rows& rows, const QString& path, bool headings) {
  const QString part = path + ".part";
  const QByteArray file = QFile::encodeName(part);
  lxw_workbook* book = workbook_new(file.constData());
  if (!book) return -1;
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "yyyy-mm-dd hh:mm:ss");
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
  for (int i = 0; i < rows.count() && written == LXW_NO_ERROR; ++i, ++r) {
    const Row& row = rows.at(i);
    for (size_t c = 0; c < row.size() && written == LXW_NO_ERROR; ++c) {
      const Datum& d = row[c];
      const auto col = static_cast<lxw_col_t>(c);
      switch (d.kind()) {
        case Datum::Kind::Null: break;
        case Datum::Kind::Number:
        case Datum::Kind::Bool:
          written = worksheet_write_number(sheet, r, col, d.toNumber(), nullptr);
          break;
        case Datum::Kind::Text: {
          const QByteArray t = d.toText().toUtf8();
          written = worksheet_write_string(sheet, r, col, t.constData(), nullptr);
          break;
        }
        case Datum::Kind::DateTime: {
          const QDateTime& t = d.toDateTime();
          lxw_datetime dt{t.date().year(), t.date().month(), t.date().day(),
                          t.time().hour(), t.time().minute(), static_cast<double>(t.time().second())};
          written = worksheet_write_datetime(sheet, r, col, &dt, date);
          break;
        }
      }
    }
  }
  if (workbook_close(book) != LXW_NO_ERROR || written != LXW_NO_ERROR) {
    QFile::remove(part);
    return -1;
  }
  return replaceFile(part, path) ? 1 : -1;
}

}  // namespace

QString csvField(const QString& s) {
  if (!s.contains(',') && !s.contains('"') && !s.contains('\n') && !s.contains('\r')) return s;
  QString q = s;
  q.replace('"', "\"\"");
  return '"' + q + '"';
}

QString htmlEscaped(QString s) {
  s.replace('&', "&amp;");
  s.replace('<', "&lt;");
  s.replace('>', "&gt;");
  s.replace('"', "&quot;");
  return s;
}

QString saveAsFilter() {
  QStringList parts;
  for (const FormatName& f : kFormats)
    parts << QString::fromLatin1(f.description)
          << "*." + QString::fromLatin1(f.extension).toUpper();
  return parts.join(',');
}

std::optional<FileFormat> formatFor(const QString& description, const QString& path) {
  for (const FormatName& f : kFormats)
    if (!description.isEmpty() &&
        description.compare(QLatin1String(f.description), Qt::CaseInsensitive) == 0)
      return f.format;
  const QString ext = QFileInfo(path).suffix().toLower();
  for (const FormatName& f : kFormats)
    if (ext == QLatin1String(f.extension)) return f.format;
  if (ext == "html") return FileFormat::HTML;
  return std::nullopt;
}

QString extensionOf(FileFormat f) {
  for (const FormatName& n : kFormats)
    if (n.format == f) return QString::fromLatin1(n.extension);
  return {};
}

int saveRows(const Definition& definition, const Rows& rows, const QString& path, FileFormat f,
             bool headings) {
  switch (f) {
    case FileFormat::CSV:
    case FileFormat::Text:
    case FileFormat::HTML: return saveText(definition, rows, path, f, headings);
    case FileFormat::XLSX: return saveXlsx(rows, path, headings);
    default: return -1;
  }
}

bool replaceFile(const QString& part, const QString& path) {
  if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0)
    return true;
  QFile::remove(part);
  return false;
}

}  // namespace rt::report
