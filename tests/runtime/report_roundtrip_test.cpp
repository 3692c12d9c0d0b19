// Values on their way through every save format and back, as another
// program reads them: fractions to the last digit, whole numbers past 2^53,
// an empty text beside a null, stamps a few milliseconds apart; every
// format showing what the screen shows; and a save, sort or filter that the
// operator cancels, which leaves the file or the rows as they were.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/report/export.h"
#include "runtime/report/paint.h"
#include "runtime/report/report_datawindow.h"
#include "runtime/report/report_file.h"
#include "tests/runtime/report_fixture.h"
#include "tests/runtime/report_readers.h"
#include "tests/support/qt_print.h"

namespace rt::report::test {
namespace {

const QDateTime kNow(QDate(2010, 5, 6), QTime(14, 7, 9));

// Columns without code tables or display formats: every format shows the
// values in their plain text.
Definition valuesReport() {
  return tabular("dw_test_values", {{"name", ColumnType::Text, {}, {}, "Name"},
                                    {"amount", ColumnType::Number, {}, {}, "Amount"},
                                    {"big", ColumnType::Integer, {}, {}, "Big"},
                                    {"stamp", ColumnType::DateTime, {}, {}, "Stamp"}});
}

Datum stamp(const char* text) { return Datum::dateTime(parseDateTime(text)); }

Rows valueRows() {
  Rows rows(valuesReport().columns);
  rows.setRows({
      {Datum::text("north"), Datum::number(0.1 + 0.2), Datum::number(9007199254740994.0),
       stamp("2010-03-01 10:00:00.123")},
      {Datum::text(""), Datum::number(123456789.12345679), Datum::number(1.5e20),
       stamp("2010-03-01 10:00:00.456")},
      {Datum(), Datum::number(-0.000012345), Datum(), stamp("2010-03-01 10:00:00")},
  });
  return rows;
}

// What the screen shows of valueRows(), row by row.
const std::vector<QStringList> kShown = {
    {"north", "0.30000000000000004", "9007199254740994", "2010-03-01 10:00:00.123"},
    {"", "123456789.12345679", "150000000000000000000", "2010-03-01 10:00:00.456"},
    {"", "-1.2345e-05", "", "2010-03-01 10:00:00"},
};

// The rows of a CSV, text or HTML file without its headings.
std::vector<QStringList> rowsOf(const QString& file, FileFormat f) {
  const QString all = readAll(file);
  std::vector<QStringList> out;
  if (f == FileFormat::CSV) {
    out = parseCsv(all);
  } else if (f == FileFormat::Text) {
    for (const QString& line : all.split("\r\n", Qt::SkipEmptyParts)) out.push_back(line.split('\t'));
  } else {
    static const QRegularExpression row("<tr>(.*?)</tr>"), cell("<t[dh]>(.*?)</t[dh]>");
    for (auto r = row.globalMatch(all); r.hasNext();) {
      QStringList cells;
      const QString html = r.next().captured(1);
      for (auto c = cell.globalMatch(html); c.hasNext();)
        cells << c.next().captured(1).replace("&quot;", "\"").replace("&lt;", "<").replace(
                     "&gt;", ">").replace("&amp;", "&");
      out.push_back(cells);
    }
  }
  if (!out.empty()) out.erase(out.begin());  // the headings
  return out;
}

class ReportRoundTrip : public ::testing::TestWithParam<FileFormat> {
 protected:
  QTemporaryDir dir;
  Definition def = valuesReport();
  Rows rows = valueRows();
};

TEST_P(ReportRoundTrip, RowFormatsShowEveryDigitAndMillisecond) {
  const QString file = dir.filePath("v." + extensionOf(GetParam()));
  ASSERT_EQ(saveRows(def, rows, file, GetParam()), 1);
  const std::vector<QStringList> back = rowsOf(file, GetParam());
  ASSERT_EQ(back, kShown);
  // Read as numbers again, they are the numbers saved.
  for (int r = 0; r < rows.count(); ++r)
    for (int c : {1, 2})
      if (!rows.at(r)[c].isNull()) EXPECT_EQ(back[r][c].toDouble(), rows.at(r)[c].toNumber()) << r;
}

INSTANTIATE_TEST_SUITE_P(Formats, ReportRoundTrip,
                         ::testing::Values(FileFormat::CSV, FileFormat::Text, FileFormat::HTML),
                         [](const auto& info) { return extensionOf(info.param).toStdString(); });

TEST(ReportRoundTripFile, TheReportFileGivesBackEveryValue) {
  QTemporaryDir dir;
  const Rows rows = valueRows();
  ASSERT_EQ(writeReportFile(dir.filePath("v.psr"), "dw_test_values", rows), 1);
  ReportFile back;
  ASSERT_EQ(readReportFile(dir.filePath("v.psr"), back), "");
  ASSERT_EQ(back.rows.size(), 3u);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(back.rows[r][c].kind(), rows.at(r)[c].kind()) << r << "," << c;
      EXPECT_EQ(back.rows[r][c], rows.at(r)[c]) << r << "," << c;
    }
  // The empty text is a value, the null is not; the stamps of one second
  // still differ.
  Rows reopened(valuesReport().columns);
  reopened.setRows(back.rows);
  ASSERT_EQ(reopened.setFilter("name = null"), "");
  reopened.filter();
  EXPECT_EQ(reopened.count(), 1);
  EXPECT_TRUE(back.rows[0][3].toDateTime() < back.rows[1][3].toDateTime());
}

TEST(ReportRoundTripFile, ThePdfShowsWhatTheScreenShows) {
  QTemporaryDir dir;
  const Definition def = valuesReport();
  const Rows rows = valueRows();
  const PageModel m(def, rows, {false, kNow});
  ASSERT_EQ(savePdf(m, dir.filePath("v.pdf"), def.name), 1);
  const QStringList pages = pdfPages(dir.filePath("v.pdf"));
  ASSERT_EQ(pages.size(), 1);
  for (const QStringList& row : kShown)
    for (const QString& cell : row)
      if (!cell.isEmpty()) EXPECT_TRUE(pages[0].contains(cell)) << cell.toStdString();
}

TEST(ReportRoundTripFile, TheWorkbookKeepsTypesAndMilliseconds) {
  QTemporaryDir dir;
  const QString file = dir.filePath("v.xlsx");
  ASSERT_EQ(saveRows(valuesReport(), valueRows(), file, FileFormat::XLSX), 1);
  auto cells = readSheet(file);
  const auto formats = readStyleFormats(file);
  EXPECT_EQ(cells["A2"].value, "north");
  EXPECT_EQ(cells.count("A3"), 0u);  // the empty text and the null are both blank
  EXPECT_EQ(cells.count("A4"), 0u);
  // Whole numbers past 2^53 exactly; a fraction to the 16 digits the
  // workbook library writes.
  EXPECT_EQ(cells["C2"].value.toDouble(), 9007199254740994.0);
  EXPECT_EQ(cells["C3"].value.toDouble(), 1.5e20);
  EXPECT_EQ(cells["B3"].value.toDouble(), QString::number(123456789.12345679, 'g', 16).toDouble());
  EXPECT_EQ(cells["B4"].type, "");
  // 1 March 2010 10:00:00.123 as a sheet date, shown with its milliseconds.
  const double day = 40238 + 10.0 / 24;
  EXPECT_NEAR((cells["D2"].value.toDouble() - day) * 86400000, 123, 0.01);
  EXPECT_NEAR((cells["D3"].value.toDouble() - day) * 86400000, 456, 0.01);
  EXPECT_EQ(formats.at(cells["D2"].style), "yyyy-mm-dd hh:mm:ss.000");
  EXPECT_EQ(formats.at(cells["D4"].style), "yyyy-mm-dd hh:mm:ss");
}

// One report in every format: the headings and the values as the screen
// shows them (a code's text, the display formats).
TEST(ReportExports, EveryFormatShowsTheDisplayedValues) {
  QTemporaryDir dir;
  const Definition def = schoolsReport();
  Rows rows(def.columns);
  rows.setRows(schoolsRows());
  const QStringList shown = {"North", "2007-08", "1,200", "01-Mar-2008"};
  const QStringList headings = {"District", "Year", "Schools", "Stamped"};
  for (FileFormat f : {FileFormat::CSV, FileFormat::Text, FileFormat::HTML}) {
    const QString file = dir.filePath("s." + extensionOf(f));
    ASSERT_EQ(saveRows(def, rows, file, f), 1);
    EXPECT_EQ(rowsOf(file, f).at(0), shown) << extensionOf(f).toStdString();
  }
  const PageModel m(def, rows, {false, kNow});
  ASSERT_EQ(savePdf(m, dir.filePath("s.pdf"), def.name), 1);
  const QString page = pdfPages(dir.filePath("s.pdf")).value(0);
  for (const QString& cell : shown) EXPECT_TRUE(page.contains(cell)) << cell.toStdString();

  // The workbook: the code's text as a text, the number and the date with
  // their types, in the display formats.
  ASSERT_EQ(saveRows(def, rows, dir.filePath("s.xlsx"), FileFormat::XLSX), 1);
  auto cells = readSheet(dir.filePath("s.xlsx"));
  const auto formats = readStyleFormats(dir.filePath("s.xlsx"));
  EXPECT_EQ(QStringList({cells["A1"].value, cells["B1"].value, cells["C1"].value,
                         cells["D1"].value}),
            headings);
  EXPECT_EQ(cells["A2"].value, "North");
  EXPECT_EQ(cells["C2"].type, "");
  EXPECT_EQ(cells["C2"].value, "1200");
  EXPECT_EQ(formats.at(cells["C2"].style), "#,##0");
  EXPECT_NEAR(cells["D2"].value.toDouble(), 39508 + 10.0 / 24, 1e-6);
  EXPECT_EQ(formats.at(cells["D2"].style), "dd-mmm-yyyy");
}

struct SheetFormatCase {
  const char* name;
  const char* format;
  ColumnType type;
  bool milliseconds;
  const char* sheet;
};

class ReportSheetFormat : public ::testing::TestWithParam<SheetFormatCase> {};

TEST_P(ReportSheetFormat, ShowsAsTheDisplayFormatDoes) {
  const SheetFormatCase& c = GetParam();
  EXPECT_EQ(sheetFormat(c.format, c.type, c.milliseconds), c.sheet);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportSheetFormat,
    ::testing::Values(
        SheetFormatCase{"ShortDateAndTime", "[shortdate] [time]", ColumnType::DateTime, true,
                        "dd/mm/yyyy hh:mm:ss"},
        SheetFormatCase{"AmPm", "dd-mmmm-yyyy hh:mm:ss AM/PM", ColumnType::DateTime, false,
                        "dd-mmmm-yyyy hh:mm:ss AM/PM"},
        SheetFormatCase{"LiteralLetters", "On dd", ColumnType::DateTime, false, "\\O\\n dd"},
        SheetFormatCase{"PlainDate", "", ColumnType::DateTime, false, "yyyy-mm-dd hh:mm:ss"},
        SheetFormatCase{"PlainDateWithMilliseconds", "[general]", ColumnType::DateTime, true,
                        "yyyy-mm-dd hh:mm:ss.000"},
        SheetFormatCase{"GroupedNumber", "#,##0.00", ColumnType::Number, false, "#,##0.00"},
        SheetFormatCase{"PlainNumber", "", ColumnType::Integer, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The schools report in `dw`, its rows opened from a report file in `dir`.
void showSchools(rt::ReportDataWindow& dw, const QTemporaryDir& dir) {
  registerDefinition(schoolsReport());
  Rows rows(schoolsReport().columns);
  rows.setRows(schoolsRows());
  ASSERT_EQ(writeReportFile(dir.filePath("schools.psr"), "dw_test_schools", rows), 1);
  ASSERT_EQ(dw.openReportFile(dir.filePath("schools.psr")), 1);
}

// A save the operator cancels: the target keeps what it held, and nothing
// is left beside it.
class ReportCancelledSave : public ::testing::TestWithParam<FileFormat> {};

TEST_P(ReportCancelledSave, LeavesTheTargetAsItWas) {
  QTemporaryDir source, target;
  rt::ReportDataWindow dw(nullptr, "dw_1", {});
  ASSERT_NO_FATAL_FAILURE(showSchools(dw, source));
  ASSERT_GE(dw.pages().pageCount(), 2);

  const QString file = target.filePath("r." + extensionOf(GetParam()));
  QFile before(file);
  ASSERT_TRUE(before.open(QIODevice::WriteOnly));
  before.write("what was there");
  before.close();
  {
    CancelEveryTaskAt cancel(2);  // after the first row or page
    EXPECT_EQ(dw.saveAs(file, GetParam()), 0);
  }
  EXPECT_EQ(dw.lastError(), "The save was cancelled: " + file + " is as it was.");
  EXPECT_EQ(readAll(file), "what was there");
  EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList({"r." + extensionOf(GetParam())}));
  // Not cancelled, the same save replaces it.
  EXPECT_EQ(dw.saveAs(file, GetParam()), 1);
  EXPECT_NE(readAll(file), "what was there");
}

INSTANTIATE_TEST_SUITE_P(Formats, ReportCancelledSave,
                         ::testing::Values(FileFormat::CSV, FileFormat::Text, FileFormat::HTML,
                                           FileFormat::PDF, FileFormat::XLSX, FileFormat::Report),
                         [](const auto& info) { return extensionOf(info.param).toStdString(); });

TEST(ReportCancelledWork, ASortOrFilterCancelledKeepsTheRowsAsTheyWere) {
  Rows rows(schoolsReport().columns);
  std::vector<Row> many;
  for (int i = 0; i < 3000; ++i) many.push_back(row(i % 2 ? "01" : "02", "2008-09", i, "2010-01-01"));
  rows.setRows(std::move(many));
  ASSERT_EQ(rows.setSort("schools D"), "");
  CancelAt cancelSort(2);
  EXPECT_FALSE(rows.sort(&cancelSort));
  EXPECT_EQ(cancelSort.steps, 2);
  EXPECT_EQ(rows.at(0)[2].toNumber(), 0);  // still in retrieved order

  ASSERT_EQ(rows.setFilter("dist = '01'"), "");
  CancelAt cancelFilter(100);
  EXPECT_FALSE(rows.filter(&cancelFilter));
  EXPECT_EQ(rows.count(), 3000);

  // Gone on with, they apply.
  CancelAt never(1'000'000);
  EXPECT_TRUE(rows.sort(&never));
  EXPECT_TRUE(rows.filter(&never));
  EXPECT_EQ(rows.count(), 1500);
  EXPECT_EQ(rows.at(0)[2].toNumber(), 2999);
}

// What a report event changed with Modify, and the time the report shows,
// come back with the report file.
TEST(ReportFileShown, AReopenedReportShowsWhatTheSavedOneShowed) {
  QTemporaryDir dir;
  rt::ReportDataWindow saved(nullptr, "dw_1", {});
  ASSERT_NO_FATAL_FAILURE(showSchools(saved, dir));
  ASSERT_EQ(saved.modify("title_t.Text='Powered by ORVIN ' title_t.Width=420 years_t.Visible=0"),
            "");
  saved.setNow(kNow);
  ASSERT_EQ(saved.saveAs(dir.filePath("shown.psr"), FileFormat::Report), 1);

  ReportFile file;
  ASSERT_EQ(readReportFile(dir.filePath("shown.psr"), file), "");
  EXPECT_EQ(file.shown.asOf, kNow);
  ASSERT_EQ(file.shown.items.size(), 3u);
  EXPECT_EQ(file.shown.items[0].value, "Powered by ORVIN ");

  rt::ReportDataWindow reopened(nullptr, "dw_1", {});
  ASSERT_EQ(reopened.openReportFile(dir.filePath("shown.psr")), 1);
  EXPECT_EQ(reopened.describe("title_t.Text"), "Powered by ORVIN ");
  for (int p = 0; p < saved.pages().pageCount(); ++p)
    EXPECT_EQ(texts(reopened.pages().page(p)), texts(saved.pages().page(p))) << "page " << p + 1;
  EXPECT_FALSE(texts(reopened.pages().page(0)).contains("3 years"));
}

}  // namespace
}  // namespace rt::report::test
