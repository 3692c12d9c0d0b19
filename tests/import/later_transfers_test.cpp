// The two transfers after the table groups, end to end through the real
// windows: the 2009-format school tables of the later year, and the
// older-format tables derived from them inside VELKA. Every derived cell
// is checked against a sum of the source cells it stands for, computed
// here with plain queries on the district's export.
#include <QRegularExpression>

#include "import/w_transfer.h"
#include "runtime/app.h"
#include "runtime/pipeline.h"
#include "shared/globals.h"
#include "tests/import/import_fixture.h"

namespace velka::test {
namespace {

using dataload::w_transfer;

constexpr int kSchools = 20;
const QString kYear = "2010-11";

// Drops the running pipeline number from list lines ("30 : Master09 ..."):
// the tables' lines in order, and whether they are numbered one after the
// other.
QStringList unnumbered(const QStringList& lines, bool* consecutive = nullptr) {
  static const QRegularExpression number("^(\\d+) : ");
  QStringList out;
  int last = -1;
  bool ok = true;
  for (const QString& line : lines) {
    const auto m = number.match(line);
    const int n = m.hasMatch() ? m.captured(1).toInt() : -1;
    ok = ok && m.hasMatch() && (last < 0 || n == last + 1);
    last = n;
    out << line.mid(m.capturedLength());
  }
  if (consecutive) *consecutive = ok;
  return out;
}

class LaterTransfer : public ImportFixture {
 protected:
  // Every value of a query's first column on the export.
  QStringList listSource(const QString& sql) const {
    auto t = open(exportFile());
    rt::db::Cursor c(*t, sql, {kYear});
    EXPECT_EQ(c.open(), 0) << t->SQLErrText.toStdString() << " in " << sql.toStdString();
    QStringList out;
    QString v;
    while (c.fetch({v}) == 0) out << v;
    return out;
  }
  long long sourceCount(const QString& sql) const {
    auto t = open(exportFile());
    long long n = -1;
    t->selectInto(sql, {kYear}, {n});
    return n;
  }
  QStringList shownStarting(const QString& prefix) const {
    QStringList out;
    for (const QString& t : ui->texts())
      if (t.startsWith(prefix)) out << t;
    return out;
  }
};

class LaterTransferOnEither : public LaterTransfer, public ::testing::WithParamInterface<VelkaOn> {
 protected:
  bool velkaOnPostgres() const override { return GetParam() == VelkaOn::PostgreSQL; }
};

// ---- A complete run ------------------------------------------------------

TEST_P(LaterTransferOnEither, LaterYearMovesTheYearFormatTablesAndFillsTheDerivedOnes) {
  const auto rows = [this](const char* table, const char* form) {
    return sourceCount(QString("Select ") + form + " From " + table + " Where Ac_Year = ?");
  };
  // The window creates cbx_enragebycaste unticked: the general variant.
  const long long byAge = sourceCount(
      "Select Count(SchCode) From Tavo2K_EnrAgeByCaste Where "
      "Ac_Year = ? And CasteId = 0");
  // Each 2009-format table's line: its rows written and the source count.
  const struct {
    const char* label;
    long long written, counted;
  } tables[] = {
      {"Master09", kSchools, kSchools},
      {"BldEqp09", kSchools, kSchools},
      {"MDM", kSchools, kSchools},
      {"Enrolment09", 4 * kSchools, kSchools},
      {"Enrolment By Age", byAge, byAge},
      {"Attendance09", rows("Tavo2K_Attendance09", "Count(*)"),
       rows("Tavo2K_Attendance09", "Count(*)")},
      {"Disability09", 6 * kSchools, 6 * kSchools},
      {"Incentives09", 16 * kSchools, 16 * kSchools},
      {"Examination09", 4 * kSchools, 4 * kSchools},
      {"Repeaters09", 4 * kSchools, 4 * kSchools},
      {"EnrMedInstr09", kSchools, kSchools},
      {"EnrMedInstr09_912", kSchools, kSchools},
      {"SuppVar", 3 * kSchools, 3 * kSchools},
      {"SuppVarEntry", 2 * kSchools, 2 * kSchools},
      {"Entry Table Master", 2, 2},
      {"Entry Master", 4, 4},
      {"CWSNFacility", kSchools, kSchools},
      {"RTE", kSchools, kSchools},
      {"NewAdmGrd", rows("Tavo2K_NewAdmGrd1", "Count(*)"),
       rows("Tavo2K_NewAdmGrd1", "Count(Distinct SchCode)")},
      {"TxtBkTleSports", 3 * kSchools, 3 * kSchools},
  };
  QStringList expected;
  for (const auto& t : tables)
    expected << QString("%1 data - %2 / %3 rows").arg(t.label).arg(t.written).arg(t.counted);
  // The derived tables' lines: rows written beside the schools counted (a
  // row without a count view repeats the last count).
  const QString n = QString::number(kSchools);
  QStringList derived;
  for (const char* label :
       {"Enrolment V2V", "Enrolment V2V 912", "Total Enrolment V2V", "Disability V2V",
        "Disability V2V 912", "Total Disability V2V", "Enrolment By Age V2V",
        "Enrolment By Age V2V 912", "ExamResult V2V", "ExamResult V2V 912",
        "Primary Incentives V2V", "Primary Incentives V2V 912", "Total PIncentives V2V",
        "Upper Primary Incentives V2V", "Upper Primary Incentives V2V 912",
        "Total UIncentives V2V"})
    derived << QString(label) + " data - " + n + " / " + n + " rows";

  openTransfer([&](w_transfer& t) {
    t.cbx_import->setChecked(false);
    // The district's own session, whose password is not kept: the run
    // gives it back as it was, not connected anew (a temporary table lives
    // in its session only).
    ASSERT_EQ(g().tran_sorcl->execute("Create Temp Table Kept_Session (X Integer)"), 0);
    transfer(t, kYear);
    long long kept = -1;
    EXPECT_EQ(g().tran_sorcl->selectInto("Select Count(*) From Kept_Session", {}, {kept}), 0)
        << g().tran_sorcl->SQLErrText.toStdString();
    EXPECT_EQ(kept, 0);
    bool consecutive = false;
    const QStringList lines = t.lb_1->items();
    EXPECT_EQ(unnumbered(group(t, "TAVO2010 data"), &consecutive), expected + derived);
    EXPECT_TRUE(consecutive) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines.filter("TAVO2010 data").size(), 1);
    // The log has the same lines, without the numbers.
    const QStringList log = logLines(t);
    const int first = log.indexOf(expected[0]);
    ASSERT_GT(first, 0);
    EXPECT_EQ(log.mid(first, 36), expected + derived);
    EXPECT_EQ(ui->last().text, "Data transfer completed successfully. Total Pipelines : 65");
    EXPECT_TRUE(ui->texts().filter("not available").isEmpty())
        << ui->texts().join(" | ").toStdString();
    EXPECT_TRUE(ui->texts().filter("Error").isEmpty()) << ui->texts().join(" | ").toStdString();
    // The derived tables were read through tran_sorcl on VELKA; the window
    // has its district's source back for its other commands.
    t.cb_transferpopul_clicked();
    EXPECT_FALSE(t.lb_1->items().last().endsWith("Error")) << t.lb_1->items().last().toStdString();
  });
  EXPECT_EQ(readVelka("Select Status || '/' || Message From VELKA_PROCESSLOG"),
            "0/Data transferred sucessfully");

