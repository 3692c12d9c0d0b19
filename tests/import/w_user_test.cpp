// The source-user dialog through the real window, with the server on
// SQLite (a folder of user files) and on PostgreSQL (roles owning their
// schema): it lists the server's district source users, connects the chosen
// one with the password typed, rebuilds the district list in that source
// and keeps no password.
#include "import/w_user.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "runtime/app.h"
#include "runtime/settings.h"
#include "shared/globals.h"
#include "tests/import/import_fixture.h"
#include "tools/sample/sample.h"

namespace velka::test {
namespace {

using dataload::w_user;

class SourceUser : public EitherVelka {
 protected:
  void SetUp() override {
    EitherVelka::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (velkaOnPostgres()) {
      // A district source user of the server, with a password, and a role
      // of another kind (no district tables).
      source_ = std::make_unique<testdb::PgRole>(*testdb::PgServer::fromEnvironment());
      other_ = std::make_unique<testdb::PgRole>(*testdb::PgServer::fromEnvironment());
      ASSERT_TRUE(source_->error().empty()) << source_->error();
      rt::db::Transaction t;
      velka::setServerLogin(t, source_->name(), source_->password());
      ASSERT_EQ(t.connect(), 0) << t.SQLErrText.toStdString();
      ASSERT_EQ(sample::writeTavo(t), 0) << t.SQLErrText.toStdString();
      // Over TCP the test server checks passwords.
      rt::settings::setValue("Servers/central/Host",
                             testdb::PgServer::fromEnvironment()->tcpHost);
      sourceUser_ = source_->name().toUpper();
      password_ = source_->password();
      otherUser_ = other_->name().toUpper();
    } else {
      auto s = open(serverFolder() + "/westbury.db");
      sample::TavoOptions o;
      o.district = "WESTBURY";
      o.schools = 5;
      ASSERT_EQ(sample::writeTavo(*s, o), 0);
      open(serverFolder() + "/scratch.db");
      sourceUser_ = "EASTVALE";
      password_ = "any";  // the embedded engine has no passwords
      otherUser_ = "SCRATCH";
    }
  }
  void TearDown() override {
    EitherVelka::TearDown();
    source_.reset();
    other_.reset();
  }

  // Opens the dialog with `parameter`; `script` runs once its list is filled.
  void openUser(double parameter, const std::function<void(w_user&)>& script) {
    bool opened = false;
    ui->onOpen("w_user", [&](rt::Window& w) {
      opened = true;
      script(static_cast<w_user&>(w));
    });
    ASSERT_EQ(rt::app().open("w_user", parameter), 1);
    EXPECT_TRUE(opened);
  }

