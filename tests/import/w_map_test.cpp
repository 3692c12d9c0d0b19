// The district match, end to end through the real window and real
// databases: the state database and source users are SQLite files of the
// server folder, the district export is reached through ODBC.
#include "import/w_map.h"
#include "import/w_user.h"

#include <unistd.h>

#include "runtime/app.h"
#include "shared/globals.h"
#include "tests/import/import_fixture.h"
#include "tools/sample/sample.h"

namespace velka::test {
namespace {

using dataload::w_map;

// The window runs its match while it opens, so a test must put the export, the VELKA tables and
// g() into the state it needs before it calls openMap. The script then looks at a finished run,
// including the message boxes that run raised.
class DistrictMatch : public ImportFixture {
 protected:
  // Opens w_map; `script` runs once the window's run is over, then the
  // window is closed by the operator's Close unless the script left it.
  void openMap(std::function<void(w_map&)> script) {
    // The hook has to be registered before open() below. It is called while open() is still
    // running, so capturing the local script by reference holds for the call.
    ui->onOpen("w_map", [&](rt::Window& w) {
      auto& m = static_cast<w_map&>(w);
      script(m);
      // A script that pressed Close or Proceed itself has already left the window, and a second
      // press would act on a closing one.
      if (!m.isClosing()) m.cb_back->press();
    });
    // The script has run by the time open() returns. The check on leftOpen then also covers
    // windows opened from w_map, such as w_transfer after Proceed.
    ASSERT_EQ(rt::app().open("w_map"), 1);
    EXPECT_TRUE(ui->leftOpen.isEmpty());
  }
  // Reads the export file itself, not the window's fields. An empty result means that no code
  // reached the table, which is how the failure tests below show that nothing was written.
  QString sourceCode() { return read(exportFile(), "Select DistCd From Tavo2k_District"); }
};

// The path without any operator choice: the state name EASTLAND gives code 23, the name EASTVALE
// gives 2301, and that district already has group 1. With nothing left to choose, Save and the
// group list are disabled and Proceed has the focus.
TEST_F(DistrictMatch, FoundDistrictWithGroupIsReadyToProceed) {
  openMap([&](w_map& m) {
    EXPECT_TRUE(m.rb_db->isChecked());
    EXPECT_EQ(m.sle_distname->text(), "EASTVALE");
    EXPECT_EQ(m.sle_statname->text(), "EASTLAND");
    EXPECT_EQ(m.sle_statcd->text(), "23");
    EXPECT_EQ(m.sle_distcd->text(), "2301");
    EXPECT_EQ(m.sle_newdistname->text(), "EASTVALE");
    EXPECT_EQ(m.sle_phase->text(), "1");
    EXPECT_TRUE(rt::shown(m.sle_phase));
    EXPECT_EQ(m.st_distlist->text(), "&District list");
    EXPECT_EQ(m.st_mess->text(), "District code selected successfully");
    EXPECT_TRUE(m.cb_next->isEnabled());
    EXPECT_EQ(m.focusedControl(), m.cb_next);
    EXPECT_FALSE(m.cb_save->isEnabled());
    EXPECT_FALSE(m.ddlb_phase->isEnabled());
  });
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  EXPECT_EQ(sourceCode(), "2301");
  // The source's district list holds the state list, and its schema was upgraded.
  EXPECT_EQ(read(exportFile(), "Select Count(*) From Velka_DistList"), "11");
  // The groups are copied along with the codes and names. The count of 11 takes in other states
  // too, as state 23 has eight districts.
  EXPECT_EQ(read(exportFile(), "Select Phase From Velka_DistList Where DistCd = '2303'"), "2");
  // Count of a column skips nulls, so "0" says that the column exists and is unfilled. Without the
  // upgrade the statement would fail for want of the column.
  EXPECT_EQ(read(exportFile(), "Select Count(WorkingSince) From Tavo2k_Teacher"), "0");
  EXPECT_EQ(read(exportFile(), "Select Count(Min610b) From Tavo2k_Dropout"), "0");
}

// Case and blanks differ on both sides, in the export and in VELKA's lists, so folding one side
// alone would not find the match. The export's name is shown trimmed but in its own case, the
// matched name in capitals.
TEST_F(DistrictMatch, NamesMatchWithoutRegardToCaseAndTrailingBlanks) {
  writeExport("  eastvale ", "Eastland  ");
  runVelka("Update VELKA_DISTLIST Set DistName = 'EastVale   ' Where DistCd = '2301'");
  runVelka("Update VELKA_STATLIST Set StatName = 'EASTLAND  ' Where StatCd = '23'");
  openMap([&](w_map& m) {
    EXPECT_EQ(m.sle_distname->text(), "eastvale");
    EXPECT_EQ(m.sle_newdistname->text(), "EASTVALE");
    EXPECT_EQ(m.sle_distcd->text(), "2301");
  });
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  EXPECT_EQ(sourceCode(), "2301");
}

// A blank inside the name counts: "EAST VALE" is not "EASTVALE". Save then writes to two
// databases, the name and code to the export and the group to VELKA.
TEST_F(DistrictMatch, UnknownDistrictOffersTheStateListAndSaveWritesTheChoice) {
  writeExport("EAST VALE", "EASTLAND");
  openMap([&](w_map& m) {
    // This box was raised by the run, before the script began. The count is checked again after
    // the window closes, to show that choosing and saving raised no other.
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->last().title, "VELKA - Select district code");
    EXPECT_EQ(ui->last().text,
              "Error in matching of district name : District name does not exist in district "
              "list \r           Select correct district name from list");
    EXPECT_EQ(m.st_distlist->text(), "&District list of EASTLAND");
    EXPECT_EQ(m.st_mess->text(), "Select correct district name from list or add district");
    EXPECT_TRUE(m.ddlb_distlist->isEnabled());
    EXPECT_EQ(m.ddlb_distlist->totalItems(), 8);  // the state's districts only
    EXPECT_EQ(m.focusedControl(), m.ddlb_distlist);
    EXPECT_FALSE(m.cb_next->isEnabled());

    // RIVERTON has no group yet: the group list is offered.
    ASSERT_TRUE(m.ddlb_distlist->choose("RIVERTON"));
    EXPECT_EQ(m.sle_newdistname->text(), "RIVERTON");
    EXPECT_EQ(m.sle_distcd->text(), "2302");
    // A district without a group has "0" in this field, which is hidden so that the operator does
    // not take it for a group.
    EXPECT_EQ(m.sle_phase->text(), "0");
    EXPECT_FALSE(rt::shown(m.sle_phase));
    EXPECT_TRUE(m.ddlb_phase->isEnabled());
    EXPECT_EQ(m.ddlb_phase->totalItems(), 3);
    // After a choice from the district list no group is preselected, unlike the direct match of a
    // district without a group, where the last one is.
    EXPECT_EQ(m.ddlb_phase->text(), "");
    EXPECT_TRUE(m.cb_save->isEnabled());

    ASSERT_TRUE(m.ddlb_phase->choose("2"));
    // Choosing is not enough for Proceed: the export still holds the unmatched name until Save has
    // written the new one.
    EXPECT_FALSE(m.cb_next->isEnabled());
    EXPECT_EQ(m.focusedControl(), m.cb_save);
    ASSERT_TRUE(m.cb_save->press());
    EXPECT_EQ(m.st_mess->text(), "District name updated successfully");
    EXPECT_TRUE(m.cb_next->isEnabled());
    EXPECT_FALSE(m.cb_save->isEnabled());
  });
  EXPECT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(read(exportFile(), "Select DistName || '/' || DistCd From Tavo2k_District"),
            "RIVERTON/2302");
  EXPECT_EQ(readVelka("Select Phase From VELKA_DISTLIST Where DistCd = '2302'"), "2");
}

// The name matches here, so the run writes code 2302 without Save. What is left open is the group.
TEST_F(DistrictMatch, DistrictWithoutGroupOffersTheGroupsOnceWithTheLastSelected) {
  writeExport("RIVERTON", "EASTLAND");
  openMap([&](w_map& m) {
    EXPECT_EQ(m.sle_phase->text(), "0");
    EXPECT_FALSE(rt::shown(m.sle_phase));
    EXPECT_EQ(m.ddlb_phase->totalItems(), 3);
    EXPECT_EQ(m.ddlb_phase->text(), "3");
    // The selection handling ran for group 3: Save is offered, Proceed waits.
    EXPECT_TRUE(m.cb_save->isEnabled());
    EXPECT_FALSE(m.cb_next->isEnabled());
    EXPECT_EQ(m.focusedControl(), m.ddlb_phase);

    ASSERT_TRUE(m.rb_db->press());  // the run again
    // The second run has to empty the list before filling it, or the three groups would be there
    // twice and the total would be 6.
    EXPECT_EQ(m.ddlb_phase->totalItems(), 3);
  });
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  EXPECT_EQ(sourceCode(), "2302");
}

// With no group to choose there is nothing for Proceed to wait for, so it is enabled although
// RIVERTON has none. The operator is told where groups are added.
TEST_F(DistrictMatch, NoGroupsAtAllIsReportedAndProceedStaysEnabled) {
  writeExport("RIVERTON", "EASTLAND");
  runVelka("Delete From VELKA_DISTPHASE");
  openMap([&](w_map& m) {
    EXPECT_EQ(m.ddlb_phase->totalItems(), 0);
    EXPECT_TRUE(m.ddlb_phase->isEnabled());
    EXPECT_TRUE(m.cb_next->isEnabled());
  });
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, "VELKA - Fetch cursor");
  EXPECT_EQ(ui->last().text,
            "No information exist for phase\rAdd phase using Add district option of Data menu");
}

