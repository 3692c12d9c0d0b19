// The district's own row in VELKA and the source's district table: the
// first year and the education cycle are the state's, and a transfer writes
// nothing unless the source holds exactly the district matched in VELKA.
#include "import/w_transfer.h"
#include "shared/globals.h"
#include "tests/import/import_fixture.h"

namespace velka::test {
namespace {

using dataload::w_transfer;

class DistrictRow : public EitherVelka {
 protected:
  QString district(const char* columns) {
    return readVelka(QString("Select ") + columns + " From VELKA_DISTRICT Where DistCd = '2301'");
  }
  // The source's district table as TAVO has it: no education cycle.
  void withoutCycle() {
    run(exportFile(), "Drop Table Tavo2k_District");
    run(exportFile(), "Create Table Tavo2k_District (DistCd Varchar(4), DistName Varchar(35), "
                      "StName Varchar(35))");
    run(exportFile(), "Insert Into Tavo2k_District (DistName, StName) Values ('EASTVALE', 'EASTLAND')");
  }
};

TEST_P(DistrictRow, CycleIsTheStatesAndNeverTheSources) {
  withoutCycle();
  runVelka("Update VELKA_CYCLE Set PrLimit = 4, UprLimit = 8 Where Ac_Year = '2010-11'");
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    EXPECT_NE(t.st_mess->text(), "Transfer failed");
    // A new district takes the state's cycle of the year.
    EXPECT_EQ(district("PrLimit || '/' || UprLimit"), "4/8");

    // The state sets the cycle (as the education-cycle window does); a
    // source that carries a cycle of its own changes nothing.
    runVelka("Update VELKA_DISTRICT Set PrLimit = 5, UprLimit = 7");
    run(exportFile(), "Alter Table Tavo2k_District Add PrLimit Integer");
    run(exportFile(), "Alter Table Tavo2k_District Add UprLimit Integer");
    run(exportFile(), "Update Tavo2k_District Set PrLimit = 4, UprLimit = 8, DistName = 'EASTVALE'");
    transfer(t, "2010-11", {1, 1});
    EXPECT_NE(t.st_mess->text(), "Transfer failed");
  });
  EXPECT_EQ(district("PrLimit || '/' || UprLimit"), "5/7");
  EXPECT_EQ(readVelka("Select Count(*) From VELKA_DISTRICT"), "1");
  EXPECT_EQ(readVelka("Select Status From VELKA_CHECK Where Tbl_Name = 'VELKA_DISTRICT'"), "0");
}

TEST_P(DistrictRow, FirstYearNeverMovesLaterNorEmpties) {
  // VELKA already holds an older year of the district than the source has.
  runVelka("Insert Into VELKA_KEYVAR (SchCd, Ac_Year, DistCd) Values ('23010100101', '2006-07', '2301')");
  openTransfer([&](w_transfer& t) {
    transfer(t, "2010-11");
    EXPECT_EQ(district("InitYear"), "2006-07");
    runVelka("Delete From VELKA_KEYVAR Where Ac_Year = '2006-07'");
    runVelka("Update VELKA_DISTRICT Set InitYear = '2007-08'");
    // The source no longer holds its older year.
    run(exportFile(), "Delete From Tavo2k_Master Where Ac_Year = '2008-09'");
    transfer(t, "2010-11", {1, 1});
    EXPECT_NE(t.st_mess->text(), "Transfer failed");
  });
  EXPECT_EQ(district("InitYear"), "2007-08");
}

VELKA_ON_EITHER_VELKA(DistrictRow);

struct WrongSource {
  const char* name;
  const char* sql;  // run on the export once the district match is done
  const char* says;
};
void PrintTo(const WrongSource& w, std::ostream* os) { *os << w.name; }

const WrongSource kWrongSources[] = {
    {"TwoDistricts", "Insert Into Tavo2k_District (DistCd, DistName, StName) "
                     "Values ('2302', 'RIVERTON', 'EASTLAND')",
     "The TAVO district table holds 2 rows: a source holds the data of exactly one district."},
    {"NoDistrict", "Delete From Tavo2k_District",
     "The TAVO district table holds 0 rows: a source holds the data of exactly one district."},
    {"AnotherDistrict", "Update Tavo2k_District Set DistCd = '2302'",
     "The TAVO district table names the district code \"2302\", not \"2301\" of the district "
     "matched in VELKA."},
};

// Both drivers of the window: the Transfer button and the event the host
// may raise by name.
enum class Road { Button, Event };

class WrongSourceDistrict : public ImportFixture,
                            public ::testing::WithParamInterface<std::tuple<Road, WrongSource>> {};

TEST_P(WrongSourceDistrict, IsRefusedBeforeAnyTableIsWritten) {
  const auto& [road, c] = GetParam();
  openTransfer([&](w_transfer& t) {
    run(exportFile(), c.sql);
    ui->boxes.clear();
    if (road == Road::Button) {
      transfer(t, "2010-11");
    } else {
      ASSERT_TRUE(t.ddlb_yr->choose("2010-11"));
      ui->answers = {1};
      ASSERT_EQ(t.triggerEvent("ue_transfer"), 1);
    }
    ASSERT_FALSE(ui->boxes.empty());
    EXPECT_EQ(ui->last().title, "VELKA - Transfer data");
    EXPECT_EQ(ui->last().text, QString(c.says) + " Nothing has been transferred.");
    EXPECT_EQ(t.lb_1->totalItems(), 0);
    EXPECT_TRUE(t.isfilename.isEmpty());
    EXPECT_TRUE(t.cb_create->isEnabled());
    EXPECT_TRUE(t.isEnabled());
    EXPECT_TRUE(t.ddlb_yr->isEnabled());
  });
  for (const char* table : {"VELKA_DISTRICT", "VELKA_BLOCK", "VELKA_KEYVAR", "VELKA_CHECK",
                            "VELKA_TRANSFERLOG", "VELKA_PROCESSLOG", "VELKA_R_PROCESS"})
    EXPECT_EQ(readVelka(QString("Select Count(*) From ") + table), "0") << table;
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongSourceDistrict,
                         ::testing::Combine(::testing::Values(Road::Button, Road::Event),
                                            ::testing::ValuesIn(kWrongSources)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == Road::Button
                                                  ? "Button_"
                                                  : "Event_") +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace velka::test
