/*
 * Builds the surroundings the transfer windows need in a test, drives those windows through
 * scripted handlers, and reads the results back through database sessions of its own. SetUp writes
 * the settings, creates the state database, the source user's file and the export, then starts the
 * host; helpers that use ui need it to have run to its end. Whether role_ is set decides which
 * engine velka() reaches, and the other VELKA helpers follow it. The export path is shared by the
 * tests of a process, while the settings, server folder and logs belong to one test.
 */
#include "tests/import/import_fixture.h"

#include <cstdlib>

#include <QDir>
#include <QFile>

#include "compile/library.h"
#include "host/services.h"
#include "host/startup.h"
#include "import/library.h"
#include "import/w_map.h"
#include "import/w_transfer.h"
#include "runtime/app.h"
#include "runtime/pipeline.h"
#include "runtime/settings.h"
#include "shared/globals.h"
#include "tools/sample/sample.h"

namespace velka::test {
namespace {

// unixODBC reads the data sources once per file name; every test of the
// program therefore uses one odbc.ini and one export path. The folder goes
// when the program ends.
const QString& odbcFolder() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString ini = dir.path() + "/odbc.ini";
    QFile f(ini);
    f.open(QIODevice::WriteOnly);
    f.write(("[TavoXprt]\nDriver=SQLite3\nDatabase=" + dir.path() + "/TavoXprt.Db\n").toUtf8());
    f.close();
    // Must happen before the first ODBC connection. SetUp meets this because writeExport asks for
    // exportFile(), and so comes here, ahead of host::startup().
    setenv("ODBCINI", ini.toLocal8Bit().constData(), 1);
    return dir.path();
  }();
  return path;
}

}  // namespace

QString ImportFixture::exportFile() const { return odbcFolder() + "/TavoXprt.Db"; }

std::unique_ptr<rt::db::Transaction> ImportFixture::open(const QString& file) {
  auto t = std::make_unique<rt::db::Transaction>();
  t->DBMS = "SQLite";
  t->Database = file;
  t->DBParm = "Create=Yes";
  // A failed connection marks the test failed but still returns the transaction, so callers go on
  // and report their own errors too.
  EXPECT_EQ(t->connect(), 0) << t->SQLErrText.toStdString();
  return t;
}

void ImportFixture::run(const QString& file, const QString& sql,
                        const std::vector<rt::db::Value>& values) {
  auto t = open(file);
  ASSERT_EQ(t->execute(sql, values), 0) << t->SQLErrText.toStdString() << " in " << sql.toStdString();
  ASSERT_EQ(t->commit(), 0);
}

QString ImportFixture::read(const QString& file, const QString& sql,
                            const std::vector<rt::db::Value>& values) {
  auto t = open(file);
  QString v;
  t->selectInto(sql, values, {v});
  // Only a negative SQLCode is an error here; a query without a row passes and leaves v empty.
  EXPECT_GE(t->SQLCode, 0) << t->SQLErrText.toStdString() << " in " << sql.toStdString();
  return v;
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must differ
// within a suite.
std::string velkaOnName(const ::testing::TestParamInfo<VelkaOn>& info) {
  return info.param == VelkaOn::SQLite ? "SQLite" : "PostgreSQL";
}

std::unique_ptr<rt::db::Transaction> ImportFixture::velka() const {
  if (!role_) return open(serverFolder() + "/velka.db");
  auto t = std::make_unique<rt::db::Transaction>();
  t->DBMS = "PostgreSQL";
  t->DBParm = "host='" + pg_->socketDir + "' port=" + pg_->port + " dbname=" + pg_->database;
  t->LogID = role_->name();
  t->LogPass = role_->password();
  EXPECT_EQ(t->connect(), 0) << t->SQLErrText.toStdString();
  return t;
}

void ImportFixture::runVelka(const QString& sql, const std::vector<rt::db::Value>& values) const {
  auto t = velka();
  ASSERT_EQ(t->execute(sql, values), 0) << t->SQLErrText.toStdString() << " in " << sql.toStdString();
  ASSERT_EQ(t->commit(), 0);
}

// Each call reads in a session of its own, so it sees what other sessions have committed, not
// their pending changes.
QString ImportFixture::readVelka(const QString& sql, const std::vector<rt::db::Value>& values) const {
  auto t = velka();
  QString v;
  t->selectInto(sql, values, {v});
  EXPECT_GE(t->SQLCode, 0) << t->SQLErrText.toStdString() << " in " << sql.toStdString();
  return v;
}

QStringList ImportFixture::listVelka(const QString& sql, const std::vector<rt::db::Value>& values) const {
  auto t = velka();
  rt::db::Cursor c(*t, sql, values);
  EXPECT_EQ(c.open(), 0) << t->SQLErrText.toStdString() << " in " << sql.toStdString();
  QStringList out;
  QString v;
  while (c.fetch({v}) == 0) out << v;
  c.close();
  return out;
}

void ImportFixture::openTransfer(const std::function<void(dataload::w_transfer&)>& script,
                                 const std::function<void(dataload::w_map&)>& beforeProceed) {
  // Both handlers capture this call's arguments and locals by reference, so the windows have to
  // open before openTransfer returns.
  ui->onOpen("w_map", [&](rt::Window& w) {
    auto& m = static_cast<dataload::w_map&>(w);
    ASSERT_TRUE(m.cb_next->isEnabled()) << (ui->boxes.empty() ? "" : ui->last().text.toStdString());
    if (beforeProceed) beforeProceed(m);
    m.cb_next->press();
  });
  // Without this flag a transfer window that never opened would skip the script, and with it the
  // script's checks, unnoticed.
  bool opened = false;
  ui->onOpen("w_transfer", [&](rt::Window& w) {
    opened = true;
    auto& t = static_cast<dataload::w_transfer&>(w);
    script(t);
    if (!t.isClosing()) t.closeWindow();
  });
  ASSERT_EQ(rt::app().open("w_map"), 1);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(ui->leftOpen.isEmpty()) << ui->leftOpen.join(", ").toStdString();
}

void ImportFixture::transfer(dataload::w_transfer& t, const QString& year,
                             std::initializer_list<int> answers) {
  ASSERT_TRUE(t.ddlb_yr->choose(year)) << "no year " << year.toStdString();
  // Queued before the press, since the questions come up while the press is handled; they go
  // behind answers still waiting.
  ui->answers.insert(ui->answers.end(), answers.begin(), answers.end());
  ASSERT_TRUE(t.cb_create->press());
}

QStringList ImportFixture::group(const dataload::w_transfer& t, const QString& header) {
  const QStringList all = t.lb_1->items();
  QStringList out;
  // A missing header gives indexOf -1, so i starts at 0 and the loop does not run. A header at
  // index 0 starts i at 1, and the lines up to the next one beginning with a tab are taken.
  for (int i = all.indexOf("\t" + header) + 1; i > 0 && i < all.size() && !all[i].startsWith('\t');
       ++i)
    out << all[i];
  return out;
}

QStringList ImportFixture::logLines(const dataload::w_transfer& t) {
  QFile f(t.isfilename);
  return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).split("\r\n")
                                     : QStringList();
}

