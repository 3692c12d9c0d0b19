// The data-status selector and its report window through the real windows,
// on either engine, over a fixture state with two transferred districts
// (EASTVALE with incomplete schools, WESTBURY complete) and EASTVALE's
// source signed on through the source-user dialog: the year lists and
// modes, each report's rows and totals, the import-status rebuild (and one
// that fails, which leaves the year's rows as they were), and the source
// connection that the selector uses and ends.
#include <QStringList>

#include "runtime/app.h"
#include "runtime/settings.h"
#include "shared/globals.h"
#include "status/w_missreport.h"
#include "status/w_report.h"
#include "import/w_user.h"
#include "tests/status/status_fixture.h"
#include "tools/sample/sample.h"

namespace velka::test {
namespace {

using statusview::w_missreport;
using statusview::w_report;

// SetUp fills two sides, the district's source and VELKA's own tables, so that each has one
// incomplete school in North and two in South. The helpers then drive the selector and the report
// window, and turn what these show into string lists to compare.
class StatusReports : public StatusFixture {
 protected:
  void SetUp() override {
    StatusFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // On PostgreSQL the source is a role of its own, reached through the host setting, which must
    // be in place before the dialog signs on. The dialog's list is searched for the name in upper
    // case, while source() signs on with the name as the role has it.
    if (velkaOnPostgres()) {
      role_ = std::make_unique<testdb::PgRole>(*testdb::PgServer::fromEnvironment());
      ASSERT_TRUE(role_->error().empty()) << role_->error();
      rt::settings::setValue("Servers/central/Host", testdb::PgServer::fromEnvironment()->tcpHost);
      sourceUser_ = role_->name().toUpper();
      password_ = role_->password();
    }
    auto s = source();
    ASSERT_TRUE(s);
    // The sample has to be written first, since the statements below delete from its tables and
    // update its district row.
    if (velkaOnPostgres()) {
      ASSERT_EQ(sample::writeTavo(*s), 0) << s->SQLErrText.toStdString();
    }
    // The source: two blocks; an incomplete school in North and two in South.
    const char* sourceRows[] = {
        "Delete From Tavo2k_Master",
        "Delete From Tavo2k_EnrCentXam",
        "Delete From Tavo2k_Block",
        "Update Tavo2k_District Set DistCd = '2301', DistName = 'EASTVALE'",
        "Insert Into Tavo2k_Block (BlkCd, BlkName) Values ('01', 'NORTH')",
        "Insert Into Tavo2k_Block (BlkCd, BlkName) Values ('02', 'SOUTH')",
    };
    for (const char* sql : sourceRows) ASSERT_EQ(s->execute(sql), 0) << sql << s->SQLErrText.toStdString();
    struct School {
      const char* code;
      int cat;
      rt::db::Value tch;
      bool enrolled;
    };
    // The first two digits of a code are its block. The second, third and fourth schools each lack
    // one thing, and the first and last are complete, so the report should list 0100002 under
    // North and 0200003 and 0200004 under South.
    const School schools[] = {{"0100001", 1, 2, true},
                              {"0100002", 9, 2, true},   // category not given
                              {"0200003", 1, {}, true},  // no posts (empty and 0)
                              {"0200004", 1, 2, false},  // no pupils (every cell empty)
                              {"0200005", 1, 2, true}};
    for (const School& sc : schools) {
      ASSERT_EQ(s->execute("Insert Into Tavo2k_Master (SchCode, Ac_Year, SchName, SchCat, SchMgt, "
                           "RurUrb, ClRooms, TchPosn, ParaPosn) Values (?, '2010-11', ?, ?, 1, 1, "
                           "4, ?, 0)",
                           {sc.code, QString("School ") + sc.code, sc.cat, sc.tch}),
                0)
          << s->SQLErrText.toStdString();
      // The pupil-less school gets an enrolment row as well, with its cell Null, so it is found by
      // its empty cells and not by a missing row. For the others a single filled cell is enough.
      ASSERT_EQ(s->execute("Insert Into Tavo2k_EnrCentXam (SchCode, Ac_Year, C1GB) Values (?, "
                           "'2010-11', ?)",
                           {sc.code, sc.enrolled ? rt::db::Value(4) : rt::db::Value()}),
                0)
          << s->SQLErrText.toStdString();
    }
    // The windows read the source through a session of their own and would not see uncommitted
    // rows.
    ASSERT_EQ(s->commit(), 0);

    // District 2399 has a transfer row but no VELKA_DISTRICT row, and no report may list it. The
    // transfer log is stored out of order, 2009-10 first and codes last, so that a sorted result
    // can only come from the report.
    const char* velkaRows[] = {
        "Delete From VELKA_DISTRICT",
        "Insert Into VELKA_DISTRICT (DistCd, DistName, StatName) Values ('2301', 'EASTVALE', 'EASTLAND')",
        "Insert Into VELKA_DISTRICT (DistCd, DistName, StatName) Values ('2302', 'WESTBURY', 'EASTLAND')",
        "Insert Into VELKA_BLOCK (BlkCd, BlkName) Values ('230101', 'NORTH')",
        "Insert Into VELKA_BLOCK (BlkCd, BlkName) Values ('230102', 'SOUTH')",
        "Insert Into VELKA_BLOCK (BlkCd, BlkName) Values ('230201', 'HILL')",
        // Transfer status: EASTVALE's tables at two times, one without a user.
        "Insert Into VELKA_CHECK Values ('2301', '2010-11', 'Clerk', 'VELKA_KEYVAR', 6, 6, '2011-05-02 10:00:00', 0)",
        "Insert Into VELKA_CHECK Values ('2301', '2010-11', '', 'VELKA_MASTER', 6, 5, '2011-05-02 10:00:00', 1)",
        "Insert Into VELKA_CHECK Values ('2301', '2010-11', 'Clerk', 'VELKA_DISTRICT', 1, 1, '2011-05-03 09:30:00', 0)",
        "Insert Into VELKA_CHECK Values ('2302', '2010-11', 'Other', 'VELKA_KEYVAR', 1, 1, '2011-05-04 11:00:00', 0)",
        "Insert Into VELKA_CHECK Values ('2302', '2010-11', 'Other', 'VELKA_MASTER', 1, 1, '2011-05-04 11:00:00', 0)",
        "Insert Into VELKA_CHECK Values ('2399', '2010-11', 'Ghost', 'VELKA_KEYVAR', 1, 1, '2011-05-04 11:00:00', 0)",
        "Insert Into VELKA_TRANSFERLOG Values ('2301', '2009-10', 2, 1, 'Clerk', '2010-05-01 10:00:00', 0, 'older')",
        "Insert Into VELKA_TRANSFERLOG Values ('2302', '2010-11', 2, 1, 'Other', '2011-05-04 11:00:00', 0, 'west')",
        "Insert Into VELKA_TRANSFERLOG Values ('2301', '2010-11', 2, 1, 'Clerk', '2011-05-02 10:00:00', 0, 'school')",
        "Insert Into VELKA_TRANSFERLOG Values ('2301', '2010-11', 1, 1, 'Clerk', '2011-05-02 10:00:00', 1, 'codes')",
    };
    for (const char* sql : velkaRows) runVelka(sql);
    // VELKA schools: B (category 9 and no rooms) in North; C (no rooms)
    // and D (no posts) in South; E has an empty class total and zeros,
    // which alone does not make it incomplete; WESTBURY's school is complete.
    struct VelkaSchool {
      const char* code;
      const char* dist;
      const char* block;
      int cat;
      int rooms;
      rt::db::Value posts;
      bool emptyTotal;
    };
    // School 23010100002 fails on two counts, its category and its rooms, but is one row and
    // counts once: North's total is 1.
    const VelkaSchool velkaSchools[] = {
        {"23010100001", "EASTVALE", "230101", 1, 3, 2, false},
        {"23010100002", "EASTVALE", "230101", 9, 0, 2, false},
        {"23010200003", "EASTVALE", "230102", 1, 0, 2, false},
        {"23010200004", "EASTVALE", "230102", 1, 3, {}, false},
        {"23010200005", "EASTVALE", "230102", 1, 3, 2, true},
        {"23020100001", "WESTBURY", "230201", 1, 3, 2, false},
    };
    for (const VelkaSchool& v : velkaSchools) {
      runVelka("Insert Into VELKA_KEYVAR (SchCd, Ac_Year, DistName, BlkCd, SchName, SchCat, "
               "SchMgt, RurUrb) Values (?, '2010-11', ?, ?, ?, ?, 1, 1)",
               {v.code, v.dist, v.block, QString("School ") + v.code, v.cat});
      // TchPos is Null for the school without posts and ParaPos is 0 for all, so the report has to
      // take Null and 0 together as no posts.
      runVelka("Insert Into VELKA_MASTER (SchCd, Ac_Year, TchPos, ParaPos) Values (?, '2010-11', "
               "?, 0)",
               {v.code, v.posts});
      runVelka("Insert Into VELKA_BLDEQP (SchCd, Ac_Year, ClRooms) Values (?, '2010-11', ?)",
               {v.code, v.rooms});
      // Builds sixteen column names, C1_TOTB, C1_TOTG up to C8_TOTG, with a value for each. With
      // emptyTotal the values are Null, 0, 0 and so on to the end; otherwise all are 5.
      QStringList cols, vals;
      for (int c = 1; c <= 8; ++c) {
        cols << QString("C%1_TOTB").arg(c) << QString("C%1_TOTG").arg(c);
        vals << (v.emptyTotal ? (c == 1 ? "Null" : "0") : "5") << (v.emptyTotal ? "0" : "5");
      }
      runVelka("Insert Into VELKA_TOTENROLMENT (SchCd, Ac_Year, " + cols.join(", ") +
                   ") Values (?, '2010-11', " + vals.join(", ") + ")",
               {v.code});
    }
    // Gives VELKA's data a second year, where the source has only 2010-11, so the two modes of the
    // selector can be told apart by the length of their year lists.
    runVelka("Insert Into VELKA_KEYVAR (SchCd, Ac_Year, DistName, BlkCd, SchName, SchCat, "
             "SchMgt, RurUrb) Values ('23010100001', '2009-10', 'EASTVALE', '230101', 'A', 1, 1, 1)");
    // A school whose district has no VELKA_DISTRICT row: the list of districts having data must
    // leave it out.
    runVelka("Insert Into VELKA_KEYVAR (SchCd, Ac_Year, DistName, BlkCd, SchName, SchCat, "
             "SchMgt, RurUrb) Values ('23990100001', '2010-11', 'GHOST', '239901', 'G', 1, 1, 1)");
  }
  // The role goes last, after the base has been taken down, because sessions signed on with it may
  // last until then.
  void TearDown() override {
    StatusFixture::TearDown();
    role_.reset();
  }

