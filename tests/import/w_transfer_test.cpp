// The transfer window, end to end through the real windows: the district
// match proceeds to it, the operator picks the year and transfers; the
// VELKA tables, status and log rows, progress list and log file are read
// back. Each test runs with the VELKA database on SQLite and on PostgreSQL,
// the source being the district export through ODBC.
#include "import/w_transfer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "import/w_map.h"
#include "import/w_viewlog.h"
#include "runtime/app.h"
#include "shared/globals.h"
#include "tests/import/import_fixture.h"

namespace velka::test {
namespace {

using dataload::w_transfer;

// The sample export of the fixture: 20 schools in 2 blocks of 2 villages.
constexpr int kBlocks = 2, kVillages = 4, kClusters = 6, kSchools = 20, kHabitations = 8,
              kPanchayats = 4, kCities = 2, kMunicipalities = 2, kConstituencies = 3,
              kEduBlocks = 2;

// Reads the whole log that isfilename names, or returns an empty string when the file cannot be
// opened. It is opened without the text flag, so the CR LF pairs arrive untranslated; the tests
// that split on "\r\n" depend on that.
QString logText(const w_transfer& t) {
  QFile f(t.isfilename);
  return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// Adds nothing to EitherVelka but a suite name of its own, under which these tests are
// instantiated once per database at the end of the suite.
class Transfer : public EitherVelka {};

// Checks the window as it stands before the operator touches it, then the effect of choosing a
// year and of choosing the other format. The two choices come last because they change the state
// that the first part reads.
TEST_P(Transfer, SetUpFillsTheWindowFromBothDatabases) {
  openTransfer([&](w_transfer& t) {
    EXPECT_EQ(t.title(), "Transfer data from TAVO to TAVO@S / VELKA2010");
    EXPECT_EQ(t.st_6a->text(), g().sdatemodified);
    EXPECT_FALSE(rt::shown(t.cb_transferpopul));
    // Items count from 1 here, so index 1 is the first entry of the list.
    EXPECT_EQ(t.ddlb_yr->itemText(1), "2010-11");  // newest first
    EXPECT_EQ(t.ddlb_yr->itemText(2), "2008-09");
    // No year is preselected; a transfer started in this state is refused, which
    // NothingHappensWithoutAYearOrAConfirmation relies on.
    EXPECT_EQ(t.ddlb_yr->text(), "");
    EXPECT_EQ(t.sle_src->text(), "..\\TavoXprt.Db");
    EXPECT_EQ(t.sle_dest->text(), g().usr_name);
    EXPECT_EQ(t.sle_cntstr->text(), g().cnt_string);
    EXPECT_EQ(t.sle_dist->text(), "EASTVALE");
    EXPECT_EQ(t.sle_distcd->text(), "2301");
    // The date varies with the run, so its shape is matched instead: two digits, a capitalised
    // three-letter month and four digits, as in 18-Dec-2011.
    EXPECT_TRUE(QRegularExpression("^\\d\\d-[A-Z][a-z]{2}-\\d{4}$").match(t.sle_date->text()).hasMatch())
        << t.sle_date->text().toStdString();
    EXPECT_EQ(t.lb_yr->totalItems(), 0);
    EXPECT_EQ(t.st_mess->text(), "Ready");
    EXPECT_TRUE(g().newdcf);
    EXPECT_TRUE(t.cbx_import->isEnabled());
    EXPECT_TRUE(t.cbx_import->isChecked());
    // A district of state 23 gets the three optional boxes ticked.
    EXPECT_TRUE(t.cbx_attendance->isChecked());
    EXPECT_TRUE(t.cbx_supvarpage->isChecked());
    EXPECT_TRUE(t.cbx_vardef->isChecked());
    EXPECT_EQ(t.focusedControl(), t.ddlb_yr);

    // Choosing a year has to fill t_year, report on the data in st_mess and leave the transfer
    // button enabled.
    ASSERT_TRUE(t.ddlb_yr->choose("2010-11"));
    EXPECT_EQ(t.t_year, "2010-11");
    EXPECT_EQ(t.st_mess->text(), "Data is compiled");
    EXPECT_TRUE(t.cb_create->isEnabled());

    // The first format makes the master lists unavailable.
    ASSERT_TRUE(t.ddlb_dcf->choose(1));
    // The choice changes the shared globals as well as the window: newdcf was true above and is
    // now false, and the import box is both cleared and disabled.
    EXPECT_FALSE(g().newdcf);
    EXPECT_FALSE(t.cbx_import->isChecked());
    EXPECT_FALSE(t.cbx_import->isEnabled());
  });
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
}

// Follows one good run through every place that records it: message boxes, code tables,
// VELKA_CHECK, the progress list, the log file and the two log tables. The figures belong
// together, so a table added to the transfer shifts several of them at once.
TEST_P(Transfer, MovesTheCodeTablesAndRecordsEveryOne) {
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    ASSERT_GE(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->boxes[0].title, "VELKA - Transfer data");
    EXPECT_EQ(ui->boxes[0].text,
              "Are you sure to transfer data from user \"\" to \"" + g().usr_name + "\" ?");
    // Button 2 is the refusal, so pressing Enter without reading does not start a transfer.
    EXPECT_EQ(ui->boxes[0].defaultButton, 2);

    // Every code table holds the district's rows under VELKA codes.
    const std::pair<const char*, int> tables[] = {
        {"VELKA_DISTRICT", 1},           {"VELKA_BLOCK", kBlocks},
        {"VELKA_VILLAGE", kVillages},    {"VELKA_CLUSTER", kClusters},
        {"VELKA_SCHOOL", kSchools},      {"VELKA_HABITATION", kHabitations},
        {"VELKA_PANCHAYAT", kPanchayats}, {"VELKA_City", kCities},
        {"VELKA_Municipality", kMunicipalities}, {"VELKA_Constituency", kConstituencies},
        {"VELKA_EduBlock", kEduBlocks}};
    for (const auto& [table, rows] : tables)
      EXPECT_EQ(countVelka(table), QString::number(rows)) << table;
    // Source codes are stored with the district's code in front, which gives a full school code of
    // 11 characters beginning 2301. Counting on both conditions shows that no school kept its
    // short code.
    EXPECT_EQ(countVelka("VELKA_SCHOOL", "Substr(SchCd, 1, 4) = '2301' And Length(SchCd) = 11"),
              QString::number(kSchools));
    EXPECT_EQ(readVelka("Select DistName || '/' || StatName || '/' || InitYear From VELKA_DISTRICT"),
              "EASTVALE/EASTLAND/2008-09");

    // One status row per table, all successful, with the source counts:
    // 11 code tables, 7 of the school data and 5 of the village data.
    EXPECT_EQ(countVelka("VELKA_CHECK", "DistCd = '2301' And Ac_Year = '2010-11' And Status = 0"), "23");
    // Both %1 marks take the same argument, so the expected value reads 20/20/ and then the user
    // name: rows read equal rows written.
    EXPECT_EQ(readVelka("Select Tavo_Rows || '/' || Rows_Written || '/' || User_Name From VELKA_CHECK "
                        "Where Tbl_Name = 'VELKA_SCHOOL'"),
              QString("%1/%1/%2").arg(kSchools).arg(g().usr_name));
    EXPECT_EQ(countVelka("VELKA_CHECK", "Tbl_Name = 'VELKA_City'"), "1");

    // District and block share one entry, so the 11 code tables give 10 lines after the heading.
    // The printed number runs one ahead of the index: lines[4] begins with "5 :".
    const QStringList lines = t.lb_1->items();
    ASSERT_GE(lines.size(), 11);
    EXPECT_EQ(lines[0], "\tCodes");
    EXPECT_EQ(lines[1], QString("2 : District/Block codes - %1 / %1 rows").arg(kBlocks));
    EXPECT_EQ(lines[2], QString("3 : Village codes - %1 / %1 rows").arg(kVillages));
    EXPECT_EQ(lines[4], QString("5 : School codes - %1 / %1 rows").arg(kSchools));
    EXPECT_EQ(lines[10], QString("11 : Educational Blocks codes - %1 / %1 rows").arg(kEduBlocks));
    EXPECT_TRUE(lines.contains("25 : School Categories - 6 / 6 rows"));

    // The log file: header, a line per code table, trailer; CRLF ends.
    const QString log = logText(t);
    EXPECT_EQ(t.st_logfile->text(), t.isfilename);
    EXPECT_TRUE(QFileInfo(t.isfilename).absolutePath() == QDir(logFolder()).absolutePath());
    EXPECT_TRUE(QFileInfo(t.isfilename).fileName().startsWith("TransferLog_EASTVALE_"));
    // The log is split on CR LF, so a blank line shows up as an empty element and still counts in
    // the indexes below.
    const QStringList logLines = log.split("\r\n");
    ASSERT_GE(logLines.size(), 56);
    EXPECT_TRUE(logLines[0].startsWith("Data Transfer Started on "));
    EXPECT_TRUE(logLines[0].endsWith(" by " + g().usr_name + g().cnt_string));
    // Matches a long date with a time, such as "on 18, December, 2011 10:05 by ".
    EXPECT_TRUE(QRegularExpression("on \\d\\d, [A-Z][a-z]+, \\d{4} \\d\\d:\\d\\d by ").match(logLines[0]).hasMatch());
    EXPECT_EQ(logLines[1], "");
    EXPECT_EQ(logLines[2], "State : EASTLAND");
    EXPECT_EQ(logLines[3], "District : EASTVALE");
    EXPECT_EQ(logLines[4], "");
    EXPECT_EQ(logLines[5], QString("District/Block codes - %1 / %1 rows").arg(kBlocks));
    EXPECT_EQ(logLines[14], QString("Educational Blocks codes - %1 / %1 rows").arg(kEduBlocks));
    // After the code tables' 10 lines come the school data's 13, then two
    // for each of the 13 master code lists, the 2009 format's 20 and the
    // derived tables' 16.
    EXPECT_EQ(logLines[15], QString("Keyvar data - %1 / %1 rows").arg(kSchools));
    // Index 28 is 15 + 13, the first line after the school data. The 13 lists take two lines each,
    // 28 to 53; the next 20 lines start at 54 and the 16 derived ones at 74, so 90 is the blank
    // line and 91 the trailer. A new line anywhere in the log moves all the indexes after it.
    EXPECT_EQ(logLines[28], "School Categories - 6 / 6 rows");
    EXPECT_EQ(logLines[29], "School Categories\tRead : 6\tWritten : 6");
    EXPECT_EQ(logLines[53], "Subjects Taught\tRead : 9\tWritten : 9");
    EXPECT_EQ(logLines[54], QString("Master09 data - %1 / %1 rows").arg(kSchools));
    EXPECT_TRUE(logLines[74].startsWith("Enrolment V2V data - ")) << logLines[74].toStdString();
    EXPECT_EQ(logLines[90], "");
    EXPECT_TRUE(logLines[91].startsWith("Data Transfer Over on "));
    // Looks for a line feed preceded by something other than a carriage return, which the split
    // above would leave hidden inside an element.
    EXPECT_FALSE(log.contains(QRegularExpression("[^\r]\n")));

    EXPECT_EQ(t.st_mess->text(), "Data transfer completed successfully");
    EXPECT_EQ(ui->last().text, "Data transfer completed successfully. Total Pipelines : 78");
    EXPECT_EQ(g().totpipe, 78);
    EXPECT_EQ(t.lb_yr->items(), QStringList{"2010-11"});
    EXPECT_TRUE(t.cb_create->isEnabled());
    EXPECT_TRUE(t.cb_close->isEnabled());
    EXPECT_TRUE(t.ddlb_yr->isEnabled());
    EXPECT_TRUE(t.cb_viewlog->isEnabled());
    EXPECT_FALSE(t.st_time->text().isEmpty());
  });
  // A run writes one row per entity, numbered 1 for codes, 2 for school data and 3 for village
  // data. The first run has turn 1, and status 0 stands for success.
  EXPECT_EQ(listVelka("Select Entity || '/' || Turn || '/' || Status || '/' || Remark From "
                      "VELKA_TRANSFERLOG Order By Entity"),
            (QStringList{"1/1/0/Codes transferred successfully",
                         "2/1/0/School data transferred successfully",
                         "3/1/0/Village data transferred successfully"}));
  // The message is compared exactly as it is stored, spelling included, so correcting the text in
  // the program means changing it here too.
  EXPECT_EQ(readVelka("Select Activity || '/' || Status || '/' || Message || '/' || Ac_Year From "
                      "VELKA_PROCESSLOG"),
            "Transfer data/0/Data transferred sucessfully/2010-11");
}

// A second run has to clear out the district's earlier rows by code prefix before it writes. One
// planted row lies outside the prefix 2301 and must survive; the other lies inside it but is
// missing from the export, and must go.
TEST_P(Transfer, AgainReplacesTheDistrictsCodesAndLeavesOtherDistrictsAlone) {
  runVelka("Insert Into VELKA_BLOCK (BlkCd, BlkName) Values ('230301', 'A BLOCK OF HILLCREST')");
  runVelka("Insert Into VELKA_BLOCK (BlkCd, BlkName) Values ('230199', 'A BLOCK EASTVALE NO LONGER HAS')");
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    transfer(t, "2010-11", {1, 1});  // overwrite the school data, and transfer
  });
  // The count is 2 and not 3: the planted 230199 is gone, and the two runs did not add up.
  EXPECT_EQ(countVelka("VELKA_BLOCK", "Substr(BlkCd, 1, 4) = '2301'"), QString::number(kBlocks));
  EXPECT_EQ(countVelka("VELKA_BLOCK", "BlkCd = '230301'"), "1");
  EXPECT_EQ(countVelka("VELKA_SCHOOL"), QString::number(kSchools));
  // Status rows are replaced on a repeat, so there are still 23 and not 46, while the turn and the
  // process log below grow with each run.
  EXPECT_EQ(countVelka("VELKA_CHECK", "DistCd = '2301'"), "23");
  EXPECT_EQ(readVelka("Select Max(Turn) From VELKA_TRANSFERLOG Where Entity = 1"), "2");
  EXPECT_EQ(countVelka("VELKA_PROCESSLOG"), "2");
}