  // The 2009-format tables arrive under VELKA codes.
  for (const char* table : {"VELKA_MASTER09", "VELKA_BLDEQP09", "VELKA_MDM", "VELKA_CWSNFACILITY",
                            "VELKA_RTEINFO", "VELKA_ENRMEDINSTR09"})
    EXPECT_EQ(countVelka(table,
                         "Ac_Year = '2010-11' And Substr(SchCd, 1, 4) = '2301' And "
                         "Length(SchCd) = 11"),
              n)
        << table;
  EXPECT_EQ(countVelka("VELKA_ENRAGEBYCASTE", "Ac_Year = '2010-11'"), QString::number(byAge));
  EXPECT_EQ(countVelka("VELKA_ENTITYMASTER", "DistCd = '2301' And Ac_Year = '2010-11'"), "4");
  // Classes 9 to 12 complete the medium-of-instruction rows.
  EXPECT_EQ(readVelka("Select Sum(C1B) || '/' || Sum(C12G) From VELKA_ENRMEDINSTR09"),
            read(exportFile(), "Select Sum(C1B) || '/' || Sum(C12G) From Tavo2K_EnrMedInstr"));
}

// One derived cell: its table and cell, and the source rows it sums.
struct Cell {
  const char* name;
  const char* table;
  const char* cell;
  const char* source;
  const char* sum;    // the source's expression summed per school
  const char* where;  // which of the school's source rows
};
void PrintTo(const Cell& c, std::ostream* os) { *os << c.name; }

const Cell kCells[] = {
    {"EnrolmentGeneralBoys", "VELKA_ENROLMENT", "C1_GB", "Tavo2K_Enrolment09", "C1B",
     "CasteId = 1"},
    {"EnrolmentOtherGirls", "VELKA_ENROLMENT", "C8_OG", "Tavo2K_Enrolment09", "C8G", "CasteId = 4"},
    {"Enrolment912", "VELKA_ENROLMENT", "C12_TB", "Tavo2K_Enrolment09", "C12B", "CasteId = 3"},
    {"TotalEnrolment", "VELKA_TOTENROLMENT", "C5_TOTG", "Tavo2K_Enrolment09", "C5G", "1 = 1"},
    {"Disability", "VELKA_DISABILITY", "HI_B", "Tavo2K_Disability09",
     "C1B + C2B + C3B + C4B + C5B + C6B + C7B + C8B", "DisabilityId = 2"},
    {"Disability912", "VELKA_DISABILITY", "OT912_G", "Tavo2K_Disability09",
     "C9G + C10G + C11G + C12G", "DisabilityId = 6"},
    {"TotalDisability", "VELKA_TOTDISABILITY", "TOT_B", "Tavo2K_Disability09",
     "C1B + C2B + C3B + C4B + C5B + C6B + C7B + C8B + C9B + C10B + C11B + C12B", "1 = 1"},
    {"EnrolmentByAge", "VELKA_ENROLAGE", "C1_6B", "Tavo2K_EnrAgeByCaste", "C1B",
     "CasteId = 0 And Age = 6"},
    {"EnrolmentByAge912", "VELKA_ENROLAGE", "C12_17G", "Tavo2K_EnrAgeByCaste", "C12G",
     "CasteId = 0 And Age = 17"},
    {"ExamResult", "VELKA_EXAMRESULT", "C8_PASSG", "Tavo2K_Examination09", "C8PASSG", "1 = 1"},
    {"ExamResult912", "VELKA_EXAMRESULT", "C12_APPB", "Tavo2K_Examination09", "C12APPB", "1 = 1"},
    {"PrimaryIncentives", "VELKA_PINCENTIVES", "UNI_CG", "Tavo2K_Incentives09", "PrG",
     "IncentiveId = 2 And CasteId = 2"},
    {"PrimaryIncentives912", "VELKA_PINCENTIVES", "ATT912_B", "Tavo2K_Incentives09", "Pr912B",
     "IncentiveId = 3"},
    {"TotalPIncentives", "VELKA_TOTPINCENTIVES", "TXT_G", "Tavo2K_Incentives09", "PrG",
     "IncentiveId = 1"},
    {"UpperPrimaryIncentives", "VELKA_UINCENTIVES", "OTH_OB", "Tavo2K_Incentives09", "UprB",
     "IncentiveId = 4 And CasteId = 4"},
    {"UpperPrimaryIncentives912", "VELKA_UINCENTIVES", "TXT912_G", "Tavo2K_Incentives09", "Upr912G",
     "IncentiveId = 1"},
    {"TotalUIncentives", "VELKA_TOTUINCENTIVES", "OTH_B", "Tavo2K_Incentives09", "UprB",
     "IncentiveId = 4"},
};

class DerivedCells : public LaterTransfer,
                     public ::testing::WithParamInterface<std::tuple<VelkaOn, Cell>> {
 protected:
  bool velkaOnPostgres() const override { return std::get<0>(GetParam()) == VelkaOn::PostgreSQL; }
};

// Each school's derived cell is the sum of its source cells, and the
// district's older year keeps what its older-format tables brought (the
// views hold nothing of that year, so its rows are not replaced).
TEST_P(DerivedCells, EqualTheSumOfTheSourceCellsPerSchool) {
  const Cell& c = std::get<1>(GetParam());
  const QString older = QString("Select SchCd || '=' || ") + c.cell + " From " + c.table +
                        " Where Ac_Year = '2008-09' Order By SchCd";
  QStringList before;
  openTransfer([&](w_transfer& t) {
    transfer(t, "2008-09");
    before = listVelka(older);
    transfer(t, kYear, {1});
  });
  EXPECT_EQ(listVelka(older), before);
  const QStringList expected = listSource(
      QString("Select '2301' || SchCode || '=' || Sum(Case When ") + c.where + " Then " + c.sum +
      " Else 0 End) From " + c.source + " Where Ac_Year = ? Group By SchCode Order By SchCode");
  ASSERT_EQ(expected.size(), kSchools);
  EXPECT_EQ(listVelka(QString("Select SchCd || '=' || ") + c.cell + " From " + c.table +
                      " Where Ac_Year = '2010-11' Order By SchCd"),
            expected);
}

INSTANTIATE_TEST_SUITE_P(Velka, DerivedCells,
                         ::testing::Combine(::testing::Values(VelkaOn::SQLite, VelkaOn::PostgreSQL),
                                            ::testing::ValuesIn(kCells)),
                         [](const auto& info) {
                           return velkaOnName({std::get<0>(info.param), info.index}) + "_" +
                                  std::get<1>(info.param).name;
                         });

// ---- Failures ----------------------------------------------------------

// Fault mended: a failed step was not counted, so a run was reported as
// complete whatever the later transfers did. A failed count says why.
TEST_P(LaterTransferOnEither, FailingStepsAreReportedAndTheRunGoesOn) {
  breakPipeline("p_t2v_velka_MDM_db");
  breakPipeline("p_v2v_velka_enrolment912", 2);
  run(exportFile(), "Drop Table Tavo2K_RTEInfo");
  openTransfer([&](w_transfer& t) {
    t.cbx_import->setChecked(false);
    transfer(t, kYear);
    // The failed count says why in a line before its table's.
    QStringList all = group(t, "TAVO2010 data");
    const QString count = "Counting the rows of Tavo2K_RTEInfo failed : ";
    ASSERT_EQ(all.filter(count).size(), 1) << all.join(" | ").toStdString();
    EXPECT_TRUE(all.filter(QRegularExpression("^\\d+ : RTE data - Error$")).size() == 1);
    EXPECT_EQ(all.indexOf(QRegularExpression("^\\d+ : RTE data - Error$")),
              all.indexOf(all.filter(count).first()) + 1);
    EXPECT_EQ(logLines(t).filter(count).size(), 1);
    all.removeAll(all.filter(count).first());
    QStringList lines, reasons;
    for (const QString& line : unnumbered(all))
      (line.startsWith("Reason : ") ? reasons : lines) << line;
    ASSERT_EQ(lines.size(), 35) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines[2], "MDM data - Error");
    EXPECT_TRUE(lines[3].startsWith("Enrolment09 data - "));
    EXPECT_EQ(lines[17], "RTE data - Error");
    // The classes 1 to 8 of the enrolment are not kept without their 9 to 12.
    EXPECT_EQ(lines[20], "Enrolment_V2V 912 data - Error");
    EXPECT_EQ(lines[21], "Total Enrolment V2V data - 20 / 20 rows");
    ASSERT_EQ(reasons.size(), 4) << reasons.join(" | ").toStdString();
    EXPECT_TRUE(reasons[2].startsWith("Reason : not kept")) << reasons[2].toStdString();
    EXPECT_EQ(
        shownStarting("Error in transferring"),
        (QStringList{"Error in transferring 'MDM' data  ", "Error in transferring 'RTE' data  ",
                     "Error in transferring 'Enrolment V2V 912' data  "}));
    const QStringList log = logLines(t);
    EXPECT_TRUE(log.filter(QRegularExpression("^(MDM|RTE|Enrolment V2V) .*rows$")).isEmpty());
    EXPECT_TRUE(log.contains("Total Enrolment V2V data - 20 / 20 rows"));
    EXPECT_EQ(t.st_mess->text(), "Data transfer completed with errors");
    EXPECT_TRUE(
        ui->last().text.startsWith("Data transfer completed with errors (3 table(s) failed"))
        << ui->last().text.toStdString();
  });
  EXPECT_EQ(readVelka("Select Status || '/' || Message From VELKA_PROCESSLOG"),
            "1/Data transferred with errors");
  EXPECT_EQ(countVelka("VELKA_ENROLMENT", "Ac_Year = '2010-11'"), "0");
  EXPECT_EQ(countVelka("VELKA_TOTENROLMENT", "Ac_Year = '2010-11'"), QString::number(kSchools));
}

