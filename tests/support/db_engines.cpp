/*
 * Gives each test a throwaway database on SQLite, ODBC or PostgreSQL and sessions connected to it.
 * EngineFixture::prepare makes a TestDatabase, which picks a file path in its own temporary folder
 * or, for PostgreSQL, reads the server from the environment and has PgRole create a role and
 * schema. newSession lets that database fill a Transaction's profile and connects it. release
 * closes the main session before the database goes, because that removes the file or drops the
 * role. ServerSettings stands apart: it swaps in a temporary settings file while it lives.
 */
#include "tests/support/db_engines.h"

#include <atomic>

#include <QDir>
#include <QRandomGenerator>
#include <QCoreApplication>

#include "runtime/settings.h"

namespace testdb {
namespace {

using rt::db::Transaction;

const char* const kGroup = "velka_testers";

QString randomHex(int bytes) {
  QString s;
  // Or-ing in 0x100 makes three hex digits of each byte, and mid(1) takes off the leading 1, so
  // small bytes keep their zero: 7 gives 107 and then 07.
  for (int i = 0; i < bytes; ++i) s += QString::number(QRandomGenerator::global()->bounded(256) | 0x100, 16).mid(1);
  return s;
}

// Runs a statement the server builds itself from format() and the values,
// so names and passwords are quoted by the server, never by us.
std::string runFormatted(Transaction& su, const QString& format, const std::vector<rt::db::Value>& values) {
  QString placeholders;
  // format() takes arguments of any type, so the server cannot tell the type of a bare parameter;
  // the cast settles it.
  for (std::size_t i = 0; i < values.size(); ++i) placeholders += ", ?::text";
  QString stmt;
  // The format goes into the statement between single quotes as it is, so it must be a fixed text
  // without a quote; only the values are bound.
  if (su.selectInto("SELECT format('" + format + "'" + placeholders + ")", values, {stmt}) != 0)
    return su.SQLErrText.toStdString();
  if (su.execute(stmt) != 0) return su.SQLErrText.toStdString() + " [" + stmt.toStdString() + "]";
  return {};
}

}  // namespace

const char* engineName(DbEngine e) {
  switch (e) {
    case DbEngine::SQLite: return "SQLite";
    case DbEngine::PostgreSQL: return "PostgreSQL";
    case DbEngine::ODBC: return "ODBC";
  }
  return "?";
}

const std::vector<DbEngine>& allEngines() {
  // Built at the first call, so it is ready when a test file's instantiation asks for it during
  // static initialization, whatever the order of the files.
  static const std::vector<DbEngine> all{DbEngine::SQLite, DbEngine::PostgreSQL, DbEngine::ODBC};
  return all;
}

std::string engineParamName(const ::testing::TestParamInfo<DbEngine>& info) { return engineName(info.param); }

std::optional<PgServer> PgServer::fromEnvironment(std::string* why) {
  PgServer s;
  const std::pair<const char*, QString*> vars[] = {{"VELKA_TEST_PG_HOST", &s.socketDir},
                                                   {"VELKA_TEST_PG_PORT", &s.port},
                                                   {"VELKA_TEST_PG_TCP_HOST", &s.tcpHost},
                                                   {"VELKA_TEST_PG_SUPERUSER", &s.superuser}};
  for (const auto& [name, target] : vars) {
    *target = qEnvironmentVariable(name);
    if (target->isEmpty()) {
      if (why) *why = std::string(name) + " is not set (scripts/test starts a PostgreSQL test server)";
      return std::nullopt;
    }
  }
  return s;
}

void PgServer::superuserProfile(Transaction& t) const {
  t.DBMS = "PostgreSQL";
  t.DBParm = "host='" + socketDir + "' port=" + port + " dbname=" + database;
  t.LogID = superuser;
  t.LogPass.clear();
}

PgRole::PgRole(const PgServer& server) : server_(server) {
  static std::atomic<int> counter{0};
  // The process id separates parallel test processes, the counter the roles of one process, and
  // the random part any role left by an earlier process with the same id.
  name_ = QString("velka_t_%1_%2_%3").arg(QCoreApplication::applicationPid()).arg(++counter).arg(randomHex(3));
  password_ = randomHex(12);
  Transaction su;
  server_.superuserProfile(su);
  // Each statement commits by itself: a failed one does not spoil those after it, and other
  // processes see the group at once.
  su.AutoCommit = true;
  if (su.connect() != 0) {
    error_ = "cannot reach the PostgreSQL test server: " + su.SQLErrText.toStdString();
    return;
  }
  // Test roles may create in public through one group: granting on public
  // per role would have parallel tests update the same catalog row at once.
  for (int attempt = 0; attempt < 5; ++attempt) {
    long groups = 0;
    if (su.selectInto("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?", {kGroup}, {groups}) == 0 && groups > 0) break;
    // One statement, so no role shows before it has its grant; a process
    // that loses the race to create it finds it on the next round.
    su.execute(QString("DO $$ BEGIN CREATE ROLE %1 NOLOGIN; GRANT CREATE ON SCHEMA public TO %1; END $$").arg(kGroup));
  }
  // The role comes first because the schema names it as owner. If the schema fails, the object
  // still exists with its error set, and the destructor drops the role.
  for (const auto& [format, values] : std::vector<std::pair<QString, std::vector<rt::db::Value>>>{
           {"CREATE ROLE %I LOGIN PASSWORD %L IN ROLE %I", {name_, password_, kGroup}},
           {"CREATE SCHEMA %I AUTHORIZATION %I", {name_, name_}}}) {
    error_ = runFormatted(su, format, values);
    if (!error_.empty()) return;
  }
}

PgRole::~PgRole() {
  Transaction su;
  server_.superuserProfile(su);
  su.AutoCommit = true;
  if (su.connect() != 0) return;
  // A role with sessions (a test that failed half way) cannot be dropped.
  su.execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = ?", {name_});
  // Takes away the schema, its contents and the role's grants; DROP ROLE is refused while anything
  // still depends on the role.
  runFormatted(su, "DROP OWNED BY %I CASCADE", {name_});
  runFormatted(su, "DROP ROLE %I", {name_});
}

TestDatabase::TestDatabase(DbEngine e) : engine_(e) {
  if (!dir_.isValid()) {
    unavailable_ = "cannot make a temporary folder";
    return;
  }
  switch (e) {
    case DbEngine::SQLite: file_ = dir_.path() + "/test.db"; break;
    case DbEngine::ODBC: file_ = dir_.path() + "/odbc.db"; break;
    case DbEngine::PostgreSQL:
      server_ = PgServer::fromEnvironment(&unavailable_);
      if (!server_) {
        // Only a missing server setting is a skip. A role that cannot be created leaves skipped_
        // false, and prepare makes that a failure.
        skipped_ = true;
        return;
      }
      role_ = std::make_unique<PgRole>(*server_);
      unavailable_ = role_->error();
      break;
  }
}

TestDatabase::~TestDatabase() = default;

void TestDatabase::profile(Transaction& t) const {
  t.LogID.clear();
  t.LogPass.clear();
  t.Database.clear();
  t.ServerName.clear();
  switch (engine_) {
    case DbEngine::SQLite:
      t.DBMS = "SQLite";
      t.Database = file_;
      t.DBParm = "Create=Yes";
      break;
    case DbEngine::ODBC:
      t.DBMS = "ODBC";
      t.DBParm = "Connectstring='Driver=SQLite3;Database=" + file_ + "'";
      break;
    case DbEngine::PostgreSQL:
      t.DBMS = "PostgreSQL";
      t.DBParm = "host='" + server_->socketDir + "' port=" + server_->port + " dbname=" + server_->database;
      t.LogID = role_->name();
      t.LogPass = role_->password();
      break;
  }
}

ServerSettings::ServerSettings() : previous_(rt::settings::file()) {
  QDir().mkpath(folder());
  rt::settings::useFile(dir_.path() + "/velka.ini");
  const QString lite = QString("Servers/") + sqliteAlias + "/";
  rt::settings::setValue(lite + "Engine", "sqlite");
  rt::settings::setValue(lite + "Folder", folder());
  if (const auto pg = PgServer::fromEnvironment()) {
    const QString central = QString("Servers/") + pgAlias + "/";
    rt::settings::setValue(central + "Engine", "postgres");
    rt::settings::setValue(central + "Host", pg->tcpHost);
    rt::settings::setValue(central + "Port", pg->port);
    rt::settings::setValue(central + "Database", pg->database);
  }
}

// Runs before dir_ is destroyed, so the settings have left the temporary file when its folder is
// removed.
ServerSettings::~ServerSettings() { rt::settings::useFile(previous_); }

void ServerSettings::addSqliteUser(const QString& user) const {
  Transaction t;
  t.DBMS = "SQLite";
  t.Database = folder() + "/" + user.toLower() + ".db";
  t.DBParm = "Create=Yes";
  EXPECT_EQ(t.connect(), 0) << t.SQLErrText.toStdString();
}

bool EngineFixture::prepare(DbEngine e) {
  db_ = std::make_unique<TestDatabase>(e);
  if (db_->skipped()) {
    // GTEST_SKIP and FAIL return without a value, which a function returning bool cannot do, so
    // each sits in its own lambda.
    [&] { GTEST_SKIP() << db_->unavailable(); }();
    return false;
  }
  if (!db_->unavailable().empty()) {
    // Fatal, so the test body does not run on a database that is not there.
    [&] { FAIL() << engineName(e) << " test database: " << db_->unavailable(); }();
    return false;
  }
  return true;
}

void EngineFixture::release() {
  session_.reset();
  db_.reset();
}

Transaction& EngineFixture::session() {
  if (!session_) session_ = newSession();
  return *session_;
}

std::unique_ptr<Transaction> EngineFixture::newSession(bool autoCommit) {
  auto t = std::make_unique<Transaction>();
  db_->profile(*t);
  t->AutoCommit = autoCommit;
  EXPECT_EQ(t->connect(), 0) << engineName(db_->engine()) << ": " << t->SQLErrText.toStdString();
  return t;
}

}  // namespace testdb