  // A session on the district's source, as the fixture's source user.
  std::unique_ptr<rt::db::Transaction> source() {
    // Each call opens a new session that the caller owns and must commit itself. A failed
    // PostgreSQL sign-on is recorded as a test failure and gives null, so callers can stop there.
    if (!velkaOnPostgres()) return open(serverFolder() + "/eastvale.db");
    auto t = std::make_unique<rt::db::Transaction>();
    velka::setServerLogin(*t, role_->name(), role_->password());
    if (t->connect() != 0) {
      ADD_FAILURE() << t->SQLErrText.toStdString();
      return nullptr;
    }
    return t;
  }

  // Opens the selector; the source-user dialog signs on (or is cancelled).
  w_missreport* openSelector(bool signOn = true) {
    // Registered before the selector opens, because the sign-on dialog comes up during that open.
    // The flag is captured by value: the handler stays with `ui` after this function has returned,
    // when a reference to the parameter would dangle.
    ui->onOpen("w_user", [this, signOn](rt::Window& w) {
      auto& u = static_cast<dataload::w_user&>(w);
      if (!signOn) {
        u.cb_cancel->press();
        return;
      }
      EXPECT_TRUE(u.ddlb_user->choose(sourceUser_));
      u.sle_pass->enterText(password_);
      EXPECT_TRUE(u.cb_ok->press());
    });
    EXPECT_EQ(rt::app().open("w_missreport"), 1);
    rt::processEvents();
    return static_cast<w_missreport*>(rt::app().window("w_missreport"));
  }