TEST_F(DistrictMatch, FailedConnectionLeavesTheSourceUntouched) {
  // With gi_sourcedb at 1 the run connects as the user in guser and not to the export file. Both
  // must be set before the window opens, because the run reads them then.
  g().gi_sourcedb = 1;
  g().guser = "nobody";
  openMap([&](w_map& m) {
    EXPECT_TRUE(m.rb_oracle->isChecked());
    EXPECT_EQ(m.st_mess->text(), "Failed to connect to oracle");
    EXPECT_FALSE(m.cb_next->isEnabled());
  });
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, "VELKA - Connect to oracle");
  EXPECT_TRUE(ui->last().text.startsWith("Error in oracle connection : "));
  // Longer than the fixed part means that a reason follows it. The wording of the reason is left
  // open.
  EXPECT_GT(ui->last().text.size(), QString("Error in oracle connection : ").size());
  // The failure path too must end with the normal pointer, or the window would seem busy.
  EXPECT_EQ(ui->pointers.back(), rt::Pointer::Arrow);
}

TEST_F(DistrictMatch, SourceUserOnTheServerIsMatchedToo) {
  g().gi_sourcedb = 1;
  g().guser = "eastvale";
  openMap([&](w_map& m) {
    EXPECT_TRUE(m.rb_oracle->isChecked());
    EXPECT_EQ(m.sle_distcd->text(), "2301");
    EXPECT_TRUE(m.cb_next->isEnabled());
  });
  // The code is looked for in the user's own database, eastvale.db in the server folder, because
  // that is the source matched here and the export is not.
  EXPECT_EQ(read(serverFolder() + "/eastvale.db", "Select DistCd From Tavo2k_District"), "2301");
}

