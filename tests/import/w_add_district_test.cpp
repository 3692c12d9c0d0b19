// The district list window through the real window, with the state
// database on SQLite and on PostgreSQL: what the operator adds, renames and
// regroups is in VELKA afterwards, and a save the database refuses leaves
// the tables as they were.
#include "import/w_add_district.h"

#include "runtime/app.h"
#include "runtime/settings.h"
#include "tests/import/import_fixture.h"

namespace velka::test {
namespace {

using dataload::w_add_district;
using rt::db::Value;
using rt::dw::Status;

class DistrictList : public EitherVelka {
 protected:
  // Opens the window; `script` runs once its set-up has run. The operator
  // closes it afterwards unless the script did.
  void openList(const std::function<void(w_add_district&)>& script) {
    bool opened = false;
    ui->onOpen("w_add_district", [&](rt::Window& w) {
      opened = true;
      auto& d = static_cast<w_add_district&>(w);
      script(d);
      if (!d.isClosing()) d.cb_close->press();
    });
    ASSERT_EQ(rt::app().open("w_add_district"), 1);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(ui->leftOpen.isEmpty());
  }
  // The state's districts in VELKA as "code:name:group", in code order.
  QStringList districts(const QString& state = "23") {
    return listVelka(
        "Select DistCd || ':' || DistName || ':' || Coalesce(Cast(Phase As Varchar(1)), '-') "
        "From VELKA_DISTLIST Where Substr(DistCd, 1, 2) = ? Order By DistCd",
        {state});
  }
  QStringList groups() {
    return listVelka(
        "Select Cast(Phase As Varchar(1)) || ':' || description From VELKA_DISTPHASE Order By Phase");
  }
  int rowOf(w_add_district& d, const QString& code) {
    for (int r = 1; r <= d.dw_initial->rowCount(); ++r)
      if (d.dw_initial->getItemString(r, "distcd") == code) return r;
    return 0;
  }
};

TEST_P(DistrictList, OpensOnTheStatesDistrictsWithTheNextCodeProposed) {
  openList([&](w_add_district& d) {
    EXPECT_EQ(d.title(), "Add district/group");
    EXPECT_EQ(d.sle_state->text(), "23 - EASTLAND");
    EXPECT_EQ(d.dw_initial->dataObject(), "dw_distlist");
    EXPECT_EQ(d.dw_initial->rowCount(), 9);  // eight districts and the new row
    EXPECT_EQ(d.st_reccnt->text(), "Total : 8");
    EXPECT_EQ(d.lrow_id, 9);
    EXPECT_EQ(d.dw_initial->getItemString(9, "distcd"), "2309");
    EXPECT_EQ(d.dw_initial->getItem(9, "phase"), Value(0));
    EXPECT_EQ(d.dw_initial->getRow(), 9);
    EXPECT_EQ(d.dw_initial->getColumnName(), "distname");
    // The groups to choose from are VELKA's.
    EXPECT_EQ(d.dw_initial->listValues(3), (QStringList{"1", "2", "3"}));
    // A listed district's code is never changed here; the new one's may be typed.
    EXPECT_FALSE(d.dw_initial->isEditable(1, 1));
    EXPECT_TRUE(d.dw_initial->isEditable(9, 1));
  });
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
}

TEST_P(DistrictList, AddsRenamesAndRegroupsDistricts) {
  openList([&](w_add_district& d) {
    auto& dw = *d.dw_initial;
    ASSERT_EQ(dw.enterText(9, "distname", "NEWFIELD"), 1);
    ASSERT_EQ(dw.enterText(9, "phase", "2"), 1);
    ASSERT_EQ(dw.enterText(rowOf(d, "2302"), "distname", "RIVERTON EAST"), 1);
    ASSERT_EQ(dw.enterText(rowOf(d, "2306"), "phase", "3"), 1);
    ASSERT_TRUE(d.cb_save->press());
    EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
    // The list is read again, with a fresh row and the next code; the
    // total counts the stored districts only.
    EXPECT_EQ(dw.rowCount(), 10);
    EXPECT_EQ(d.st_reccnt->text(), "Total : 9");
    EXPECT_EQ(dw.getItemString(10, "distcd"), "2310");
    EXPECT_EQ(dw.getItemStatus(10, 0), Status::NewModified);
    EXPECT_EQ(dw.getItemStatus(1, 0), Status::NotModified);
  });
  EXPECT_EQ(districts(), (QStringList{"2301:EASTVALE:1", "2302:RIVERTON EAST:-", "2303:HILLCREST:2",
                                      "2304:LAKESIDE:2", "2305:STONEBRIDGE:3", "2306:MAPLEWOOD:3",
                                      "2307:ASHFORD:1", "2308:GREENHOLM:3", "2309:NEWFIELD:2"}));
  // Committed: another session sees it.
  EXPECT_EQ(readVelka("Select DistName From VELKA_DISTLIST Where DistCd = '2309'"), "NEWFIELD");
}

TEST_P(DistrictList, SaveWithoutANewNameWritesTheOtherChanges) {
  openList([&](w_add_district& d) {
    ASSERT_EQ(d.dw_initial->enterText(rowOf(d, "2301"), "distname", "EAST VALE"), 1);
    ASSERT_TRUE(d.cb_save->press());
    EXPECT_EQ(d.dw_initial->rowCount(), 9);
    EXPECT_EQ(d.dw_initial->getItemString(9, "distcd"), "2309");
  });
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  EXPECT_EQ(districts().first(), "2301:EAST VALE:1");
  EXPECT_EQ(districts().size(), 8);
}

struct Refusal {
  const char* name;
  const char* code;       // typed on the new row ("" leaves the proposal)
  const char* newName;    // the new row's name
  const char* rename;     // set on district 2301 by script, past the edit's limit
  const char* title;
  const char* text;       // the message begins so
};

const std::vector<Refusal> kRefusals = {
    {"ShortCode", "231", "NEWFIELD", "", "VELKA - Data validation", "District code is invalid"},
    {"OtherState", "2409", "NEWFIELD", "", "VELKA - Data validation",
     "First two digits of district code should be \"23\""},
    {"DuplicateCode", "2305", "NEWFIELD", "", "VELKA - Save district",
     "Error in saving district\rRow 9 : "},
    {"OverLongName", "", "NEWFIELD", "A NAME LONGER THAN ANY DISTRICT'S NAME CAN BE",
     "VELKA - Save district", "Error in saving district\rRow 1 : "},
};

class DistrictListRefusal : public EitherVelkaCase<Refusal> {};

TEST_P(DistrictListRefusal, NothingIsWrittenAndTheChangesStay) {
  const Refusal& c = param();
  const QStringList before = listVelka("Select DistCd || DistName From VELKA_DISTLIST Order By DistCd");
  ui->onOpen("w_add_district", [&](rt::Window& w) {
    auto& d = static_cast<w_add_district&>(w);
    auto& dw = *d.dw_initial;
    if (*c.code) {
      ASSERT_EQ(dw.enterText(9, "distcd", c.code), 1);
    }
    ASSERT_EQ(dw.enterText(9, "distname", c.newName), 1);
    if (*c.rename) dw.setItem(1, "distname", Value(c.rename));
    ASSERT_TRUE(d.cb_save->press());
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->last().title, c.title);
    EXPECT_TRUE(ui->last().text.startsWith(c.text)) << ui->last().text.toStdString();
    // The operator's rows stay, to be corrected and saved again.
    EXPECT_EQ(dw.rowCount(), 9);
    EXPECT_EQ(dw.getItemString(9, "distname"), c.newName);
    EXPECT_EQ(dw.getItemStatus(9, 0), Status::NewModified);
    d.cb_close->press();
  });
  ASSERT_EQ(rt::app().open("w_add_district"), 1);
  EXPECT_EQ(listVelka("Select DistCd || DistName From VELKA_DISTLIST Order By DistCd"), before);
}

VELKA_CASES_ON_EITHER_VELKA(DistrictListRefusal, kRefusals);

TEST_P(DistrictList, AStatesFirstDistrictTakesATypedCode) {
  rt::settings::setValue("StateCode", "24");
  rt::settings::setValue("StateName", "SOUTHLAND");
  openList([&](w_add_district& d) {
    auto& dw = *d.dw_initial;
    EXPECT_EQ(dw.rowCount(), 1);
    EXPECT_TRUE(dw.getItem(1, "distcd").isNull());
    EXPECT_EQ(dw.getItem(1, "phase"), Value(0));
    EXPECT_EQ(dw.getColumnName(), "distcd");
    ASSERT_EQ(dw.enterText(1, "distcd", "2401"), 1);
    ASSERT_EQ(dw.enterText(1, "distname", "SOUTHVALE"), 1);
    ASSERT_TRUE(d.cb_save->press());
    EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
    EXPECT_EQ(dw.getItemString(2, "distcd"), "2402");
  });
  EXPECT_EQ(districts("24"), (QStringList{"2401:SOUTHVALE:0"}));
}

TEST_P(DistrictList, SetUpEndsWithoutAStateOrAFreeCode) {
  rt::settings::setValue("StateCode", "");
  ASSERT_EQ(rt::app().open("w_add_district"), 1);
  EXPECT_FALSE(rt::app().isOpen("w_add_district"));
  EXPECT_TRUE(ui->leftOpen.isEmpty());
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, "VELKA - Select state");
  EXPECT_EQ(ui->last().text, "State name is not registered");