// One way of spoiling the export, together with the traces the failed run must leave. The test
// derives more from these fields than their text, as noted on them.
struct Breakage {
  const char* name;
  // Statements are separated by "; " and split on exactly that, so the sequence must not occur
  // inside a literal.
  const char* sql;  // run on the export after a first good transfer
  // Serves twice: as the VELKA table whose rows are compared before and after, and as the Tbl_Name
  // looked up in VELKA_CHECK.
  const char* failedCheck;
  const char* message;
  // The number in front is also the expected count of status rows, so it must stay the first word
  // of the line.
  const char* errorLine;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages in place of the bytes of the struct.
void PrintTo(const Breakage& b, std::ostream* os) { *os << b.name; }

// The parameter is a pair of database and breakage, so the class takes ImportFixture directly and
// answers velkaOnPostgres from the first half of the pair.
class FailingTable : public ImportFixture,
                     public ::testing::WithParamInterface<std::tuple<VelkaOn, Breakage>> {
 protected:
  bool velkaOnPostgres() const override { return std::get<0>(GetParam()) == VelkaOn::PostgreSQL; }
};

// The rebuilt village table declares no key, so the export accepts both rows with code 01001 and
// the clash appears only during the transfer. The second case fails earlier, because there is no
// table to read.
const Breakage kBreakages[] = {
    {"TwoVillagesWithOneCode",
     "Drop Table Tavo2K_Village; "
     "Create Table Tavo2K_Village (VilCode Varchar(5), VilName Varchar(35), InitYear Varchar(7)); "
     "Insert Into Tavo2K_Village Values ('01001', 'FIRST', '2008-09'); "
     "Insert Into Tavo2K_Village Values ('01001', 'SECOND', '2008-09')",
     "VELKA_VILLAGE", "Error in transferring 'VILLAGE' codes ", "3 : Village codes - Error"},
    {"NoClusterTable", "Drop Table Tavo2K_Cluster", "VELKA_CLUSTER",
     "Error in transferring 'CLUSTER' codes ", "4 : Cluster codes - Error"},
};

// A good transfer comes first so that the destination has rows to lose. The export is then spoiled
// and the repeat must fail, leave those rows untouched and stop before the school data.
TEST_P(FailingTable, LeavesItsDestinationAsItWasAndEndsTheRun) {
  const Breakage& b = std::get<1>(GetParam());
  QStringList before;
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    // Ordering by the first column lets the two readings be compared as lists, whatever order the
    // database would return by itself.
    before = listVelka(QString("Select * From ") + b.failedCheck + " Order By 1");
    for (const QString& statement : QString(b.sql).split("; ")) run(exportFile(), statement);
    // Drops the first run's boxes, so that the search below sees messages of the failing run
    // alone.
    ui->boxes.clear();
    transfer(t, "2010-11", {1, 1});

    EXPECT_EQ(listVelka(QString("Select * From ") + b.failedCheck + " Order By 1"), before);
    EXPECT_EQ(readVelka("Select Status From VELKA_CHECK Where Tbl_Name = ?", {b.failedCheck}), "1");
    EXPECT_EQ(readVelka("Select Count(*) From VELKA_CHECK Where DistCd = '2301'"),
              QString::number(QString(b.errorLine).section(' ', 0, 0).toInt()));
    EXPECT_TRUE(t.lb_1->items().contains(b.errorLine)) << t.lb_1->items().join(" | ").toStdString();
    EXPECT_FALSE(t.lb_1->items().contains("\tSchool data"));
    // Other boxes may surround the error message, so the whole list is searched and not just the
    // last one.
    bool shown = false;
    for (const auto& box : ui->boxes) shown = shown || (box.title == "VELKA - Transfer data" && box.text == b.message);
    EXPECT_TRUE(shown);
    EXPECT_EQ(t.st_mess->text(), "Transfer failed");
    EXPECT_TRUE(t.cb_create->isEnabled());
    // The day's log holds both runs; only the first has its trailer.
    EXPECT_EQ(logText(t).count("Data Transfer Started on "), 2);
    EXPECT_EQ(logText(t).count("Data Transfer Over on "), 1);
  });
  EXPECT_EQ(readVelka("Select Status || '/' || Remark From VELKA_TRANSFERLOG Where Entity = 1 And Turn = 2"),
            "1/Transfer terminated due to transfer error");
  EXPECT_EQ(readVelka("Select Status || '/' || Message From VELKA_PROCESSLOG Where Seq = 2"),
            "1/Failed to transfer data");
}

