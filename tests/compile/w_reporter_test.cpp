// The report viewer through its real window and the host's menu, with the
// scripted operator: the compilation status report of a fixture, preview
// and zoom with their check marks, sort and filter dialogs, print, every
// save-as format and the report file reopened; the no-rows and failed
// retrieve paths; and the output menu m_report_sel on a window built from
// the same template.
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include "compile/library.h"
#include "compile/viewer/m_report_sel.h"
#include "compile/viewer/w_reporter.h"
#include "host/m_result.h"
#include "runtime/app.h"
#include "runtime/menu.h"
#include "runtime/ui_scripted.h"
#include "shared/globals.h"
#include "shared/schema.h"
#include "tests/support/db_engines.h"
#include "tests/support/qt_print.h"

namespace {

using rollup::w_reporter;

// Gives the text elements of one laid-out page in the order the page holds them and skips elements
// of other kinds. Callers compare and slice the list by position, so that order is part of what
// they check. The page number counts from 0.
QStringList pageTexts(rt::ReportDataWindow* dw, int page = 0) {
  QStringList out;
  for (const auto& e : dw->pages().page(page).elements)
    if (e.kind == rt::report::Element::Kind::Text) out << e.text;
  return out;
}

// The viewer over a process status table on one engine.
class ViewerFixture : public testdb::EngineFixture {
 protected:
  // The application is reset before the windows and menus are registered, so that each test
  // registers into a fresh one. The table is created last, over the new session. A fatal failure
  // here ends the set-up and gtest then does not run the test body.
  void start(testdb::DbEngine engine) {
    if (!prepare(engine)) return;
    rt::app().reset();
    rollup::registerLibrary();
    host::registerMenus();
    ui = &rt::useScriptedUi();
    velka::g().tran_orcl = newSession();
    ASSERT_EQ(velka::schema::create(*velka::g().tran_orcl, velka::schema::Db::Velka,
                                    {"VELKA_R_PROCESS"}),
              0)
        << velka::g().tran_orcl->SQLErrText.toStdString();
  }
  // The application goes before the session, because a report is handed the session as a bare
  // pointer (see w_report), and the session goes before the engine is released.
  void stop() {
    rt::app().reset();
    rt::processEvents();
    velka::g().tran_orcl.reset();
    release();
  }
  // Writes and commits one row. Process 1 shows as the school report and 2 as the village report,
  // and modified 0 or 1 shows as No or Yes. A failed assertion leaves only this helper, so the
  // calling test runs on.
  void addProcess(int process, const char* year, const char* date, int modified) {
    auto& t = *velka::g().tran_orcl;
    ASSERT_EQ(t.execute("INSERT INTO VELKA_R_PROCESS (Process_Id, Ac_Year, Process_Date, "
                        "Data_Modified) VALUES (?, ?, ?, ?)",
                        {process, year, date, modified}),
              0)
        << t.SQLErrText.toStdString();
    ASSERT_EQ(t.commit(), 0);
  }
  // Two years compiled for schools (one changed since), one for villages.
  void addFixtureYears() {
    // The rows go in against the order the report must show: village before school, and 2009-10
    // before 2008-09. The order seen on the page therefore cannot be that of insertion.
    addProcess(2, "2008-09", "2009-03-15 09:00:00", 0);
    addProcess(1, "2009-10", "2010-04-02 16:40:12", 1);
    addProcess(1, "2008-09", "2009-03-14 10:05:00", 0);
  }
  // Opens the viewer for a report number; 100 is the one that shows the compilation status. The
  // window is looked up only after the events have run, since it may have closed itself by then,
  // and the result is then null. Check it before use.
  w_reporter* open(double number = 100) {
    rt::app().open("w_reporter", number);
    rt::processEvents();
    return static_cast<w_reporter*>(rt::app().window("w_reporter"));
  }

