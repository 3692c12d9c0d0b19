// The school-data, older-format and village routines, end to end through
// the real windows: the district match proceeds to the transfer window, the
// operator picks the format and the year and transfers; the VELKA tables,
// status and log rows, the progress list and the log file are read back.
// The state database is on SQLite and on PostgreSQL; the source is the
// district export through ODBC (or the district's user on the server).
#include <QFile>
#include <QRegularExpression>

#include "import/w_transfer.h"
#include "runtime/app.h"
#include "runtime/pipeline.h"
#include "shared/globals.h"
#include "shared/schema.h"
#include "tests/import/import_fixture.h"

namespace velka::test {
namespace {

using dataload::w_transfer;

// The fixture's export: 20 schools in 2 blocks of 2 villages, each village
// with 2 habitations, so 14 population rows a year (8 + 4 + 2).
constexpr int kSchools = 20, kVillages = 4, kPopulationRows = 14;

QString rows(long long written, long long counted) {
  return QString("%1 / %2 rows").arg(written).arg(counted);
}

class TableGroupTest : public ImportFixture {
 protected:
  QString source(const QString& sql) const { return read(exportFile(), sql); }
  long long sourceCount(const QString& table, const QString& year) const {
    return source("Select Count(*) From " + table + " Where Ac_Year = '" + year + "'").toLongLong();
  }
  // Status rows of the district and year: name/status/source rows/rows written.
  QStringList statusRows(const QString& year, const QStringList& names) const {
    QStringList out;
    for (const QString& n : names)
      out << readVelka(
          "Select Tbl_Name || '/' || Status || '/' || Tavo_Rows || '/' || Rows_Written "
          "From VELKA_CHECK Where DistCd = '2301' And Ac_Year = ? And Tbl_Name = ?",
          {year, n});
    return out;
  }
  // Every cell of every row of `table`, a row a line, sorted.
  QStringList dump(const QString& table) const {
    auto t = velka();
    auto q = t->query("Select * From " + table);
    EXPECT_TRUE(q) << t->SQLErrText.toStdString();
    QStringList out;
    std::vector<rt::db::Value> row;
    while (q && q->next(row) == 0) {
      QStringList cells;
      for (const rt::db::Value& v : row) cells << v.toQString();
      out << cells.join('|');
    }
    out.sort();
    return out;
  }
};

class TableGroups : public TableGroupTest, public ::testing::WithParamInterface<VelkaOn> {
 protected:
  bool velkaOnPostgres() const override { return GetParam() == VelkaOn::PostgreSQL; }
};

// ---- School data -------------------------------------------------------

TEST_P(TableGroups, SchoolDataOfTheNewerFormatArriveUnderVelkaCodes) {
  const long long teachers = sourceCount("Tavo2k_Teacher", "2010-11");
  // Each table's log label, list label, rows written and source rows; the
  // list numbers them on from the code tables' 11 pipelines.
  const struct {
    const char *log, *list;
    long long written, counted;
  } tables[] = {
      {"Keyvar data - ", "Keyvar data - ", kSchools, kSchools},
      {"Master data - ", "Master data - ", kSchools, kSchools},
      {"Building data - ", "Building data - ", kSchools, kSchools},
      {"Population data - ", "Population data - ", 1, kPopulationRows},
      {"Population data (B/V/H Level) - ", "Population data (B/V/H Level)- ", kPopulationRows,
       kPopulationRows},
      {"Teachers data - ", "Teachers data - ", teachers, teachers},
      {"New Admission data - ", "New Admission data - ", kSchools, kSchools},
      {"New Admission (9 - 12) data - ", "New Admission (9 - 12) data - ", kSchools, kSchools},
      {"Dropout Data - ", "Dropout data - ", kVillages, kVillages},
      {"Never Enrolled Data - ", "Never Enrolled data - ", kVillages, kVillages},
      {"Supplementary Variables - ", "Supplementary Variables data - ", 3, 3},
      {"Population data (B/V/H Level) - ", "Population data (B/V/H Level)- ", kPopulationRows,
       kPopulationRows},
      {"PopDropByAge data (B/V/H Level) - ", "PopDropByAge data (B/V/H Level)- ", kPopulationRows,
       kPopulationRows},
  };
  QStringList listLines, logged;
  int number = 12;
  for (const auto& table : tables) {
    listLines << QString::number(number++) + " : " + table.list +
                     rows(table.written, table.counted);
    logged << table.log + rows(table.written, table.counted);
  }
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    // The master code lists follow without a header of their own.
    EXPECT_EQ(group(t, "School data").mid(0, listLines.size()), listLines);
    const QStringList log = logLines(t);
    const int first = log.indexOf(logged[0]);
    ASSERT_GT(first, 0);
    EXPECT_EQ(log.mid(first, logged.size()), logged);
  });
  const QString n = QString::number(kSchools), t = QString::number(teachers),
                p = QString::number(kPopulationRows);
  EXPECT_EQ(
      statusRows("2010-11", {"VELKA_KEYVAR", "VELKA_MASTER", "VELKA_BLDEQP", "VELKA_POPULATION",
                             "VELKA_TEACHER", "VELKA_NEWADD", "VELKA_PopDropByAge"}),
      (QStringList{"VELKA_KEYVAR/0/" + n + "/" + n, "VELKA_MASTER/0/" + n + "/" + n,
                   "VELKA_BLDEQP/0/" + n + "/" + n, "VELKA_POPULATION/0/" + p + "/" + p,
                   "VELKA_TEACHER/0/" + t + "/" + t, "VELKA_NEWADD/0/" + n + "/" + n,
                   "VELKA_PopDropByAge/0/" + p + "/" + p}));
  // The tables of the dropout, never-enrolled and supplementary pipelines
  // have no status row.
  EXPECT_EQ(countVelka("VELKA_CHECK",
                  "Tbl_Name In ('VELKA_DROPOUT', 'VELKA_NVRENROLLED', 'VELKA_VARSETTINGS')"),
            "0");

  // School codes are the district code and the TAVO code; block, village
  // and cluster codes begin the school's; every row is still to compile.
  EXPECT_EQ(countVelka("VELKA_KEYVAR",
                  "DistCd = '2301' And Length(SchCd) = 11 And Substr(SchCd, 1, 4) = DistCd "
                  "And BlkCd = Substr(SchCd, 1, 6) And VilCd = Substr(SchCd, 1, 9) "
                  "And Substr(CluCd, 1, 6) = BlkCd And CheckBit = 0 And DistName = 'EASTVALE'"),
            n);
  EXPECT_EQ(
      readVelka("Select SchCat || '/' || SchName From VELKA_KEYVAR Where SchCd = '23010100101'"),
      source("Select SchCat || '/' || SchName From Tavo2k_Master Where SchCode = '0100101' And "
             "Ac_Year = '2010-11'"));
  EXPECT_EQ(readVelka("Select Sum(TchPos) || '/' || Sum(MedInstr1) From VELKA_MASTER"),
            source("Select Sum(TchPosn) || '/' || Sum(MedInstr1) From Tavo2k_Master Where Ac_Year "
                   "= '2010-11'"));
  EXPECT_EQ(readVelka("Select Sum(BndryWall) || '/' || Sum(ClRooms) From VELKA_BLDEQP"),
            source("Select Sum(BoundWall) || '/' || Sum(ClRooms) From Tavo2k_Master Where Ac_Year "
                   "= '2010-11'"));
  EXPECT_EQ(readVelka("Select Sum(Qual_Acad) || '/' || Sum(Main_Taught2) From VELKA_TEACHER Where "
                      "Substr(SchCd, 1, 4) = '2301'"),
            source("Select Sum(QualAcad) || '/' || Sum(MainTaught1) From Tavo2k_Teacher Where "
                   "Ac_Year = '2010-11'"));
  // The district's population is the sum of its blocks'.
  EXPECT_EQ(readVelka("Select DistCd || '/' || TOT_610B || '/' || TOT_610G From VELKA_POPULATION"),
            "2301/" + source("Select Sum(Tot610B) || '/' || Sum(Tot610G) From Tavo2K_Population "
                             "Where Ac_Year = '2010-11' And CodeId = 1"));
  for (const char* table : {"VELKA_POPULATION_BVH", "VELKA_POPULATION_All", "VELKA_PopDropByAge"})
    EXPECT_EQ(countVelka(table, "Substr(BVHCode, 1, 4) = '2301'"), p) << table;
  EXPECT_EQ(
      readVelka("Select Sum(GEN1113G) From VELKA_POPULATION_All Where CodeId = 3"),
      source(
          "Select Sum(GEN1113G) From Tavo2K_Population Where Ac_Year = '2010-11' And CodeId = 3"));
  EXPECT_EQ(countVelka("VELKA_DROPOUT", "Length(VilCd) = 9 And Substr(VilCd, 1, 4) = '2301'"),
            QString::number(kVillages));
  EXPECT_EQ(countVelka("VELKA_VARSETTINGS", "DistCd = '2301'"), "3");
  // Classes 9 to 12 complete the new-admission rows of classes 1 to 8.
  EXPECT_EQ(countVelka("VELKA_NEWADD"), n);
  EXPECT_EQ(
      readVelka("Select Sum(C1_B) || '/' || Sum(C11_G) From VELKA_NEWADD"),
      source(
          "Select Sum(a.C1B) || '/' || Sum(b.C11G) From Tavo2K_EnrolAge2 a, Tavo2k_EnrolAge2_2k6 b "
          "Where a.SchCode = b.SchCode And a.Ac_Year = b.Ac_Year And a.Ac_Year = '2010-11'"));
}