  // Presses Show and lets the report window build its report.
  w_report* show(w_missreport& m) {
    // The report window builds its report from events, so these are processed before the lookup.
    // The result is null when no report opened.
    EXPECT_TRUE(m.cb_show->press());
    rt::processEvents();
    return static_cast<w_report*>(rt::app().window("w_report"));
  }

  // The rows of the report, each its columns' texts joined by "|".
  static QStringList rows(const w_report& r, const std::vector<int>& columns) {
    QStringList out;
    for (long i = 1; i <= r.dw_1->rowCount(); ++i) {
      QStringList cells;
      for (int c : columns) cells << r.dw_1->itemText(i, c);
      out << cells.join("|");
    }
    return out;
  }
  // The texts of the items named `name` on the report's pages, in order.
  static QStringList texts(w_report& r, const QString& name) {
    QStringList out;
    const auto& pages = r.dw_1->pages();
    for (int p = 0; p < pages.pageCount(); ++p)
      for (const auto& e : pages.page(p).elements)
        if (e.name == name) out << e.text;
    return out;
  }

  // Stays null on SQLite, where the source is a file. There the two defaults below are used as
  // they stand; on PostgreSQL SetUp replaces both.
  std::unique_ptr<testdb::PgRole> role_;
  QString sourceUser_ = "EASTVALE";
  QString password_ = "any";
};

TEST_P(StatusReports, OpensSignedOnInVelkaModeWithTheLatestYear) {
  w_missreport* m = openSelector();
  ASSERT_TRUE(m);
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  EXPECT_TRUE(m->rb_tavo->isEnabled());
  EXPECT_TRUE(m->rb_velka->isChecked());
  EXPECT_TRUE(m->rb_incomplete->isChecked());
  EXPECT_EQ(m->ddlb_yr->text(), "2010-11");
  EXPECT_EQ(m->ddlb_yr->totalItems(), 2);
  EXPECT_EQ(m->st_mess->text(), "Select academic year");
  ASSERT_TRUE(g().tran_sorcl && g().tran_sorcl->isConnected());

  // The TAVO mode lists the source's years and its own report names.
  ASSERT_TRUE(m->rb_tlog->press());
  // The transfer log was chosen just before and does not exist in TAVO mode, so the selection has
  // to fall back to the incomplete-records report instead of staying on a disabled button.
  ASSERT_TRUE(m->rb_tavo->press());
  EXPECT_EQ(m->rb_status->text(), "I&mport status");
  EXPECT_FALSE(m->rb_tlog->isEnabled());
  EXPECT_FALSE(m->rb_list->isEnabled());
  EXPECT_TRUE(m->rb_incomplete->isChecked());
  EXPECT_EQ(m->ddlb_yr->totalItems(), 1);
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();

  // Close ends the source connection.
  ASSERT_TRUE(m->cb_close->press());
  // The selector's close also clears the shared pointer, so nothing can go on using the ended
  // connection.
  EXPECT_FALSE(g().tran_sorcl);
}

TEST_P(StatusReports, ACancelledSignOnConnectsNothingAndLeavesTavoDisabled) {
  w_missreport* m = openSelector(false);
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->rb_tavo->isEnabled());
  // Both outcomes are accepted, no transaction at all or one that never connected. After the
  // window closes, the pointer itself has to be null.
  EXPECT_TRUE(!g().tran_sorcl || !g().tran_sorcl->isConnected());
  EXPECT_EQ(m->ddlb_yr->text(), "2010-11");
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  // Closing it any way ends what the window holds.
  m->closeWindow();
  EXPECT_FALSE(g().tran_sorcl);
}

TEST_P(StatusReports, ShowWithoutAYearSaysSoExceptForTheWholeTransferLog) {
  w_missreport* m = openSelector();
  ASSERT_TRUE(m);
  // Blanks alone count as no year, so the text is judged after trimming.
  m->ddlb_yr->setText("   ");
  EXPECT_TRUE(m->cb_show->press());
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, "VELKA - Select year");
  EXPECT_EQ(ui->last().text, "Year not specified !");
  EXPECT_FALSE(rt::app().isOpen("w_report"));
  // The first choice of the transfer log shows All checked: every year.
  ASSERT_TRUE(m->rb_tlog->press());
  EXPECT_TRUE(m->cbx_allyr->isVisibleTo(m));
  EXPECT_TRUE(m->cbx_allyr->isChecked());
  // With All checked the year list is disabled, and the blank text still in it no longer stops the
  // report.
  EXPECT_FALSE(m->ddlb_yr->isEnabled());
  w_report* r = show(*m);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->openParameter(), 5);
  EXPECT_EQ(r->dw_1->dataObject(), "dw_rpt_transferlog");
}

