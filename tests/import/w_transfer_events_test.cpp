// The transfer window's second driver, its connect event and its two
// further window functions, raised and called by name on the real window,
// with the state database on SQLite and on PostgreSQL.
#include "import/source_distlist.h"
#include "import/w_transfer.h"

#include "runtime/app.h"
#include "runtime/settings.h"
#include "shared/globals.h"
#include "tests/import/import_fixture.h"
#include "tools/sample/sample.h"

namespace velka::test {
namespace {

using dataload::w_transfer;

class TransferEvents : public EitherVelka {
 protected:
  QStringList processRows() {
    return listVelka("Select Process_Id || '/' || Ac_Year || '/' || Data_Modified From "
                     "VELKA_R_PROCESS Order By Process_Id");
  }
  static long long result(w_transfer& t, const char* function) {
    bool found = false;
    const rt::Arg r = t.callFunction(function, {}, &found);
    EXPECT_TRUE(found) << function;
    return rt::resultInt(r);
  }
};

TEST_P(TransferEvents, TransferEventMovesTheDistrictAndMarksTheYearForCompilation) {
  openTransfer([&](w_transfer& t) {
    ASSERT_TRUE(t.ddlb_yr->choose("2010-11"));
    ui->answers = {1};
    velka::g().totpipe = 0;
    velka::g().pipecounter = 7;  // left by an earlier run
    ASSERT_EQ(t.triggerEvent("ue_transfer"), 1);
    EXPECT_EQ(ui->last().title, "VELKA - Transfer data");
    EXPECT_EQ(ui->last().text, "Data transfer completed successfully.");
    // The progress counts the run's own pipelines out of those it starts.
    EXPECT_GT(velka::g().totpipe, 0);
    EXPECT_EQ(velka::g().pipecounter, velka::g().totpipe);
    EXPECT_EQ(t.st_mess->text(), "Data transfer completed successfully");
    EXPECT_EQ(t.lb_yr->items(), QStringList{"2010-11"});
    EXPECT_TRUE(t.isEnabled());
    EXPECT_TRUE(t.cb_close->isEnabled());
    EXPECT_TRUE(t.ddlb_yr->isEnabled());
    EXPECT_TRUE(t.isfilename.isEmpty());  // no log file of its own

    // Again: the data exist, the operator overwrites them.
    ui->answers = {1, 1};
    ASSERT_EQ(t.triggerEvent("ue_transfer"), 1);
    EXPECT_EQ(ui->last().text, "Data transfer completed successfully.");
    EXPECT_EQ(t.lb_yr->items(), QStringList{"2010-11"});
  });
  EXPECT_EQ(countVelka("VELKA_KEYVAR", "DistCd = '2301' And Ac_Year = '2010-11'"), "20");
  EXPECT_EQ(processRows(), (QStringList{"1/2010-11/1", "2/2010-11/1"}));
  EXPECT_EQ(listVelka("Select Entity || '/' || Status From VELKA_TRANSFERLOG Where Turn = 2 "
                      "Order By Entity"),
            (QStringList{"1/0", "2/0", "3/0"}));
  EXPECT_EQ(listVelka("Select Status || '/' || Message From VELKA_PROCESSLOG Order By Seq"),
            (QStringList{"0/Data transferred sucessfully", "0/Data transferred sucessfully"}));
}

TEST_P(TransferEvents, TransferEventReportsARunWithFailedTables) {
  runVelka("Drop Table VELKA_POPULATION");
  runVelka("Insert Into VELKA_R_PROCESS (Process_Id, Ac_Year, Data_Modified) Values (1, '2010-11', 0)");
  openTransfer([&](w_transfer& t) {
    ASSERT_TRUE(t.ddlb_yr->choose("2010-11"));
    ui->answers = {1};
    t.triggerEvent("ue_transfer");
    EXPECT_EQ(t.st_mess->text(), "Data transfer completed with errors");
    EXPECT_TRUE(ui->last().text.startsWith("Data transfer completed with errors (1 table(s) failed"))
        << ui->last().text.toStdString();
  });
  EXPECT_EQ(readVelka("Select Status || '/' || Message From VELKA_PROCESSLOG"),
            "1/Data transferred with errors");
  EXPECT_EQ(readVelka("Select Status From VELKA_TRANSFERLOG Where Entity = 2"), "1");
  // A row that existed is marked; the other is added.
  EXPECT_EQ(processRows(), (QStringList{"1/2010-11/1", "2/2010-11/1"}));
}

struct Refusal {
  const char* name;
  std::function<void(w_transfer&)> prepare;
  std::vector<int> answers;
  const char* title;
  const char* text;  // the last message begins so
  const char* status;  // st_mess afterwards, nullptr for not looked at
};

class TransferEventRefusal : public EitherVelkaCase<Refusal> {};

const std::vector<Refusal> kRefusals = {
    {"NoYear", [](w_transfer&) {}, {}, "VELKA - Select year",
     "Academic year not specified !", nullptr},
    {"NoDistrictCode",
     [](w_transfer& t) {
       t.ddlb_yr->choose("2010-11");
       t.sle_distcd->setText("");
     },
     {}, "VELKA - Transfer data", "The district's VELKA code or the date of transfer is not known",
     nullptr},
    {"NoDate",
     [](w_transfer& t) {
       t.ddlb_yr->choose("2010-11");
       t.sle_date->setText(" ");
     },
     {}, "VELKA - Transfer data", "The district's VELKA code or the date of transfer is not known",
     nullptr},
    {"FailedCount",
     [](w_transfer& t) { t.ddlb_yr->choose("2010-11"); },
     {}, "VELKA - Transfer data", "Error in counting the data already in the database : ", nullptr},
    {"Declined",
     [](w_transfer& t) { t.ddlb_yr->choose("2010-11"); },
     {2}, "VELKA - Transfer data", "Are you sure to transfer data from user", "Transfer failed"},
};

TEST_P(TransferEventRefusal, NothingIsWritten) {
  const Refusal& c = param();
  openTransfer([&](w_transfer& t) {
    if (QString(c.name) == "FailedCount") runVelka("Drop Table VELKA_MASTER");
    c.prepare(t);
    ui->boxes.clear();
    ui->answers.assign(c.answers.begin(), c.answers.end());
    ASSERT_EQ(t.triggerEvent("ue_transfer"), 1);
    ASSERT_FALSE(ui->boxes.empty());
    EXPECT_EQ(ui->last().title, c.title);
    EXPECT_TRUE(ui->last().text.startsWith(c.text)) << ui->last().text.toStdString();
    if (c.status) {
      EXPECT_EQ(t.st_mess->text(), c.status);
    }
    EXPECT_TRUE(t.isEnabled());
  });
  EXPECT_EQ(readVelka("Select Count(*) From VELKA_BLOCK"), "0");
  EXPECT_EQ(readVelka("Select Count(*) From VELKA_R_PROCESS"), "0");
  EXPECT_EQ(readVelka("Select Count(*) From VELKA_PROCESSLOG"), "0");
}

VELKA_CASES_ON_EITHER_VELKA(TransferEventRefusal, kRefusals);

TEST_P(TransferEvents, ConnectEventSignsOnAsTheSourceLogin) {
  openTransfer([&](w_transfer& t) {
    // A login of the server cnt_string names, whatever gi_sourcedb says.
    const QString login = velkaOnPostgres() ? g().usr_name : QString("eastvale");
    EXPECT_EQ(g().gi_sourcedb, 0);
    g().guser = login;
    ASSERT_EQ(t.triggerEvent("Ue_Connect"), 1);
    EXPECT_EQ(t.st_mess->text(), "Connected successfully");
    ASSERT_TRUE(g().tran_sorcl->isConnected());
    EXPECT_EQ(g().tran_sorcl->LogID, login);

    g().guser = "nobody";
    ASSERT_EQ(t.triggerEvent("ue_connect"), 1);
    EXPECT_EQ(ui->last().title, "VELKA - Connect to oracle");
    EXPECT_TRUE(ui->last().text.startsWith("Error in oracle connection : "));
    EXPECT_EQ(t.st_mess->text(), "Failed to connect to oracle");
    EXPECT_FALSE(t.cb_create->isEnabled());
  });
}

// A district source user signed on as the source-user window leaves it:
// connected, its password forgotten (on PostgreSQL a role that the server
// asks for its password; the embedded engine has none).
class SignedOnSource : public TransferEvents {
 protected:
  void SetUp() override {
    TransferEvents::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!velkaOnPostgres()) {
      user_ = "eastvale";
      return;
    }
    server_ = testdb::PgServer::fromEnvironment();
    role_ = std::make_unique<testdb::PgRole>(*server_);
    ASSERT_TRUE(role_->error().empty()) << role_->error();
    user_ = role_->name();
    rt::db::Transaction t;
    setServerLogin(t, user_, role_->password());
    ASSERT_EQ(t.connect(), 0) << t.SQLErrText.toStdString();
    sample::TavoOptions o;
    o.schools = 20;
    ASSERT_EQ(sample::writeTavo(t, o), 0) << t.SQLErrText.toStdString();
  }
  void TearDown() override {
    TransferEvents::TearDown();
    role_.reset();
  }
  // Signs the source user on, as the district match's road to a source on
  // the server does, and gives its district the VELKA code.
  rt::db::Transaction* signOn() {
    if (velkaOnPostgres())  // over TCP the test server checks passwords
      rt::settings::setValue("Servers/" + g().cnt_string + "/Host", server_->tcpHost);
    g().gi_sourcedb = 1;  // the pipelines of a source on the server
    g().guser = user_;
    rt::db::Transaction& s = newSourceTransaction();
    setServerLogin(s, user_, role_ ? role_->password() : QString());
    EXPECT_EQ(s.connect(), 0) << s.SQLErrText.toStdString();
    s.LogPass.clear();
    // What the district match does to a source it connects: the schema
    // brought up to date, the district's VELKA code written into it.
    for (const QString& statement : dataload::alterDbStatements()) s.executeImmediate(statement);
    EXPECT_EQ(s.execute("Update Tavo2k_District Set DistCd = '2301'"), 0);
    s.commit();
    return &s;
  }
  std::optional<testdb::PgServer> server_;
  std::unique_ptr<testdb::PgRole> role_;
  QString user_;
};

// Fault mended: the connect event replaced the signed-on source user with a
// login it could not make, having no password to give.
TEST_P(SignedOnSource, ConnectEventKeepsTheSignedOnUserAndSaysWhyItCannotSignOnItself) {
  openTransfer([&](w_transfer& t) {
    rt::db::Transaction* signedOn = signOn();
    ASSERT_EQ(t.triggerEvent("ue_connect"), 1);
    EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
    EXPECT_EQ(t.st_mess->text(), "Connected successfully");
    EXPECT_EQ(g().tran_sorcl.get(), signedOn);
    ASSERT_TRUE(signedOn->isConnected());

    // The transfer reads the source the event connected.
    ASSERT_TRUE(t.ddlb_yr->choose("2010-11"));
    ui->answers = {1};
    ASSERT_EQ(t.triggerEvent("ue_transfer"), 1);
    EXPECT_EQ(ui->last().text, "Data transfer completed successfully.")
        << t.lb_1->items().filter("Reason").join(" | ").toStdString();
    EXPECT_EQ(g().tran_sorcl.get(), signedOn);

    if (!velkaOnPostgres()) return;
    // Signed off, the user cannot be signed on again without its password.
    dropSourceTransaction();
    ASSERT_EQ(t.triggerEvent("ue_connect"), 1);
    EXPECT_EQ(ui->last().title, "VELKA - Connect to oracle");
    EXPECT_TRUE(ui->last().text.startsWith("Error in oracle connection : "));
    EXPECT_TRUE(ui->last().text.endsWith("\rThe password of the source user \"" + user_ +
                                         "\" is not kept: the source user signs on in the "
                                         "Connection window, which the district match opens "
                                         "for a source on the server."))
        << ui->last().text.toStdString();
    EXPECT_EQ(t.st_mess->text(), "Failed to connect to oracle");
    EXPECT_FALSE(t.cb_create->isEnabled());
  });
  EXPECT_EQ(countVelka("VELKA_KEYVAR", "DistCd = '2301' And Ac_Year = '2010-11'"),
            velkaOnPostgres() ? "20" : "300");
}

VELKA_ON_EITHER_VELKA(SignedOnSource);

// Fault mended: the district's code is its own, found by the source's
// district name; other districts' rows keep theirs.
TEST_P(TransferEvents, UpdateCodesPrefixesOnlyTheDistrictsOwnCodes) {
  runVelka("Insert Into VELKA_DISTRICT (DistCd, DistName) Values ('23XX', 'EASTVALE')");
  runVelka("Insert Into VELKA_DISTRICT (DistCd, DistName) Values ('2302', 'RIVERTON')");
  for (const char* code : {"01", "02  ", "230201", "230202"})
    runVelka("Insert Into VELKA_BLOCK (BlkCd) Values (?)", {code});
  for (const char* code : {"01001", "02002", "230201001"})
    runVelka("Insert Into VELKA_VILLAGE (VilCd) Values (?)", {code});
  openTransfer([&](w_transfer& t) {
    EXPECT_EQ(result(t, "wf_update_codes"), 0);
    EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
    // Nothing more to prefix the second time.
    EXPECT_EQ(result(t, "WF_UPDATE_CODES"), 0);
  });
  EXPECT_EQ(listVelka("Select DistCd || DistName From VELKA_DISTRICT Order By DistCd"),
            (QStringList{"2301EASTVALE", "2302RIVERTON"}));
  EXPECT_EQ(listVelka("Select BlkCd From VELKA_BLOCK Order By BlkCd"),
            (QStringList{"230101", "230102", "230201", "230202"}));
  EXPECT_EQ(listVelka("Select VilCd From VELKA_VILLAGE Order By VilCd"),
            (QStringList{"230101001", "230102002", "230201001"}));
}

TEST_P(TransferEvents, UpdateCodesStopsWithoutTheDistrictsCode) {
  runVelka("Insert Into VELKA_BLOCK (BlkCd) Values ('01')");
  openTransfer([&](w_transfer& t) {
    runVelka("Update VELKA_DISTLIST Set DistName = 'EAST VALE' Where DistCd = '2301'");
    EXPECT_EQ(result(t, "wf_update_codes"), 1);
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->last().title, "VELKA - Update codes");
    EXPECT_TRUE(ui->last().text.contains("District name does not exist in district list"));
  });
  EXPECT_EQ(listVelka("Select BlkCd From VELKA_BLOCK"), QStringList{"01"});
}