TEST_P(TableGroups, SchoolDataAgainKeepOneRowPerSchoolAndYearStillToCompile) {
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    transfer(t, "2008-09");
    runVelka("Update VELKA_KEYVAR Set CheckBit = 1");
    run(exportFile(),
        "Delete From Tavo2k_Master Where SchCode = '0100101' And Ac_Year = '2010-11'");
    ui->boxes.clear();
    transfer(t, "2010-11", {1, 1});  // overwrite, and transfer
    EXPECT_EQ(ui->boxes[0].text,
              "Data already exists in database  \r    Do you want to overwrite it ?");
  });
  const QString less = QString::number(kSchools - 1);
  EXPECT_EQ(countVelka("VELKA_KEYVAR", "Ac_Year = '2010-11'"), less);
  EXPECT_EQ(countVelka("VELKA_MASTER", "Ac_Year = '2010-11'"), less);
  EXPECT_EQ(countVelka("VELKA_KEYVAR", "Ac_Year = '2010-11' And CheckBit = 0"), less);
  // The other year's rows stay as they were.
  EXPECT_EQ(countVelka("VELKA_KEYVAR", "Ac_Year = '2008-09' And CheckBit = 1"),
            QString::number(kSchools));
  EXPECT_EQ(countVelka("VELKA_NEWADD", "Ac_Year = '2010-11'"), QString::number(kSchools));
  EXPECT_EQ(countVelka("VELKA_NEWADD", "Ac_Year = '2010-11' And C1_B Is Not Null And C12_G Is Not Null"),
            QString::number(kSchools));
  EXPECT_EQ(countVelka("VELKA_POPULATION"), "2");
  EXPECT_EQ(countVelka("VELKA_TEACHER", "Ac_Year = '2010-11'"),
            QString::number(sourceCount("Tavo2k_Teacher", "2010-11")));
}

TEST_P(TableGroups, OlderDataFormatMovesSixSchoolTables) {
  openTransfer([&](w_transfer& t) {
    ASSERT_TRUE(t.ddlb_dcf->choose(1));
    transfer(t, "2010-11");
    const QStringList lines = group(t, "School data");
    ASSERT_EQ(lines.size(), 6) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines[0], "8 : Keyvar data - " + rows(kSchools, kSchools));
    EXPECT_EQ(lines[3], "11 : Population data - " + rows(1, kPopulationRows));
    EXPECT_TRUE(lines[4].startsWith("12 : Teachers data - "));
    EXPECT_EQ(lines[5], "13 : New Admission data - " + rows(kSchools, kSchools));
  });
  EXPECT_EQ(countVelka("VELKA_NEWADD", "C1_B Is Not Null And C9_B Is Null"), QString::number(kSchools));
  EXPECT_EQ(countVelka("VELKA_DROPOUT"), "0");
  EXPECT_EQ(countVelka("VELKA_POPULATION_BVH"), "0");
  EXPECT_EQ(countVelka("VELKA_CHECK", "Tbl_Name = 'VELKA_PopDropByAge'"), "0");
}

// Fault mended: a later table reporting under the same status name as a
// failed one must not turn the failure into success. The failures reach the
// run's records.
TEST_P(TableGroups, FailedSchoolTableIsReportedAndTheRoutineGoesOn) {
  runVelka("Drop Table VELKA_POPULATION");
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    const QStringList lines = group(t, "School data");
    ASSERT_EQ(lines.size(), 14 + 13) << lines.join(" | ").toStdString();  // and the master lists
    EXPECT_EQ(lines[3], "15 : Population data - Error");
    // The database's reason, in the progress list and the log file.
    EXPECT_TRUE(lines[4].startsWith("15 : Reason : ")) << lines[4].toStdString();
    EXPECT_TRUE(lines[4].contains("velka_population", Qt::CaseInsensitive));
    EXPECT_EQ(lines[5],
              "16 : Population data (B/V/H Level)- " + rows(kPopulationRows, kPopulationRows));
    EXPECT_TRUE(lines[6].startsWith("17 : Teachers data - "));
    EXPECT_TRUE(shown("Error in transferring 'POPULATION' data  "));
    EXPECT_EQ(logLines(t).filter("Population data - Error : "),
              QStringList{"Population data - Error : " + lines[4].section(" : Reason : ", 1)});
    EXPECT_FALSE(group(t, "Village data").isEmpty());
    EXPECT_TRUE(
        ui->last().text.startsWith("Data transfer completed with errors (1 table(s) failed"))
        << ui->last().text.toStdString();
  });
  EXPECT_EQ(readVelka("Select Status From VELKA_CHECK Where Tbl_Name = 'VELKA_POPULATION'"), "1");
  EXPECT_EQ(readVelka("Select Status || '/' || Remark From VELKA_TRANSFERLOG Where Entity = 2"),
            "1/Transfer terminated due to transfer error");
  EXPECT_EQ(readVelka("Select Status || '/' || Message From VELKA_PROCESSLOG"),
            "1/Data transferred with errors");
}

TEST_P(TableGroups, CompleteRunSaysSoAndMayShutTheComputerDown) {
  openTransfer([&](w_transfer& t) {
    t.cbx_import->setChecked(false);
    transfer(t, "2010-11");
    // 11 code tables, 13 school tables, 5 village tables, 20 tables of the
    // 2009 format, 16 derived tables.
    EXPECT_EQ(ui->last().text, "Data transfer completed successfully. Total Pipelines : 65");
    EXPECT_EQ(ui->last().title, "VELKA - Transfer data");
    EXPECT_EQ(t.st_mess->text(), "Data transfer completed successfully");
    EXPECT_TRUE(ui->commands.isEmpty());

    t.cbx_shutdown->setChecked(true);
    transfer(t, "2010-11", {1, 1});
    EXPECT_EQ(ui->commands, QStringList{"true"});
    EXPECT_TRUE(t.isClosing());
  });
  EXPECT_EQ(
      listVelka("Select Entity || '/' || Status || '/' || Remark From VELKA_TRANSFERLOG Where Turn "
                "= 1 Order By Entity"),
      (QStringList{"1/0/Codes transferred successfully", "2/0/School data transferred successfully",
                   "3/0/Village data transferred successfully"}));
  EXPECT_EQ(listVelka("Select Status || '/' || Message From VELKA_PROCESSLOG Order By Seq"),
            (QStringList{"0/Data transferred sucessfully", "0/Data transferred sucessfully"}));
}