// One pass of the table test below: which mode and option to choose, what to answer when asked,
// and what the report must then show.
struct ReportCase {
  const char* name;
  bool tavo;
  const char* option;  // incomplete, status, tlog, tlogyear, list
  // Replies for the message box that some reports ask first. They are queued before Show is
  // pressed; an empty list also means that no box may appear.
  std::vector<int> answers;
  const char* layout;
  std::vector<int> columns;
  bool ordered;     // the layout's sort decides the order
  bool yearShown;   // the header shows the year retrieved
  QStringList rows;
  QStringList totals;  // texts of the items named "total", page order
};

// In TransferStatusPerDistrict the two tables EASTVALE transferred on 2 May at the same time
// become one row, so it has two rows and WESTBURY one, while the total is 2. TransferLogAllYears
// puts the newer year first and, within a district, codes before school data.
const std::vector<ReportCase> kReports = {
    {"TavoIncomplete", true, "incomplete", {}, "dw_rpt_miss_tavorecords", {1, 2, 3}, true, true,
     {"EASTVALE|NORTH|0100002", "EASTVALE|SOUTH|0200003", "EASTVALE|SOUTH|0200004"},
     {"1", "2"}},
    {"VelkaIncomplete", false, "incomplete", {}, "dw_rpt_miss_records", {1, 2, 3}, true, true,
     {"EASTVALE|NORTH|23010100002", "EASTVALE|SOUTH|23010200003", "EASTVALE|SOUTH|23010200004"},
     {"1", "2"}},
    {"TransferStatusDetailed", false, "status", {1}, "dw_rpt_transfer_status", {1, 3, 4, 6, 8}, false, false,
     {"2301|clerk|KEYVAR|6|Success", "2301||MASTER|5|Failure", "2301|clerk|DISTRICT|1|Success",
      "2302|other|KEYVAR|1|Success", "2302|other|MASTER|1|Success"},
     {"2", "2"}},
    {"TransferStatusPerDistrict", false, "status", {2}, "dw_rpt_transfer_status_pomrel",
     {1, 3, 4}, false, false,
     {"2301|02-May-2011|EASTVALE", "2301|03-May-2011|EASTVALE", "2302|04-May-2011|WESTBURY"},
     {"2"}},
    {"TransferLogAllYears", false, "tlog", {}, "dw_rpt_transferlog", {3, 1, 4, 8}, true, false,
     {"2010-11|2301|Codes|Failure", "2010-11|2301|School data|Success",
      "2010-11|2302|School data|Success", "2009-10|2301|School data|Success"},
     {}},
    {"TransferLogOfTheYear", false, "tlogyear", {}, "dw_rpt_transferlogbyyr", {1, 3}, true, true,
     {"2301|Codes", "2301|School data", "2302|School data"},
     {}},
    {"DistrictsHavingData", false, "list", {}, "dw_distlist_havingdata", {1, 2, 3}, true, true,
     {"2301|EASTVALE|EASTLAND", "2302|WESTBURY|EASTLAND"},
     {"2"}},
};

