#include "tests/import/import_fixture.h"

#include <cstdlib>

#include <QDir>
#include <QFile>

#include "compile/library.h"
#include "host/services.h"
#include "host/startup.h"
#include "import/library.h"
#include "runtime/app.h"
#include "runtime/settings.h"
#include "shared/globals.h"
#include "tools/sample/sample.h"

namespace velka::test {
namespace {

// unixODBC reads the data sources once per file name; every test of the
// program therefore uses one odbc.ini and one export path.
const QString& odbcFolder() {
  static QTemporaryDir* dir = [] {
    auto* d = new QTemporaryDir;
    const QString ini = d->path() + "/odbc.ini";
    QFile f(ini);
    f.open(QIODevice::WriteOnly);
    f.write(("[TavoXprt]\nDriver=SQLite3\nDatabase=" + d->path() + "/TavoXprt.Db\n").toUtf8());
    f.close();
    setenv("ODBCINI", ini.toLocal8Bit().constData(), 1);
    return d;
  }();
  static const QString path = dir->path();
  return path;
}

}  // namespace

QString ImportFixture::exportFile() const { return odbcFolder() + "/TavoXprt.Db"; }

std::unique_ptr<rt::db::Transaction> ImportFixture::open(const QString& file) {
  auto t = std::make_unique<rt::db::Transaction>();
  t->DBMS = "SQLite";
  t->Database = file;
  t->DBParm = "Create=Yes";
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
  EXPECT_GE(t->SQLCode, 0) << t->SQLErrText.toStdString() << " in " << sql.toStdString();
  return v;
}

void ImportFixture::writeExport(const QString& district, const QString& state) {
  QFile::remove(exportFile());
  QFile::remove(exportFile() + "-wal");
  QFile::remove(exportFile() + "-shm");
  auto t = open(exportFile());
  sample::TavoOptions o;
  o.district = district;
  o.state = state;
  o.schools = 20;
  ASSERT_EQ(sample::writeTavo(*t, o), 0) << t->SQLErrText.toStdString();
}

void ImportFixture::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  QDir().mkpath(serverFolder());
  rt::settings::useFile(dir_.path() + "/velka.ini");
  rt::settings::setValue("StateName", "EASTLAND");
  rt::settings::setValue("StateCode", "23");
  rt::settings::setValue("LogFolder", dir_.path() + "/logs");
  rt::settings::setValue("Velka/Server", "local");
  rt::settings::setValue("Velka/User", "velka");
  rt::settings::setValue("Servers/local/Engine", "sqlite");
  rt::settings::setValue("Servers/local/Folder", serverFolder());

  {
    auto v = open(velkaFile());
    ASSERT_EQ(sample::createVelka(*v), 0) << v->SQLErrText.toStdString();
  }
  {
    auto s = open(serverFolder() + "/eastvale.db");
    ASSERT_EQ(sample::writeTavo(*s), 0) << s->SQLErrText.toStdString();
  }
  writeExport("EASTVALE", "EASTLAND");

  ui = &rt::useScriptedUi();
  rt::app().reset();
  dataload::registerLibrary();
  rollup::registerLibrary();
  host::registerServices();
  ASSERT_EQ(host::startup(), 0) << (ui->boxes.empty() ? "" : ui->last().text.toStdString());
}

void ImportFixture::TearDown() {
  rt::app().reset();
  rt::processEvents();
  host::shutdown();
  rt::setUi(nullptr);
}

}  // namespace velka::test