void ImportFixture::breakPipeline(const QString& name, int arguments) {
  rt::PipelineDef broken;
  broken.name = name;
  broken.source = "Select DistCd From No_Such_Table Where Ac_Year = ?";
  // Keeps the placeholders equal to the declared arguments: with arguments = 2 one condition is
  // added, making two. The start then fails on the missing table, not on a wrong argument count.
  for (int i = 1; i < arguments; ++i) broken.source += " And DistCd = ?";
  broken.arguments = arguments;
  broken.table = "VELKA_CHECK";
  broken.columns = QStringList{"DistCd"};
  rt::registerPipeline(broken);
}

void ImportFixture::writeExport(const QString& district, const QString& state, int schools,
                                const QStringList& years) {
  QFile::remove(exportFile());
  // SQLite keeps these files beside the database; a leftover one must not be matched with the new
  // file of the same name.
  QFile::remove(exportFile() + "-wal");
  QFile::remove(exportFile() + "-shm");
  auto t = open(exportFile());
  sample::TavoOptions o;
  o.district = district;
  o.state = state;
  o.schools = schools;
  if (!years.isEmpty()) o.years = years;
  ASSERT_EQ(sample::writeTavo(*t, o), 0) << t->SQLErrText.toStdString();
}

void ImportFixture::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  QDir().mkpath(serverFolder());
  rt::settings::useFile(dir_.path() + "/velka.ini");
  rt::settings::setValue("StateName", "EASTLAND");
  rt::settings::setValue("StateCode", "23");
  rt::settings::setValue("LogFolder", logFolder());
  rt::settings::setValue("ShutdownCommand", "true");
  rt::settings::setValue("Velka/Server", "local");
  rt::settings::setValue("Velka/User", "velka");
  rt::settings::setValue("Servers/local/Engine", "sqlite");
  rt::settings::setValue("Servers/local/Folder", serverFolder());
  if (velkaOnPostgres()) {
    std::string why;
    pg_ = testdb::PgServer::fromEnvironment(&why);
    // The skip returns from SetUp with ui still null, so a derived SetUp must check IsSkipped()
    // before going on.
    if (!pg_) GTEST_SKIP() << why;
    role_ = std::make_unique<testdb::PgRole>(*pg_);
    ASSERT_TRUE(role_->error().empty()) << role_->error();
    rt::settings::setValue("Servers/central/Engine", "postgres");
    rt::settings::setValue("Servers/central/Host", pg_->socketDir);
    rt::settings::setValue("Servers/central/Port", pg_->port);
    rt::settings::setValue("Servers/central/Database", pg_->database);
    rt::settings::setValue("Velka/Server", "central");
    rt::settings::setValue("Velka/User", role_->name());
  }
  {
    // Needs role_ settled above, as velka() would otherwise open the SQLite file.
    auto v = velka();
    ASSERT_EQ(sample::createVelka(*v), 0) << v->SQLErrText.toStdString();
  }
  {
    auto s = open(serverFolder() + "/eastvale.db");
    ASSERT_EQ(sample::writeTavo(*s), 0) << s->SQLErrText.toStdString();
  }
  writeExport("EASTVALE", "EASTLAND");

  // In place before startup, so that a message shown by a failing startup lands in ui->boxes and
  // can be printed below.
  ui = &rt::useScriptedUi();
  rt::app().reset();
  dataload::registerLibrary();
  rollup::registerLibrary();
  host::registerServices();
  ASSERT_EQ(host::startup(), 0) << (ui->boxes.empty() ? "" : ui->last().text.toStdString());
}

// GoogleTest calls this after a skipped or failed SetUp as well, so role_ may be null here. The
// role is released last, once the application and host that may have connected under it are shut
// down.
void ImportFixture::TearDown() {
  rt::app().reset();
  rt::processEvents();
  host::shutdown();
  rt::setUi(nullptr);
  role_.reset();
}

}  // namespace velka::test