TEST_P(TableGroups, AnotherDistrictLeavesTheFirstOnesRowsAlone) {
  const QString eastvale =
      "Select SchCd || SchName || SchCat From VELKA_KEYVAR Where DistCd = '2301' Order By SchCd";
  const QString villages =
      "Select VILCD || HABITATION || CHECKBIT From VELKA_VILMASTER Where Substr(VILCD, 1, 4) = "
      "'2301' Order By VILCD";
  QStringList before, beforeVillages;
  openTransfer([&](w_transfer& t) { transfer(t, "2010-11"); });
  before = listVelka(eastvale);
  beforeVillages = listVelka(villages);
  ASSERT_EQ(before.size(), kSchools);

  writeExport("HILLCREST", "EASTLAND", 8);
  openTransfer([&](w_transfer& t) {
    EXPECT_EQ(t.sle_distcd->text(), "2303");
    transfer(t, "2010-11");
  });
  EXPECT_EQ(listVelka(eastvale), before);
  EXPECT_EQ(listVelka(villages), beforeVillages);
  EXPECT_EQ(countVelka("VELKA_KEYVAR", "DistCd = '2303' And Substr(SchCd, 1, 4) = '2303'"), "8");
  EXPECT_EQ(listVelka("Select DistCd From VELKA_POPULATION Order By DistCd"),
            (QStringList{"2301", "2303"}));
  EXPECT_EQ(countVelka("VELKA_NEWADD", "Substr(SchCd, 1, 4) = '2301' And C9_B Is Not Null"),
            QString::number(kSchools));
}

// The hidden population command runs school table 12 on its own: it too
// reports the rows of its own source table.
TEST_P(TableGroups, PopulationCommandReportsTheRowsOfItsOwnSource) {
  openTransfer([&](w_transfer& t) {
    ASSERT_TRUE(t.ddlb_yr->choose("2010-11"));
    t.cb_transferpopul_clicked();
    EXPECT_EQ(t.st_mess->text(), "Transferring (Block/Village/Habitation Level) population 49a/67");
    EXPECT_EQ(t.st_totrows->text(), QString::number(kPopulationRows));
    EXPECT_EQ(t.lb_1->items(), QStringList{"Population data (B/V/H Level)- " +
                                           rows(kPopulationRows, kPopulationRows)});
  });
  const QString p = QString::number(kPopulationRows);
  EXPECT_EQ(statusRows("2010-11", {"VELKA_POPULATION"}),
            QStringList{"VELKA_POPULATION/0/" + p + "/" + p});
  EXPECT_EQ(countVelka("VELKA_POPULATION_All", "Substr(BVHCode, 1, 4) = '2301'"), p);
}

// ---- Older-format school data (years up to 2008-09) -------------------

// The older-format stages' success lines: log-file label, list label, and
// which rows they report as written (a medium slot's, or one per school).
struct OlderStage {
  const char *log, *list;
  bool newerOnly;
  int slot = 0;  // 0: one row per school
};
const OlderStage kOlderStages[] = {
    {"Enrolment data - ", "Enrolment data - ", false},
    {"Enrolment data (Aggregates) - ", "Enrolment data (Aggregates) - ", false},
    {"Enrolment data (Class 9-12) - ", "Enrolment data (Class 9 - 12)- ", true},
    {"Examination Result data - ", "Examination result data - ", false},
    {"Exam Result data (Class 9 - 12) - ", "Exam result data (Class 9 - 12) - ", true},
    {"Primary Incentives data - ", "Primary Incentives data - ", false},
    {"Primary Incentives (Aggregate) data - ", "Pr. Incentives (Aggregate) data - ", false},
    {"Primary Incentives (9 - 12) data - ", "Pr. Incentives (9-12) data - ", true},
    {"Upper Primary Incentives data - ", "Up. Pr. Incentives data - ", false},
    {"Upper Primary Incentives (Aggregate) data - ", "Up. Pr. Incentives (Aggreate) data - ",
     false},
    {nullptr, "Incentives data - ", false},  // the summary, in the list only
    {"Upper Primary Incentives (9 - 12) data - ", "Up. Pr. Incentives (9 - 12) data - ", true},
    {"Repeaters data - ", "Repeaters data - ", false},
    {"Repeaters (9 - 12) data - ", "Repeaters (9 - 12) data - ", true},
    {"Enrolment by Age data - ", "Enrolment by age data - ", false},
    {"Enrolment by Age (9 - 12) data - ", "Enrolment by age (9 - 12) data - ", true},
    {"Mediuim of Instr. data 1 - ", "Medium of Instr. data 1 - ", false, 1},
    {"Mediuim of Instr. data 2 - ", "Medium of Instr. data 2 - ", false, 2},
    {"Mediuim of Instr. data 3 - ", "Medium of Instr. data 3 - ", false, 3},
    {"Mediuim of Instr. data 4 - ", "Medium of Instr. data 4 - ", false, 4},
    {"Mediuim of Instr. data 5 - ", "Medium of Instr. data 5 - ", false, 5},
    {"Mediuim of Instr. data 6 - ", "Medium of Instr. data 6 - ", false, 6},
    {"Mediuim of Instr. data 7 - ", "Medium of Instr. data 7 - ", false, 7},
    {"Medium of Instr. 1 (9 - 12)- ", "Medium of Instr. 1 (9 - 12)- ", true, 1},
    {"Medium of Instr. 2 (9 - 12)- ", "Medium of Instr. 2 (9 - 12) - ", true, 2},
    {"Medium of Instr. 3 (9 - 12)- ", "Medium of Instr. 3 (9 - 12) - ", true, 3},
    {"Medium of Instr. 4 (9 - 12)- ", "Medium of Instr. 4 (9 - 12) - ", true, 4},
    {"Medium of Instr. 5 (9 - 12)- ", "Medium of Instr. 5 (9 - 12) - ", true, 5},
    {"Medium of Instr. 6 (9 - 12)- ", "Medium of Instr. 6 (9 - 12) - ", true, 6},
    {"Medium of Instr. 7 (9 - 12)- ", "Medium of Instr. 7 (9 - 12) - ", true, 7},
    {"Children with Disability - ", "Children with Disability - ", false},
    {"Children with Disability (Aggregate) - ", "Children with disability data (Aggregate) - ",
     false},
    {"Children with Disability (9 - 12) - ", "Disability (9 - 12) data - ", true},
};

// What a VELKA table holds after the transfer, against its source: the same
// sums (classes 9 to 12 only in the newer format).
struct OlderSum {
  const char *table, *velka, *tavo, *from;
  bool newerOnly = false;
};
const OlderSum kOlderSums[] = {
    {"VELKA_ENROLMENT", "Sum(C1_SEC) || '/' || Sum(C8_OG)", "Sum(C1Sec) || '/' || Sum(C8OG)",
     "Tavo2K_EnrCentXam"},
    {"VELKA_ENROLMENT", "Sum(C10_SEC) || '/' || Sum(C12_OG)", "Sum(C10Sec) || '/' || Sum(C12OG)",
     "Tavo2K_EnrCentXam", true},
    {"VELKA_TOTENROLMENT", "Sum(C3_TOTG)", "Sum(C3GG + C3CG + C3TG + C3OG)", "Tavo2K_EnrCentXam"},
    {"VELKA_EXAMRESULT", "Sum(C8_PASSB)", "Sum(C8PASSB)", "Tavo2K_EnrCentXam"},
    {"VELKA_EXAMRESULT", "Sum(C12_APPG)", "Sum(C12APPG)", "Tavo2K_EnrCentXam", true},
    {"VELKA_PINCENTIVES", "Sum(TXT_GB) || '/' || Sum(OTH_OG)", "Sum(PTXTGB) || '/' || Sum(POTHOG)",
     "Tavo2K_Incentives"},
    {"VELKA_PINCENTIVES", "Sum(ATT912_G)", "Sum(PATT912G)", "Tavo2K_Incentives", true},
    {"VELKA_TOTPINCENTIVES", "Sum(UNI_G)", "Sum(PUNIGG + PUNICG + PUNITG + PUNIOG)",
     "Tavo2K_Incentives"},
    {"VELKA_UINCENTIVES", "Sum(TXT_TB)", "Sum(UTXTTB)", "Tavo2K_Incentives"},
    {"VELKA_UINCENTIVES", "Sum(OTH912_B)", "Sum(UOTH912B)", "Tavo2K_Incentives", true},
    {"VELKA_TOTUINCENTIVES", "Sum(ATT_B)", "Sum(UATTGB + UATTCB + UATTTB + UATTOB)",
     "Tavo2K_Incentives"},
    {"VELKA_REPEATERS", "Sum(C3_FAILG) || '/' || Sum(C5_READB)",
     "Sum(C3FAILG) || '/' || Sum(C5READB)", "Tavo2K_EnrolAge2"},
    {"VELKA_REPEATERS", "Sum(C10_ABSB)", "Sum(C10ABSB)", "Tavo2K_EnrolAge2", true},
    {"VELKA_ENROLAGE", "Sum(C1_6B) || '/' || Sum(C5_10G)", "Sum(C1_6B) || '/' || Sum(C5_10G)",
     "Tavo2K_EnrolAge"},
    {"VELKA_ENROLAGE", "Sum(C12_17G)", "Sum(C12_17G)", "Tavo2K_EnrolAge", true},
    {"VELKA_ENRMEDINSTR", "Sum(C1_B) || '/' || Sum(MedInstr * MedSlot)",
     "Sum(C1B) || '/' || Sum(MedInstr * MedSlot)", "Tavo2K_EnrMedium"},
    {"VELKA_ENRMEDINSTR", "Sum(C12_G)", "Sum(C12G)", "Tavo2K_EnrMedium", true},
    {"VELKA_DISABILITY", "Sum(VI_B) || '/' || Sum(OT_G)", "Sum(VIB) || '/' || Sum(OTG)",
     "Tavo2K_Disability"},
    {"VELKA_DISABILITY", "Sum(HI912_G)", "Sum(HI912G)", "Tavo2K_Disability", true},
    {"VELKA_TOTDISABILITY", "Sum(TOT_G)", "Sum(VIG + HIG + SIG + OHG + MRG + OTG)",
     "Tavo2K_Disability"},
};

