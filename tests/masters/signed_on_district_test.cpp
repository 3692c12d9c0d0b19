// The TAVO-side master window keeps the district it was opened on, through
// the real sign-on windows on the VELKA server (user files on SQLite, roles
// owning their schema on PostgreSQL): another district signed on elsewhere
// afterwards, and the end of that sign-on, leave its saves, deletes and
// proposals on its own source. A source that has gone writes nothing.
#include <QAction>
#include <QLineEdit>

#include "host/w_frame.h"
#include "import/w_user.h"
#include "status/statusview_library.h"
#include "status/w_missreport.h"
#include "tests/masters/master_fixture.h"
#include "tools/sample/sample.h"

namespace velka::test {
namespace {

using mastercodes::w_masteritems;
using mastercodes::w_masteritems_tavo;
using rt::db::Value;

class SignedOnDistrict : public MasterFixture {
 protected:
  SignedOnDistrict() : MasterFixture({"1, 'Primary only', 0"}) {}
  void SetUp() override {
    MasterFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    statusview::registerLibrary();
    sample::TavoOptions west;
    west.district = "WESTBURY";
    west.schools = 5;
    if (velkaOnPostgres()) {
      for (auto* role : {&east_, &west_}) {
        *role = std::make_unique<testdb::PgRole>(*testdb::PgServer::fromEnvironment());
        ASSERT_TRUE((*role)->error().empty()) << (*role)->error();
      }
      for (int d : {0, 1}) {
        auto t = session(d);
        ASSERT_TRUE(t);
        ASSERT_EQ(sample::writeTavo(*t, d == 0 ? sample::TavoOptions{} : west), 0)
            << t->SQLErrText.toStdString();
      }
    } else {
      auto t = open(serverFolder() + "/westbury.db");
      ASSERT_EQ(sample::writeTavo(*t, west), 0) << t->SQLErrText.toStdString();
    }
    // Category 5 in both years of each district; WESTBURY's list goes on to
    // 7, so its next code differs from EASTVALE's.
    for (int d : {0, 1})
      runSource(d, "Update Tavo2k_Master Set SchCat = 5 Where SchCode In "
                   "(Select Min(SchCode) From Tavo2k_Master)");
    runSource(1, "Insert Into Tavo2k_SchCat Values (7, 'West only', 1, 0)");
    g().gyear = "2008-09";
  }
  void TearDown() override {
    MasterFixture::TearDown();
    east_.reset();
    west_.reset();
  }

  // The source user of district 0 (EASTVALE) or 1 (WESTBURY).
  QString user(int d) const {
    if (velkaOnPostgres()) return (d == 0 ? east_ : west_)->name().toUpper();
    return d == 0 ? "EASTVALE" : "WESTBURY";
  }
  // A session of its own on a district's source.
  std::unique_ptr<rt::db::Transaction> session(int d) {
    if (!velkaOnPostgres()) return open(serverFolder() + "/" + user(d).toLower() + ".db");
    auto t = std::make_unique<rt::db::Transaction>();
    const testdb::PgRole& role = *(d == 0 ? east_ : west_);
    setServerLogin(*t, role.name(), role.password());
    if (t->connect() != 0) {
      ADD_FAILURE() << t->SQLErrText.toStdString();
      return nullptr;
    }
    return t;
  }
  void runSource(int d, const QString& sql) {
    auto t = session(d);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->execute(sql), 0) << t->SQLErrText.toStdString() << " in " << sql.toStdString();
    ASSERT_EQ(t->commit(), 0);
  }
  QString readSource(int d, const QString& sql) {
    auto t = session(d);
    QString v;
    if (t) EXPECT_GE(t->selectInto(sql, {}, {v}), 0) << t->SQLErrText.toStdString();
    return v;
  }
  QString password(int d) const {
    return velkaOnPostgres() ? (d == 0 ? east_ : west_)->password() : QString("any");
  }