TEST_F(DistrictMatch, OracleButtonSignsOnThroughTheUserWindowAndRunsAgain) {
  // Pressing the Oracle button opens w_user from within w_map's script, so this hook must be in
  // place before openMap. It signs on and lets the press go on to the second run.
  ui->onOpen("w_user", [&](rt::Window& w) {
    auto& u = static_cast<dataload::w_user&>(w);
    ASSERT_TRUE(u.ddlb_user->choose("EASTVALE"));
    u.sle_pass->enterText("secret");
    ASSERT_TRUE(u.cb_ok->press());
  });
  openMap([&](w_map& m) {
    // Drops what the first run, on the export file, may have raised, so that the check below
    // speaks of the second run alone.
    ui->boxes.clear();
    ASSERT_TRUE(m.rb_oracle->press());
    EXPECT_EQ(g().gi_sourcedb, 1);
    EXPECT_EQ(g().guser, "EASTVALE");
    EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
    EXPECT_EQ(m.sle_distcd->text(), "2301");
    EXPECT_TRUE(m.cb_next->isEnabled());
  });
  // The password served the dialog's connection only.
  EXPECT_TRUE(g().gpass.isEmpty());
}

TEST_F(DistrictMatch, FailedWriteOfTheCodeIsReportedAndNotCommitted) {
  // Raise(Abort) makes SQLite undo the update and return the given text as its error. Reading
  // still works, so the match succeeds and the write of the code is the first step to fail.
  run(exportFile(),
      "Create Trigger keep_district Before Update On Tavo2k_District "
      "Begin Select Raise(Abort, 'the district table is read-only'); End");
  openMap([&](w_map& m) { EXPECT_TRUE(m.cb_next->isEnabled()); });
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, "VELKA - Update TAVO district");
  EXPECT_TRUE(ui->last().text.startsWith("Error in updation : "));
  EXPECT_TRUE(ui->last().text.contains("read-only"));
  EXPECT_EQ(sourceCode(), "");
}