// A year before "2008-09" in each data format, the second run replacing the
// first: every older-format table arrives, one row per school and year (per
// medium slot for the medium of instruction), and the run is complete.
TEST_P(TableGroups, OlderYearMovesEveryOlderFormatTableInEitherFormat) {
  const QString year = "2007-08";
  writeExport("EASTVALE", "EASTLAND", kSchools, {"2010-11", year});
  auto slotRows = [&](int slot) {
    return source("Select Count(*) From Tavo2K_EnrMedium Where Ac_Year = '2007-08' And MedSlot = " +
                  QString::number(slot))
        .toLongLong();
  };
  ASSERT_GT(slotRows(2), 0);
  ASSERT_GT(slotRows(5), 0);
  for (const bool newer : {true, false}) {
    SCOPED_TRACE(newer ? "newer format" : "older format");
    QStringList listed, logged;
    for (const OlderStage& s : kOlderStages) {
      if (s.newerOnly && !newer) continue;
      const QString line = rows(s.slot ? slotRows(s.slot) : kSchools, kSchools);
      listed << s.list + line;
      if (s.log) logged << s.log + line;
    }
    openTransfer([&](w_transfer& t) {
      if (!newer) {
        ASSERT_TRUE(t.ddlb_dcf->choose(1));
      }
      transfer(t, year, newer ? std::initializer_list<int>{1} : std::initializer_list<int>{1, 1});
      const QStringList all = t.lb_1->items();
      const int first = all.indexOf(listed[0]);
      ASSERT_GT(first, 0) << all.join(" | ").toStdString();
      EXPECT_EQ(all.mid(first, listed.size()), listed);
      EXPECT_TRUE(all.filter("not transferred").isEmpty());
      const QStringList log = logLines(t);  // the day's file: this run is the last
      const int firstLogged = log.lastIndexOf(logged[0]);
      ASSERT_GT(firstLogged, 0);
      EXPECT_EQ(log.mid(firstLogged, logged.size()), logged);
      // 11 code tables and 13 school tables, the 32 stages, the 13 master
      // lists and 5 village tables; in the older format 7, 6, 18, none, 5;
      // then in both the 20 tables of the 2009 format and 16 derived ones.
      EXPECT_EQ(ui->last().text, QString("Data transfer completed successfully. Total Pipelines : ") +
                                     (newer ? "110" : "72"));
    });
    const QString n = QString::number(kSchools);
    for (const char* table :
         {"VELKA_ENROLMENT", "VELKA_TOTENROLMENT", "VELKA_EXAMRESULT", "VELKA_PINCENTIVES",
          "VELKA_TOTPINCENTIVES", "VELKA_UINCENTIVES", "VELKA_TOTUINCENTIVES", "VELKA_REPEATERS",
          "VELKA_ENROLAGE", "VELKA_ENRMEDINSTR", "VELKA_DISABILITY", "VELKA_TOTDISABILITY"}) {
      // The medium of instruction's row written last is slot 7's.
      const QString written =
          QString(table) == "VELKA_ENRMEDINSTR" ? QString::number(slotRows(7)) : n;
      EXPECT_EQ(statusRows(year, {table}),
                QStringList{QString(table) + "/0/" + n + "/" + written});
      const QString rowsOfTheYear =
          QString(table) == "VELKA_ENRMEDINSTR"
              ? QString::number(sourceCount("Tavo2K_EnrMedium", year))
              : n;
      EXPECT_EQ(countVelka(table, "Ac_Year = '2007-08' And Substr(SchCd, 1, 4) = '2301'"),
                rowsOfTheYear)
          << table;
    }
    for (const OlderSum& sum : kOlderSums) {
      const QString velka =
          readVelka(QString("Select ") + sum.velka + " From " + sum.table + " Where Ac_Year = ?",
                    {year});
      if (sum.newerOnly && !newer) {
        EXPECT_EQ(velka, "") << sum.table << " " << sum.velka;  // the cells stay empty
        continue;
      }
      EXPECT_EQ(velka, source(QString("Select ") + sum.tavo + " From " + sum.from +
                              " Where Ac_Year = '2007-08'"))
          << sum.table << " " << sum.velka;
    }
    EXPECT_EQ(countVelka("VELKA_CHECK", "Status <> 0"), "0");
    EXPECT_EQ(countVelka("VELKA_TRANSFERLOG", "Status <> 0"), "0");
  }
}

TEST_P(TableGroups, OlderYearInTheOlderFormatRunsStagesOneTwoAndFour) {
  openTransfer([&](w_transfer& t) {
    ASSERT_TRUE(t.ddlb_dcf->choose(1));
    transfer(t, "2008-09");
    EXPECT_EQ(t.lb_1->items().filter(QRegularExpression("^(Enrolment data|Exam)")),
              (QStringList{"Enrolment data - " + rows(kSchools, kSchools),
                           "Enrolment data (Aggregates) - " + rows(kSchools, kSchools),
                           "Examination result data - " + rows(kSchools, kSchools)}));
  });
  EXPECT_EQ(countVelka("VELKA_ENROLMENT", "C1_SEC Is Not Null And C9_SEC Is Null"),
            QString::number(kSchools));
  EXPECT_EQ(countVelka("VELKA_EXAMRESULT", "C10_APPB Is Null"), QString::number(kSchools));
}

// Fault mended: classes 1 to 8 and 9 to 12 of the enrolment are one unit,
// so a failed stage 1 writes neither; the status row says failed and the
// failure reaches the run's records.
TEST_P(TableGroups, FailedEnrolmentWritesNeitherItsClasses1To8Nor9To12) {
  run(exportFile(), "Alter Table Tavo2K_EnrCentXam Rename Column C1Sec To C1Sections");
  openTransfer([&](w_transfer& t) {
    transfer(t, "2008-09");
    const QStringList lines = t.lb_1->items();
    EXPECT_TRUE(lines.filter("Enrolment data (Aggregates)").isEmpty());
    EXPECT_FALSE(lines.contains("Enrolment data - Error"));  // stage 1 has no error line
    EXPECT_TRUE(lines.filter("Enrolment data (Class 9 - 12)").isEmpty());
    EXPECT_TRUE(shown("Error in transferring 'ENROLMENT' data  "));
    EXPECT_TRUE(
        ui->last().text.startsWith("Data transfer completed with errors (1 table(s) failed"));
  });
  EXPECT_EQ(readVelka("Select Status || '/' || Rows_Written From VELKA_CHECK Where Tbl_Name = "
                      "'VELKA_ENROLMENT'"),
            "1/0");
  EXPECT_EQ(countVelka("VELKA_CHECK", "Tbl_Name = 'VELKA_TOTENROLMENT'"), "0");
  EXPECT_EQ(countVelka("VELKA_ENROLMENT"), "0");
  EXPECT_EQ(readVelka("Select Status From VELKA_TRANSFERLOG Where Entity = 2"), "1");
  EXPECT_EQ(readVelka("Select Status || '/' || Message From VELKA_PROCESSLOG"),
            "1/Data transferred with errors");
}