// A re-transfer replaces the district's derived rows of the year (a school
// gone from the source is gone from them) and leaves another district's.
TEST_P(LaterTransferOnEither, RetransferReplacesTheDistrictsDerivedRowsAlone) {
  const QString eastvale =
      "Select SchCd || '/' || C1_GB || '/' || C12_OG From VELKA_ENROLMENT "
      "Where Ac_Year = "
      "'2010-11' And Substr(SchCd, 1, 4) = '2301' Order By SchCd";
  openTransfer([&](w_transfer& t) { transfer(t, kYear); });
  const QStringList before = listVelka(eastvale);
  ASSERT_EQ(before.size(), kSchools);

  writeExport("HILLCREST", "EASTLAND", 8);
  openTransfer([&](w_transfer& t) { transfer(t, kYear); });
  run(exportFile(), "Delete From Tavo2K_Enrolment09 Where SchCode = '0100101'");
  run(exportFile(), "Update Tavo2K_Enrolment09 Set C1B = 99 Where CasteId = 1");
  openTransfer([&](w_transfer& t) { transfer(t, kYear, {1, 1}); });

  EXPECT_EQ(listVelka(eastvale), before);
  for (const char* table : {"VELKA_ENROLMENT", "VELKA_TOTENROLMENT"})
    EXPECT_EQ(countVelka(table, "Ac_Year = '2010-11' And Substr(SchCd, 1, 4) = '2303'"), "7")
        << table;
  EXPECT_EQ(countVelka("VELKA_ENROLMENT",
                       "Ac_Year = '2010-11' And Substr(SchCd, 1, 4) = '2303' And C1_GB = 99 "
                       "And C12_OG Is Not Null"),
            "7");
  EXPECT_EQ(countVelka("VELKA_EXAMRESULT", "Ac_Year = '2010-11' And Substr(SchCd, 1, 4) = '2303'"),
            "8");
}