  // The next opening of the source-user dialog signs on as district `d`.
  void signOnNext(int d) {
    ui->onOpen("w_user", [this, d](rt::Window& w) {
      auto& u = static_cast<dataload::w_user&>(w);
      EXPECT_TRUE(u.ddlb_user->choose(user(d)));
      u.sle_pass->enterText(password(d));
      EXPECT_TRUE(u.cb_ok->press()) << (ui->boxes.empty() ? "" : ui->last().text.toStdString());
    });
  }
  // Data, TAVO master items, signed on as district `d`.
  w_masteritems_tavo* openLists(int d) {
    signOnNext(d);
    EXPECT_EQ(rt::app().open("w_user", 2.0), 1);
    rt::processEvents();
    return static_cast<w_masteritems_tavo*>(rt::app().window("w_masteritems_tavo"));
  }
  // Reports, Data status, signed on as district `d`.
  statusview::w_missreport* openSelector(int d) {
    signOnNext(d);
    EXPECT_EQ(rt::app().open("w_missreport"), 1);
    rt::processEvents();
    return static_cast<statusview::w_missreport*>(rt::app().window("w_missreport"));
  }
  static int rowOf(const rt::dw::DataWindow& dw, int code) {
    for (int r = 1; r <= dw.rowCount(); ++r)
      if (dw.getItem(r, 1) == Value(code)) return r;
    return 0;
  }