// Two databases times two breakages gives four tests.
INSTANTIATE_TEST_SUITE_P(Velka, FailingTable,
                         ::testing::Combine(::testing::Values(VelkaOn::SQLite, VelkaOn::PostgreSQL),
                                            ::testing::ValuesIn(kBreakages)),
                         [](const auto& info) {
                           // Yields names such as SQLite_NoClusterTable. GoogleTest accepts
                           // letters, digits and underscores here and wants each name unique, so a
                           // new Breakage name must keep to that.
                           return std::string(std::get<0>(info.param) == VelkaOn::SQLite ? "SQLite" : "PostgreSQL") +
                                  "_" + std::get<1>(info.param).name;
                         });

// Refused rows are collected in dw_error during the transfer and can be saved as tab-separated
// text.
TEST_P(Transfer, RefusedRowsCanBeExported) {
  const QString saved = dir_.path() + "/errors.txt";
  openTransfer([&](w_transfer& t) {
    run(exportFile(), "Drop Table Tavo2K_Block");
    // Without a key the export takes the same block code twice; the second row is the one refused
    // at the destination.
    run(exportFile(), "Create Table Tavo2K_Block (BlkCd Varchar(2), BlkName Varchar(35))");
    run(exportFile(), "Insert Into Tavo2K_Block Values ('01', 'ONE'), ('01', 'ONE AGAIN')");
    transfer(t, "2010-11");
    ASSERT_EQ(t.dw_error->rowCount(), 1);
    // Rows and columns count from 1. The code is held as it would have been written: 2301 in front
    // of 01 gives 230101.
    EXPECT_EQ(t.dw_error->item(1, 1), "230101");
    // Queues the answer to one file dialog. The first press uses it up, which leaves the second
    // press with no file.
    ui->files.push_back(saved);
    ASSERT_TRUE(t.cb_xportdw->press());
    t.cb_xportdw->press();  // without a file chosen nothing happens
  });
  QFile f(saved);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The empty piece after the last line end is skipped, leaving the heading and the single refused
  // row. The error text in the last column is not compared.
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].startsWith("BlkCd\tBlkName\tError"));
  EXPECT_TRUE(lines[1].startsWith("230101\tONE AGAIN\t"));
}