TEST_P(TransferEvents, CheckCompiledCountsTheFlaggedRowsOfTheYear) {
  openTransfer([&](w_transfer& t) {
    // No row flagged: master rows 1, the other tables' rows 0.
    for (const char* table : {"Tavo2k_Teacher", "Tavo2k_EnrCentXam", "Tavo2k_Incentives",
                              "Tavo2k_EnrolAge", "Tavo2k_Disability", "Tavo2k_EnrolAge2"}) {
      auto s = open(exportFile());
      s->execute(QString("Update ") + table + " Set ChkBit = 0");  // where the source has it
      s->commit();
    }
    run(exportFile(), "Update Tavo2k_Master Set ChkBit = 1");
    t.ddlb_yr->setText(" 2010-11 ");
    EXPECT_EQ(result(t, "wf_checkcompiled"), 0);
    EXPECT_EQ(t.ddlb_yr->text(), "2010-11");
    run(exportFile(), "Update Tavo2k_Teacher Set ChkBit = 1 Where Ac_Year = '2010-11'");
    EXPECT_EQ(result(t, "wf_checkcompiled"), 1);
    run(exportFile(), "Update Tavo2k_Master Set ChkBit = 0 Where Ac_Year = '2008-09'");
    t.ddlb_yr->setText("2008-09");
    EXPECT_EQ(result(t, "wf_checkcompiled"), 1);
    t.ddlb_yr->setText("1999-00");
    EXPECT_EQ(result(t, "wf_checkcompiled"), 0);
  });
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
}