  std::unique_ptr<testdb::PgRole> east_, west_;
};

TEST_P(SignedOnDistrict, SavesDeletesAndProposesOnItsOwnDistrictAfterAnotherSignedOn) {
  w_masteritems_tavo* w = openLists(0);
  ASSERT_TRUE(w);
  // Another district signs on for the data status; the list stays EASTVALE's.
  statusview::w_missreport* m = openSelector(1);
  ASSERT_TRUE(m);
  ASSERT_TRUE(m->rb_tavo->isEnabled());
  ASSERT_EQ(g().tran_sorcl->LogID.toUpper(), user(1));
  ui->boxes.clear();

  auto& dw = *w->dw_initial;
  ASSERT_TRUE(w->menu()->click("m_add"));
  EXPECT_EQ(dw.getItem(dw.rowCount(), 1), Value(6));
  ASSERT_EQ(dw.enterText(dw.rowCount(), "Item_Name", "Secondary only"), 1);
  ASSERT_EQ(dw.enterText(dw.rowCount(), "Sub_Category", "1"), 1);
  ui->answers = {1};
  ASSERT_TRUE(w->menu()->click("m_save"));
  EXPECT_EQ(ui->texts(), QStringList{"Are you sure to save changes "});
  EXPECT_EQ(readSource(0, "Select Item_Name From Tavo2k_SchCat Where SchCat_Id = 6"), "Secondary only");
  EXPECT_EQ(readSource(1, "Select Count(*) From Tavo2k_SchCat Where SchCat_Id = 6"), "0");

  // The delete counts, detaches and deletes in EASTVALE only.
  const QString uses = readSource(0, "Select Count(SchCode) From Tavo2k_Master Where SchCat = 5");
  const QString westBefore =
      readSource(1, "Select Count(*) From Tavo2k_Master Where SchCat = 5 And Ac_Year = '2008-09'");
  ASSERT_NE(westBefore, "0");
  ui->boxes.clear();
  dw.scrollToRow(rowOf(dw, 5));
  ui->answers = {1, 1};
  ASSERT_TRUE(w->menu()->click("m_delete"));
  ASSERT_EQ(ui->boxes.size(), 2u) << ui->last().text.toStdString();
  EXPECT_TRUE(ui->boxes[0].text.contains(" for " + uses + " schools.")) << ui->boxes[0].text.toStdString();
  EXPECT_EQ(readSource(0, "Select Count(*) From Tavo2k_SchCat Where SchCat_Id = 5"), "0");
  EXPECT_EQ(readSource(0, "Select Count(*) From Tavo2k_Master Where SchCat = 5 And Ac_Year = '2008-09'"),
            "0");
  EXPECT_EQ(readSource(1, "Select Count(*) From Tavo2k_SchCat Where SchCat_Id = 5"), "1");
  EXPECT_EQ(readSource(1, "Select Count(*) From Tavo2k_Master Where SchCat = 5 And Ac_Year = '2008-09'"),
            westBefore);

  // The selector's close ends its own sign-on, not the list's.
  ASSERT_TRUE(m->cb_close->press());
  rt::processEvents();
  EXPECT_FALSE(g().tran_sorcl);
  ASSERT_EQ(dw.enterText(1, "Item_Name", "Primary"), 1);
  ui->boxes.clear();
  ui->answers = {1};
  ASSERT_TRUE(w->menu()->click("m_save"));
  EXPECT_EQ(ui->texts(), QStringList{"Are you sure to save changes "});
  EXPECT_EQ(readSource(0, "Select Item_Name From Tavo2k_SchCat Where SchCat_Id = 1"), "Primary");
  EXPECT_NE(readSource(1, "Select Item_Name From Tavo2k_SchCat Where SchCat_Id = 1"), "Primary");
}

TEST_P(SignedOnDistrict, SigningOnAnotherDistrictForTheListsOpensThemOnThatDistrict) {
  w_masteritems_tavo* w = openLists(0);
  ASSERT_TRUE(w);
  ASSERT_EQ(rowOf(*w->dw_initial, 7), 0);
  ASSERT_EQ(w->dw_initial->enterText(1, "Item_Name", "Primary"), 1);
  // The list window of EASTVALE asks about its change before it makes way.
  ui->answers = {1, 1};
  w = openLists(1);
  ASSERT_TRUE(w);
  EXPECT_EQ(readSource(0, "Select Item_Name From Tavo2k_SchCat Where SchCat_Id = 1"), "Primary");
  EXPECT_GT(rowOf(*w->dw_initial, 7), 0);
  EXPECT_EQ(g().tran_sorcl->LogID.toUpper(), user(1));
}

VELKA_ON_EITHER_VELKA(SignedOnDistrict);

// Opens the TAVO-side window signed on to the district source `file`.
w_masteritems_tavo* openOnSourceFile(const QString& file) {
  rt::db::Transaction& s = newSourceTransaction();
  s.DBMS = "SQLite";
  s.Database = file;
  EXPECT_EQ(s.connect(), 0) << s.SQLErrText.toStdString();
  return openMasters<w_masteritems_tavo>("w_masteritems_tavo", 11);
}

// What the operator does after the list's source connection has ended.
struct GoneCase {
  const char* name;
  const char* item;        // the menu item chosen
  std::vector<int> answers;
  const char* message;     // the last message
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

const std::vector<GoneCase> kGone = {
    {"Save", "m_save", {1},
     "Error in saving data.\rthe district's source this list was read from is no longer connected"},
    {"Delete", "m_delete", {},
     "Primary only not Deleted.\rThe district's source this list was read from is no longer "
     "connected."},
    {"Add", "m_add", {},
     "Error in finding the next code : the district's source this list was read from is no longer "
     "connected"},
};

class TavoSourceGone : public EitherVelkaCase<GoneCase> {
 protected:
  QString source() const { return serverFolder() + "/eastvale.db"; }
};

TEST_P(TavoSourceGone, SaysSoAndWritesNothing) {
  const GoneCase& c = param();
  mastercodes::registerLibrary();
  run(source(), "Update Tavo2k_SchCat Set Item_Name = 'Primary only' Where SchCat_Id = 1");
  w_masteritems_tavo* w = openOnSourceFile(source());
  ASSERT_TRUE(w);
  ASSERT_EQ(w->dw_initial->enterText(2, "Item_Name", "Renamed"), 1);
  const QString before = read(source(), "Select Group_Concat(SchCat_Id || Item_Name) From Tavo2k_SchCat");
  // The connection ends under the window (as a lost server session does).
  g().tran_sorcl->disconnect();
  ui->boxes.clear();
  w->dw_initial->scrollToRow(1);
  ui->answers.assign(c.answers.begin(), c.answers.end());
  ASSERT_TRUE(w->menu()->click(c.item));
  ASSERT_FALSE(ui->boxes.empty());
  EXPECT_EQ(ui->last().text, c.message);
  EXPECT_EQ(read(source(), "Select Group_Concat(SchCat_Id || Item_Name) From Tavo2k_SchCat"), before);
  EXPECT_EQ(w->dw_initial->getItemString(2, "Item_Name"), "Renamed");
}

VELKA_CASES_ON_EITHER_VELKA(TavoSourceGone, kGone);

class TavoLists : public MasterFixture {
 protected:
  TavoLists() : MasterFixture({"1, 'Primary only', 0"}) {}
  QString source() const { return serverFolder() + "/eastvale.db"; }
  w_masteritems_tavo* openOnSource() { return openOnSourceFile(source()); }
};

TEST_P(TavoLists, NextTakesTheValueStillBeingTyped) {
  w_masteritems_tavo* w = openOnSource();
  ASSERT_TRUE(w);
  ASSERT_TRUE(typeWithoutLeaving(*w->dw_initial, 2, "Item_Name", "Typed, not left"));
  ui->answers = {1, 1};
  ASSERT_TRUE(w->cb_next->press());
  EXPECT_EQ(ui->titles(), (QStringList{"Master Item Verification", "VELKA - "}));
  EXPECT_EQ(w->ilitemno, 12);
  EXPECT_EQ(read(source(), "Select Item_Name From Tavo2k_SchCat Where SchCat_Id = 2"), "Typed, not left");
}

TEST_P(TavoLists, TheTotalCountsTheStoredCodesAfterASave) {
  w_masteritems_tavo* w = openOnSource();
  ASSERT_TRUE(w);
  auto& dw = *w->dw_initial;
  ASSERT_EQ(w->st_reccnt->text(), "Total : 6");
  ASSERT_TRUE(w->menu()->click("m_add"));
  ASSERT_EQ(dw.enterText(dw.rowCount(), "Item_Name", "Secondary only"), 1);
  ASSERT_EQ(dw.enterText(dw.rowCount(), "Sub_Category", "1"), 1);
  ui->answers = {1};
  ASSERT_TRUE(w->menu()->click("m_save"));
  // Seven stored; the row waiting for the next code is not one of them.
  EXPECT_EQ(w->st_reccnt->text(), "Total : 7");
  EXPECT_EQ(read(source(), "Select Count(*) From Tavo2k_SchCat"), "7");
}

VELKA_ON_EITHER_VELKA(TavoLists);

// The host's Masters menu while a list window is open.
class MastersMenu : public MasterFixture {
 protected:
  MastersMenu() : MasterFixture({"1, 'Primary only', 0"}) {}
  void SetUp() override {
    MasterFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    frame_ = std::make_unique<host::w_frame>();
  }
  void TearDown() override {
    frame_.reset();
    MasterFixture::TearDown();
  }
  void choose(int itemCode) {
    auto* entry = frame_->findChild<QAction*>("m_w_masteritems_" + QString::number(itemCode));
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    rt::processEvents();
  }
  w_masteritems* lists() const {
    return static_cast<w_masteritems*>(rt::app().window("w_masteritems"));
  }
  std::unique_ptr<host::w_frame> frame_;
};

TEST_P(MastersMenu, AnotherListsEntrySwitchesTheOpenWindowToThatList) {
  runVelka("Insert Into VELKA_SCHMGT Values (1, 'Government', 0, 0)");
  choose(11);
  w_masteritems* w = lists();
  ASSERT_TRUE(w);
  ASSERT_EQ(w->dw_initial->dataObject(), "Dw_SchCat_Velka");
  ASSERT_EQ(w->dw_initial->enterText(1, "Item_Name", "Primary"), 1);

  // Cancel keeps the list on show with its change.
  ui->answers = {3};
  choose(12);
  ASSERT_EQ(lists(), w);
  EXPECT_EQ(ui->last().text, "The changes of this list are not saved. Do you want to save them ?");
  EXPECT_EQ(w->dw_initial->dataObject(), "Dw_SchCat_Velka");
  EXPECT_EQ(w->dw_initial->getItemString(1, "Item_Name"), "Primary");

  // No drops the change and shows the list the entry names.
  ui->answers = {2};
  choose(12);
  ASSERT_EQ(lists(), w);
  EXPECT_EQ(w->dw_initial->dataObject(), "Dw_SchMgt_Velka");
  EXPECT_EQ(w->title(), "Add / Modify / Delete  [ School Management ]");
  EXPECT_EQ(w->iopt_no, 12);
  EXPECT_EQ(rowsOf(*w->dw_initial), (QStringList{"1:Government:0", "2:-:-"}));
  EXPECT_FALSE(w->data_modified);
  EXPECT_EQ(readVelka("Select Item_Name From VELKA_SCHCAT Where SchCat_Id = 1"), "Primary only");

  // The entry of the list on show only brings it to the front.
  ui->boxes.clear();
  choose(12);
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  EXPECT_EQ(w->dw_initial->dataObject(), "Dw_SchMgt_Velka");
}

VELKA_ON_EITHER_VELKA(MastersMenu);

}  // namespace
}  // namespace velka::test