// The district EASTVALE is in VELKA's list, but the state is looked up first and its failure ends
// the run, so no code is written. The message carries the database's own text and not a fixed
// sentence.
TEST_F(DistrictMatch, StateMissingFromTheListEndsTheRunWithTheDatabaseText) {
  writeExport("EASTVALE", "NOWHERE");
  openMap([&](w_map& m) { EXPECT_EQ(m.sle_statcd->text(), ""); });
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, "VELKA - Select state code");
  EXPECT_TRUE(ui->last().text.startsWith("Error in selection from VELKA state list : "));
  EXPECT_FALSE(ui->last().text.contains("State name does not exist"));
  EXPECT_EQ(sourceCode(), "");
}

TEST_F(DistrictMatch, BrokenExportFileIsReportedAndNothingIsWritten) {
  QFile f(exportFile());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The file exists but does not begin with SQLite's header, so this is a different case from the
  // missing file below.
  f.write(QByteArray(4096, 'x'));
  f.close();
  openMap([&](w_map& m) { EXPECT_FALSE(m.cb_next->isEnabled()); });
  ASSERT_FALSE(ui->boxes.empty());
  const QString title = ui->last().title;
  // SQLite may not read a file until its first statement, so the fault can show at the connect or
  // at the first select. Either title is accepted.
  EXPECT_TRUE(title == "VELKA - Connect to oracle" || title == "VELKA - Select TAVO district")
      << title.toStdString();
  EXPECT_EQ(readVelka("Select Count(*) From VELKA_DISTLIST"), "11");
}

// Connecting a missing export file would leave an empty one behind and speak
// of a missing table.
TEST_F(DistrictMatch, MissingExportFileIsNamedAndNotCreated) {
  QFile::remove(exportFile());
  openMap([&](w_map& m) {
    EXPECT_FALSE(m.cb_next->isEnabled());
    EXPECT_EQ(m.st_mess->text(), "Failed to connect to oracle");
  });
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, "VELKA - Connect to oracle");
  EXPECT_EQ(ui->last().text, "Error in oracle connection : the district's export file \"" +
                                 exportFile() +
                                 "\" named by the data source TavoXprt does not exist.");
  EXPECT_FALSE(QFile::exists(exportFile()));
}