// Code tables hold no year, so loading them from an older year would put old codes over newer
// ones; such a run must move the other data and leave the codes alone.
TEST_P(Transfer, OlderYearThanTheDistrictsNewestSkipsTheCodeTables) {
  // This row makes 2010-11 the district's newest year, and so turns 2008-09 into an older one.
  runVelka("Insert Into VELKA_KEYVAR (SchCd, Ac_Year, DistCd) Values ('23010100101', '2010-11', '2301')");
  runVelka("Insert Into VELKA_CHECK (DistCd, Ac_Year, Tbl_Name, Status) Values ('2301', '2008-09', 'VELKA_OLD', 0)");
  openTransfer([&](w_transfer& t) {
    EXPECT_EQ(t.lb_yr->items(), QStringList{"2010-11"});
    transfer(t, "2008-09");
    EXPECT_FALSE(t.lb_1->items().contains("\tCodes"));
    EXPECT_EQ(t.lb_yr->items(), (QStringList{"2010-11", "2008-09"}));
  });
  EXPECT_EQ(countVelka("VELKA_BLOCK"), "0");
  // The planted status row belongs to the very year transferred, yet it survives, because clearing
  // the old status rows goes with the code tables that were skipped.
  EXPECT_EQ(countVelka("VELKA_CHECK", "Tbl_Name = 'VELKA_OLD'"), "1");
  EXPECT_EQ(countVelka("VELKA_TRANSFERLOG", "Entity = 1"), "0");
}