// Fault mended: a re-transfer whose source no longer held the year's
// 2009-format rows kept the derived rows of the earlier transfer, while its
// lines said "0 / 0 rows". The district's derived rows of the year are what
// the views give, none included; its older year, whose rows came from the
// older-format tables, and another district keep theirs.
TEST_P(LaterTransferOnEither, SourceWithoutTheYearsRowsLeavesNoDerivedRows) {
  const QStringList derivedTables = {
      "VELKA_ENROLMENT",   "VELKA_TOTENROLMENT",   "VELKA_DISABILITY",  "VELKA_TOTDISABILITY",
      "VELKA_ENROLAGE",    "VELKA_EXAMRESULT",     "VELKA_PINCENTIVES", "VELKA_TOTPINCENTIVES",
      "VELKA_UINCENTIVES", "VELKA_TOTUINCENTIVES"};
  auto rowsOf = [&](const QString& table, const char* year) {
    return countVelka(table, QString("Ac_Year = '") + year + "' And Substr(SchCd, 1, 4) = '2301'");
  };
  openTransfer([&](w_transfer& t) {
    transfer(t, "2008-09");
    transfer(t, kYear, {1});
  });
  for (const QString& table : derivedTables) {
    ASSERT_EQ(rowsOf(table, "2008-09"), QString::number(kSchools)) << table.toStdString();
    ASSERT_EQ(rowsOf(table, "2010-11"), QString::number(kSchools)) << table.toStdString();
  }
  runVelka("Insert Into VELKA_TOTDISABILITY (SchCd, Ac_Year, TOT_B, TOT_G) "
           "Values ('23020100101', '2010-11', 3, 0)");
  for (const char* source : {"Tavo2K_Enrolment09", "Tavo2K_Disability09", "Tavo2K_EnrAgeByCaste",
                             "Tavo2K_Examination09", "Tavo2K_Incentives09"})
    run(exportFile(), QString("Delete From ") + source + " Where Ac_Year = '2010-11'");

  openTransfer([&](w_transfer& t) {
    transfer(t, kYear, {1, 1});
    const QStringList derived = unnumbered(group(t, "TAVO2010 data")).filter(" V2V ");
    ASSERT_EQ(derived.size(), 16) << derived.join(" | ").toStdString();
    EXPECT_EQ(derived.filter(QRegularExpression(" data - 0 / 0 rows$")), derived);
  });
  for (const QString& table : derivedTables) {
    EXPECT_EQ(rowsOf(table, "2010-11"), "0") << table.toStdString();
    EXPECT_EQ(rowsOf(table, "2008-09"), QString::number(kSchools)) << table.toStdString();
  }
  EXPECT_EQ(countVelka("VELKA_TOTDISABILITY", "SchCd = '23020100101' And Ac_Year = '2010-11'"),
            "1");
}