// The source must never be the state database: rebuilding its district list
// there would drop the state's own list.
TEST_F(DistrictMatch, RebuildRefusesTheVelkaDatabaseAsSource) {
  g().gi_sourcedb = 1;
  // A user name stands for a file of the server folder, as eastvale does for eastvale.db, so
  // "velka" leads to velka.db, the state database itself.
  g().guser = "velka";
  openMap([&](w_map& m) { EXPECT_FALSE(m.cb_next->isEnabled()); });
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, "VELKA - Source district list");
  EXPECT_EQ(readVelka("Select Count(*) From VELKA_DISTLIST"), "11");
  EXPECT_EQ(readVelka("Select DistName From VELKA_DISTLIST Where DistCd = '2301'"),
            "EASTVALE");
}

// However the export's data source reaches the state database: here a
// hard link to its file, under the export's name.
TEST_F(DistrictMatch, RebuildRefusesTheVelkaDatabaseReachedThroughTheExportsDataSource) {
  // link() fails when the new name already exists, so the export has to go first.
  QFile::remove(exportFile());
  // Both names now lead to the same file while their paths differ, so comparing paths would not
  // reveal the state database.
  ASSERT_EQ(::link((serverFolder() + "/velka.db").toLocal8Bit().constData(),
                   exportFile().toLocal8Bit().constData()),
            0);
  openMap([&](w_map& m) { EXPECT_FALSE(m.cb_next->isEnabled()); });
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, "VELKA - Source district list");
  EXPECT_EQ(readVelka("Select Count(*) From VELKA_DISTLIST"), "11");
  // This removes the second name only; the database lives on under velka.db.
  QFile::remove(exportFile());
}

TEST_F(DistrictMatch, FailedLookUpOfTheCorrectedNameKeepsSaveDisabled) {
  writeExport("EAST VALE", "EASTLAND");
  // A second district of the same name in another state makes the look-up by
  // name ambiguous.
  runVelka("Insert Into VELKA_DISTLIST (DistCd, DistName, Phase) Values ('2199', 'RIVERTON', 1)");
  openMap([&](w_map& m) {
    ui->boxes.clear();
    // The list offers the state's districts, so RIVERTON stands there for 2302. The look-up by
    // name alone also finds 2199 and cannot settle on one row.
    ASSERT_TRUE(m.ddlb_distlist->choose("RIVERTON"));
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_EQ(ui->last().title, "VELKA - Select district code");
    EXPECT_TRUE(ui->last().text.startsWith("Error in selection of district code : "));
    EXPECT_FALSE(m.cb_save->isEnabled());
    EXPECT_NE(m.st_mess->text(), "District code selected successfully");
  });
  EXPECT_EQ(sourceCode(), "");
}

TEST_F(DistrictMatch, SaveWritesNoGroupUnlessOneFromOneToNineWasChosen) {
  writeExport("EAST VALE", "EASTLAND");
  openMap([&](w_map& m) {
    ASSERT_TRUE(m.ddlb_distlist->choose("MAPLEWOOD"));
    EXPECT_EQ(m.ddlb_phase->text(), "");
    ASSERT_TRUE(m.cb_save->press());
    EXPECT_TRUE(m.cb_next->isEnabled());
  });
  EXPECT_EQ(read(exportFile(), "Select DistCd From Tavo2k_District"), "2306");
  // The -1 tells a null from a stored 0: had Save written the "0" that stands for no group, this
  // would read "0".
  EXPECT_EQ(readVelka("Select Coalesce(Phase, -1) From VELKA_DISTLIST Where DistCd = '2306'"),
            "-1");
}

