// Save As through the scripted operator, for the report and for the grid of
// rows: the name typed and the file type chosen decide the file written.
// A name without an extension gets the chosen type's; an extension typed
// that names a format is the format written, whatever type was chosen; a
// dot in a folder's name is no extension. Each file is read back to see
// that it holds what its name says.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/datawindow.h"
#include "runtime/report/export.h"
#include "runtime/report/report_datawindow.h"
#include "runtime/report/report_file.h"
#include "runtime/ui_scripted.h"
#include "tests/runtime/report_fixture.h"
#include "tests/runtime/report_readers.h"

namespace rt::report::test {
namespace {

// What another program finds in `file`, named for the format it holds: ""
// when it is none of them.
QString formatHeld(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return "missing";
  const QByteArray head = f.read(64);
  if (head.startsWith("%PDF-")) return pdfPages(file).isEmpty() ? "" : "pdf";
  if (head.startsWith("PK")) return readSheet(file)["A1"].value == "District" ? "xlsx" : "";
  if (head.startsWith("VELKA report file")) {
    ReportFile read;
    return readReportFile(file, read).isEmpty() ? "psr" : "";
  }
  if (head.startsWith("<!DOCTYPE html>") || head.startsWith("<table>")) return "htm";
  if (head.startsWith("District,Year") || head.startsWith("code,name")) return "csv";
  if (head.startsWith("District\tYear") || head.startsWith("code\tname")) return "txt";
  return "";
}

struct ExtensionCase {
  const char* name;
  const char* typed;
  const char* chosen;
  const char* returned;
};

class SaveExtension : public ::testing::TestWithParam<ExtensionCase> {};

// What the platform dialog hands back for a name typed under a type chosen.
TEST_P(SaveExtension, FollowsTheTypeChosen) {
  const ExtensionCase& c = GetParam();
  const QString filter = "Comma separated values (*.CSV),*.CSV,Excel workbook (*.XLSX),*.XLSX,"
                         "Any file (*.*),*.*";
  EXPECT_EQ(withSaveExtension(c.typed, c.chosen, "CSV", filter), c.returned);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveExtension,
    ::testing::Values(
        ExtensionCase{"NoneTakesTheChosenType", "/d/out3", "Excel workbook (*.XLSX)",
                      "/d/out3.xlsx"},
        ExtensionCase{"ChosenTypeInAnyCase", "/d/out3", "excel WORKBOOK (*.xlsx)", "/d/out3.xlsx"},
        ExtensionCase{"TypeOfNoSingleExtensionTakesTheDefault", "/d/out", "Any file (*.*)",
                      "/d/out.csv"},
        ExtensionCase{"NoTypeReportedTakesTheDefault", "/d/out", "", "/d/out.csv"},
        ExtensionCase{"TypedExtensionKept", "/d/out2.xlsx", "Comma separated values (*.CSV)",
                      "/d/out2.xlsx"},
        ExtensionCase{"TrailingDotKept", "/d/out.", "Excel workbook (*.XLSX)", "/d/out."},
        ExtensionCase{"FolderWithADot", "/d/v1.2/out", "Excel workbook (*.XLSX)",
                      "/d/v1.2/out.xlsx"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SaveCase {
  const char* name;
  const char* typed;   // the file name typed, under the temporary folder
  const char* chosen;  // the file type chosen in the dialog ("" the first)
  const char* written; // the file that must be there afterwards
  const char* holds;   // the format it holds
};

class SaveDialog : public ::testing::TestWithParam<SaveCase> {
 protected:
  void SetUp() override {
    ui = &useScriptedUi();
    ASSERT_TRUE(QDir(dir.path()).mkdir("v1.2"));
  }
  void TearDown() override { setUi(nullptr); }
  // The files under the folder, in folders too, but the report's source.
  QStringList filesWritten() const {
    QStringList out;
    for (const QString& sub : {QString(), QString("v1.2/")})
      for (const QString& f : QDir(dir.filePath(sub)).entryList(QDir::Files))
        if (f != "schools.psr") out << sub + f;
    return out;
  }
  void expectWritten(const SaveCase& c) {
    EXPECT_TRUE(ui->boxes.empty()) << ui->texts().join(" | ").toStdString();
    EXPECT_EQ(filesWritten(), QStringList{c.written});
    EXPECT_EQ(formatHeld(dir.filePath(c.written)), c.holds);
  }

  QTemporaryDir dir;
  ScriptedUi* ui = nullptr;
};

class ReportSaveDialog : public SaveDialog {};

TEST_P(ReportSaveDialog, WritesTheFormatItsNameSays) {
  const SaveCase& c = GetParam();
  ReportDataWindow dw(nullptr, "dw_1", {});
  registerDefinition(schoolsReport());
  Rows rows(schoolsReport().columns);
  rows.setRows(schoolsRows());
  ASSERT_EQ(writeReportFile(dir.filePath("schools.psr"), "dw_test_schools", rows), 1);
  ASSERT_EQ(dw.openReportFile(dir.filePath("schools.psr")), 1);

  ui->files = {dir.filePath(c.typed)};
  ui->saveFormat = c.chosen;
  EXPECT_EQ(dw.saveAs(), 1) << dw.lastError().toStdString();
  expectWritten(c);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ReportSaveDialog,
    ::testing::Values(
        SaveCase{"NoExtensionCsv", "out", "Comma separated values (*.CSV)", "out.csv", "csv"},
        SaveCase{"NoExtensionText", "out", "Text with tabs (*.TXT)", "out.txt", "txt"},
        SaveCase{"NoExtensionHtml", "out", "HTML table (*.HTM)", "out.htm", "htm"},
        SaveCase{"NoExtensionPdf", "out", "PDF document (*.PDF)", "out.pdf", "pdf"},
        SaveCase{"NoExtensionXlsx", "out3", "Excel workbook (*.XLSX)", "out3.xlsx", "xlsx"},
        SaveCase{"NoExtensionReport", "out", "Report (*.PSR)", "out.psr", "psr"},
        SaveCase{"NoExtensionFirstType", "out", "", "out.csv", "csv"},
        SaveCase{"TypedXlsxUnderCsv", "out2.xlsx", "Comma separated values (*.CSV)", "out2.xlsx",
                 "xlsx"},
        SaveCase{"TypedCsvUnderXlsx", "out.csv", "Excel workbook (*.XLSX)", "out.csv", "csv"},
        SaveCase{"TypedUpperPdfUnderText", "OUT.PDF", "Text with tabs (*.TXT)", "OUT.PDF", "pdf"},
        SaveCase{"TypedHtmlUnderReport", "out.html", "Report (*.PSR)", "out.html", "htm"},
        SaveCase{"UnknownExtensionTakesTheType", "out.v2", "Comma separated values (*.CSV)",
                 "out.v2", "csv"},
        SaveCase{"FolderWithADotXlsx", "v1.2/out", "Excel workbook (*.XLSX)", "v1.2/out.xlsx",
                 "xlsx"},
        SaveCase{"FolderWithADotCsv", "v1.2/out", "Comma separated values (*.CSV)",
                 "v1.2/out.csv", "csv"}),
    [](const auto& info) { return std::string(info.param.name); });

class GridSaveDialog : public SaveDialog {};

TEST_P(GridSaveDialog, WritesTheFormatItsNameSays) {
  const SaveCase& c = GetParam();
  rt::DataWindow grid(nullptr, "dw_error", {0, 0, 100, 100});
  grid.setColumns({"code", "name"});
  grid.appendRow({"01", "say \"hi\", then"});
  ui->files = {dir.filePath(c.typed)};
  ui->saveFormat = c.chosen;
  EXPECT_EQ(grid.saveAs(dir.path()), 1);
  expectWritten(c);
}

INSTANTIATE_TEST_SUITE_P(
    Names, GridSaveDialog,
    ::testing::Values(
        SaveCase{"NoExtensionFirstType", "rows", "", "rows.txt", "txt"},
        SaveCase{"NoExtensionCsv", "rows", "Comma separated values (*.CSV)", "rows.csv", "csv"},
        SaveCase{"NoExtensionHtml", "rows", "HTML table (*.HTM)", "rows.htm", "htm"},
        SaveCase{"TypedCsvUnderText", "rows.csv", "Text with tabs (*.TXT)", "rows.csv", "csv"},
        SaveCase{"TypedHtmUnderCsv", "rows.htm", "Comma separated values (*.CSV)", "rows.htm",
                 "htm"},
        SaveCase{"TypedTxtUnderHtml", "rows.TXT", "HTML table (*.HTM)", "rows.TXT", "txt"},
        SaveCase{"FolderWithADot", "v1.2/rows", "Comma separated values (*.CSV)", "v1.2/rows.csv",
                 "csv"}),
    [](const auto& info) { return std::string(info.param.name); });

// A workbook or PDF name for rows the grid writes as text only is refused,
// with the reason, rather than filled with text.
TEST_F(SaveDialog, AGridNameOfAFormatItCannotWriteIsRefused) {
  rt::DataWindow grid(nullptr, "dw_error", {0, 0, 100, 100});
  grid.setColumns({"code", "name"});
  grid.appendRow({"01", "north"});
  ui->files = {dir.filePath("rows.xlsx")};
  ui->saveFormat = "Text with tabs (*.TXT)";
  EXPECT_EQ(grid.saveAs(dir.path()), -1);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, "Save Rows As");
  EXPECT_EQ(ui->last().icon, Icon::StopSign);
  EXPECT_EQ(ui->last().text,
            "The rows cannot be saved as rows.xlsx: choose one of the file types offered.");
  EXPECT_TRUE(filesWritten().isEmpty()) << filesWritten().join(", ").toStdString();
}

}  // namespace
}  // namespace rt::report::test