TEST_P(StatusReports, EachReportShowsItsRowsAndTotals) {
  // One selector serves all cases, so each case also starts from the mode and option that the one
  // before it left behind.
  for (const ReportCase& c : kReports) {
    SCOPED_TRACE(c.name);
    ui->boxes.clear();
    // Opened on the first pass only. Later passes keep the window and the source connection it
    // signed on.
    w_missreport* m = rt::app().window("w_missreport")
                          ? static_cast<w_missreport*>(rt::app().window("w_missreport"))
                          : openSelector();
    ASSERT_TRUE(m);
    ASSERT_TRUE((c.tavo ? m->rb_tavo : m->rb_velka)->press());
    const QString option = c.option;
    if (option == "incomplete") m->rb_incomplete->press();
    if (option == "status") m->rb_status->press();
    if (option == "list") m->rb_list->press();
    if (option == "tlog" || option == "tlogyear") {
      // A click toggles the box, so its state is read first. The preceding case leaves All
      // checked, and it has to be cleared here for the report of a single year.
      m->rb_tlog->press();
      if (option == "tlogyear" && m->cbx_allyr->isChecked()) m->cbx_allyr->click();
    }
    if (option == "tlog" && !m->cbx_allyr->isChecked()) m->cbx_allyr->click();
    // The blanks around the year have to be trimmed: the header is expected to show "2010-11"
    // exactly. With All checked this text has no effect, and the 2009-10 row appears as well.
    m->ddlb_yr->setText(" 2010-11 ");
    for (int a : c.answers) ui->answers.push_back(a);
    w_report* r = show(*m);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->dw_1->dataObject(), c.layout);
    EXPECT_EQ(r->microHelp(), "Ready");
    EXPECT_TRUE(r->dw_1->isPreview());
    EXPECT_EQ(r->dw_1->zoom(), 100);
    QStringList shown = rows(*r, c.columns);
    QStringList expected = c.rows;
    // Where the layout fixes no order, both lists are sorted, so the order does not matter but a
    // missing or doubled row still fails.
    if (!c.ordered) {
      shown.sort();
      expected.sort();
    }
    EXPECT_EQ(shown, expected) << shown.join("  ").toStdString();
    EXPECT_EQ(texts(*r, "total"), c.totals);
    if (!c.answers.empty()) {
      ASSERT_FALSE(ui->boxes.empty());
      EXPECT_EQ(ui->boxes[0].title, "Reports");
      EXPECT_EQ(ui->boxes[0].defaultButton, 2);
    } else {
      EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
    }
    if (c.yearShown) {
      EXPECT_EQ(texts(*r, "year"), QStringList{"2010-11"});
    }
    // Closed before the next pass, so that the window found by the next show() is the one it
    // opened.
    r->closeWindow();
  }
}

