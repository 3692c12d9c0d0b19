// The TAVO-side master window through the real window: the district
// source's lists beside VELKA's, maintained through the source connection.
#include "runtime/units.h"
#include "shared/globals.h"
#include "tests/masters/master_fixture.h"

namespace velka::test {
namespace {

using mastercodes::w_masteritems_tavo;
using rt::db::Value;

// Drives the master window for a district source that is the SQLite file even when VELKA's state
// database runs on PostgreSQL. Connecting is left to each test instead of SetUp, because one test
// needs the window to open with no source at all.
class TavoMasterItems : public MasterFixture {
 protected:
  // The one VELKA row is what the tests count on: "Total : 1" beside the district's list, and a
  // count still "1" after saves and deletes on the source.
  TavoMasterItems() : MasterFixture({"1, 'Primary only', 0"}) {}
  QString source() const { return serverFolder() + "/eastvale.db"; }
  // Call this before open(): the window looks for its source while opening and reports a missing
  // one then.
  void connectSource() {
    rt::db::Transaction& s = newSourceTransaction();
    s.DBMS = "SQLite";
    s.Database = source();
    ASSERT_EQ(s.connect(), 0) << s.SQLErrText.toStdString();
  }
  // Opens on list 11, School Category. The result is null when the window does not open, so check
  // it before use.
  w_masteritems_tavo* open() {
    return openMasters<w_masteritems_tavo>("w_masteritems_tavo", 11);
  }
};

TEST_P(TavoMasterItems, StepsThroughTheListsBesideVelkasOwn) {
  connectSource();
  w_masteritems_tavo* w = open();
  ASSERT_TRUE(w);
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  EXPECT_EQ(w->title(), "Master Item Verification : Compare  [ School Category ]");
  EXPECT_EQ(w->ddlb_items->text(), "11 - School Category");
  EXPECT_EQ(w->dw_initial->dataObject(), "Dw_SchCat");
  EXPECT_EQ(w->dw_initial_velka->dataObject(), "Dw_SchCat_Velka");
  EXPECT_EQ(w->st_reccnt->text(), "Total : 6");
  EXPECT_EQ(w->st_reccnt_velka->text(), "Total : 1");
  // No row is appended on this side, and the VELKA list is shown only.
  EXPECT_EQ(w->dw_initial->rowCount(), 6);
  // Column 2 is the name; enterText answers -1 for a refused entry and 1 for an accepted one.
  EXPECT_FALSE(w->dw_initial_velka->isEditable(1, 2));
  EXPECT_EQ(w->dw_initial_velka->enterText(1, "Item_Name", "Changed"), -1);

  // Twelve steps lead from 11 to 35 and the thirteenth wraps round to 11, so the cycle holds 13
  // lists.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(w->cb_next->press());
  EXPECT_EQ(w->ilitemno, 35);
  EXPECT_EQ(w->title(), "Master Item Verification : Compare  [ Subjects Taught ]");
  EXPECT_EQ(w->dw_initial->dataObject(), "Dw_tchsubtaught");
  ASSERT_TRUE(w->cb_next->press());
  EXPECT_EQ(w->ilitemno, 11);
  ASSERT_TRUE(w->cb_prev->press());
  EXPECT_EQ(w->ddlb_items->text(), "35 - Subjects Taught");
  // The order is not numeric: 331 comes three steps before 35.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(w->cb_prev->press());
  EXPECT_EQ(w->ilitemno, 331);
  EXPECT_EQ(w->dw_initial->dataObject(), "dw_tchaqual");
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
}

TEST_P(TavoMasterItems, AddsAndSavesOnTheSourceAndAsksBeforeChangingTheList) {
  connectSource();
  w_masteritems_tavo* w = open();
  ASSERT_TRUE(w);
  auto& dw = *w->dw_initial;
  ASSERT_TRUE(w->menu()->click("m_add"));
  ASSERT_EQ(dw.rowCount(), 7);
  // The proposal is a code, not the row number: the new row is the seventh, yet its code is 6.
  EXPECT_EQ(dw.getItem(7, 1), Value(6));
  ASSERT_EQ(dw.enterText(7, "Item_Name", "Secondary only"), 1);
  ASSERT_EQ(dw.enterText(7, "Sub_Category", "1"), 1);

  // Cancel stays on the list; No moves on and drops the change.
  ui->answers = {3};
  ASSERT_TRUE(w->cb_next->press());
  EXPECT_EQ(w->ilitemno, 11);
  EXPECT_EQ(ui->last().text, "The changes of this list are not saved. Do you want to save them ?");
  // Yes saves first.
  ui->answers = {1, 1};
  // The first 1 answers the question about unsaved changes, the second the confirmation that the
  // save itself asks.
  ASSERT_TRUE(w->cb_next->press());
  EXPECT_EQ(w->ilitemno, 12);
  // A row added by the operator is stored with PreDefined 1, whereas the fixture's own rows carry
  // 0.
  EXPECT_EQ(read(source(), "Select Item_Name || ':' || Cast(PreDefined As Varchar(1)) From Tavo2k_SchCat "
                           "Where SchCat_Id = 6"),
            "Secondary only:1");
  EXPECT_EQ(readVelka("Select Count(*) From VELKA_SCHCAT"), "1");
}

TEST_P(TavoMasterItems, DeletesAUsedCodeWithTheDetachOnTheSource) {
  connectSource();
  // Category 5 in both years of the source.
  run(source(), "Update Tavo2k_Master Set SchCat = 5 Where SchCode In "
                "(Select Min(SchCode) From Tavo2k_Master)");
  const QString before2010 =
      read(source(), "Select Count(*) From Tavo2k_Master Where SchCat = 5 And Ac_Year = '2010-11'");
  // With no rows in 2010-11 the later comparison with before2010 would prove nothing.
  ASSERT_NE(before2010, "0");
  // The fixture clears the working year, and the detach is confined to it, so it is set before the
  // delete.
  g().gyear = "2008-09";
  w_masteritems_tavo* w = open();
  ASSERT_TRUE(w);
  // Rows count from 1, so 0 means that code 5 was not found.
  int row = 0;
  for (int r = 1; r <= w->dw_initial->rowCount(); ++r)
    if (w->dw_initial->getItem(r, 1) == Value(5)) row = r;
  ASSERT_GT(row, 0);
  // The VELKA list has the focus: the TAVO list's row is deleted all the same.
  w->dw_initial_velka->setFocus();
  w->dw_initial->scrollToRow(row);
  ui->answers = {1, 1};
  ASSERT_TRUE(w->menu()->click("m_delete"));
  // Two questions show that the code was found in use: one for the schools that use it, one for
  // the detach in the year.
  ASSERT_EQ(ui->boxes.size(), 2u) << ui->last().text.toStdString();
  EXPECT_EQ(read(source(), "Select Count(*) From Tavo2k_Master Where SchCat = 5 And Ac_Year = '2008-09'"), "0");
  EXPECT_EQ(read(source(), "Select Count(*) From Tavo2k_Master Where SchCat = 5 And Ac_Year = '2010-11'"),
            before2010);
  EXPECT_EQ(read(source(), "Select Count(*) From Tavo2k_SchCat Where SchCat_Id = 5"), "0");
  EXPECT_EQ(w->st_reccnt->text(), "Total : 5");
  EXPECT_EQ(readVelka("Select Count(*) From VELKA_SCHCAT"), "1");
  // The schools of 2010-11 still carry 5: a new item never gets it.
  ASSERT_TRUE(w->menu()->click("m_add"));
  EXPECT_EQ(w->dw_initial->getItem(w->dw_initial->rowCount(), 1), Value(6));
}

TEST_P(TavoMasterItems, WithoutASourceItSaysSoAndShowsTheTavoListEmpty) {
  dropSourceTransaction();
  w_masteritems_tavo* w = open();
  ASSERT_TRUE(w);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().text, "The TAVO source is not connected: the district lists are shown empty.");
  EXPECT_EQ(w->dw_initial->rowCount(), 0);
  EXPECT_EQ(w->st_reccnt->text(), "Not connected to the TAVO source");
  EXPECT_EQ(w->dw_initial_velka->rowCount(), 1);
  ASSERT_TRUE(w->cb_next->press());
  EXPECT_EQ(w->dw_initial->dataObject(), "Dw_SchMgt");
  // Still one box: moving to another list does not repeat the message.
  EXPECT_EQ(ui->boxes.size(), 1u);
}

TEST_P(TavoMasterItems, TheTwoListsShareTheWidthOnResize) {
  connectSource();
  w_masteritems_tavo* w = open();
  ASSERT_TRUE(w);
  // As maximizing does.
  w->resize(rt::units::toPixelsX(4000), rt::units::toPixelsY(2400));
  rt::processEvents();
  // The expected sizes are taken from the width read back, not from 4000, since converting to
  // pixels and back can round.
  ASSERT_GT(w->unitWidth(), 2926);
  const rt::Rect left = rt::unitGeometry(w->dw_initial);
  const rt::Rect right = rt::unitGeometry(w->dw_initial_velka);
  // At a width of 4000 each list gets 4000 * 0.5 - 50 = 1950, and the right one starts 1975 after
  // the left one's x. The cast drops a half: 3999 gives 1949.
  EXPECT_EQ(left.w, static_cast<int>(w->unitWidth() * 0.5 - 50));
  EXPECT_EQ(right.w, left.w);
  EXPECT_EQ(right.x, left.x + left.w + 25);
  EXPECT_EQ(left.h, w->unitHeight() - 250);
  EXPECT_EQ(rt::unitGeometry(w->cb_prev).x, right.x);
  EXPECT_EQ(rt::unitGeometry(w->st_3).x, right.x);
}

VELKA_ON_EITHER_VELKA(TavoMasterItems);

}  // namespace
}  // namespace velka::test