  // Borrowed from the runtime and never deleted here; null until start() has installed the
  // scripted operator.
  rt::ScriptedUi* ui = nullptr;
};

class Viewer : public ::testing::TestWithParam<testdb::DbEngine>, public ViewerFixture {
 protected:
  void SetUp() override { start(GetParam()); }
  void TearDown() override { stop(); }
};

TEST_P(Viewer, ShowsTheCompilationStatusInPreview) {
  addFixtureYears();
  w_reporter* w = open();
  ASSERT_TRUE(w) << ui->texts().join(" | ").toStdString();
  EXPECT_TRUE(ui->boxes.empty());
  EXPECT_EQ(w->rows, 3);
  EXPECT_EQ(w->microHelp(), "Ready");
  EXPECT_EQ(ui->pointers.back(), rt::Pointer::Arrow);
  EXPECT_EQ(w->dw_1->describe("DataWindow.Print.Preview"), "yes");
  // The zoom the viewer opens with, before any menu click.
  EXPECT_EQ(w->dw_1->zoom(), 90);
  ASSERT_TRUE(w->menu());
  EXPECT_TRUE(w->menu()->isChecked("m_printpreview"));
  // The zoom marks are read after a refresh, while the preview mark above must be right without
  // one.
  w->menu()->refresh();
  EXPECT_TRUE(w->menu()->isChecked("m_zoom90"));

  const QStringList texts = pageTexts(w->dw_1);
  // Fourteen texts from the first group title on: seven for the two school rows, four for the
  // village row and three for the footer.
  const QStringList body = texts.mid(texts.indexOf("School report compilation"), 14);
  // A group's name is printed once, so the second school row gives only three texts. Stored values
  // appear formatted: 2010-04-02 16:40:12 becomes 02/04/2010 16:40:12, and a modified value of 1
  // becomes Yes.
  EXPECT_EQ(body, QStringList({"School report compilation", "2008-09", "14/03/2009 10:05:00", "No",
                               "2009-10", "02/04/2010 16:40:12", "Yes",
                               "Village report compilation", "2008-09", "15/03/2009 09:00:00",
                               "No", "Powered by ORVIN ", "Page 1 of 1", "[COMP-STAT]"}));
  EXPECT_EQ(texts[0], "T A V O @ S - D a t a  c o m p i l a t i o n   s t a t u s");
}

INSTANTIATE_TEST_SUITE_P(Engines, Viewer, ::testing::ValuesIn(testdb::allEngines()),
                         [](const auto& info) { return std::string(testdb::engineName(info.param)); });

class ViewerOnSQLite : public ::testing::Test, public ViewerFixture {
 protected:
  void SetUp() override { start(testdb::DbEngine::SQLite); }
  void TearDown() override { stop(); }
  // Dereferences without a check, so a test asserts its window before it calls this.
  rt::Menu& menu(w_reporter* w) { return *w->menu(); }
};

// One way to end up without rows: rows tells whether the table is filled first, number is the
// report number the viewer is opened with.
struct EmptyCase {
  const char* name;
  bool rows;
  double number;
};

class ViewerWithoutRows : public ::testing::TestWithParam<EmptyCase>, public ViewerFixture {
 protected:
  void SetUp() override { start(testdb::DbEngine::SQLite); }
  void TearDown() override { stop(); }
};

TEST_P(ViewerWithoutRows, TellsThereAreNoRowsAndCloses) {
  if (GetParam().rows) addFixtureYears();
  // Null because the viewer has closed itself while open() ran the events.
  EXPECT_EQ(open(GetParam().number), nullptr);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, " V e k m a n d e l ");
  EXPECT_EQ(ui->last().text, rollup::kNoRowsText);
  EXPECT_EQ(ui->pointers.back(), rt::Pointer::Arrow);
}