// Fault mended: a failed reconnection to VELKA was not counted as a failure.
TEST_P(LaterTransferOnEither, FailedReconnectionEndsTheRunWithItsMessage) {
  openTransfer([&](w_transfer& t) {
    t.cbx_import->setChecked(false);
    // The derived tables are read through a login of the VELKA user's
    // name; one the server does not know cannot connect.
    g().usr_name = "nobody_here";
    transfer(t, kYear);
    const QStringList lines = unnumbered(group(t, "TAVO2010 data"));
    EXPECT_EQ(lines.size(), 20);
    EXPECT_TRUE(lines.filter("V2V").isEmpty());
    const auto connect = std::find_if(ui->boxes.begin(), ui->boxes.end(), [](const auto& b) {
      return b.title == "VELKA - Connect to oracle";
    });
    ASSERT_NE(connect, ui->boxes.end()) << ui->texts().join(" | ").toStdString();
    EXPECT_TRUE(connect->text.startsWith("Error in oracle connection : "))
        << connect->text.toStdString();
    EXPECT_GT(connect->text.size(), QString("Error in oracle connection : ").size());
    EXPECT_EQ(ui->last().text,
              "Data transfer completed with errors (0 "
              "table(s) failed; not transferred: derived "
              "tables). Total Pipelines : 49");
  });
  EXPECT_EQ(readVelka("Select Status || '/' || Message From VELKA_PROCESSLOG"),
            "1/Data transferred with errors");
  EXPECT_EQ(countVelka("VELKA_ENROLMENT", "1 = 1"), "0");
}

