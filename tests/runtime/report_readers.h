#pragma once
// Readers of the report layer's files, as another program reads them: CSV
// by its rules, an XLSX workbook unpacked and its sheet and styles read, a
// PDF's text through a PDF library.

#include <map>
#include <memory>
#include <vector>

#include <QFile>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <poppler-document.h>
#include <poppler-page.h>

namespace rt::report::test {

inline QString readAll(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(f.readAll());
}

// RFC 4180 fields: quoted fields may hold commas, quotes and line breaks.
inline std::vector<QStringList> parseCsv(const QString& text) {
  std::vector<QStringList> rows;
  QStringList row;
  QString cell;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row << cell;
      cell.clear();
    } else if (c == '\r') {
    } else if (c == '\n') {
      row << cell;
      rows.push_back(row);
      row.clear();
      cell.clear();
    } else {
      cell += c;
    }
  }
  return rows;
}

inline QByteArray unzipEntry(const QString& zip, const char* entry) {
  unzFile z = unzOpen(QFile::encodeName(zip).constData());
  if (!z) return {};
  QByteArray out;
  if (unzLocateFile(z, entry, 0) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
    char buf[8192];
    int n;
    while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0) out.append(buf, n);
    unzCloseCurrentFile(z);
  }
  unzClose(z);
  return out;
}

struct Cell {
  QString type;   // the t attribute: "inlineStr" or "s" (shared) string, "" number
  QString style;  // the s attribute
  QString value;  // the text itself for a string
};

inline std::map<QString, Cell> readSheet(const QString& xlsx) {
  QStringList shared;
  QXmlStreamReader ss(unzipEntry(xlsx, "xl/sharedStrings.xml"));
  while (!ss.atEnd())
    if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == u"t")
      shared << ss.readElementText();
  std::map<QString, Cell> cells;
  QXmlStreamReader x(unzipEntry(xlsx, "xl/worksheets/sheet1.xml"));
  QString ref;
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    if (x.name() == u"c") {
      ref = x.attributes().value("r").toString();
      cells[ref] = {x.attributes().value("t").toString(), x.attributes().value("s").toString(), {}};
    } else if (x.name() == u"t" && cells[ref].type == "inlineStr") {
      cells[ref].value = x.readElementText();
    } else if (x.name() == u"v") {
      Cell& c = cells[ref];
      c.value = x.readElementText();
      if (c.type == "s") c.value = shared.value(c.value.toInt());
    }
  }
  return cells;
}

// The number format of each cell style of a workbook, by the style's
// number (the s attribute of a cell).
inline std::map<QString, QString> readStyleFormats(const QString& xlsx) {
  // numFmtId -> format; the workbook names the built-in number formats by
  // their numbers alone.
  std::map<QString, QString> codes = {{"0", ""}, {"1", "0"}, {"2", "0.00"}, {"3", "#,##0"},
                                      {"4", "#,##0.00"}};
  std::map<QString, QString> out;
  QXmlStreamReader x(unzipEntry(xlsx, "xl/styles.xml"));
  bool inCellXfs = false;
  int xf = 0;
  while (!x.atEnd()) {
    const auto t = x.readNext();
    if (t == QXmlStreamReader::EndElement && x.name() == u"cellXfs") inCellXfs = false;
    if (t != QXmlStreamReader::StartElement) continue;
    if (x.name() == u"numFmt")
      codes[x.attributes().value("numFmtId").toString()] =
          x.attributes().value("formatCode").toString();
    else if (x.name() == u"cellXfs")
      inCellXfs = true;
    else if (inCellXfs && x.name() == u"xf")
      out[QString::number(xf++)] = codes[x.attributes().value("numFmtId").toString()];
  }
  return out;
}

// The text of every page of a PDF, one string a page.
inline QStringList pdfPages(const QString& path) {
  std::unique_ptr<poppler::document> pdf(poppler::document::load_from_file(path.toStdString()));
  QStringList out;
  if (!pdf) return out;
  for (int p = 0; p < pdf->pages(); ++p) {
    std::unique_ptr<poppler::page> page(pdf->create_page(p));
    const auto bytes = page->text().to_utf8();
    out << QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  return out;
}

}  // namespace rt::report::test