// Walks through the three points at which a run can still be given up, in the order they come: no
// year, no to overwriting, no to the transfer itself.
TEST_P(Transfer, NothingHappensWithoutAYearOrAConfirmation) {
  // Existing data for the district and year are what bring up the overwrite question; without this
  // row there would be one question fewer.
  runVelka("Insert Into VELKA_MASTER (SchCd, Ac_Year) Values ('23010100101', '2010-11')");
  openTransfer([&](w_transfer& t) {
    ASSERT_TRUE(t.cb_create->press());
    EXPECT_EQ(ui->last().text, "Academic year not specified !");
    EXPECT_EQ(ui->last().title, "VELKA - Select year");
    EXPECT_EQ(t.focusedControl(), t.ddlb_yr);

    ui->boxes.clear();
    transfer(t, "2010-11", {2});  // No to overwriting
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->last().text, "Data already exists in database  \r    Do you want to overwrite it ?");
    // The default here is button 1, unlike the transfer question, where it is 2.
    EXPECT_EQ(ui->last().defaultButton, 1);

    ui->boxes.clear();
    transfer(t, "2010-11", {1, 2});  // Yes to overwriting, No to the transfer
    EXPECT_EQ(ui->boxes.size(), 2u);
    EXPECT_TRUE(t.cb_create->isEnabled());
    // The log file gets its name, and the progress list its first line, after both questions are
    // answered with yes.
    EXPECT_TRUE(t.isfilename.isEmpty());
    EXPECT_EQ(t.lb_1->totalItems(), 0);
  });
  EXPECT_EQ(countVelka("VELKA_BLOCK"), "0");
  EXPECT_EQ(countVelka("VELKA_TRANSFERLOG"), "0");
}