// Fault mended: when the classes 9 to 12 pipeline of a table fails, the
// rows its classes 1 to 8 pipeline wrote in the same run are not kept: the
// table is exactly as before the run, and its status row says failed.
struct TwinBreak {
  const char* name;
  const char* year;
  const char* table;
  const char* source;  // its rows of the year are the table's
  const char* change;  // run on the export: new classes 1 to 8, broken 9 to 12
  const char* errorLine;
};
void PrintTo(const TwinBreak& b, std::ostream* os) { *os << b.name; }

const TwinBreak kTwinBreaks[] = {
    {"NewAdmissions", "2010-11", "VELKA_NEWADD", "Tavo2K_EnrolAge2",
     "Update Tavo2K_EnrolAge2 Set C1B = C1B + 1; "
     "Alter Table Tavo2k_EnrolAge2_2k6 Rename Column C12G To C12Girls",
     "19 : New Admission data - Error"},
    // Its second writer is stage 3, with stage 2 (the aggregates) between.
    {"Enrolment", "2008-09", "VELKA_ENROLMENT", "Tavo2K_EnrCentXam",
     "Update Tavo2K_EnrCentXam Set C1Sec = C1Sec + 1; "
     "Alter Table Tavo2K_EnrCentXam Rename Column C12OG To C12Other",
     nullptr},
    // The incentives and the disability of the older format likewise.
    {"PrimaryIncentives", "2008-09", "VELKA_PINCENTIVES", "Tavo2K_Incentives",
     "Update Tavo2K_Incentives Set PTXTGB = PTXTGB + 1; "
     "Alter Table Tavo2K_Incentives Rename Column PATT912G To PATT912Girls",
     nullptr},
    {"Disability", "2008-09", "VELKA_DISABILITY", "Tavo2K_Disability",
     "Update Tavo2K_Disability Set VIB = VIB + 1; "
     "Alter Table Tavo2K_Disability Rename Column HI912G To HI912Girls",
     nullptr},
    // Fourteen writers, a slot each of classes 1 to 8 and of 9 to 12: the
    // second medium's classes 9 to 12 fail after every classes 1 to 8 slot
    // and the first medium's 9 to 12 were written.
    {"MediumOfInstruction", "2008-09", "VELKA_ENRMEDINSTR", "Tavo2K_EnrMedium",
     "Update Tavo2K_EnrMedium Set C1B = C1B + 1, C11G = C11G + 2; "
     "Update Tavo2K_EnrMedium Set C10B = 'ten' Where MedSlot = 2 And Ac_Year = '2008-09'",
     nullptr},
};

class FailingTwin : public EitherVelkaCase<TwinBreak, TableGroupTest> {};

TEST_P(FailingTwin, LeavesTheTableAsItWasBeforeTheRun) {
  const TwinBreak& b = param();
  QStringList before;
  openTransfer([&](w_transfer& t) {
    transfer(t, b.year);
    before = dump(b.table);
    ASSERT_EQ(before.size(), sourceCount(b.source, b.year));
    for (const QString& statement : QString(b.change).split("; ")) run(exportFile(), statement);
    ui->boxes.clear();
    transfer(t, b.year, {1, 1});
    if (b.errorLine) {
      EXPECT_EQ(t.lb_1->items().filter("New Admission"), QStringList{b.errorLine});
    }
    EXPECT_EQ(t.lb_1->items().filter("not kept, because").size(), 1)
        << t.lb_1->items().join(" | ").toStdString();
    EXPECT_EQ(ui->texts().filter("Error in transferring").size(), 1);
  });
  EXPECT_EQ(dump(b.table), before);
  EXPECT_EQ(readVelka("Select Status || '/' || Rows_Written From VELKA_CHECK Where Ac_Year = ? "
                      "And Tbl_Name = ?",
                      {b.year, b.table}),
            "1/0");
}

VELKA_CASES_ON_EITHER_VELKA(FailingTwin, kTwinBreaks);

// Fault mended: a value that does not fit its VELKA column is a refused row
// on every engine, not stored as it came on the embedded one. Each case
// changes one row of the export after a good transfer; the transfer again
// refuses it, keeps the table as it was, records the table as failed and
// names the row in the log file.
struct Malformed {
  const char* name;
  const char* change;  // run on the export
  const char* table;   // the VELKA table (also its status-row name)
};
void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

#define FIRST_SCHOOL "(Select Min(SchCode) From Tavo2k_Master) And Ac_Year = '2010-11'"
const Malformed kMalformed[] = {
    {"TextInAWholeNumber", "Update Tavo2k_Master Set SchCat = 'abc' Where SchCode = " FIRST_SCHOOL,
     "VELKA_KEYVAR"},
    {"TextInASerialNumber",
     "Update Tavo2k_Teacher Set SlNo = 'x1' Where SlNo = 1 And SchCode = " FIRST_SCHOOL,
     "VELKA_TEACHER"},
    {"FractionInAWholeNumber",
     "Update Tavo2k_Master Set WorkDays = 210.5 Where SchCode = " FIRST_SCHOOL, "VELKA_MASTER"},
    // Numeric(3): PostgreSQL would round it to 1 without its check.
    {"FractionInASerialNumber",
     "Update Tavo2k_Teacher Set SlNo = 1.4 Where SlNo = 1 And SchCode = " FIRST_SCHOOL,
     "VELKA_TEACHER"},
    {"LongSchoolName",
     "Update Tavo2k_Master Set SchName = 'SCHOOL OF THE LONG NAME, WHICH GOES ON AND ON, PAST "
     "THE THIRTY-FIVE CHARACTERS OF ITS COLUMN, TO SOME ONE HUNDRED AND TWENTY OF THEM' "
     "Where SchCode = " FIRST_SCHOOL,
     "VELKA_KEYVAR"},
    {"SevenCharacterBlockCode", "Update Tavo2K_Block Set BlkCd = '011' Where BlkCd = '01'",
     "VELKA_BLOCK"},
    {"NineCharacterSchoolCode",
     "Update Tavo2k_Master Set SchCode = Substr(SchCode, 1, 5) Where SchCode = " FIRST_SCHOOL,
     "VELKA_KEYVAR"},
    {"ThirteenCharacterSchoolCode",
     "Update Tavo2k_Master Set SchCode = SchCode || '00' Where SchCode = " FIRST_SCHOOL,
     "VELKA_KEYVAR"},
};
#undef FIRST_SCHOOL

class MalformedValue : public EitherVelkaCase<Malformed, TableGroupTest> {};

TEST_P(MalformedValue, IsRefusedAndTheTableKeptAsItWas) {
  const Malformed& m = param();
  QStringList before;
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    before = dump(m.table);
    ASSERT_FALSE(before.isEmpty());
    run(exportFile(), m.change);
    transfer(t, "2010-11", {1, 1});
    EXPECT_GE(t.dw_error->rowCount(), 1);
    const QStringList refused = logLines(t).filter(QString("    Refused row of ") + m.table + " (");
    ASSERT_EQ(refused.size(), 1) << logLines(t).join(" | ").toStdString();
    EXPECT_GT(refused[0].size(), refused[0].indexOf(") : ") + 4) << refused[0].toStdString();
  });
  EXPECT_EQ(dump(m.table), before);
  EXPECT_EQ(readVelka("Select Status From VELKA_CHECK Where Ac_Year = '2010-11' And Tbl_Name = ?",
                      {m.table}),
            "1");
}

VELKA_CASES_ON_EITHER_VELKA(MalformedValue, kMalformed);

