#include "runtime/report/report_file.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace rt::report {
namespace {

const char* const kMagic = "VELKA report file 1";

const std::pair<ColumnType, const char*> kTypes[] = {{ColumnType::Text, "text"},
                                                     {ColumnType::Integer, "integer"},
                                                     {ColumnType::Number, "number"},
                                                     {ColumnType::DateTime, "datetime"}};

QString escape(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (QChar c : s) {
    switch (c.unicode()) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// False for a backslash before anything but \, t, n, r.
bool unescape(const QString& s, QString& out) {
  out.clear();
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i].unicode()) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

int writeReportFile(const QString& path, const QString& name, const Rows& rows, bool headings) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return -1;
  QTextStream s(&f);
  s.setEncoding(QStringConverter::Utf8);
  s << kMagic << '\n' << "name\t" << escape(name) << '\n';
  s << "columns\t" << rows.columns().size() << '\n';
  for (const ColumnDef& c : rows.columns()) {
    const char* type = "text";
    for (const auto& [t, n] : kTypes)
      if (t == c.type) type = n;
    s << "column\t" << escape(c.name) << '\t' << type;
    if (headings && !c.heading.isEmpty()) s << '\t' << escape(c.heading);
    s << '\n';
  }
  s << "rows\t" << rows.count() << '\n';
  for (int r = 0; r < rows.count(); ++r) {
    QStringList cells;
    for (const Datum& d : rows.at(r)) cells << (d.isNull() ? QString("\\N") : escape(d.toText()));
    s << cells.join('\t') << '\n';
  }
  s << "end\n";
  s.flush();
  return f.commit() ? 1 : -1;
}

QString readReportFile(const QString& path, ReportFile& out) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "the file cannot be opened: " + f.errorString();
  QTextStream s(&f);
  s.setEncoding(QStringConverter::Utf8);
  int lineNo = 0;
  QString line;
  auto next = [&]() {
    ++lineNo;
    if (s.atEnd()) return false;
    line = s.readLine();
    return true;
  };
  auto at = [&](const QString& why) { return QString("line %1: %2").arg(lineNo).arg(why); };
  // "key <tab> value" with the key expected.
  auto field = [&](const char* key, QString& value) -> QString {
    if (!next()) return at(QString("the file ends where \"%1\" was expected").arg(key));
    const QStringList parts = line.split('\t');
    if (parts.size() != 2 || parts[0] != QLatin1String(key))
      return at(QString("\"%1\" expected").arg(key));
    value = parts[1];
    return {};
  };

  if (!next() || line != QLatin1String(kMagic)) return "this is not a report file";
  ReportFile file;
  QString value;
  if (QString e = field("name", value); !e.isEmpty()) return e;
  if (!unescape(value, file.name)) return at("malformed name");
  if (QString e = field("columns", value); !e.isEmpty()) return e;
  bool ok = false;
  const int n = value.toInt(&ok);
  if (!ok || n < 1) return at("the number of columns is not a positive number");
  for (int i = 0; i < n; ++i) {
    if (!next()) return at("the file ends inside the column list");
    const QStringList parts = line.split('\t');
    if ((parts.size() != 3 && parts.size() != 4) || parts[0] != "column")
      return at("a column (name, type and heading) expected");
    ColumnDef c;
    if (!unescape(parts[1], c.name) || c.name.isEmpty()) return at("malformed column name");
    bool known = false;
    for (const auto& [t, name] : kTypes)
      if (parts[2] == QLatin1String(name)) {
        c.type = t;
        known = true;
      }
    if (!known) return at("unknown column type '" + parts[2] + "'");
    if (parts.size() == 4 && !unescape(parts[3], c.heading)) return at("malformed heading");
    file.columns.push_back(c);
  }
  if (QString e = field("rows", value); !e.isEmpty()) return e;
  const long m = value.toLong(&ok);
  if (!ok || m < 0) return at("the number of rows is not a number");
  file.rows.reserve(static_cast<size_t>(std::min<long>(m, 1'000'000)));
  for (long r = 0; r < m; ++r) {
    if (!next()) return at(QString("the file ends after %1 of %2 rows").arg(r).arg(m));
    const QStringList cells = line.split('\t');
    if (cells.size() != n)
      return at(QString("%1 cells where the report has %2 columns").arg(cells.size()).arg(n));
    Row row(n);
    for (int c = 0; c < n; ++c) {
      if (cells[c] == "\\N") continue;
      QString text;
      if (!unescape(cells[c], text)) return at(QString("malformed cell %1").arg(c + 1));
      const ColumnType type = file.columns[c].type;
      row[c] = Datum::fromDb(db::Value(text), type);
      if (row[c].isNull() && !text.isEmpty())
        return at(QString("cell %1 ('%2') is not a value of column %3")
                      .arg(c + 1)
                      .arg(text, file.columns[c].name));
    }
    file.rows.push_back(std::move(row));
  }
  if (!next() || line != "end") return at("\"end\" expected: the file is not complete");
  out = std::move(file);
  return {};
}

}  // namespace rt::report