// Without the count of the district's existing data the operator would not
// be asked before they are overwritten.
TEST_P(Transfer, FailedCountOfExistingDataEndsTheRun) {
  openTransfer([&](w_transfer& t) {
    // The table is dropped once the window is open, so the count made by the run itself is what
    // fails.
    runVelka("Drop Table VELKA_MASTER");
    transfer(t, "2010-11", {});
    // The error is the single box: neither question follows it, so the answer list is left empty.
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->last().text.startsWith("Error in counting the data already in the database : "));
    EXPECT_TRUE(t.isfilename.isEmpty());
  });
  EXPECT_EQ(countVelka("VELKA_BLOCK"), "0");
}

// The second function runs on the district match before the transfer window exists. Renaming the
// district there means EASTVALE is not found in the list and the window opens without a code.
TEST_P(Transfer, YearAloneDoesNotEnableTransferWithoutTheDistrictCode) {
  openTransfer(
      [&](w_transfer& t) {
        EXPECT_EQ(t.sle_distcd->text(), "");
        EXPECT_FALSE(t.cb_create->isEnabled());
        ASSERT_TRUE(t.ddlb_yr->choose("2010-11"));
        EXPECT_FALSE(t.cb_create->isEnabled());
      },
      [&](dataload::w_map&) {
        runVelka("Update VELKA_DISTLIST Set DistName = 'EAST VALE' Where DistCd = '2301'");
      });
  EXPECT_EQ(ui->last().title, "VELKA - Select state code");
}

// A run must not trust that tran_sorcl still points at the export. If it did not reconnect, it
// would read VELKA's own tables as the source.
TEST_P(Transfer, LaterRunReconnectsTheDistrictsSource) {
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    // As the derived-table transfer leaves it: tran_sorcl on the VELKA database.
    auto& s = newSourceTransaction();
    // Copying these four values makes the two connections share one identity, which the comparison
    // after the run expects to differ again.
    s.DBMS = g().tran_orcl->DBMS;
    s.ServerName = g().tran_orcl->ServerName;
    s.LogID = g().tran_orcl->LogID;
    s.LogPass = g().tran_orcl->LogPass;
    ASSERT_EQ(s.connect(), 0);
    // With the table emptied, the 20 schools counted at the end must come from the second run.
    runVelka("Delete From VELKA_SCHOOL");
    transfer(t, "2010-11", {1, 1});
    EXPECT_NE(g().tran_sorcl->identity(), g().tran_orcl->identity());
  });
  EXPECT_EQ(countVelka("VELKA_SCHOOL"), QString::number(kSchools));
  EXPECT_EQ(readVelka("Select Tavo_Rows From VELKA_CHECK Where Tbl_Name = 'VELKA_SCHOOL'"),
            QString::number(kSchools));
}