// Faults mended: a failed table says why in the progress list and the log
// file, and its refused rows stay in dw_error through the starts that
// follow it, and are in the log file too (table, key, reason).
TEST_P(TableGroups, FailedTableKeepsItsRefusedRowsAndTheLogSaysWhy) {
  for (const char* statement :
       {"Create Table Teachers As Select * From Tavo2k_Teacher", "Drop Table Tavo2k_Teacher",
        "Alter Table Teachers Rename To Tavo2k_Teacher",
        "Insert Into Tavo2k_Teacher Select * From Tavo2k_Teacher Where Ac_Year = '2010-11' "
        "Order By SchCode, SlNo Limit 1"})
    run(exportFile(), statement);
  const QString first = source(
      "Select SchCode || ', Ac_Year 2010-11, SlNo ' || SlNo From Tavo2k_Teacher Where Ac_Year = "
      "'2010-11' Order By SchCode, SlNo Limit 1");
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    const QStringList lines = group(t, "School data");
    const int failed = lines.indexOf("17 : Teachers data - Error");
    ASSERT_GT(failed, 0) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines[failed + 1].startsWith("17 : Reason : 1 rows could not be written into "
                                             "VELKA_TEACHER; the first: "))
        << lines[failed + 1].toStdString();
    EXPECT_TRUE(lines[failed + 2].startsWith("18 : New Admission data - "));
    // Eight later starts wrote their tables; the grid still shows the row.
    ASSERT_EQ(t.dw_error->rowCount(), 1);
    EXPECT_EQ(t.dw_error->item(1, 1), "2301" + first.section(',', 0, 0));
    const QStringList log = logLines(t);
    const int line = log.indexOf(QRegularExpression("^Teachers data - Error : 1 rows could not "
                                                    "be written into VELKA_TEACHER.*"));
    ASSERT_GT(line, 0) << log.join(" | ").toStdString();
    EXPECT_TRUE(log[line + 1].startsWith("    Refused row of VELKA_TEACHER (SchCd 2301" + first +
                                         ") : "))
        << log[line + 1].toStdString();
    EXPECT_GT(log[line + 1].size(), log[line + 1].indexOf(") : ") + 4);
  });
  EXPECT_EQ(readVelka("Select Status From VELKA_CHECK Where Tbl_Name = 'VELKA_TEACHER'"), "1");
}

// Faults mended: stage 18 failing in the middle of the first medium-of-
// instruction chain recorded the table's status row as arrived, and the
// rows of its slots 1 and 2 were kept without their classes 9 to 12. The
// table's fourteen stages are one unit: the stages before the failure are
// not kept, the later ones do not run, and the status row says failed.
TEST_P(TableGroups, FailureInTheMiddleOfAMediumChainKeepsNoneOfTheTable) {
  breakPipeline("P_velka_enrmedinstr3");
  openTransfer([&](w_transfer& t) {
    transfer(t, "2008-09");
    const QStringList lines = t.lb_1->items();
    EXPECT_TRUE(lines.filter(QRegularExpression("^Medium of [Ii]nstr")).isEmpty())
        << lines.join(" | ").toStdString();
    const QStringList reasons = lines.filter("Reason : not kept, because");
    ASSERT_EQ(reasons.size(), 1) << lines.join(" | ").toStdString();
    EXPECT_TRUE(reasons[0].contains("(P_velka_enrmedinstr3)")) << reasons[0].toStdString();
    EXPECT_EQ(ui->texts().filter("Error in transferring"),
              QStringList{"Error in transferring 'ENROLMENT BY MEDIUM 3' data  "});
    EXPECT_TRUE(ui->last().text.startsWith("Data transfer completed with errors (1 table(s) failed"));
  });
  EXPECT_EQ(readVelka("Select Status From VELKA_CHECK Where Tbl_Name = 'VELKA_ENRMEDINSTR'"), "1");
  EXPECT_EQ(countVelka("VELKA_CHECK", "Status <> 0"), "1");
  EXPECT_EQ(countVelka("VELKA_ENRMEDINSTR"), "0");
}

// ---- Master code lists -------------------------------------------------

// The lists arrive whole, with their lines in both list boxes and the log;
// a second transfer renames the district's codes, adds none twice, and
// leaves a code the state added by hand, and the PreDefined flag the state
// set, as they are.
TEST_P(TableGroups, MasterListsAgainKeepTheStatesCodesAndFlags) {
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    EXPECT_EQ(t.st_time->text().isEmpty(), false);
    const QStringList messages = t.lb_msg->items();
    ASSERT_EQ(messages.size(), 13);
    EXPECT_EQ(messages[0], "School Categories\tRead : 6\tWritten : 6");
    EXPECT_EQ(messages[12], "Subjects Taught\tRead : 9\tWritten : 9");
    EXPECT_TRUE(t.lb_1->items().contains("31 : Water Sources - 6 / 6 rows"));
    EXPECT_TRUE(logLines(t).contains("Medium of Instr. - 14 / 14 rows"));
  });
  EXPECT_EQ(listVelka("Select MedInstr_Id From VELKA_MEDINSTR Where MedInstr_Id > 12 Order By 1"),
            (QStringList{"98", "99"}));
  runVelka("Insert Into VELKA_WATER (Water_Id, Item_Name, Sub_Category, PreDefined) "
           "Values (6, 'Rain water tank', 0, 1)");
  runVelka("Update VELKA_WATER Set PreDefined = 1 Where Water_Id = 3");
  runVelka("Update VELKA_WATER Set Item_Name = 'Open well' Where Water_Id = 2");
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11", {1, 1});
    EXPECT_EQ(t.lb_msg->items().filter("Error"), QStringList{});
    EXPECT_TRUE(ui->last().text.startsWith("Data transfer completed successfully"));
  });
  EXPECT_EQ(listVelka("Select Water_Id || '/' || Item_Name || '/' || Coalesce(PreDefined, -1) "
                      "From VELKA_WATER Order By Water_Id"),
            (QStringList{"1/Hand pump/0", "2/Well/0", "3/Tap water/1", "4/Others/0", "5/None/0",
                         "6/Rain water tank/1", "9/Not given/0"}));
  for (const auto& list : schema::masterLists()) {
    const long long added = QString(list.velka) == "VELKA_WATER" ? 1 : 0;
    EXPECT_EQ(countVelka(list.velka).toLongLong(),
              source(QString("Select Count(*) From ") + list.tavo).toLongLong() + added)
        << list.velka;
  }
}

// Fault mended: a list that failed said why in the log file alone, and
// named none of the rows it refused. It does as every other table: a
// Reason line in the progress list, each refused row in the log file.
TEST_P(TableGroups, FailedMasterListSaysWhyAndLogsItsRefusedRows) {
  run(exportFile(), "Update Tavo2k_Water Set Item_Name = 'A WELL OF THE LONG NAME, PAST THE FIFTY "
                    "CHARACTERS OF ITS COLUMN' Where Water_Id = 2");
  const QStringList before = dump("VELKA_WATER");
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    const QStringList lines = t.lb_1->items();
    const int reason = lines.indexOf(QRegularExpression("^31 : Reason : .*VELKA_WATER.*"));
    ASSERT_GT(reason, 0) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines[reason - 1].startsWith("30 : Boundary Wall - "));
    EXPECT_TRUE(lines[reason + 1].startsWith("32 : Teachers Categories - "));
    EXPECT_TRUE(t.lb_msg->items().contains("Error in Transfering Water Sources"));
    const QStringList log = logLines(t);
    const int line = log.indexOf(QRegularExpression("^Error in Transfering Water Sources : .+"));
    ASSERT_GT(line, 0) << log.join(" | ").toStdString();
    EXPECT_TRUE(log[line + 1].startsWith("    Refused row of VELKA_WATER (Water_Id 2) : "))
        << log[line + 1].toStdString();
    EXPECT_GT(log[line + 1].size(), log[line + 1].indexOf(") : ") + 4);
    EXPECT_TRUE(log[line + 2].startsWith("Water Sources\tRead : ")) << log[line + 2].toStdString();
    EXPECT_TRUE(ui->last().text.startsWith("Data transfer completed with errors (1 table(s) failed"));
  });
  EXPECT_EQ(dump("VELKA_WATER"), before);
}

// Faults mended: a district's list giving a code twice was stored, the
// later name winning, and on SQLite a row without a code was given the next
// free one. The list is refused with a reason naming the smallest code it
// repeats, or the code's column, and the state's list is left as it was.
struct ListRefusal {
  const char* name;
  const char* rows;    // added to the export's water sources after a first transfer
  const char* reason;  // the reason, in the Reason line and the log file (a pattern)
};
void PrintTo(const ListRefusal& r, std::ostream* os) { *os << r.name; }