TEST_F(DistrictMatch, SaveNeverOverwritesAStoredGroup) {
  writeExport("EAST VALE", "EASTLAND");
  openMap([&](w_map& m) {
    // HILLCREST has group 2 stored, so the group is shown, no choice is asked for and the focus
    // goes straight to Save.
    ASSERT_TRUE(m.ddlb_distlist->choose("HILLCREST"));
    EXPECT_EQ(m.sle_phase->text(), "2");
    EXPECT_TRUE(rt::shown(m.sle_phase));
    EXPECT_EQ(m.focusedControl(), m.cb_save);
    ASSERT_TRUE(m.cb_save->press());
  });
  EXPECT_EQ(read(exportFile(), "Select DistName From Tavo2k_District"), "HILLCREST");
  EXPECT_EQ(readVelka("Select Phase From VELKA_DISTLIST Where DistCd = '2303'"), "2");
}

TEST_F(DistrictMatch, CloseDisconnectsTheSource) {
  openMap([&](w_map& m) { ASSERT_TRUE(m.cb_back->press()); });
  // Close ends the connection but keeps the transaction object in g(). Proceed, in the next test,
  // leaves it connected for w_transfer.
  ASSERT_TRUE(g().tran_sorcl);
  EXPECT_FALSE(g().tran_sorcl->isConnected());
  EXPECT_FALSE(rt::app().isOpen("w_map"));
}

TEST_F(DistrictMatch, ProceedClosesTheWindowAndOpensTheTransferWindowOnTheSource) {
  bool opened = false;
  ui->onOpen("w_transfer", [&](rt::Window& t) {
    opened = true;
    EXPECT_FALSE(rt::app().isOpen("w_map"));
    EXPECT_EQ(g().gi_sourcedb, 0);
    EXPECT_TRUE(g().tran_sorcl && g().tran_sorcl->isConnected());
    // w_transfer opens from within the press of Proceed. Closing it here lets that press return
    // and keeps leftOpen empty.
    t.closeWindow();
  });
  openMap([&](w_map& m) {
    ASSERT_TRUE(m.cb_next->press());
    EXPECT_TRUE(m.isClosing());
  });
  // Without this flag the test would pass unnoticed if w_transfer never opened, since the checks
  // on it sit in its hook.
  EXPECT_TRUE(opened);
}


// A district source user on the PostgreSQL server, VELKA there too.
class ServerSourceMatch : public DistrictMatch {
 protected:
  bool velkaOnPostgres() const override { return true; }
  void SetUp() override {
    ImportFixture::SetUp();
    // A skip or a fatal failure in the base's SetUp leaves that function only, so it must be asked
    // for here. Otherwise the lines below would go on without a server to use.
    if (IsSkipped() || HasFatalFailure()) return;
    server_ = testdb::PgServer::fromEnvironment();
    source_ = std::make_unique<testdb::PgRole>(*server_);
    ASSERT_TRUE(source_->error().empty()) << source_->error();
    auto s = sourceSession();
    ASSERT_EQ(sample::writeTavo(*s), 0) << s->SQLErrText.toStdString();
    g().gi_sourcedb = 1;
    g().guser = source_->name();
    g().gpass = source_->password();
  }
  void TearDown() override {
    // The base is taken down while the role still exists; the role is released after it.
    ImportFixture::TearDown();
    source_.reset();
  }
  // Each call makes a session of its own as the source's role, so it sees what others have
  // committed and nothing still pending. The connect is checked with EXPECT because ASSERT cannot
  // be used in a function that returns a value.
  std::unique_ptr<rt::db::Transaction> sourceSession() {
    auto t = std::make_unique<rt::db::Transaction>();
    t->DBMS = "PostgreSQL";
    t->DBParm = "host='" + server_->socketDir + "' port=" + server_->port + " dbname=" + server_->database;
    t->LogID = source_->name();
    t->LogPass = source_->password();
    EXPECT_EQ(t->connect(), 0) << t->SQLErrText.toStdString();
    return t;
  }
  QString readSource(const QString& sql) {
    auto t = sourceSession();
    QString v;
    t->selectInto(sql, {}, {v});
    return v;
  }
  std::optional<testdb::PgServer> server_;
  // Declared after server_, from which it is made, so that it is also destroyed before it.
  std::unique_ptr<testdb::PgRole> source_;
};