// Fault mended: connecting the export again created the missing file, and
// the message spoke of a missing table.
TEST_P(Transfer, ReconnectingAMissingExportFileNamesItAndCreatesNothing) {
  openTransfer([&](w_transfer& t) {
    ASSERT_TRUE(t.ddlb_yr->choose("2010-11"));
    dropSourceTransaction();  // as a run may leave it: the source is to be connected again
    // The connection is dropped before this, as an open file cannot be removed on every platform.
    ASSERT_TRUE(QFile::remove(exportFile()));
    const QString says = "Error in oracle connection : the district's export file \"" +
                         exportFile() + "\" named by the data source TavoXprt does not exist.";
    ui->answers = {1};
    ASSERT_TRUE(t.cb_create->press());
    EXPECT_EQ(ui->last().title, "VELKA - Connect to oracle");
    EXPECT_EQ(ui->last().text, says);
    EXPECT_EQ(t.st_mess->text(), "Failed to connect to oracle");
    // The same refusal is checked through the event as well as the button, since each starts a
    // transfer.
    ui->answers = {1};
    ASSERT_EQ(t.triggerEvent("ue_transfer"), 1);
    EXPECT_EQ(ui->last().text, says);
    // SQLite by default creates a missing file when it opens one, so the check for the file has to
    // come before the connection.
    EXPECT_FALSE(QFile::exists(exportFile()));
  });
  EXPECT_FALSE(QFile::exists(exportFile()));
  EXPECT_EQ(countVelka("VELKA_BLOCK"), "0");
}

// Failing to write the records does not stay silent: the reasons go to the progress list. The
// block table's status row is reported once, whereas log rows may be reported several times.
TEST_P(Transfer, UnwritableStatusAndLogRowsAreReported) {
  openTransfer([&](w_transfer& t) {
    runVelka("Drop Table VELKA_TRANSFERLOG");
    runVelka("Drop Table VELKA_CHECK");
    transfer(t, "2010-11");
    const QStringList lines = t.lb_1->items();
    EXPECT_TRUE(lines.filter("Status row of VELKA_BLOCK not written : ").size() == 1)
        << lines.join(" | ").toStdString();
    EXPECT_FALSE(lines.filter("Transfer log row not written : ").isEmpty());
  });
}

TEST_P(Transfer, ViewLogShowsTheLogFileAndPrintsItOnConfirmation) {
  openTransfer([&](w_transfer& t) {
    // Before any transfer the viewer asks for the file.
    ASSERT_TRUE(t.cb_viewlog->press());
    // The viewer opens through the event queue, so pending events must run before it can be looked
    // up.
    rt::processEvents();
    ASSERT_TRUE(rt::app().isOpen("w_viewlog"));
    EXPECT_EQ(ui->dialogs, QStringList{"Select Log File"});
    EXPECT_EQ(rt::app().window("w_viewlog")->title(), "View Log File ");
    rt::app().window("w_viewlog")->closeWindow();

    transfer(t, "2010-11");
    ASSERT_TRUE(t.cb_viewlog->press());
    rt::processEvents();
    // The cast gives null if the window is missing or of another class, and the assertion below
    // stops the test before it is used.
    auto* v = qobject_cast<dataload::w_viewlog*>(rt::app().window("w_viewlog"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->title(), "View Log File " + t.isfilename);
    EXPECT_TRUE(v->rte_1->toPlainText().startsWith("Data Transfer Started on "));

    // Answer 2 declines, and nothing may reach the printer; with answer 1 the same button prints
    // the file.
    ui->answers.push_back(2);
    ASSERT_TRUE(v->cb_1->press());
    EXPECT_TRUE(ui->printed.isEmpty());
    ui->answers.push_back(1);
    ASSERT_TRUE(v->cb_1->press());
    EXPECT_EQ(ui->last().title, "Print Log");
    EXPECT_EQ(ui->last().text, "Are you sure to print " + t.isfilename);
    EXPECT_EQ(ui->last().defaultButton, 2);
    EXPECT_EQ(ui->printed, QStringList{t.isfilename});
    v->closeWindow();
  });
}

// A refused close must leave both the window and the source connection as they were. An accepted
// one releases the transaction object itself, so tran_sorcl is empty afterwards and not merely
// disconnected.
TEST_P(Transfer, CloseAsksAndEndsTheSourceConnection) {
  openTransfer([&](w_transfer& t) {
    ui->answers.push_back(2);
    ASSERT_TRUE(t.cb_close->press());
    EXPECT_FALSE(t.isClosing());
    EXPECT_TRUE(g().tran_sorcl->isConnected());
    ui->answers.push_back(1);
    ASSERT_TRUE(t.cb_close->press());
    EXPECT_TRUE(t.isClosing());
    EXPECT_EQ(ui->last().text, "Are you sure to exit ?");
  });
  EXPECT_FALSE(g().tran_sorcl);
}

// Fault mended: a district's export file is read and written in the
// journal mode its maker gave it; no session switches it to WAL, which
// would stay in the file and leave -wal and -shm files beside it.
TEST_P(Transfer, ExportFileKeepsItsJournalMode) {
  // Sets a known starting mode. WAL is recorded in the database file and outlasts the connection
  // that set it, so a switch made during the run would show in the later reading.
  run(exportFile(), "PRAGMA journal_mode=DELETE");
  ASSERT_EQ(read(exportFile(), "PRAGMA journal_mode"), "delete");
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    // Either ending will do, with or without errors, since the journal mode is what matters here.
    EXPECT_TRUE(t.st_mess->text().startsWith("Data transfer completed"));
  });
  // Ends the source session first, so that the mode and the side files are examined with that
  // connection closed.
  velka::dropSourceTransaction();
  EXPECT_EQ(read(exportFile(), "PRAGMA journal_mode"), "delete");
  EXPECT_FALSE(QFile::exists(exportFile() + "-wal"));
  EXPECT_FALSE(QFile::exists(exportFile() + "-shm"));
}