  // A code of blanks only: the state line shows it, and nothing else happens.
  ui->boxes.clear();
  rt::settings::setValue("StateCode", "  ");
  openList([&](w_add_district& d) {
    EXPECT_EQ(d.sle_state->text(), "   - EASTLAND");
    EXPECT_EQ(d.dw_initial->rowCount(), 0);
    EXPECT_TRUE(d.dw_initial->dataObject().isEmpty());
  });
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();

  rt::settings::setValue("StateCode", "23");
  runVelka("Insert Into VELKA_DISTLIST (DistCd, DistName) Values ('2399', 'LAST')");
  openList([&](w_add_district& d) {
    EXPECT_EQ(ui->last().text, "District code reached to maximum limit");
    EXPECT_TRUE(d.dw_initial->getItem(d.lrow_id, "distcd").isNull());
  });
}

TEST_P(DistrictList, GroupsAreAddedAndRenamed) {
  openList([&](w_add_district& d) {
    ASSERT_TRUE(d.cb_addphase->press());
    EXPECT_EQ(d.cb_addphase->text(), "&Add district");
    EXPECT_EQ(d.st_1a->text(), "Add Group/Phase");
    EXPECT_FALSE(rt::shown(d.sle_state));
    auto& dw = *d.dw_initial;
    EXPECT_EQ(dw.dataObject(), "dw_phase");
    ASSERT_EQ(dw.rowCount(), 4);
    ASSERT_EQ(dw.enterText(4, "phase", "4"), 1);
    ASSERT_EQ(dw.enterText(4, "description", "Districts of the fourth round"), 1);
    ASSERT_EQ(dw.enterText(1, "description", "First round"), 1);
    EXPECT_EQ(dw.enterText(2, "phase", "12"), -1);  // one digit
    ASSERT_TRUE(d.cb_save->press());
    EXPECT_EQ(dw.rowCount(), 5);
    EXPECT_EQ(dw.getColumnName(), "phase");
    // Back to the districts: the new group is offered.
    ASSERT_TRUE(d.cb_addphase->press());
    EXPECT_EQ(d.dw_initial->dataObject(), "dw_distlist");
    EXPECT_EQ(d.dw_initial->listValues(3).size(), 4);
  });
  ASSERT_EQ(ui->boxes.size(), 1u);  // the refused "12"
  EXPECT_EQ(groups(), (QStringList{"1:First round", "2:Districts of the second round",
                                   "3:Districts of the third round",
                                   "4:Districts of the fourth round"}));
}

VELKA_ON_EITHER_VELKA(DistrictList);

}  // namespace
}  // namespace velka::test