const ListRefusal kListRefusals[] = {
    {"CodeGivenTwice", "(1, 'Pond', 0, 0)", "code 1 is given twice$"},
    {"SmallestRepeatedCodeNamed", "(4, 'Tank', 0, 1), (2, 'Lake', 0, 0), (2, 'Canal', 1, 0)",
     "code 2 is given 3 times$"},
    {"RowWithoutACode", "(Null, 'Pond', 0, 0)", "1 rows could not be written .*(?i)water_id"},
};

class RefusedMasterList : public EitherVelkaCase<ListRefusal, TableGroupTest> {};

TEST_P(RefusedMasterList, IsLeftAsItWasAndSaysWhy) {
  const ListRefusal& c = param();
  // The export's list without its key, so that it can hold such rows.
  for (const char* statement : {"Create Table Waters As Select * From Tavo2k_Water",
                                "Drop Table Tavo2k_Water",
                                "Alter Table Waters Rename To Tavo2k_Water"})
    run(exportFile(), statement);
  QStringList before;
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    before = dump("VELKA_WATER");
    ASSERT_EQ(before.size(), 6);
    run(exportFile(), QString("Insert Into Tavo2k_Water (Water_Id, Item_Name, Sub_Category, "
                              "PreDefined) Values ") +
                          c.rows);
    ui->boxes.clear();
    transfer(t, "2010-11", {1, 1});
    EXPECT_TRUE(t.lb_msg->items().contains("Error in Transfering Water Sources"));
    const QStringList reasons = t.lb_1->items().filter(QRegularExpression("^\\d+ : Reason : "));
    ASSERT_EQ(reasons.size(), 1) << t.lb_1->items().join(" | ").toStdString();
    EXPECT_TRUE(reasons[0].contains(QRegularExpression(QString(" : Reason : ") + c.reason)))
        << reasons[0].toStdString();
    EXPECT_EQ(logLines(t)
                  .filter(QRegularExpression(QString("^Error in Transfering Water Sources : ") +
                                             c.reason))
                  .size(),
              1)
        << logLines(t).join(" | ").toStdString();
    EXPECT_TRUE(ui->last().text.startsWith("Data transfer completed with errors (1 table(s) failed"));
  });
  EXPECT_EQ(dump("VELKA_WATER"), before);
}

VELKA_CASES_ON_EITHER_VELKA(RefusedMasterList, kListRefusals);

// ---- Village data -------------------------------------------------------

TEST_P(TableGroups, VillageDataArriveWithListLinesAndStatusRowsOnly) {
  openTransfer([&](w_transfer& t) {
    t.cbx_import->setChecked(false);
    transfer(t, "2010-11");
    const long long facilities = sourceCount("Tavo2K_VilPpf", "2010-11");
    const long long centres = sourceCount("Tavo2K_VilNfe", "2010-11");
    EXPECT_EQ(group(t, "Village data"),
              (QStringList{"25 : Village Master data - " + rows(kVillages, kVillages),
                           "26 : Village Household data - " + rows(kVillages, kVillages),
                           "27 : Village Institute data - " + rows(kVillages, kVillages),
                           "29 : Village NFE/PPF data - " + rows(centres, centres)}));
    EXPECT_TRUE(logLines(t)
                    .filter(QRegularExpression("^Village (Master|Household|Institute|NFE)"))
                    .isEmpty());
    EXPECT_EQ(readVelka("Select Tavo_Rows || '/' || Rows_Written From VELKA_CHECK Where Tbl_Name = "
                        "'VELKA_VILPPF'"),
              QString("%1/%1").arg(facilities));
  });
  EXPECT_EQ(countVelka("VELKA_CHECK",
                  "Tbl_Name Like 'VELKA_VIL%' And Tbl_Name <> 'VELKA_VILLAGE' And Status = 0"),
            "5");
  EXPECT_EQ(countVelka("VELKA_VILMASTER",
                  "Length(VILCD) = 9 And Substr(VILCD, 1, 4) = '2301' And CHECKBIT = 0"),
            QString::number(kVillages));
  // The recognised institutions are the village's schools.
  EXPECT_EQ(readVelka("Select Sum(PUP_REC) + Sum(PRI_REC) + Sum(UPRI_REC) + Sum(PUPSEC_REC) + "
                      "Sum(UPSEC_REC) From VELKA_VILINST"),
            QString::number(kSchools));
  EXPECT_EQ(readVelka("Select Sum(NE_1214G) From VELKA_VILHHLD"),
            source("Select Sum(NE_1214G) From Tavo2K_VilHhld Where Ac_Year = '2010-11'"));
  EXPECT_EQ(readVelka("Select Sum(ENROL_G) || '/' || Sum(NATURE) From VELKA_VILNFE"),
            source("Select Sum(ENROL_G) || '/' || Sum(NATURE) From Tavo2K_VilNfe Where Ac_Year = "
                   "'2010-11'"));
}

VELKA_ON_EITHER_VELKA(TableGroups);

// A village table that fails ends the routine: no later table is tried,
// and the run ends as failed. The village pipelines follow the code tables'
// 11, the school data's 13 and the master code lists' 13.
struct VillageBreak {
  const char* name;
  const char* pipeline;  // broken (the export source's name)
  const char* message;
  std::vector<const char*> lines;   // the village group's lines
  std::vector<const char*> status;  // the village status rows, by name
};
void PrintTo(const VillageBreak& b, std::ostream* os) { *os << b.name; }

const VillageBreak kVillageBreaks[] = {
    {"Household",
     "P_velka_vilhhld_Db",
     "Error in transferring 'HOUSEHOLD SURVEY' data",
     {"38 : Village Master data - 4 / 4 rows", "39 : Village Household data - Error",
      "39 : Reason : no such table: No_Such_Table"},
     {"VELKA_VILHHLD/1", "VELKA_VILMASTER/0"}},
    // The pre-primary table has no list line of its own, on success or
    // failure; its failure's reason has one.
    {"PrePrimary",
     "P_velka_vilppf",
     "Error in transferring 'PRE-PRIMARY EDUCATION' data",
     {"38 : Village Master data - 4 / 4 rows", "39 : Village Household data - 4 / 4 rows",
      "40 : Village Institute data - 4 / 4 rows", "41 : Reason : no such table: No_Such_Table"},
     {"VELKA_VILHHLD/0", "VELKA_VILINST/0", "VELKA_VILMASTER/0", "VELKA_VILPPF/1"}},
};

class FailingVillageTable : public EitherVelkaCase<VillageBreak, TableGroupTest> {};

TEST_P(FailingVillageTable, EndsTheRoutineAndTheRun) {
  const VillageBreak& b = param();
  breakPipeline(b.pipeline);
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    // The reason as each engine words it: "[SQLite]no such table: ... (1)"
    // through the export's ODBC driver.
    QStringList lines = group(t, "Village data");
    for (QString& line : lines)
      if (line.contains(" : Reason : ")) line.remove("[SQLite]").remove(QRegularExpression(" \\(1\\)$"));
    EXPECT_EQ(lines, QStringList(b.lines.begin(), b.lines.end()));
    EXPECT_EQ(ui->last().text, b.message);
    EXPECT_EQ(ui->last().title, "VELKA - Transfer data");
    EXPECT_TRUE(ui->texts().filter("Data transfer completed").isEmpty());
    EXPECT_TRUE(t.cb_create->isEnabled());
  });
  EXPECT_EQ(
      listVelka(
          "Select Tbl_Name || '/' || Status From VELKA_CHECK Where Tbl_Name Like 'VELKA_VIL%' "
          "And Tbl_Name <> 'VELKA_VILLAGE' Order By Tbl_Name"),
      QStringList(b.status.begin(), b.status.end()));
  EXPECT_EQ(readVelka("Select Status || '/' || Remark From VELKA_TRANSFERLOG Where Entity = 3"),
            "1/Transfer terminated due to transfer error");
  EXPECT_EQ(countVelka("VELKA_PROCESSLOG"), "0");
}

VELKA_CASES_ON_EITHER_VELKA(FailingVillageTable, kVillageBreaks);