  std::unique_ptr<testdb::PgRole> source_, other_;
  QString sourceUser_, password_, otherUser_;
};

QStringList items(const rt::DropDownListBox& list) {
  QStringList out;
  for (int i = 1; i <= list.totalItems(); ++i) out << list.itemText(i);
  return out;
}

TEST_P(SourceUser, ListsTheServersDistrictSourceUsers) {
  openUser(0, [&](w_user& u) {
    const QStringList users = items(*u.ddlb_user);
    EXPECT_TRUE(users.contains(sourceUser_)) << users.join(", ").toStdString();
    EXPECT_FALSE(users.contains(otherUser_));
    EXPECT_FALSE(users.contains(g().usr_name.toUpper()));
    EXPECT_FALSE(u.cb_ok->isEnabled());
    EXPECT_EQ(u.focusedControl(), u.ddlb_user);
    QStringList sorted = users;
    sorted.sort();
    EXPECT_EQ(users, sorted);
    if (!velkaOnPostgres()) {
      EXPECT_EQ(users, (QStringList{"EASTVALE", "WESTBURY"}));
    }
    u.cb_cancel->press();
  });
  EXPECT_FALSE(g().tran_sorcl);
}

TEST_P(SourceUser, ConnectsTheChosenUserAndKeepsNoPassword) {
  openUser(7, [&](w_user& u) {
    ASSERT_TRUE(u.ddlb_user->choose(sourceUser_));
    EXPECT_EQ(g().guser, sourceUser_);
    if (velkaOnPostgres()) {
      // A wrong password: the dialog stays for another try.
      u.sle_pass->enterText("wrong");
      ASSERT_TRUE(u.cb_ok->press());
      ASSERT_EQ(ui->boxes.size(), 1u);
      EXPECT_EQ(ui->last().title, "VELKA - Connect to oracle");
      EXPECT_TRUE(ui->last().text.startsWith("Error in oracle connection : "));
      EXPECT_FALSE(ui->last().text.contains("wrong"));
      EXPECT_EQ(u.st_mess->text(), "Failed to connect to oracle");
      EXPECT_FALSE(u.isClosing());
      EXPECT_TRUE(u.cb_ok->isEnabled());
      ui->boxes.clear();
    }
    u.sle_pass->enterText("  " + password_ + "  ");
    ASSERT_TRUE(u.cb_ok->press());
    EXPECT_TRUE(u.isClosing());
  });
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  ASSERT_TRUE(g().tran_sorcl && g().tran_sorcl->isConnected());
  EXPECT_TRUE(g().gpass.isEmpty());
  EXPECT_TRUE(g().tran_sorcl->LogPass.isEmpty());
  // The source's district list is the state's.
  QString count;
  g().tran_sorcl->selectInto("Select Count(*) From Velka_DistList", {}, {count});
  EXPECT_EQ(count, "11");
  g().tran_sorcl->selectInto("Select DistName From Tavo2k_District", {}, {count});
  EXPECT_EQ(count, "EASTVALE");
}

TEST_P(SourceUser, OkFollowsThePasswordAsItIsTyped) {
  openUser(0, [&](w_user& u) {
    ASSERT_TRUE(u.ddlb_user->choose(sourceUser_));
    auto key = [&](int code, const QString& text) {
      QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
      QCoreApplication::sendEvent(u.sle_pass, &press);
    };
    EXPECT_FALSE(u.cb_ok->isEnabled());
    // Typed, neither Enter nor Tab pressed, the entry not left.
    key(Qt::Key_A, "a");
    EXPECT_TRUE(u.cb_ok->isEnabled());
    key(Qt::Key_B, "b");
    EXPECT_TRUE(u.cb_ok->isEnabled());
    // Emptied again: nothing to sign on with.
    key(Qt::Key_Backspace, "");
    key(Qt::Key_Backspace, "");
    EXPECT_TRUE(u.sle_pass->text().isEmpty());
    EXPECT_FALSE(u.cb_ok->isEnabled());
    u.cb_cancel->press();
  });
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
}

TEST_P(SourceUser, OpensTheNextWindowByTheParameterUnlessTheReportSelectorIsOpen) {
  auto signOn = [&](w_user& u) {
    ASSERT_TRUE(u.ddlb_user->choose(sourceUser_));
    u.sle_pass->enterText(password_);
    ASSERT_TRUE(u.cb_ok->press());
  };
  // The TAVO-side master lists come with a later version: the call by name
  // is made, and the runtime says the window is not there yet.
  openUser(2, signOn);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_TRUE(ui->last().text.contains("w_masteritems_tavo"));

  ui->boxes.clear();
  rt::app().registerWindow("w_missreport",
                           [] { return new rt::Window("w_missreport", rt::WindowKind::Popup); });
  ASSERT_EQ(rt::app().open("w_missreport"), 1);
  openUser(2, signOn);
  // Signing on again rebuilds the source's district list again.
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  EXPECT_TRUE(g().tran_sorcl->isConnected());
  rt::app().window("w_missreport")->closeWindow();
}

VELKA_ON_EITHER_VELKA(SourceUser);

}  // namespace
}  // namespace velka::test