VELKA_ON_EITHER_VELKA(LaterTransferOnEither);

// ---- The check boxes ------------------------------------------------------

struct Gates {
  const char* name;
  bool byCaste, attendance, vardef, supvarpage;
  std::vector<const char*> optional;  // the optional tables' labels that run
};
void PrintTo(const Gates& g, std::ostream* os) { *os << g.name; }

const Gates kGates[] = {
    {"AllTicked", true, true, true, true, {"Attendance09", "SuppVar", "SuppVarEntry"}},
    {"NoneTicked", false, false, false, false, {}},
    // The entry page's table needs only its own box.
    {"OnlyTheSeparatePage", false, false, false, true, {"SuppVarEntry"}},
};

class CheckBoxGates : public LaterTransfer, public ::testing::WithParamInterface<Gates> {};

TEST_P(CheckBoxGates, TakeOrSkipTheirTablesAndChooseTheVariant) {
  const Gates& c = GetParam();
  const long long all =
      sourceCount("Select Count(SchCode) From Tavo2K_EnrAgeByCaste Where Ac_Year = ?");
  const long long general = sourceCount(
      "Select Count(SchCode) From Tavo2K_EnrAgeByCaste Where "
      "Ac_Year = ? And CasteId = 0");
  ASSERT_LT(general, all);
  openTransfer([&](w_transfer& t) {
    t.cbx_enragebycaste->setChecked(c.byCaste);
    t.cbx_attendance->setChecked(c.attendance);
    t.cbx_vardef->setChecked(c.vardef);
    t.cbx_supvarpage->setChecked(c.supvarpage);
    transfer(t, kYear);
    const QStringList lines = unnumbered(group(t, "TAVO2010 data"));
    QStringList optional;
    for (const char* label : {"Attendance09", "SuppVar", "SuppVarEntry"})
      if (!lines.filter(QRegularExpression(QString("^") + label + " data")).isEmpty())
        optional << label;
    EXPECT_EQ(optional, QStringList(c.optional.begin(), c.optional.end()));
    EXPECT_EQ(lines.size(), 17 + int(c.optional.size()) + 16);
    const long long rows = c.byCaste ? all : general;
    EXPECT_EQ(lines.filter("Enrolment By Age data - "),
              QStringList{QString("Enrolment By Age data - %1 / %1 rows").arg(rows)});
  });
  EXPECT_EQ(countVelka("VELKA_ENRAGEBYCASTE", "Ac_Year = '2010-11'"),
            QString::number(c.byCaste ? all : general));
  // The derived enrolment by age reads the rows of all castes, which both
  // variants bring.
  EXPECT_EQ(countVelka("VELKA_ENROLAGE", "Ac_Year = '2010-11'"), QString::number(kSchools));
}

INSTANTIATE_TEST_SUITE_P(Boxes, CheckBoxGates, ::testing::ValuesIn(kGates),
                         [](const auto& info) { return std::string(info.param.name); });

// A server source (gi_sourcedb 1) starts the names without "_db".
TEST_F(LaterTransfer, ServerSourceStartsThePlainNames) {
  g().gi_sourcedb = 1;
  g().guser = "eastvale";
  breakPipeline("p_t2v_velka_TxtBkTleSports");
  breakPipeline("p_t2v_velka_Master09_db");
  openTransfer([&](w_transfer& t) {
    transfer(t, kYear);
    EXPECT_EQ(unnumbered(group(t, "TAVO2010 data")).filter("- Error"),
              QStringList{"TxtBkTleSports data - Error"});
  });
}

}  // namespace
}  // namespace velka::test
