#pragma once
// Throwaway databases of each engine for tests, and a fixture that runs one
// test body on every engine.
//
//   SQLite      a new file in a temporary folder, DBMS "SQLite"
//   PostgreSQL  a new role with a password and a schema of the same name on
//               the test server (scripts/pg-test-server), DBMS "PostgreSQL"
//   ODBC        a new SQLite file reached through the SQLite3 ODBC driver,
//               DBMS "ODBC"
//
// The PostgreSQL test server is named by VELKA_TEST_PG_HOST (socket folder),
// VELKA_TEST_PG_PORT, VELKA_TEST_PG_TCP_HOST and VELKA_TEST_PG_SUPERUSER
// (scripts/test sets them). Without them, PostgreSQL databases are
// unavailable and the fixtures skip those rows, naming the variable.
//
// Use:
//   class MyTest : public testdb::EngineTest {};
//   TEST_P(MyTest, Works) {
//     rt::db::Transaction& t = session();      // connected on this engine
//     ...
//   }
//   VELKA_ON_EVERY_ENGINE(MyTest);
//
// For a table of cases on every engine, derive from
// testdb::EngineCaseTest<Case> (the parameter is (engine, case); a Case has
// a `name` member) and instantiate with VELKA_CASES_ON_EVERY_ENGINE(MyTest,
// kCases).

#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/db/transaction.h"

namespace testdb {

enum class DbEngine { SQLite, PostgreSQL, ODBC };

const char* engineName(DbEngine e);
inline void PrintTo(DbEngine e, std::ostream* os) { *os << engineName(e); }
const std::vector<DbEngine>& allEngines();

// The PostgreSQL test server from the environment.
struct PgServer {
  QString socketDir;  // VELKA_TEST_PG_HOST
  QString port;       // VELKA_TEST_PG_PORT
  QString tcpHost;    // VELKA_TEST_PG_TCP_HOST
  QString superuser;  // VELKA_TEST_PG_SUPERUSER
  QString database = "postgres";
  // The server, or nothing with `why` naming the variable that is unset.
  static std::optional<PgServer> fromEnvironment(std::string* why = nullptr);
  // A profile for the superuser over the socket.
  void superuserProfile(rt::db::Transaction& t) const;
};

// A new role (LOGIN, with a password) owning a schema of the same name; the
// role may create objects in public too (public synonyms). Dropped with
// everything in it when the object goes.
class PgRole {
 public:
  explicit PgRole(const PgServer& server);
  ~PgRole();
  PgRole(const PgRole&) = delete;
  PgRole& operator=(const PgRole&) = delete;
  // Empty when the role exists; else what went wrong.
  const std::string& error() const { return error_; }
  const QString& name() const { return name_; }          // lower case
  const QString& password() const { return password_; }

 private:
  PgServer server_;
  QString name_, password_;
  std::string error_;
};

// One fresh database of one engine.
class TestDatabase {
 public:
  explicit TestDatabase(DbEngine e);
  ~TestDatabase();
  DbEngine engine() const { return engine_; }
  // Empty when the database is ready; else why it is not (for GTEST_SKIP
  // when the engine's server is not configured, else a setup failure).
  const std::string& unavailable() const { return unavailable_; }
  bool skipped() const { return skipped_; }
  // Fills the connection profile of `t` (DBMS, Database, DBParm, LogID,
  // LogPass) for this database. Does not connect.
  void profile(rt::db::Transaction& t) const;
  // SQLite and ODBC: the database file. PostgreSQL: empty.
  const QString& file() const { return file_; }
  // PostgreSQL: the role (and schema) and its password.
  const PgRole* role() const { return role_.get(); }
  const std::optional<PgServer>& server() const { return server_; }

 private:
  DbEngine engine_;
  QTemporaryDir dir_;
  QString file_;
  std::optional<PgServer> server_;
  std::unique_ptr<PgRole> role_;
  std::string unavailable_;
  bool skipped_ = false;
};

// A temporary settings file (rt::settings::useFile) with a server alias
// per engine kind, for the Oracle-style profile ("O72 ORACLE v7.2"):
//   Servers/<sqliteAlias>: Engine=sqlite, Folder=<folder()>
//   Servers/<pgAlias>:     Engine=postgres, Host=<TCP host>, Port, Database
//                          (only when the PostgreSQL test server is set)
// The previous settings file is used again when the object goes.
class ServerSettings {
 public:
  static constexpr const char* sqliteAlias = "local";
  static constexpr const char* pgAlias = "central";
  ServerSettings();
  ~ServerSettings();
  // Where the per-user SQLite files of `sqliteAlias` live.
  QString folder() const { return dir_.path() + "/users"; }
  // Makes the (empty) SQLite database of `user` on `sqliteAlias`.
  void addSqliteUser(const QString& user) const;

 private:
  QTemporaryDir dir_;
  QString previous_;
};

// The common part of the engine fixtures.
class EngineFixture {
 protected:
  // Makes the database; false (and the test skipped or failed) when it is
  // unavailable.
  bool prepare(DbEngine e);
  void release();
  TestDatabase& db() { return *db_; }
  // The test's main session, connected (AutoCommit false) on first use.
  rt::db::Transaction& session();
  // Another session on the same database, connected.
  std::unique_ptr<rt::db::Transaction> newSession(bool autoCommit = false);

 private:
  std::unique_ptr<TestDatabase> db_;
  std::unique_ptr<rt::db::Transaction> session_;
};

class EngineTest : public ::testing::TestWithParam<DbEngine>, public EngineFixture {
 protected:
  DbEngine engine() const { return GetParam(); }
  void SetUp() override { prepare(GetParam()); }
  void TearDown() override { release(); }
};

template <class Case>
class EngineCaseTest : public ::testing::TestWithParam<std::tuple<DbEngine, Case>>, public EngineFixture {
 protected:
  DbEngine engine() const { return std::get<0>(this->GetParam()); }
  const Case& param() const { return std::get<1>(this->GetParam()); }
  void SetUp() override { prepare(engine()); }
  void TearDown() override { release(); }
};

std::string engineParamName(const ::testing::TestParamInfo<DbEngine>& info);

template <class Case>
std::string engineCaseName(const ::testing::TestParamInfo<std::tuple<DbEngine, Case>>& info) {
  return std::string(engineName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

}  // namespace testdb

#define VELKA_ON_EVERY_ENGINE(Suite)                                                              \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(::testdb::allEngines()), \
                           ::testdb::engineParamName)

#define VELKA_CASES_ON_EVERY_ENGINE(Suite, cases)                                                  \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                         \
                           ::testing::Combine(::testing::ValuesIn(::testdb::allEngines()),         \
                                              ::testing::ValuesIn(cases)),                         \
                           ::testdb::engineCaseName<typename std::remove_cvref_t<decltype(cases)>::value_type>)