VELKA_ON_EITHER_VELKA(Transfer);

// Window functions without a database.
class TransferWindow : public ImportFixture {};

// Slashes and the colon become underscores while dots and blanks stay, so "../../etc/pass:wd"
// turns into ".._.._etc_pass_wd". With no separator left, the name cannot lead out of the log
// folder. The date follows as day, short month and two-digit year.
TEST_F(TransferWindow, LogFileNameKeepsTheDistrictInsideTheLogFolder) {
  const QString name = w_transfer::logFileName("../../etc/pass:wd", QDate(2011, 12, 18));
  EXPECT_EQ(QFileInfo(name).absolutePath(), QDir(logFolder()).absolutePath());
  EXPECT_EQ(QFileInfo(name).fileName(), "TransferLog_.._.._etc_pass_wd_18Dec11.Txt");
  EXPECT_EQ(QFileInfo(w_transfer::logFileName("EAST VALE", QDate(2026, 1, 5))).fileName(),
            "TransferLog_EAST VALE_05Jan26.Txt");
}

// Codes without a text of their own, zero and positive ones among them, give an empty string. The
// box still appears for them, with nothing between the colon and the full stop.
TEST_F(TransferWindow, PipelineErrorTexts) {
  const std::pair<int, const char*> cases[] = {
      {-1, "Pipe open failed"}, {-3, "Table already exists"}, {-10, "Maximum number of errors exceeded"},
      {-11, ""}, {-14, ""}, {-18, "Destination database is read-only"}, {-19, ""}, {1, ""}, {0, ""}};
  for (const auto& [code, text] : cases) EXPECT_EQ(w_transfer::pipeErrorText(code), text) << code;
  w_transfer t;
  t.wf_pipeerror(-3, "p_x");
  EXPECT_EQ(ui->last().title, "Error in ");
  EXPECT_EQ(ui->last().text, "Error : Table already exists. Error Object : 'p_x'");
  t.wf_pipeerror(-11, "p_y");
  EXPECT_EQ(ui->last().text, "Error : . Error Object : 'p_y'");
}

TEST_F(TransferWindow, PopulationTableIsCreatedOnceWithItsKey) {
  w_transfer t;
  t.wf_create_tables_new();
  EXPECT_EQ(readVelka("Select Count(*) From Velka_Population_All"), "0");
  t.wf_create_tables_new();  // exists: fails quietly
  runVelka("Insert Into VELKA_POPULATION_All (BVHCode, Ac_Year, CodeId) Values ('230101', '2010-11', 1)");
  // The insert named the key columns alone. A sum of 0 shows that both counters default to zero,
  // because a null in either would make the sum null.
  EXPECT_EQ(readVelka("Select Tot610B + Min_1113G From VELKA_POPULATION_All"), "0");
  auto v = velka();
  // Execute returns nonzero when a statement fails. The same three key values are refused here,
  // and a negative count on the next line.
  EXPECT_NE(v->execute("Insert Into VELKA_POPULATION_All (BVHCode, Ac_Year, CodeId) Values ('230101', '2010-11', 1)"), 0);
  EXPECT_NE(v->execute("Insert Into VELKA_POPULATION_All (BVHCode, Ac_Year, CodeId, Tot610B) Values ('230102', '2010-11', 1, -1)"), 0);
  // Values that do not fit are refused on the embedded engine as on the server.
  EXPECT_NE(v->execute("Insert Into VELKA_POPULATION_All (BVHCode, Ac_Year, CodeId, Tot610B) Values ('230103', '2010-11', 1, 'abc')"), 0);
  // The code has 12 characters, too long for the column. SQLite does not enforce a declared length
  // by itself, so the table definition has to carry the check.
  EXPECT_NE(v->execute("Insert Into VELKA_POPULATION_All (BVHCode, Ac_Year, CodeId) Values ('230101001010', '2010-11', 1)"), 0);
  EXPECT_TRUE(ui->boxes.empty());
}

}  // namespace
}  // namespace velka::test