// The pipeline object a table starts depends on the data format and the
// source kind: breaking the name a case expects fails that table alone,
// which is reported as its routine reports failures.
struct NameCase {
  const char* name;
  bool newer;   // the newer data format
  bool server;  // the district's user on the server, not the export
  const char* year;
  const char* pipeline;
  const char* errorLine;  // null: the table has none
  const char* message;    // null: no message box
  const char* check;      // null: no status row
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

const NameCase kNameCases[] = {
    {"NewerExportKeyvar", true, false, "2010-11", "P_velka_keyvar_2k6_db", "Keyvar data - Error",
     "Error in transferring 'KEY VARIABLES' data  ", "VELKA_KEYVAR"},
    {"NewerServerKeyvar", true, true, "2010-11", "P_velka_keyvar_2k6", "Keyvar data - Error",
     "Error in transferring 'KEY VARIABLES' data  ", "VELKA_KEYVAR"},
    {"OlderExportKeyvar", false, false, "2010-11", "P_velka_keyvar", "Keyvar data - Error",
     "Error in transferring 'KEY VARIABLES' data  ", "VELKA_KEYVAR"},
    {"NewerExportTeachers", true, false, "2010-11", "P_velka_teacher_db",
     "17 : Teachers data - Error", "Error in transferring 'TEACHERS' data  ", "VELKA_TEACHER"},
    {"NewerServerTeachers", true, true, "2010-11", "P_velka_teacher_2k6",
     "17 : Teachers data - Error", "Error in transferring 'TEACHERS' data  ", "VELKA_TEACHER"},
    {"OlderExportPopulation", false, false, "2010-11", "P_velka_population_db",
     "11 : Population data - Error", "Error in transferring 'POPULATION' data  ",
     "VELKA_POPULATION"},
    {"OlderServerPopulation", false, true, "2010-11", "P_velka_population",
     "11 : Population data - Error", "Error in transferring 'POPULATION' data  ",
     "VELKA_POPULATION"},
    {"NewerServerAdmissions9To12", true, true, "2010-11", "P_velka_newadd_2k6",
     "19 : New Admission data - Error", "Error in transferring 'NEW ADMISSION' data  ",
     "VELKA_NEWADD"},
    {"NewerExportDropouts", true, false, "2010-11", "p_velka_dropout_2k6_db",
     "20 : Dropout  - Error", "Error in transferring 'Dropout' data  ", nullptr},
    {"NewerExportPopDropByAge", true, false, "2010-11", "P_velka_popdropbyage_2k6_db",
     "24 : PopDropByAge data (B/V/H Level)- Error", nullptr, "VELKA_PopDropByAge"},
    {"OlderExportAggregates", false, false, "2008-09", "P_velka_totenrolment_db",
     "Enrolment data - Error", "Error in transferring 'ENROLMENT AGGREGATES' data  ",
     "VELKA_TOTENROLMENT"},
    {"NewerExportEnrolment9To12", true, false, "2008-09", "P_velka_enrolment_2k6_db", nullptr,
     "Error in transferring 'ENROLMENT (9 - 12)' data  ", "VELKA_ENROLMENT"},
    {"NewerServerExamResults9To12", true, true, "2008-09", "P_velka_examresult_2k6",
     "Examination result data - Error", "Error in transferring 'EXAM RESULT' (9 - 12) data  ",
     "VELKA_EXAMRESULT"},
    {"OlderExportPrimaryIncentiveAggregates", false, false, "2008-09", "P_velka_totpincentives_db",
     "Incentives data - Error", "Error in transferring 'PRIMARY INCENTIVES AGGREGATES' data  ",
     "VELKA_TOTPINCENTIVES"},
    {"NewerExportUpperIncentives9To12", true, false, "2008-09", "P_velka_uincentives_2k6", nullptr,
     "Error in transferring 'UPPER PRIMARY INCENTIVES' (9 - 12) data  ", "VELKA_UINCENTIVES"},
    {"NewerServerRepeaters9To12", true, true, "2008-09", "P_velka_repeaters_2k6",
     "Repeaters data - Error", "Error in transferring 'REPEATERS' (9 - 12) data  ",
     "VELKA_REPEATERS"},
    {"NewerExportAgeGrades9To12", true, false, "2008-09", "P_velka_enrolage_2k6_db",
     "Enrolment by age data - Error", "Error in transferring 'ENROLMENT BY AGE (9-12)' data  ",
     "VELKA_ENROLAGE"},
    // Fault mended: a stage in the middle of a medium-of-instruction chain
    // records its failure, and the other chain's success later in the run
    // leaves the row failed.
    {"NewerServerMedium3", true, true, "2008-09", "P_velka_enrmedinstr3", nullptr,
     "Error in transferring 'ENROLMENT BY MEDIUM 3' data  ", "VELKA_ENRMEDINSTR"},
    {"NewerExportMedium4For9To12", true, false, "2008-09", "P_velka_enrmedinstr4_2k6_db", nullptr,
     "Error in transferring 'ENROLMENT BY MEDIUM 4' (9 - 12) ", "VELKA_ENRMEDINSTR"},
    {"OlderExportDisabilityAggregates", false, false, "2008-09", "P_velka_totdisability_db",
     "Children with disability data - Error",
     "Error in transferring 'DISABILITY AGGREGATES' data  ", "VELKA_TOTDISABILITY"},
    {"NewerServerDisability9To12", true, true, "2008-09", "P_velka_disability_2k6",
     "Children with disability (9 - 12) - Error", "Error in transferring 'DISABILITY' data  ",
     "VELKA_DISABILITY"},
    // Fault mended: a master code list that fails makes the run one with
    // errors. Its failure goes to lb_msg, with no error line in lb_1.
    {"ExportMasterList", true, false, "2010-11", "p_velka_water_2k6_Db", nullptr, nullptr, nullptr},
    {"ServerMasterList", true, true, "2010-11", "p_velka_water_2k6", nullptr, nullptr, nullptr},
    {"ExportVillageMaster", true, false, "2010-11", "P_velka_vilmaster_db",
     "38 : Village Master data - Error", "Error in transferring 'VILLAGE MASTER' data",
     "VELKA_VILMASTER"},
    {"ServerHousehold", false, true, "2010-11", "P_velka_vilhhld",
     "15 : Village Household data - Error", "Error in transferring 'HOUSEHOLD SURVEY' data",
     "VELKA_VILHHLD"},
};

class PipelineNames : public TableGroupTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PipelineNames, BrokenNameFailsItsTableAlone) {
  const NameCase& c = GetParam();
  if (c.server) {
    g().gi_sourcedb = 1;
    g().guser = "eastvale";
  }
  breakPipeline(c.pipeline);
  openTransfer([&](w_transfer& t) {
    if (!c.newer) {
      ASSERT_TRUE(t.ddlb_dcf->choose(1));
    }
    transfer(t, c.year);
    const QStringList errors = t.lb_1->items().filter("- Error");
    EXPECT_EQ(errors, c.errorLine ? QStringList{c.errorLine} : QStringList{})
        << errors.join(" | ").toStdString();
    const QStringList failures = ui->texts().filter("Error in transferring");
    EXPECT_EQ(failures, c.message ? QStringList{c.message} : QStringList{});
    if (QString(c.pipeline).startsWith("p_velka_water")) {
      EXPECT_EQ(t.lb_msg->items().filter("Water"),
                (QStringList{"Error in Transfering Water Sources",
                             "Water Sources\tRead : 0\tWritten : 0"}));
      EXPECT_EQ(t.lb_msg->items().size(), 14);
      // The log says why.
      const QStringList water = logLines(t).filter("Water Sources");
      ASSERT_EQ(water.size(), 2) << water.join(" | ").toStdString();
      EXPECT_TRUE(water[0].startsWith("Error in Transfering Water Sources : ") &&
                  water[0].size() > 40)
          << water[0].toStdString();
      EXPECT_EQ(water[1], "Water Sources\tRead : 0\tWritten : 0");
    }
    if (QString(c.pipeline).contains("vil", Qt::CaseInsensitive)) {
      EXPECT_TRUE(ui->texts().filter("Data transfer completed").isEmpty());
    } else {
      EXPECT_TRUE(
          ui->last().text.startsWith("Data transfer completed with errors (1 table(s) failed"))
          << ui->last().text.toStdString();
    }
  });
  if (c.check) {
    EXPECT_EQ(readVelka("Select Status From VELKA_CHECK Where Tbl_Name = ?", {c.check}), "1");
  }
  EXPECT_EQ(countVelka("VELKA_CHECK", "Status = 1"), c.check ? "1" : "0");
}

INSTANTIATE_TEST_SUITE_P(Velka, PipelineNames, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velka::test
