/*
 * Saves a report's rows, with what it showed, as lines of UTF-8 text with fields parted by tabs,
 * and reads them back. The lines come in a fixed order: format, name, columns, the optional time
 * and item settings, the row count, the rows and an end line. The reader takes values only in the
 * form the writer gives them, so a change to one side needs the same change to the other. Files of
 * the first format are still read, but only the second is written.
 */
#include "runtime/report/report_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace rt::report {
namespace {

const char* const kMagic = "VELKA report file 2";
// This format has no "asof" or "item" lines, and its numbers were written differently.
const char* const kFirstMagic = "VELKA report file 1";
// Matched exactly by the reader, which is why the writer puts property names in lower case.
const char* const kProperties[] = {"text", "x", "width", "visible"};

// Used in both directions, type to word and word to type. A new ColumnType needs an entry here and
// a case in readCell(); without the entry the writer would fall back to "text".
const std::pair<ColumnType, const char*> kTypes[] = {{ColumnType::Text, "text"},
                                                     {ColumnType::Integer, "integer"},
                                                     {ColumnType::Number, "number"},
                                                     {ColumnType::DateTime, "datetime"}};

// Keeps tabs and line ends inside a value from being taken for separators. Doubling the backslash
// also keeps a text that reads \N apart from the bare \N of a null cell, since the text is saved
// as \\N.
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
    // Steps on to the character after the backslash; a backslash that ends the text has none and
    // is refused.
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

// A number as the writer writes it: numberText, or in a file of the first
// version (`older`), plain digits for whole numbers under 9e15 and 15
// significant digits for the rest. Any other form (1e3, 0.10, 4.9e-324,
// nan, and 1.5e+20 in a file of this version) is no saved value.
bool canonicalNumber(const QString& text, bool whole, bool older, double& out) {
  const QByteArray bytes = text.toLatin1();
  double d = 0;
  // from_chars knows no locale and takes neither a leading blank nor a plus sign. It stops at the
  // first character that does not fit, so "12x" is caught by the test of `end`, and an empty text
  // by the error code.
  const auto [end, ec] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), d);
  if (ec != std::errc() || end != bytes.data() + bytes.size() || !std::isfinite(d)) return false;
  if (whole && d != std::floor(d)) return false;
  // The number is written out again and compared with the text: "0.10" reads as 0.1, comes back as
  // "0.1" and is refused. The bound of 9e15 also keeps the cast to long long within its range.
  const bool written =
      text == numberText(d) ||
      (older && text == (d == std::floor(d) && std::fabs(d) < 9e15
                             ? QString::number(static_cast<long long>(d))
                             : QString::number(d, 'g', 15)));
  if (!written) return false;
  out = d;
  return true;
}

// A count or a position as the writer writes it: plain digits after an
// optional minus, no plus sign, blank or leading zero.
bool wholeNumber(const QString& text, long& out) {
  bool ok = false;
  const long v = text.toLong(&ok);
  // Catches what toLong() lets through: "007" comes back as "7" and "-0" as "0".
  if (!ok || QString::number(v) != text) return false;
  out = v;
  return true;
}

// The same test by writing the value out again; `out` is set only on success, which the reader's
// check for a second "asof" relies on.
bool canonicalDateTime(const QString& text, QDateTime& out) {
  const QDateTime t = parseDateTime(text);
  if (!t.isValid() || dateTimeText(t) != text) return false;
  out = t;
  return true;
}

// A cell's value as a saved file holds it; false when it holds none.
bool readCell(const QString& text, ColumnType type, bool older, Datum& out) {
  switch (type) {
    // Any text will do, an empty one included, while an empty cell in a number column is refused.
    case ColumnType::Text: out = Datum::text(text); return true;
    case ColumnType::Integer:
    case ColumnType::Number: {
      double d = 0;
      if (!canonicalNumber(text, type == ColumnType::Integer, older, d)) return false;
      out = Datum::number(d);
      return true;
    }
    case ColumnType::DateTime: {
      QDateTime t;
      if (!canonicalDateTime(text, t)) return false;
      out = Datum::dateTime(t);
      return true;
    }
  }
  return false;
}

}  // namespace