// A known report over an empty table and an unknown number over a filled one must end alike.
INSTANTIATE_TEST_SUITE_P(Cases, ViewerWithoutRows,
                         ::testing::Values(EmptyCase{"EmptyTable", false, 100},
                                           EmptyCase{"OtherReportNumber", true, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerOnSQLite, AFailedRetrieveShowsTheDatabasesReason) {
  ASSERT_EQ(velka::g().tran_orcl->execute("DROP TABLE VELKA_R_PROCESS"), 0);
  EXPECT_EQ(open(), nullptr);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, " V e k m a n d e l ");
  EXPECT_TRUE(ui->last().text.contains("no such table")) << ui->last().text.toStdString();
  // A failure must not pass for an empty result: the one box carries the engine's message, not the
  // no-rows text.
  EXPECT_FALSE(ui->last().text.contains("No Rows Retrieved"));
}

TEST_F(ViewerOnSQLite, PreviewFollowsTheCheckMark) {
  addFixtureYears();
  w_reporter* w = open();
  ASSERT_TRUE(w);
  // The viewer opens with the preview on, so the first click turns it off and the second turns it
  // on again.
  ASSERT_TRUE(menu(w).click("m_printpreview"));
  EXPECT_FALSE(menu(w).isChecked("m_printpreview"));
  EXPECT_EQ(w->dw_1->describe("DataWindow.Print.Preview"), "no");
  ASSERT_TRUE(menu(w).click("m_printpreview"));
  EXPECT_TRUE(menu(w).isChecked("m_printpreview"));
  EXPECT_EQ(w->dw_1->describe("DataWindow.Print.Preview"), "yes");
  // ue_preview only follows the mark: cleared, it turns the preview off,
  // also when it is already off.
  menu(w).setChecked("m_printpreview", false);
  w->triggerEvent("ue_preview");
  w->triggerEvent("ue_preview");
  EXPECT_EQ(w->dw_1->describe("DataWindow.Print.Preview"), "no");
  // The zoom is offered while previewing.
  menu(w).refresh();
  EXPECT_FALSE(menu(w).isEnabled("m_zoom300"));
}

TEST_F(ViewerOnSQLite, ZoomKeepsOneCheckMark) {
  addFixtureYears();
  w_reporter* w = open();
  ASSERT_TRUE(w);
  // Two zooms in a row: the second has to clear the mark of the first as well as that of the
  // opening 90.
  ASSERT_TRUE(menu(w).click("m_zoom25"));
  ASSERT_TRUE(menu(w).click("m_zoom300"));
  EXPECT_EQ(w->dw_1->zoom(), 300);
  for (const char* z : {"m_zoom25", "m_zoom50", "m_zoom90", "m_zoom100"})
    EXPECT_FALSE(menu(w).isChecked(z)) << z;
  EXPECT_TRUE(menu(w).isChecked("m_zoom300"));
}

TEST_F(ViewerOnSQLite, SortAndFilterThroughTheDialogs) {
  addFixtureYears();
  w_reporter* w = open();
  ASSERT_TRUE(w);
  // A single scripted answer. The first dialog uses it up, so the second click below finds none
  // and counts as cancelled.
  ui->sorts = {QString("ac_year D")};
  ASSERT_TRUE(menu(w).click("m_sort"));
  EXPECT_EQ(w->dw_1->itemText(1, 2), "2009-10");
  // The item text is what the user reads: the stored process number 1 comes back as its name. Rows
  // and columns count from 1.
  EXPECT_EQ(w->dw_1->itemText(1, 1), "School report compilation");
  // Cancelled, the sort in force still applies, and the dialog showed it.
  ASSERT_TRUE(menu(w).click("m_sort"));
  EXPECT_EQ(ui->sortDialogs.back(), "ac_year D");
  EXPECT_EQ(w->dw_1->itemText(1, 2), "2009-10");
  // A filter that does not parse is said, and the dialog comes back with it.
  ui->filters = {QString("data_modified = "), QString("data_modified = 1")};
  ASSERT_TRUE(menu(w).click("m_filter"));
  ASSERT_EQ(ui->boxes.size(), 1u);
  // The position counts from 1 and lies just past the text: "data_modified = " has 16 characters,
  // so the end is reported as 17.
  EXPECT_EQ(ui->last().text,
            "The filter expression\r\rdata_modified = \r\rdoes not parse: expected a value but "
            "the expression ends at position 17.");
  // One click used both answers. The first dialog opened empty, the second with the refused text
  // still in it.
  EXPECT_EQ(ui->filterDialogs, QStringList({"", "data_modified = "}));
  EXPECT_EQ(w->dw_1->rowCount(), 1);
  // Cancelled, the filter in force still applies.
  ASSERT_TRUE(menu(w).click("m_filter"));
  EXPECT_EQ(w->dw_1->rowCount(), 1);
  EXPECT_EQ(w->dw_1->itemText(1, 4), "Yes");
}

TEST_F(ViewerOnSQLite, PrintsThroughThePrintDialog) {
  addFixtureYears();
  w_reporter* w = open();
  ASSERT_TRUE(w);
  ASSERT_TRUE(menu(w).click("m_print"));
  EXPECT_EQ(ui->printed, QStringList({"dw_main_compilation"}));
  // One print job of one page.
  EXPECT_EQ(ui->printedPages, std::vector<int>({1}));
  EXPECT_EQ(w->microHelp(), "Ready");
  ASSERT_TRUE(menu(w).click("m_setup"));
  EXPECT_EQ(ui->printerSetups, 1);
}

TEST_F(ViewerOnSQLite, SavesInEveryFormatAndOpensTheReportFileAgain) {
  addFixtureYears();
  w_reporter* w = open();
  ASSERT_TRUE(w);
  QTemporaryDir dir;
  // Each pair holds the format as the save dialog names it and the file to write.
  const std::pair<const char*, const char*> formats[] = {
      {"Comma separated values (*.CSV)", "status.csv"}, {"Text with tabs (*.TXT)", "status.txt"},
      {"HTML table (*.HTM)", "status.htm"},             {"PDF document (*.PDF)", "status.pdf"},
      {"Excel workbook (*.XLSX)", "status.xlsx"},       {"Report (*.PSR)", "status.psr"}};
  for (const auto& [format, file] : formats) {
    // Set anew in each round, because every dialog takes its answer off the list.
    ui->files = {dir.filePath(file)};
    ui->saveFormat = format;
    ASSERT_TRUE(menu(w).click("m_saveas"));
    EXPECT_TRUE(QFile::exists(dir.filePath(file))) << file;
  }
  EXPECT_TRUE(ui->boxes.empty()) << ui->texts().join(" | ").toStdString();
  QFile csv(dir.filePath("status.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // The file is opened without text translation, so the line ends are compared as written,
  // carriage return included.
  EXPECT_EQ(csv.readLine(), "Process name,Academic year,Date of processing,Data modified after compilation\r\n");
  // Values are saved as displayed, not as stored: the formatted date, and No for 0.
  EXPECT_EQ(csv.readLine(), "School report compilation,2008-09,14/03/2009 10:05:00,No\r\n");
  // Poppler returns a document the caller owns, or null when the file cannot be read.
  std::unique_ptr<poppler::document> pdf(
      poppler::document::load_from_file(dir.filePath("status.pdf").toStdString()));
  ASSERT_TRUE(pdf);
  EXPECT_EQ(pdf->pages(), 1);
  std::unique_ptr<poppler::page> page(pdf->create_page(0));
  // The UTF-8 bytes come without a terminating zero, so the string is built from their range.
  const auto text = page->text().to_utf8();
  EXPECT_NE(std::string(text.begin(), text.end()).find("Village report compilation"),
            std::string::npos);

  // The report file of ue_savereport; cancelling its dialog saves nothing.
  ui->files = {};
  // The click counts as done even though the dialog is cancelled.
  ASSERT_TRUE(menu(w).click("m_savereport"));
  EXPECT_EQ(ui->dialogs.back(), "R e p o r t s - Saving report ");
  ui->files = {dir.filePath("saved.psr")};
  ASSERT_TRUE(menu(w).click("m_savereport"));
  ASSERT_TRUE(QFile::exists(dir.filePath("saved.psr")));
  EXPECT_TRUE(ui->boxes.empty());

  // Opened again: the same rows under the report's own definition, with
  // the footer the report event set and the time the report was made.
  const QStringList before = pageTexts(w->dw_1);
  ASSERT_TRUE(before.contains("Powered by ORVIN "));
  // With the rows deleted and committed, what the viewer shows next can only come from the file.
  // The page texts had to be taken before this.
  ASSERT_EQ(velka::g().tran_orcl->execute("DELETE FROM VELKA_R_PROCESS"), 0);
  ASSERT_EQ(velka::g().tran_orcl->commit(), 0);
  ui->files = {dir.filePath("saved.psr")};
  ASSERT_TRUE(menu(w).click("m_openreport"));
  EXPECT_EQ(w->dw_1->dataObject(), "dw_main_compilation");
  EXPECT_EQ(w->dw_1->rowCount(), 3);
  EXPECT_EQ(pageTexts(w->dw_1), before);
}

TEST_F(ViewerOnSQLite, ClosingAnAbsentSheetDoesNothing) {
  addFixtureYears();
  w_reporter* w = open();
  ASSERT_TRUE(w);
  // No sheet is open, so the call must leave the viewer itself alone; only m_close ends it.
  w->wf_closesheet();
  EXPECT_TRUE(rt::app().isOpen("w_reporter"));
  ASSERT_TRUE(menu(w).click("m_close"));
  rt::processEvents();
  EXPECT_FALSE(rt::app().isOpen("w_reporter"));
}

// The status reports' window as a later library builds it: the same
// template, its own report event, nothing changed in the layer.
class w_report : public velka::ReportViewer {
 public:
  w_report() : velka::ReportViewer("w_report") {}
  // The definition is set first, then the session, and the retrieve needs both. The row count is
  // kept in rows, which the test reads.
  void ue_view_report() override {
    dw_1->setDataObject("dw_main_compilation");
    dw_1->setTransObject(velka::g().tran_orcl.get());
    rows = dw_1->retrieve();
  }
};

TEST_F(ViewerOnSQLite, OutputMenuActsOnTheOpenReportWindowOnly) {
  addFixtureYears();
  rt::Window host("w_host", rt::WindowKind::Popup);
  // Declared after the host window and so destroyed before it, which keeps the window from
  // deleting the menu a second time.
  std::unique_ptr<rt::Menu> m(rt::app().createMenu("m_report_sel", &host));
  ASSERT_TRUE(m);
  // No w_report: the items on the report are disabled and do nothing.
  for (const char* item : {"m_print", "m_printpreview", "m_25%", "m_export"}) {
    EXPECT_FALSE(m->isEnabled(item)) << item;
    EXPECT_FALSE(m->click(item)) << item;
  }
  // Printer setup needs no report, so it stays available.
  EXPECT_TRUE(m->isEnabled("m_setup"));
  EXPECT_TRUE(ui->printed.isEmpty());
  EXPECT_TRUE(ui->boxes.empty());

  // Registered and opened only now, after the menu was made. The clicks below reach it all the
  // same, so the menu looks for the window when it is used, not when it is built.
  rt::app().registerWindow("w_report", [] { return new w_report; });
  rt::app().open("w_report");
  rt::processEvents();
  auto* report = static_cast<w_report*>(rt::app().window("w_report"));
  ASSERT_TRUE(report);
  EXPECT_EQ(report->rows, 3);
  ASSERT_TRUE(m->click("m_printpreview"));
  EXPECT_EQ(report->dw_1->describe("DataWindow.Print.Preview"), "yes");
  ASSERT_TRUE(m->click("m_printpreview"));
  EXPECT_EQ(report->dw_1->describe("DataWindow.Print.Preview"), "no");
  EXPECT_FALSE(m->isChecked("m_printpreview"));
  ASSERT_TRUE(m->click("m_25%"));
  ASSERT_TRUE(m->click("m_300%"));
  EXPECT_EQ(report->dw_1->zoom(), 300);
  EXPECT_TRUE(m->isChecked("m_300%"));
  for (const char* z : {"m_25%", "m_50%", "m_normal"}) EXPECT_FALSE(m->isChecked(z)) << z;
  ASSERT_TRUE(m->click("m_print"));
  EXPECT_EQ(ui->printed.size(), 1);
  // The status text goes to the window that carries the menu, not to the report.
  EXPECT_EQ(host.microHelp(), "Ready");
  EXPECT_EQ(m->item("m_print")->shortcut(), QKeySequence("Ctrl+P"));
  EXPECT_EQ(m->item("m_exit")->shortcut(), QKeySequence("Alt+X"));
  // Exit closes the window the menu is on, not the report.
  rt::app().registerWindow("w_host2", [] { return new rt::Window("w_host2", rt::WindowKind::Popup); });
  rt::app().open("w_host2");
  std::unique_ptr<rt::Menu> m2(rt::app().createMenu("m_report_sel", rt::app().window("w_host2")));
  ASSERT_TRUE(m2->click("m_exit"));
  EXPECT_FALSE(rt::app().isOpen("w_host2"));
  EXPECT_TRUE(rt::app().isOpen("w_report"));
  m2.release();  // owned by the closed window
}

// Alt and a letter reaches one item of each list: no two items of a list
// share their accelerator.
TEST(OutputMenus, EachItemOfAListHasAnAcceleratorOfItsOwn) {
  // Each menu is built without a window, so the test owns it and deletes it itself.
  const std::vector<std::pair<const char*, std::function<rt::Menu*()>>> menus = {
      {"m_result", [] { return host::m_result(nullptr); }},
      {"m_resultdbinfo", [] { return host::m_resultdbinfo(nullptr); }},
      {"m_report_sel", [] { return rollup::m_report_sel(nullptr); }},
  };
  for (const auto& [name, make] : menus) {
    SCOPED_TRACE(name);
    std::unique_ptr<rt::Menu> m(make());
    // The top-level list comes first, then the list of every submenu at any depth.
    std::vector<QList<QAction*>> lists = {m->actions()};
    for (QAction* a : m->findChildren<QAction*>())
      if (a->menu()) lists.push_back(a->menu()->actions());
    for (const QList<QAction*>& list : lists) {
      // Starts empty for each list, since the same letter may serve again in another list.
      std::map<QChar, QString> taken;
      for (QAction* a : list) {
        // Drops the shortcut text behind the tab, leaving the label that carries the accelerator
        // mark.
        const QString text = a->text().section('\t', 0, 0);
        const qsizetype at = text.indexOf(QRegularExpression("&[^&]"));
        // An item without a mark, such as a separator, claims no letter.
        if (at < 0) continue;
        // The letter after the mark, in lower case because Alt does not tell cases apart: "E&xit"
        // has its mark at 1 and gives x.
        const QChar key = text[at + 1].toLower();
        // The message is built only on failure, so looking up the earlier item there adds no entry
        // to the map otherwise.
        EXPECT_FALSE(taken.count(key)) << text.toStdString() << " and " << taken[key].toStdString();
        taken[key] = text;
      }
    }
  }
}

}  // namespace