TEST_P(TransferEvents, DeletionFunctionsRemoveOnlyTheDistrictsYear) {
  openTransfer([&](w_transfer& t) { transfer(t, "2010-11"); });
  runVelka("Insert Into VELKA_KEYVAR (SchCd, Ac_Year, DistCd) Values ('23020100101', '2010-11', '2302')");
  ASSERT_NE(countVelka("VELKA_VILMASTER", "Substr(VilCd, 1, 4) = '2301'"), "0");
  for (const char* f : {"f_delete_report", "f_delete_village", "f_delete_district_transfer"})
    EXPECT_EQ(rt::resultInt(rt::app().call(f, {QString("2301"), QString("2010-11")})), 0) << f;
  EXPECT_EQ(countVelka("VELKA_KEYVAR", "Substr(SchCd, 1, 4) = '2301'"), "0");
  EXPECT_EQ(countVelka("VELKA_MASTER", "Substr(SchCd, 1, 4) = '2301'"), "0");
  EXPECT_EQ(countVelka("VELKA_VILMASTER", "Substr(VilCd, 1, 4) = '2301'"), "0");
  EXPECT_EQ(countVelka("VELKA_KEYVAR", "DistCd = '2302'"), "1");
  // The transfer's own records stay.
  EXPECT_NE(countVelka("VELKA_CHECK"), "0");
}

VELKA_ON_EITHER_VELKA(TransferEvents);

}  // namespace
}  // namespace velka::test
