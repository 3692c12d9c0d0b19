// The sample tool's district sources: an export comes without its district
// code, a source user on the server (a file with --matched, or PostgreSQL)
// with the code the sample state's list gives it, so that the import status
// can be shown on it before any district match.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/db/transaction.h"
#include "tests/support/db_engines.h"

namespace velka::test {
namespace {

struct SourceCase {
  const char* name;
  bool postgres;
  QStringList options;  // besides "tavo" and where it goes
  int exitCode;
  const char* code;  // the district code written; null: none (NULL)
  const char* error = "";
};

void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class SampleSource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SampleSource, WritesTheDistrictCodeOfASourceUserOnly) {
  const SourceCase& c = GetParam();
  QTemporaryDir dir;
  rt::db::Transaction t;
  std::unique_ptr<testdb::PgRole> role;
  QStringList args = {"tavo"};
  args << c.options;
  const QString file = dir.path() + "/source.db";
  if (c.postgres) {
    std::string why;
    const auto server = testdb::PgServer::fromEnvironment(&why);
    if (!server) GTEST_SKIP() << why;
    role = std::make_unique<testdb::PgRole>(*server);
    ASSERT_TRUE(role->error().empty()) << role->error();
    const QString conninfo = QString("host=%1 port=%2 dbname=%3 user=%4 password=%5")
                                 .arg(server->tcpHost, server->port, server->database,
                                      role->name(), role->password());
    args << "--pg" << conninfo;
    t.DBMS = "PostgreSQL";
    t.DBParm = conninfo;
  } else {
    args << "--file" << file;
    t.DBMS = "SQLite";
    t.Database = file;
  }
  QProcess tool;
  tool.start(QCoreApplication::applicationDirPath() + "/velka-sample", args);
  ASSERT_TRUE(tool.waitForFinished(60000));
  const QString error = tool.readAllStandardError();
  ASSERT_EQ(tool.exitCode(), c.exitCode) << error.toStdString();
  if (c.exitCode != 0) {
    EXPECT_TRUE(error.contains(c.error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(file));  // nothing made
    return;
  }
  ASSERT_EQ(t.connect(), 0) << t.SQLErrText.toStdString();
  QString code = "unread";
  long long nulls = -1;
  ASSERT_EQ(t.selectInto("Select Max(DistCd), Count(*) - Count(DistCd) From Tavo2k_District", {},
                         {code, nulls}),
            0)
      << t.SQLErrText.toStdString();
  if (c.code) {
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(nulls, 0);
  } else {
    EXPECT_EQ(nulls, 1);
  }
  t.disconnect();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SampleSource,
    ::testing::Values(
        SourceCase{"ExportFile", false, {}, 0, nullptr},
        SourceCase{"SourceUserFile", false, {"--matched"}, 0, "2301"},
        SourceCase{"SourceUserOfAnotherDistrict", false, {"--matched", "--district", "ashford"},
                   0, "2307"},
        SourceCase{"SourceUserOnPostgres", true, {}, 0, "2301"},
        SourceCase{"DistrictTheStateLacks", false, {"--matched", "--district", "NOWHERE"}, 2,
                   nullptr, "the sample state has no district NOWHERE"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velka::test