// The view that stands in for the public synonym must not keep the list
// from being rebuilt on the next connect.
TEST_F(ServerSourceMatch, EveryConnectRebuildsTheSourcesDistrictList) {
  openMap([&](w_map& m) {
    EXPECT_EQ(m.sle_distcd->text(), "2301");
    // VELKA changes between two runs: one row more makes 11 into 12, and 2302 gets group 3. The
    // source shows both only if the second run rebuilt its list.
    runVelka("Insert Into VELKA_DISTLIST (DistCd, DistName, Phase) Values ('2309', 'NEWFORD', 2)");
    runVelka("Update VELKA_DISTLIST Set Phase = 3 Where DistCd = '2302'");
    ui->boxes.clear();
    ASSERT_EQ(m.triggerEvent("Ue_PostEvent"), 1);  // the run again
    EXPECT_EQ(m.sle_distcd->text(), "2301");
  });
  for (const auto& box : ui->boxes) EXPECT_NE(box.title, "Not Created") << box.text.toStdString();
  EXPECT_EQ(readSource("Select Count(*) From Velka_DistList"), "12");
  EXPECT_EQ(readSource("Select Phase From Velka_DistList Where DistCd = '2302'"), "3");
  // Read through the public name, this shows that the view follows the rebuilt list and not the
  // earlier one.
  EXPECT_EQ(readSource("Select RTrim(DistName) From public.Velka_DistList Where DistCd = '2309'"), "NEWFORD");
}

// A change of the district table the server refuses only at its commit is
// said to have failed, never to have succeeded.
TEST_F(ServerSourceMatch, ACommitTheSourceRefusesIsNoUpdate) {
  {
    auto s = sourceSession();
    // The order matters: the update must come before the trigger, which would refuse it too. A
    // deferred constraint trigger fires at commit, so the window's own update will succeed and its
    // commit will fail. The changed name and null code make the run offer the district list.
    for (const char* sql :
         {"Update Tavo2k_District Set DistName = 'EAST VALE', DistCd = Null",
          "Create Function refuse_at_commit() Returns Trigger Language plpgsql As "
          "$$ Begin Raise Exception 'the district table refuses the change'; End $$",
          "Create Constraint Trigger district_at_commit After Update On Tavo2k_District "
          "Deferrable Initially Deferred For Each Row Execute Function refuse_at_commit()"}) {
      ASSERT_EQ(s->execute(sql), 0) << s->SQLErrText.toStdString();
    }
    // PostgreSQL keeps new functions and triggers inside the transaction, so the window's session
    // sees them only after this commit.
    ASSERT_EQ(s->commit(), 0) << s->SQLErrText.toStdString();
  }
  openMap([&](w_map& m) {
    ui->boxes.clear();
    ASSERT_TRUE(m.ddlb_distlist->choose("RIVERTON"));
    ASSERT_TRUE(m.ddlb_phase->choose("2"));
    ASSERT_TRUE(m.cb_save->press());
    ASSERT_FALSE(ui->boxes.empty());
    EXPECT_EQ(ui->last().title, "VELKA - Update TAVO district");
    EXPECT_TRUE(ui->last().text.startsWith("Error in updation of TAVO district table : "));
    EXPECT_TRUE(ui->last().text.contains("refuses the change")) << ui->last().text.toStdString();
    EXPECT_NE(m.st_mess->text(), "District name updated successfully");
    EXPECT_FALSE(m.cb_next->isEnabled());
  });
  EXPECT_EQ(readSource("Select DistName || '/' || Coalesce(DistCd, '-') From Tavo2k_District"),
            "EAST VALE/-");
  // The group chosen with the district must not reach VELKA either when the source refuses its
  // part of the save.
  EXPECT_EQ(readVelka("Select Coalesce(Phase, 0) From VELKA_DISTLIST Where DistCd = '2302'"), "0");
}

}  // namespace
}  // namespace velka::test
