// Every save-as format of a report, read back the way another program
// would read it: CSV and tab-separated text parsed, the XLSX workbook
// unpacked and its sheet read, the PDF opened with a PDF reader, the report
// file reopened; and what the report file reader says of a broken file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include "runtime/report/export.h"
#include "runtime/report/paint.h"
#include "runtime/report/report_datawindow.h"
#include "runtime/report/report_file.h"
#include "tests/runtime/report_fixture.h"
#include "tests/runtime/report_readers.h"
#include "tests/support/qt_print.h"

namespace rt::report::test {
namespace {

// The fixture's rows and one whose text needs quoting and escaping.
Rows fileRows() {
  Rows rows(schoolsReport().columns);
  std::vector<Row> r = schoolsRows();
  // One cell carries quotes, a comma, a tab and a line break, so it tries the separators and
  // escapes of every format. The two empty Datums are nulls.
  r.push_back({Datum::text("03"), Datum::text("say \"hi\",\tthen\nbye"), Datum(), Datum()});
  rows.setRows(std::move(r));
  return rows;
}

// gtest builds a new fixture for each test, so each has its own temporary folder, removed with the
// fixture, and file names such as r.csv can be used again. path() only joins names; it creates
// nothing.
class ReportFiles : public ::testing::Test {
 protected:
  QString path(const char* name) const { return dir.filePath(name); }
  QTemporaryDir dir;
  Definition def = schoolsReport();
  Rows rows = fileRows();
};

TEST_F(ReportFiles, CsvAndTextParseBackToTheRowsShown) {
  // As the screen shows them: a code's text, the display formats.
  ASSERT_EQ(saveRows(def, rows, path("r.csv"), FileFormat::CSV), 1);
  // A real parser is needed because the last row holds a line break inside its quotes and spans
  // two lines of the file. Seven records are the headings and six rows.
  const auto csv = parseCsv(readAll(path("r.csv")));
  ASSERT_EQ(csv.size(), 7u);
  EXPECT_EQ(csv[0], QStringList({"District", "Year", "Schools", "Stamped"}));
  // The stored code 01 comes out as North and 1200 as "1,200", which has to be quoted in a CSV
  // file because of its comma.
  EXPECT_EQ(csv[1], QStringList({"North", "2007-08", "1,200", "01-Mar-2008"}));
  // The code 03 has no name to show and appears as itself; nulls become empty cells.
  EXPECT_EQ(csv[6], QStringList({"03", "say \"hi\",\tthen\nbye", "", ""}));

  ASSERT_EQ(saveRows(def, rows, path("r.txt"), FileFormat::Text, false), 1);
  // Every row ends in a line break, so the split leaves an empty piece at the end, which
  // SkipEmptyParts drops.
  const QStringList lines = readAll(path("r.txt")).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 6);  // no headings
  EXPECT_EQ(lines[3].split('\t'), QStringList({"South", "2008-09", "12", "02-Apr-2009"}));
  // Tab-separated text has no quoting here: the tab and the line break inside the cell each become
  // a blank, which keeps one row on one line and its cells in their columns. The quote marks stay
  // as they are.
  EXPECT_EQ(lines[5].split('\t'), QStringList({"03", "say \"hi\", then bye", "", ""}));
}

TEST_F(ReportFiles, HtmlShowsTheDisplayTextsEscaped) {
  ASSERT_EQ(saveRows(def, rows, path("r.htm"), FileFormat::HTML), 1);
  const QString html = readAll(path("r.htm"));
  EXPECT_TRUE(html.contains("<th>District</th><th>Year</th>"));
  // The same display texts as in the CSV file, but 1,200 needs no quoting between tags.
  EXPECT_TRUE(html.contains("<tr><td>North</td><td>2007-08</td><td>1,200</td><td>01-Mar-2008</td></tr>"));
  EXPECT_TRUE(html.contains("say &quot;hi&quot;"));
}

TEST_F(ReportFiles, XlsxHoldsHeadingsAndTypedCells) {
  ASSERT_EQ(saveRows(def, rows, path("r.xlsx"), FileFormat::XLSX), 1);
  // The map is keyed by cell address. Headings take row 1, so the first data row is row 2 and the
  // sixth is row 7.
  auto cells = readSheet(path("r.xlsx"));
  EXPECT_EQ(cells["A1"].value, "District");
  EXPECT_EQ(cells["A1"].type, "inlineStr");  // written row by row, no shared table
  EXPECT_EQ(cells["A2"].value, "North");
  EXPECT_EQ(cells["C2"].type, "");  // a number
  // The stored number, not the display text "1,200", so a spreadsheet can calculate with it.
  EXPECT_EQ(cells["C2"].value, "1200");
  // 1 March 2008 10:00 as a spreadsheet date, in a date style.
  EXPECT_NEAR(cells["D2"].value.toDouble(), 39508 + 10.0 / 24, 1e-6);
  // The value alone is a count of days, with 10/24 for ten o'clock; the style is what makes a
  // spreadsheet show it as a date.
  EXPECT_FALSE(cells["D2"].style.isEmpty());
  EXPECT_EQ(cells["B7"].value, "say \"hi\",\tthen\nbye");
  // Asked with count(), since cells["C7"] would insert the missing cell and return an empty one.
  EXPECT_EQ(cells.count("C7"), 0u);  // null is blank
}

TEST_F(ReportFiles, PdfHasThePagesAndTheirText) {
  // The fixture's rows without the extra one, which the page count and the total of 1255 below
  // depend on.
  Rows shown(def.columns);
  shown.setRows(schoolsRows());
  // A fixed date and time is handed in, so the pages do not change with the day the test runs.
  const PageModel m(def, shown, {false, QDateTime(QDate(2010, 5, 6), QTime(9, 0))});
  ASSERT_EQ(savePdf(m, path("r.pdf"), def.name), 1);
  // load_from_file() gives a null pointer when it cannot read the file, and the caller owns the
  // result.
  std::unique_ptr<poppler::document> pdf(
      poppler::document::load_from_file(path("r.pdf").toStdString()));
  ASSERT_TRUE(pdf);
  ASSERT_EQ(pdf->pages(), 2);
  // Poppler counts pages from 0 while the report prints them from 1, so text(0) holds "Page 1 of
  // 2". Each page created belongs to the caller.
  auto text = [&](int p) {
    std::unique_ptr<poppler::page> page(pdf->create_page(p));
    // to_utf8() returns a byte array without a closing zero, so the length must be passed along.
    const auto bytes = page->text().to_utf8();
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  };
  EXPECT_TRUE(text(0).contains("North")) << text(0).toStdString();
  EXPECT_TRUE(text(0).contains("Page 1 of 2"));
  EXPECT_TRUE(text(1).contains("All 1255"));
  EXPECT_TRUE(text(1).contains("Page 2 of 2"));
}

TEST_F(ReportFiles, ReportFileReopensAsSaved) {
  ASSERT_EQ(writeReportFile(path("r.psr"), def.name, rows), 1);
  ReportFile back;
  // The reader answers with a message, empty on success, where the writer answers 1 or -1.
  ASSERT_EQ(readReportFile(path("r.psr"), back), "");
  EXPECT_EQ(back.name, "dw_test_schools");
  ASSERT_EQ(back.columns.size(), 4u);
  // Names, headings and types come back from the file itself; no definition is passed to the
  // reader.
  EXPECT_EQ(back.columns[2].name, "schools");
  EXPECT_EQ(back.columns[2].heading, "Schools");
  EXPECT_EQ(back.columns[2].type, ColumnType::Integer);
  EXPECT_EQ(back.columns[3].type, ColumnType::DateTime);
  ASSERT_EQ(back.rows.size(), 6u);
  // Compares the stored values, not display texts, so the quotes, tab and line break of the last
  // row must come back exactly.
  for (int r = 0; r < rows.count(); ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(back.rows[r][c], rows.at(r)[c]) << r << "," << c;
  EXPECT_TRUE(back.rows[5][2].isNull());
}

TEST_F(ReportFiles, AFileOfTheFirstVersionReadsAsBefore) {
  // Its numbers in 15 significant digits, whole ones from 9e15 in exponent
  // form.
  QFile f(path("old.psr"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Written by hand so that the older number forms stay covered whatever writeReportFile()
  // produces. \N stands for null.
  f.write("VELKA report file 1\nname\tdw_x\ncolumns\t3\ncolumn\tv\tnumber\ncolumn\tn\t"
          "integer\ncolumn\td\tdatetime\nrows\t2\n123456789.123457\t9.00719925474099e+15\t"
          "2008-03-01 10:00:00\n0.1\t-12\t\\N\nend\n");
  // Closed before reading, so that buffered bytes have reached the disk.
  f.close();
  ReportFile back;
  ASSERT_EQ(readReportFile(path("old.psr"), back), "");
  ASSERT_EQ(back.rows.size(), 2u);
  EXPECT_EQ(back.rows[0][0].toNumber(), 123456789.123457);
  // An integer column accepts the exponent form here: 9.00719925474099e+15 reads as exactly
  // 9007199254740990. Digits beyond the fifteenth were never in the file and cannot come back.
  EXPECT_EQ(back.rows[0][1].toNumber(), 9007199254740990.0);
  EXPECT_EQ(back.rows[0][2].toDateTime(), QDateTime(QDate(2008, 3, 1), QTime(10, 0)));
  EXPECT_EQ(back.rows[1][1].toNumber(), -12);
  // This file has no "asof" or "item" lines, so the date stays invalid and the list of items
  // empty.
  EXPECT_FALSE(back.shown.asOf.isValid());
  EXPECT_TRUE(back.shown.items.empty());
}

TEST_F(ReportFiles, ASaveThatCannotBeWrittenFails) {
  // The folder does not exist, so no target can be created in it. The name has no extension; each
  // format adds its own.
  const QString missing = path("no/such/folder/r");
  for (FileFormat f : {FileFormat::CSV, FileFormat::Text, FileFormat::HTML, FileFormat::XLSX})
    EXPECT_EQ(saveRows(def, rows, missing + "." + extensionOf(f), f), -1) << extensionOf(f).toStdString();
  // Report files and PDFs have writers of their own, so they are tried apart from the loop over
  // saveRows(), with the same -1 expected.
  EXPECT_EQ(writeReportFile(missing + ".psr", def.name, rows), -1);
  const PageModel m(def, rows);
  EXPECT_EQ(savePdf(m, missing + ".pdf", def.name), -1);
}

TEST_F(ReportFiles, AWorkbookThatCannotHoldACellIsNotWritten) {
  // A sheet cell holds at most 32,767 characters.
  Rows long_text(schoolsReport().columns);
  // 40,000 characters is over the limit, and the whole save is refused rather than the text cut.
  long_text.setRows({{Datum::text("01"), Datum::text(QString(40000, 'x')), Datum(), Datum()}});
  EXPECT_EQ(saveRows(def, long_text, path("r.xlsx"), FileFormat::XLSX), -1);
  EXPECT_FALSE(QFile::exists(path("r.xlsx")));
  // A failed save leaves neither the workbook nor a partial file beside it.
  EXPECT_FALSE(QFile::exists(path("r.xlsx.part")));
}

TEST_F(ReportFiles, AReportFileOfAnUnknownReportShowsAsATable) {
  // No definition is registered under this name, so the window has only what the file holds to
  // build its pages from.
  ASSERT_EQ(writeReportFile(path("r.psr"), "dw_not_here", rows), 1);
  rt::ReportDataWindow dw(nullptr, "dw_1", {});
  ASSERT_EQ(dw.openReportFile(path("r.psr")), 1);
  EXPECT_EQ(dw.dataObject(), "dw_not_here");
  EXPECT_EQ(dw.rowCount(), 6);
  const QStringList shown = texts(dw.pages().page(0));
  // Without a definition there are no code names or display formats: the headings are followed by
  // the bare values, 01 and not North, 1200 and not 1,200.
  EXPECT_EQ(shown.mid(0, 8), QStringList({"District", "Year", "Schools", "Stamped", "01", "2007-08",
                                          "1200", "2008-03-01 10:00:00"}));
  EXPECT_EQ(shown.back(), "Page 1 of 1");

  // A broken file is refused by name and line; the report shown stays.
  QFile broken(path("broken.psr"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("VELKA report file 1\nname\tdw_x\n");
  broken.close();
  EXPECT_EQ(dw.openReportFile(path("broken.psr")), -1);
  // The window puts the file's name in front of the reader's own reason.
  EXPECT_EQ(dw.lastError(),
            "broken.psr cannot be opened: line 3: the file ends where \"columns\" was expected.");
  EXPECT_EQ(dw.dataObject(), "dw_not_here");
  EXPECT_EQ(dw.rowCount(), 6);
}

// One modify() call and what follows from it. After a refusal, value is what the property held
// before: a zoom of 0 is refused and describe() still gives 100. The property read back need not
// be the one in the syntax, as in UnknownObject.
struct ModifyCase {
  const char* name;
  const char* syntax;
  const char* error;  // "" when applied
  const char* property;
  const char* value;  // what describe() gives afterwards
};

class ReportModify : public ::testing::TestWithParam<ModifyCase> {};

TEST_P(ReportModify, AppliesOrSaysWhy) {
  // Must come before setDataObject(), which finds the definition by its name.
  registerDefinition(schoolsReport());
  // A new window for each case, so a zoom or title changed by one is not seen by the next.
  rt::ReportDataWindow dw(nullptr, "dw_1", {});
  ASSERT_EQ(dw.setDataObject("dw_test_schools"), 1);
  const ModifyCase& c = GetParam();
  EXPECT_EQ(dw.modify(c.syntax), c.error);
  EXPECT_EQ(dw.describe(c.property), c.value);
}

// The cases that apply also fix the syntax: names match in any letter case, blanks around = are
// optional, several assignments may follow one another, and a quoted value keeps its trailing
// blank. Yes is read back as "yes".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportModify,
    ::testing::Values(
        ModifyCase{"PreviewOn", "DataWindow.Print.Preview = Yes", "", "DataWindow.Print.Preview",
                   "yes"},
        ModifyCase{"Zoom", "datawindow.print.preview.zoom=300", "",
                   "DataWindow.Print.Preview.Zoom", "300"},
        ModifyCase{"TextWithBlanksAndWidth", "title_t.Width=420 title_t.Text='Powered by ORVIN '",
                   "", "title_t.Text", "Powered by ORVIN "},
        ModifyCase{"PreviewIsYesOrNo", "DataWindow.Print.Preview = Maybe",
                   "DataWindow.Print.Preview is Yes or No, not Maybe", "DataWindow.Print.Preview",
                   "no"},
        ModifyCase{"ZoomOutOfRange", "DataWindow.Print.Preview.Zoom = 0",
                   "The zoom is a percentage from 1 to 1000, not 0",
                   "DataWindow.Print.Preview.Zoom", "100"},
        ModifyCase{"UnknownObject", "nothing_t.Text='x'", "Unknown object in: nothing_t.Text",
                   "title_t.Text", "Schools"},
        ModifyCase{"NoAssignment", "title_t.Text", "Expecting name = value at: title_t.Text",
                   "title_t.Text", "Schools"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportFileFormats, DialogDescriptionOrExtensionNamesTheFormat) {
  // With no extension in the path, the pattern inside the description decides, in any letter case.
  EXPECT_EQ(formatFor("Excel workbook (*.XLSX)", "/tmp/x"), FileFormat::XLSX);
  EXPECT_EQ(formatFor("", "/tmp/x.PSR"), FileFormat::Report);
  EXPECT_EQ(formatFor("", "/tmp/x.html"), FileFormat::HTML);
  // An unknown extension gives no value rather than a default format, so a caller has to test the
  // result before using it.
  EXPECT_EQ(formatFor("", "/tmp/x.doc"), std::nullopt);
  // A typed extension is what the file holds, whatever type was chosen;
  // a folder's dot is no extension.
  EXPECT_EQ(formatFor("Comma separated values (*.CSV)", "/tmp/out2.xlsx"), FileFormat::XLSX);
  EXPECT_EQ(formatFor("Excel workbook (*.XLSX)", "/tmp/v1.2/out"), FileFormat::XLSX);
}

// HEAD and VALUES in content stand for the openings defined below. error is the whole message
// expected, line number included.
struct BrokenCase {
  const char* name;
  const char* content;
  const char* error;
};

class BrokenReportFile : public ::testing::TestWithParam<BrokenCase> {};

const char* const kHead =
    "VELKA report file 1\nname\tdw_x\ncolumns\t2\ncolumn\ta\ttext\ncolumn\tn\tinteger\n";
// A number and a date column, in a file of the present version.
const char* const kValues =
    "VELKA report file 2\nname\tdw_x\ncolumns\t2\ncolumn\tv\tnumber\ncolumn\td\tdatetime\n";

TEST_P(BrokenReportFile, IsRefusedWithTheReason) {
  QTemporaryDir dir;
  const QString p = dir.filePath("b.psr");
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Replaces every occurrence of the two words, so a case cannot use HEAD or VALUES as ordinary
  // cell text.
  f.write(QByteArray(GetParam().content).replace("HEAD", kHead).replace("VALUES", kValues));
  f.close();
  ReportFile out;
  // Marked beforehand to show that a failed read leaves the caller's report as it was, even when
  // the fault is in the last line.
  out.name = "unchanged";
  EXPECT_EQ(readReportFile(p, out), GetParam().error);
  EXPECT_EQ(out.name, "unchanged");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenReportFile,
    ::testing::Values(
        BrokenCase{"NotAReportFile", "a,b\n1,2\n", "this is not a report file"},
        BrokenCase{"CutShort", "HEADrows\t3\nx\t1\ny\t2\n", "line 9: the file ends after 2 of 3 rows"},
        BrokenCase{"NoEndLine", "HEADrows\t1\nx\t1\n", "line 8: \"end\" expected: the file is not complete"},
        BrokenCase{"TooFewCells", "HEADrows\t1\nx\nend\n",
                   "line 7: 1 cells where the report has 2 columns"},
        BrokenCase{"NotANumber", "HEADrows\t1\nx\tseven\nend\n",
                   "line 7: cell 2 ('seven') is not a value of column n"},
        BrokenCase{"UnknownType",
                   "VELKA report file 1\nname\tdw_x\ncolumns\t1\ncolumn\ta\tblob\nrows\t0\nend\n",
                   "line 4: unknown column type 'blob'"},
        BrokenCase{"BadEscape", "HEADrows\t1\nx\\q\t1\nend\n", "line 7: malformed cell 1"},
        // What no saved file holds is refused, not changed on the way in.
        BrokenCase{"FractionInAnIntegerColumn", "HEADrows\t1\nx\t5.7\nend\n",
                   "line 7: cell 2 ('5.7') is not a value of column n"},
        BrokenCase{"HalfInAnIntegerColumn", "HEADrows\t2\nx\t1\ny\t2.5\nend\n",
                   "line 8: cell 2 ('2.5') is not a value of column n"},
        BrokenCase{"ExponentFormOfAWholeNumber", "HEADrows\t1\nx\t1e3\nend\n",
                   "line 7: cell 2 ('1e3') is not a value of column n"},
        BrokenCase{"EmptyNumber", "HEADrows\t1\nx\t\nend\n",
                   "line 7: cell 2 ('') is not a value of column n"},
        BrokenCase{"NumberBelowTheSmallest", "VALUESrows\t1\n4.9e-324\t\\N\nend\n",
                   "line 7: cell 1 ('4.9e-324') is not a value of column v"},
        BrokenCase{"NotANumberValue", "VALUESrows\t1\nnan\t\\N\nend\n",
                   "line 7: cell 1 ('nan') is not a value of column v"},
        BrokenCase{"Infinity", "VALUESrows\t1\ninf\t\\N\nend\n",
                   "line 7: cell 1 ('inf') is not a value of column v"},
        BrokenCase{"DateWithoutSeconds", "VALUESrows\t1\n1\t2010-03-01 10:00\nend\n",
                   "line 7: cell 2 ('2010-03-01 10:00') is not a value of column d"},
        BrokenCase{"ColumnNamedTwice",
                   "VELKA report file 2\nname\tdw_x\ncolumns\t2\ncolumn\ta\ttext\ncolumn\tA\t"
                   "integer\nrows\t0\nend\n",
                   "line 5: the column A is named twice"},
        BrokenCase{"UnknownItemProperty", "VALUESitem\tver_t\tcolour\tred\nrows\t0\nend\n",
                   "line 6: unknown item property 'colour'"},
        BrokenCase{"ItemWidthNotANumber", "VALUESitem\tver_t\twidth\twide\nrows\t0\nend\n",
                   "line 6: the width of ver_t is not a whole number"},
        BrokenCase{"AsOfNotADate", "VALUESasof\tyesterday\nrows\t0\nend\n",
                   "line 6: \"asof\" and a date expected"},
        // Numbers in the older form are read from files of the first version
        // only: a file of this version writes 1.5e20 in plain digits.
        BrokenCase{"OlderNumberFormInAFileOfThePresentVersion", "VALUESrows\t1\n1.5e+20\t\\N\nend\n",
                   "line 7: cell 1 ('1.5e+20') is not a value of column v"},
        BrokenCase{"AsOfGivenTwice",
                   "VALUESasof\t2010-05-06 14:07:09\nasof\t2010-05-07 14:07:09\nrows\t0\nend\n",
                   "line 7: \"asof\" is given twice"},
        BrokenCase{"ItemPropertyGivenTwice",
                   "VALUESitem\tver_t\ttext\ta\nitem\tver_t\ttext\tb\nrows\t0\nend\n",
                   "line 7: the text of ver_t is given twice"},
        BrokenCase{"VisibleNeitherZeroNorOne", "VALUESitem\tver_t\tvisible\t2\nrows\t0\nend\n",
                   "line 6: the visible of ver_t is neither 0 nor 1"},
        BrokenCase{"WidthWithASign", "VALUESitem\tver_t\twidth\t+420\nrows\t0\nend\n",
                   "line 6: the width of ver_t is not a whole number"},
        BrokenCase{"RowCountWithALeadingZero", "VALUESrows\t01\n1\t\\N\nend\n",
                   "line 6: the number of rows is not a number"},
        BrokenCase{"TextAfterTheEnd", "VALUESrows\t1\n1\t\\N\nend\n2\t\\N\n",
                   "line 9: the file goes on after \"end\""},
        // A file of the first version holds neither.
        BrokenCase{"ItemInAFileOfTheFirstVersion", "HEADitem\tver_t\ttext\tx\nrows\t0\nend\n",
                   "line 6: \"rows\" expected"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rt::report::test