TEST_P(StatusReports, EachBlockIsOneGroupWhateverOrderTheRowsComeIn) {
  // A further incomplete school of North, stored after South's: the rows
  // come with the blocks interleaved.
  auto s = source();
  ASSERT_TRUE(s);
  // Everything about this school is filled in except RurUrb, which is 9 where the other schools
  // have 1; that alone makes it incomplete.
  ASSERT_EQ(s->execute("Insert Into Tavo2k_Master (SchCode, Ac_Year, SchName, SchCat, SchMgt, "
                       "RurUrb, ClRooms, TchPosn, ParaPosn) Values ('0100006', '2010-11', "
                       "'Late', 1, 1, 9, 4, 2, 0)"),
            0)
      << s->SQLErrText.toStdString();
  ASSERT_EQ(s->execute("Insert Into Tavo2k_EnrCentXam (SchCode, Ac_Year, C1GB) Values "
                       "('0100006', '2010-11', 3)"),
            0);
  ASSERT_EQ(s->commit(), 0);
  // On VELKA's side the school has only this row and none in the other three tables, and it still
  // has to be listed.
  runVelka("Insert Into VELKA_KEYVAR (SchCd, Ac_Year, DistName, BlkCd, SchName, SchCat, SchMgt, "
           "RurUrb) Values ('23010100006', '2010-11', 'EASTVALE', '230101', 'Late', 1, 1, 9)");
  struct Case {
    const char* name;
    bool tavo;
    QStringList rows;
  };
  const Case cases[] = {
      {"Tavo", true,
       {"EASTVALE|NORTH|0100002", "EASTVALE|NORTH|0100006", "EASTVALE|SOUTH|0200003",
        "EASTVALE|SOUTH|0200004"}},
      {"Velka", false,
       {"EASTVALE|NORTH|23010100002", "EASTVALE|NORTH|23010100006", "EASTVALE|SOUTH|23010200003",
        "EASTVALE|SOUTH|23010200004"}},
  };
  w_missreport* m = openSelector();
  ASSERT_TRUE(m);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE((c.tavo ? m->rb_tavo : m->rb_velka)->press());
    ASSERT_TRUE(m->rb_incomplete->press());
    m->ddlb_yr->setText("2010-11");
    w_report* r = show(*m);
    ASSERT_TRUE(r);
    EXPECT_EQ(rows(*r, {1, 2, 3}), c.rows);
    // In stored order the blocks run North, South, South, North. A report that began a group at
    // each change of block would give the totals 1, 2, 1 instead of 2, 2.
    EXPECT_EQ(texts(*r, "total"), (QStringList{"2", "2"}));
    r->closeWindow();
  }
}