int writeReportFile(const QString& path, const QString& name, const Rows& rows, bool headings,
                    const Shown& shown, Progress* progress) {
  // QSaveFile writes to a temporary file and replaces `path` only in commit(), so a cancelled or
  // failed save leaves an earlier file as it was.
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
    // The heading is an optional fourth field, so the reader takes three or four.
    if (headings && !c.heading.isEmpty()) s << '\t' << escape(c.heading);
    s << '\n';
  }
  if (shown.asOf.isValid()) s << "asof\t" << dateTimeText(shown.asOf) << '\n';
  for (const ItemSetting& i : shown.items)
    s << "item\t" << escape(i.item) << '\t' << i.property.toLower() << '\t' << escape(i.value)
      << '\n';
  const int n = rows.count();
  // The count goes ahead of the rows so that the reader can tell when some are missing.
  s << "rows\t" << n << '\n';
  for (int r = 0; r < n; ++r) {
    // Asked before each row, with r rows already written.
    if (!goOn(progress, r, n)) {
      f.cancelWriting();
      return 0;
    }
    QStringList cells;
    // Null is written without escaping; an empty text is an empty cell, so the two stay apart.
    for (const Datum& d : rows.at(r)) cells << (d.isNull() ? QString("\\N") : escape(d.toText()));
    s << cells.join('\t') << '\n';
  }
  s << "end\n";
  // The stream has a buffer of its own, which must reach the file before commit(). The writes
  // above go unchecked because commit() fails if any of them did.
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
    // Counted before the test for the end, so a message about a missing line gives the number that
    // line would have had.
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

  if (!next() || (line != QLatin1String(kMagic) && line != QLatin1String(kFirstMagic)))
    return "this is not a report file";
  // Kept now, because the next read overwrites `line`.
  const bool first = line == QLatin1String(kFirstMagic);
  // Filled here and handed over only at the very end, so a refused file leaves `out` untouched.
  ReportFile file;
  QString value;
  if (QString e = field("name", value); !e.isEmpty()) return e;
  if (!unescape(value, file.name)) return at("malformed name");
  if (QString e = field("columns", value); !e.isEmpty()) return e;
  long columns = 0;
  // The comparison with the cast refuses a count too large for an int, which keeps the conversion
  // below exact.
  if (!wholeNumber(value, columns) || columns < 1 || columns != static_cast<int>(columns))
    return at("the number of columns is not a positive number");
  const int n = static_cast<int>(columns);
  for (int i = 0; i < n; ++i) {
    if (!next()) return at("the file ends inside the column list");
    const QStringList parts = line.split('\t');
    if ((parts.size() != 3 && parts.size() != 4) || parts[0] != "column")
      return at("a column (name, type and heading) expected");
    ColumnDef c;
    if (!unescape(parts[1], c.name) || c.name.isEmpty()) return at("malformed column name");
    for (const ColumnDef& before : file.columns)
      if (before.name.compare(c.name, Qt::CaseInsensitive) == 0)
        return at("the column " + c.name + " is named twice");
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
  // What the report showed, then the rows.
  for (;;) {
    if (!next()) return at("the file ends where \"rows\" was expected");
    const QStringList parts = line.split('\t');
    // Leaves the loop with the line still in `line`, where the block below reads it as the "rows"
    // line. In a file of the first format an "asof" or "item" line ends up there too and is
    // refused.
    if (first || (parts[0] != "asof" && parts[0] != "item")) break;
    if (parts[0] == "asof") {
      // A valid time serves as the mark that one was already read.
      if (file.shown.asOf.isValid()) return at("\"asof\" is given twice");
      if (parts.size() != 2 || !canonicalDateTime(parts[1], file.shown.asOf))
        return at("\"asof\" and a date expected");
      continue;
    }
    ItemSetting i;
    if (parts.size() != 4 || !unescape(parts[1], i.item) || i.item.isEmpty() ||
        !unescape(parts[3], i.value))
      return at("an item (name, property and value) expected");
    i.property = parts[2];
    if (std::find_if(std::begin(kProperties), std::end(kProperties), [&](const char* p) {
          return i.property == QLatin1String(p);
        }) == std::end(kProperties))
      return at("unknown item property '" + i.property + "'");
    const QString what = "the " + i.property + " of " + i.item;
    long number = 0;
    if (i.property == "visible" && i.value != "0" && i.value != "1")
      return at(what + " is neither 0 nor 1");
    // Everything but "text" must be a whole number that fits an int; "visible" has already been
    // held to 0 or 1.
    if (i.property != "text" && (!wholeNumber(i.value, number) || number != static_cast<int>(number)))
      return at(what + " is not a whole number");
    // Item names are compared in any case; the property was matched exactly above, so plain
    // equality is enough.
    for (const ItemSetting& before : file.shown.items)
      if (before.item.compare(i.item, Qt::CaseInsensitive) == 0 && before.property == i.property)
        return at(what + " is given twice");
    file.shown.items.push_back(std::move(i));
  }
  {
    const QStringList parts = line.split('\t');
    if (parts.size() != 2 || parts[0] != "rows") return at("\"rows\" expected");
    value = parts[1];
  }
  long m = 0;
  if (!wholeNumber(value, m) || m < 0) return at("the number of rows is not a number");
  // Reserves a million rows at most, so that a wrong count does not claim huge memory before a
  // single row is read. Longer reports still load, and the vector grows as they do.
  file.rows.reserve(static_cast<size_t>(std::min<long>(m, 1'000'000)));
  for (long r = 0; r < m; ++r) {
    if (!next()) return at(QString("the file ends after %1 of %2 rows").arg(r).arg(m));
    const QStringList cells = line.split('\t');
    // Splitting an empty line gives one empty cell, so a report with a single text column may hold
    // empty rows.
    if (cells.size() != n)
      return at(QString("%1 cells where the report has %2 columns").arg(cells.size()).arg(n));
    Row row(n);
    for (int c = 0; c < n; ++c) {
      // Tested before unescaping, while null still differs from the text \N. The cell keeps the
      // null it was created with.
      if (cells[c] == "\\N") continue;
      QString text;
      if (!unescape(cells[c], text)) return at(QString("malformed cell %1").arg(c + 1));
      if (!readCell(text, file.columns[c].type, first, row[c]))
        return at(QString("cell %1 ('%2') is not a value of column %3")
                      .arg(c + 1)
                      .arg(text, file.columns[c].name));
    }
    file.rows.push_back(std::move(row));
  }
  // Without this line a file cut off right after its last row would pass for a whole one.
  if (!next() || line != "end") return at("\"end\" expected: the file is not complete");
  // Nothing follows it: more lines are of another file, or of another save.
  if (next()) return at("the file goes on after \"end\"");
  out = std::move(file);
  return {};
}

}  // namespace rt::report