TEST_P(StatusReports, ADistrictsReportKeepsItsSourceAfterTheSelectorCloses) {
  w_missreport* m = openSelector();
  ASSERT_TRUE(m);
  ASSERT_TRUE(m->rb_tavo->press());
  ASSERT_TRUE(m->rb_incomplete->press());
  w_report* r = show(*m);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->dw_1->dataObject(), "dw_rpt_miss_tavorecords");
  // Remembered so that the second retrieval, after the selector has gone, can be held against the
  // first. The check that it is above 0 keeps two empty reports from passing as equal.
  const long shown = r->rows;
  ASSERT_GT(shown, 0);
  ASSERT_TRUE(m->cb_close->press());
  rt::processEvents();
  EXPECT_FALSE(g().tran_sorcl);
  // Shown again, the report reads the district it was opened on.
  ui->boxes.clear();
  // The shared source pointer is null by now, so this retrieval works only if the report holds a
  // connection of its own to the district.
  ASSERT_EQ(r->triggerEvent("ue_view_report"), 1);
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  EXPECT_EQ(r->rows, shown);
  r->closeWindow();
}

TEST_P(StatusReports, TheImportStatusIsRebuiltInOneUnitOfWork) {
  // The rebuild replaces the rows of its own year: EARLIER must go, while the row of 2009-10 must
  // stay.
  runVelka("Insert Into VELKA_IMPORTSTATUS Values ('2010-11', 'EARLIER', 9, 9)");
  runVelka("Insert Into VELKA_IMPORTSTATUS Values ('2009-10', 'KEPT', 1, 1)");
  w_missreport* m = openSelector();
  ASSERT_TRUE(m);
  ASSERT_TRUE(m->rb_tavo->press());
  ASSERT_TRUE(m->rb_status->press());
  w_report* r = show(*m);
  ASSERT_TRUE(r);
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  EXPECT_EQ(r->dw_1->dataObject(), "dw_rpt_import_status");
  QStringList shown = rows(*r, {2, 3, 4, 5});
  shown.sort();
  // These come from EASTVALE's transfer rows, with the table's prefix dropped: VELKA_MASTER,
  // stored with 6 and 5, reads MASTER|5|1. WESTBURY's rows of the same year are left out. Three in
  // total also shows that EARLIER is gone.
  EXPECT_EQ(shown, (QStringList{"DISTRICT|1|0|EASTVALE", "KEYVAR|6|0|EASTVALE",
                                "MASTER|5|1|EASTVALE"}));
  EXPECT_EQ(texts(*r, "total"), QStringList{"3"});
  EXPECT_EQ(texts(*r, "ac_year"), QStringList{"2010-11"});
  EXPECT_EQ(listVelka("Select Tbl_Name From VELKA_IMPORTSTATUS Where Ac_Year = '2009-10'"),
            QStringList{"KEPT"});
  r->closeWindow();

  // A year the district transferred nothing of: no rows, and the header's
  // year, the first row's, is empty as the district name is.
  m->ddlb_yr->setText("2008-09");
  r = show(*m);
  ASSERT_TRUE(r);
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  EXPECT_EQ(r->dw_1->rowCount(), 0);
  EXPECT_EQ(texts(*r, "ac_year"), QStringList{""});
  EXPECT_EQ(texts(*r, "tavo2k_district_distname"), QStringList{""});
  EXPECT_EQ(texts(*r, "total"), QStringList{"0"});
  r->closeWindow();

  // A source whose district table gives no code: the message says why, no
  // report opens, and the year's rows stay as they were.
  m->ddlb_yr->setText("2010-11");
  struct Fault {
    const char* name;
    const char* sql;
    const char* text;
  };
  // The order matters: the first fault empties the code of the district row and the second deletes
  // that row. The other way round, the update would find no row to change.
  const Fault faults[] = {
      {"NotMatchedYet", "Update Tavo2k_District Set DistCd = Null",
       "Error in TAVO district table : the source's district has no code yet. Run the district "
       "match on it first (Data - Transfer data from TAVO; a source user through \"from "
       "Oracle\")."},
      {"NoDistrict", "Delete From Tavo2k_District",
       "Error in TAVO district table : the source holds no district."},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    auto s = source();
    ASSERT_EQ(s->execute(f.sql), 0);
    // Committed, because the selector reads the source through another session and would still see
    // the old district.
    ASSERT_EQ(s->commit(), 0);
    ui->boxes.clear();
    EXPECT_TRUE(m->cb_show->press());
    rt::processEvents();
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->last().title, "VELKA - Check import status");
    EXPECT_EQ(ui->last().text, f.text);
    EXPECT_FALSE(rt::app().isOpen("w_report"));
    // The rows of the successful rebuild above must all be there, so a failed rebuild may not
    // leave the year emptied or half filled.
    QStringList kept =
        listVelka("Select Tbl_Name From VELKA_IMPORTSTATUS Where Ac_Year = '2010-11'");
    kept.sort();
    EXPECT_EQ(kept, (QStringList{"DISTRICT", "KEYVAR", "MASTER"}));
    // Both buttons have to work again after the failure, or the operator could neither try again
    // nor leave.
    EXPECT_TRUE(m->cb_show->isEnabled());
    EXPECT_TRUE(m->cb_close->isEnabled());
  }
}

TEST_P(StatusReports, AFailedRetrieveSaysWhy) {
  w_missreport* m = openSelector();
  ASSERT_TRUE(m);
  // Dropped after the selector has opened and signed on, so only the report's own retrieval can
  // fail.
  runVelka("Drop Table VELKA_BLDEQP");
  w_report* r = show(*m);
  // The window opens although its report could not be read, and the one message gives the engine's
  // reason.
  ASSERT_TRUE(r) << ui->texts().join(" / ").toStdString();
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, "Reports");
  EXPECT_TRUE(ui->last().text.startsWith("The report could not be read:"));
  // Compared without regard to case: PostgreSQL folds an unquoted name to lower case, while SQLite
  // repeats it as the statement wrote it.
  EXPECT_TRUE(ui->last().text.contains("velka_bldeqp", Qt::CaseInsensitive))
      << ui->last().text.toStdString();
  EXPECT_EQ(r->microHelp(), "Ready");
}

VELKA_ON_EITHER_VELKA(StatusReports);

}  // namespace
}  // namespace velka::test
