// Connection profiles: which engine each names, and how each refuses.
#include <functional>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/db/transaction.h"
#include "tests/support/db_engines.h"

namespace {

using rt::db::Engine;
using rt::db::Transaction;
using testdb::DbEngine;
using testdb::ServerSettings;

// What a case's fill function may draw on. Profiles::SetUp creates the server database only for
// cases with needsServer set, so pg is null in the others and their fill must not dereference it.
struct Env {
  const testdb::TestDatabase* pg;  // set for cases that need the server
  QString tmp;
};

// One row of the table below. fill is a plain function pointer, so its lambda can capture nothing,
// and whatever belongs to the running test has to reach it through Env.
struct ProfileCase {
  const char* name;
  bool needsServer;
  void (*fill)(Transaction&, const Env&);
  Engine engine;       // None: the connect fails
  // Compared by a case-sensitive contains(), and only when engine is None; the cases that connect
  // leave it empty.
  const char* reason;  // a part of the failure text
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

class Profiles : public ::testing::TestWithParam<ProfileCase> {
 protected:
  // A skip or a failed ASSERT returns from SetUp, and GoogleTest then leaves out the test body, so
  // a needsServer case that does run has a usable pg_.
  void SetUp() override {
    // Registered in small letters, while the cases log in as EastVale and EASTVALE: the lookup has
    // to disregard case.
    settings_.addSqliteUser("eastvale");
    if (GetParam().needsServer) {
      pg_ = std::make_unique<testdb::TestDatabase>(DbEngine::PostgreSQL);
      if (pg_->skipped()) GTEST_SKIP() << pg_->unavailable();
      ASSERT_EQ(pg_->unavailable(), "");
    }
  }
  // GoogleTest builds a new fixture for each case, so a file one case leaves in tmp_ is not there
  // for another. Members are constructed before SetUp and destroyed in reverse order, pg_ first
  // and settings_ last.
  ServerSettings settings_;
  QTemporaryDir tmp_;
  std::unique_ptr<testdb::TestDatabase> pg_;
};

TEST_P(Profiles, ConnectAsNamed) {
  const ProfileCase& c = GetParam();
  Transaction t;
  // The Env is a temporary that ends with this statement, so fill has to copy what it needs into
  // the transaction and keep no reference to it.
  c.fill(t, Env{pg_.get(), tmp_.path()});
  const int rc = t.connect();
  if (c.engine == Engine::None) {
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(t.SQLCode, -1);
    EXPECT_FALSE(t.isConnected());
    EXPECT_TRUE(t.SQLErrText.contains(c.reason)) << t.SQLErrText.toStdString();
  } else {
    ASSERT_EQ(rc, 0) << t.SQLErrText.toStdString();
    EXPECT_EQ(t.engine(), c.engine);
    int one = 0;
    // A return of 0 from connect() could still hide a session that can't run anything, so one
    // statement goes through it.
    EXPECT_EQ(t.selectInto("SELECT 1", {}, {one}), 0) << t.SQLErrText.toStdString();
  }
}

// Fills in an Oracle-style login: the server is given by an alias, with no DBParm or Database. A
// case that wants another DBMS text has to set it after this call, which would otherwise overwrite
// it.
void oracle(Transaction& t, const char* server, const QString& user, const QString& pass) {
  t.DBMS = "O72 ORACLE v7.2";
  t.ServerName = server;
  t.LogID = user;
  t.LogPass = pass;
}

const std::vector<ProfileCase> kProfiles = {
    {"OracleOnSqliteUser", false,
     [](Transaction& t, const Env&) { oracle(t, ServerSettings::sqliteAlias, "EastVale", "any"); }, Engine::SQLite, ""},
    {"O7PrefixIsOracleToo", false,
     [](Transaction& t, const Env&) {
       oracle(t, ServerSettings::sqliteAlias, "EASTVALE", "");
       t.DBMS = "o73";
     },
     Engine::SQLite, ""},
    {"OracleMissingSqliteUser", false,
     [](Transaction& t, const Env&) { oracle(t, ServerSettings::sqliteAlias, "Nobody", "x"); }, Engine::None,
     "User NOBODY does not exist on server local"},
    {"OracleUnknownAlias", false, [](Transaction& t, const Env&) { oracle(t, "nowhere", "eastvale", "x"); },
     Engine::None, "unknown server nowhere"},
    {"OracleOnServerWithPassword", true,
     [](Transaction& t, const Env& e) {
       // The role's name goes in as capitals and must still reach the role, as a name typed in any
       // case would in Oracle.
       oracle(t, ServerSettings::pgAlias, e.pg->role()->name().toUpper(), e.pg->role()->password());
     },
     Engine::PostgreSQL, ""},
    {"OracleOnServerWrongPassword", true,
     [](Transaction& t, const Env& e) { oracle(t, ServerSettings::pgAlias, e.pg->role()->name(), "wrong"); },
     Engine::None, "password authentication failed"},
    {"PostgresOverTcpWrongPassword", true,
     [](Transaction& t, const Env& e) {
       e.pg->profile(t);
       // Comes after profile(t), so that this DBParm and the wrong password replace whatever the
       // profile filled in. The next case changes DBParm alone and keeps the profile's password,
       // so the password is what decides between the two.
       t.DBParm = "host=" + e.pg->server()->tcpHost + " port=" + e.pg->server()->port + " dbname=postgres";
       t.LogPass = "wrong";
     },
     Engine::None, "password authentication failed"},
    {"PostgresOverTcpRightPassword", true,
     [](Transaction& t, const Env& e) {
       e.pg->profile(t);
       t.DBParm = "host=" + e.pg->server()->tcpHost + " port=" + e.pg->server()->port + " dbname=postgres";
     },
     Engine::PostgreSQL, ""},
    {"SqliteMissingFileWithoutCreate", false,
     [](Transaction& t, const Env& e) {
       t.DBMS = "SQLite";
       // The temporary directory is new for this case, so the file can't exist. The connect has to
       // report that instead of letting SQLite create an empty database.
       t.Database = e.tmp + "/absent.db";
     },
     Engine::None, "does not exist"},
    {"SqliteNotADatabase", false,
     [](Transaction& t, const Env& e) {
       QFile f(e.tmp + "/junk.db");
       // ASSERT returns from this lambda only. The test body would still go on to connect, but the
       // case is already marked as failed.
       ASSERT_TRUE(f.open(QIODevice::WriteOnly));
       // A SQLite file begins with a fixed header text, which a run of x can't match. SQLite does
       // not read the file on opening it, so connect() has to touch the content to notice this.
       f.write(QByteArray(4096, 'x'));
       f.close();
       t.DBMS = "SQLite";
       t.Database = f.fileName();
     },
     Engine::None, "not a database"},
    {"OdbcWithoutConnectString", false,
     [](Transaction& t, const Env&) {
       t.DBMS = "ODBC";
       // DBParm is filled, but without the one key an ODBC profile needs; the failure text has to
       // name that key.
       t.DBParm = "Something=1";
     },
     Engine::None, "Connectstring"},
    {"OdbcDoubleQuotedConnectString", false,
     [](Transaction& t, const Env& e) {
       t.DBMS = "odbc";
       // Three things for the parser at once: the comma inside 'x,y' must not end the Other value,
       // the key is spelled with another capital than elsewhere, and its value is in double
       // quotes. The semicolons belong to the value and go on to the driver.
       t.DBParm = "Other='x,y', ConnectString=\"Driver=SQLite3;Database=" + e.tmp + "/o.db\"";
     },
     Engine::ODBC, ""},
    {"OdbcUnknownDriver", false,
     [](Transaction& t, const Env&) {
       t.DBMS = "ODBC";
       t.DBParm = "Connectstring='Driver=NoSuchDriver;Database=x'";
     },
     Engine::None, "NoSuchDriver"},
    {"UnknownDbms", false, [](Transaction& t, const Env&) { t.DBMS = "Sybase"; }, Engine::None, "unknown DBMS"},
};

// The last argument turns each case's name into part of the test's name. GoogleTest requires those
// to be unique and made of letters and digits, which binds the name field of new cases.
INSTANTIATE_TEST_SUITE_P(Profiles, Profiles, ::testing::ValuesIn(kProfiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The Oracle-style profile puts the session into the role's own schema.
TEST(OracleProfile, ServerSessionWorksInTheRolesSchema) {
  testdb::TestDatabase pg(DbEngine::PostgreSQL);
  if (pg.skipped()) GTEST_SKIP() << pg.unavailable();
  ASSERT_EQ(pg.unavailable(), "");
  ServerSettings settings;
  Transaction t;
  oracle(t, ServerSettings::pgAlias, pg.role()->name().toUpper(), pg.role()->password());
  ASSERT_EQ(t.connect(), 0) << t.SQLErrText.toStdString();
  QString schema;
  ASSERT_EQ(t.selectInto("SELECT current_schema()", {}, {schema}), 0);
  // The login was given in capitals, but the schema has to carry the role's name as the server
  // stores it.
  EXPECT_EQ(schema, pg.role()->name());
  EXPECT_TRUE(t.identity().endsWith("/" + pg.role()->name())) << t.identity().toStdString();
}

// Two sessions on one database say so, whatever engine reaches it.
class Identity : public testdb::EngineTest {};

TEST_P(Identity, IsEqualForSessionsOnOneDatabase) {
  auto a = newSession();
  auto b = newSession();
  // Two empty identities would also be equal, so the comparison means something only after this.
  ASSERT_FALSE(a->identity().isEmpty());
  EXPECT_EQ(a->identity(), b->identity());
  // A database without a file is done here; what follows opens the same file by both of its paths.
  if (db().file().isEmpty()) return;
  EXPECT_TRUE(a->identity().startsWith("file:")) << a->identity().toStdString();
  // The same file through the other path (native SQLite or ODBC).
  Transaction lite, odbc;
  lite.DBMS = "SQLite";
  lite.Database = db().file();
  odbc.DBMS = "ODBC";
  odbc.DBParm = "Connectstring='Driver=SQLite3;Database=" + db().file() + "'";
  ASSERT_EQ(lite.connect(), 0) << lite.SQLErrText.toStdString();
  ASSERT_EQ(odbc.connect(), 0) << odbc.SQLErrText.toStdString();
  EXPECT_EQ(lite.identity(), a->identity());
  EXPECT_EQ(odbc.identity(), a->identity());
}

VELKA_ON_EVERY_ENGINE(Identity);

// One database however a session reaches it: the refusal to use the state
// database as a district's source rests on this.
using Ways = std::vector<std::pair<const char*, std::function<void(Transaction&)>>>;

// Connects every way; they all name one database. Returns its identity.
QString sameIdentity(const Ways& ways) {
  // Each way is compared with the first identity that isn't empty, so a way that fails to connect
  // does not become the measure for the rest. The checks are EXPECTs because ASSERT can't be used
  // in a function that returns a value.
  QString first;
  for (const auto& [name, fill] : ways) {
    // Adds the way's name to failures in this round; otherwise they would all point at the same
    // lines.
    SCOPED_TRACE(name);
    Transaction t;
    fill(t);
    EXPECT_EQ(t.connect(), 0) << t.SQLErrText.toStdString();
    EXPECT_FALSE(t.identity().isEmpty());
    if (first.isEmpty()) first = t.identity();
    EXPECT_EQ(t.identity(), first);
  }
  return first;
}

TEST(SameDatabase, OneSqliteFileWhateverPathOrDriver) {
  ServerSettings settings;
  settings.addSqliteUser("velka");
  const QString file = settings.folder() + "/velka.db";
  const QString other = settings.folder() + "/elsewhere";
  ASSERT_TRUE(QDir().mkpath(other));
  ASSERT_TRUE(QFile::link(file, other + "/symlink.db"));
  // A hard link is a second name for the same file. Resolving symbolic links turns symlink.db into
  // velka.db but leaves hardlink.db as it is, so an identity made from the resolved path alone
  // would fail here.
  ASSERT_EQ(::link(file.toLocal8Bit().constData(), (other + "/hardlink.db").toLocal8Bit().constData()), 0);
  // Same bytes but a separate file: the counter-check that identity does not follow from content.
  ASSERT_TRUE(QFile::copy(file, other + "/copy.db"));
  // Returns a function that is called later from the list, so f is captured by value; a reference
  // would point to an argument that is gone by then.
  auto lite = [](const QString& f) {
    return [f](Transaction& t) {
      t.DBMS = "SQLite";
      t.Database = f;
    };
  };
  auto odbc = [](const QString& f) {
    return [f](Transaction& t) {
      t.DBMS = "ODBC";
      t.DBParm = "Connectstring='Driver=SQLite3;Database=" + f + "'";
    };
  };
  const Ways ways = {
      {"server login", [](Transaction& t) { oracle(t, ServerSettings::sqliteAlias, "VELKA", ""); }},
      {"path", lite(file)},
      {"path with a detour", lite(settings.folder() + "/../users/./velka.db")},
      {"symbolic link", lite(other + "/symlink.db")},
      {"hard link", lite(other + "/hardlink.db")},
      {"ODBC", odbc(file)},
      {"ODBC by a link", odbc(other + "/hardlink.db")},
  };
  const QString first = sameIdentity(ways);
  Transaction copy;
  lite(other + "/copy.db")(copy);
  ASSERT_EQ(copy.connect(), 0);
  EXPECT_NE(copy.identity(), first);
}

TEST(SameDatabase, OneServerSchemaWhateverHostOrDriver) {
  testdb::TestDatabase pg(DbEngine::PostgreSQL), another(DbEngine::PostgreSQL);
  if (pg.skipped()) GTEST_SKIP() << pg.unavailable();
  ASSERT_EQ(pg.unavailable(), "");
  ASSERT_EQ(another.unavailable(), "");
  ServerSettings settings;
  const testdb::PgServer& server = *pg.server();
  const QString role = pg.role()->name(), password = pg.role()->password();
  // host is copied because its argument may be a temporary. The rest is captured by reference to
  // locals of the test, which are declared before ways and so outlive it.
  auto native = [&](const QString& host) {
    return [&, host](Transaction& t) {
      t.DBMS = "PostgreSQL";
      // libpq takes a host that begins with a slash as a socket directory, so one profile form
      // serves both the socket and the network.
      t.DBParm = "host='" + host + "' port=" + server.port + " dbname=" + server.database;
      t.LogID = role;
      t.LogPass = password;
    };
  };
  auto odbc = [&](const QString& host) {
    return [&, host](Transaction& t) {
      t.DBMS = "ODBC";
      t.DBParm = "Connectstring='Driver=PostgreSQL Unicode;Servername=" + host + ";Port=" +
                 server.port + ";Database=" + server.database + ";Username=" + role +
                 ";Password=" + password + "'";
    };
  };
  const Ways ways = {
      {"server login",
       [&](Transaction& t) { oracle(t, ServerSettings::pgAlias, role.toUpper(), password); }},
      {"socket", native(server.socketDir)},
      {"network", native(server.tcpHost)},
      {"ODBC over the network", odbc(server.tcpHost)},
      {"ODBC over the socket", odbc(server.socketDir)},
  };
  const QString first = sameIdentity(ways);
  // The identity ends in the schema, here the role's own, and not merely in the database that
  // holds it.
  EXPECT_TRUE(first.endsWith("/" + role)) << first.toStdString();
  Transaction other;
  another.profile(other);
  ASSERT_EQ(other.connect(), 0) << other.SQLErrText.toStdString();
  // Without this an identity that was the same for every database would pass.
  EXPECT_NE(other.identity(), first);
}

}  // namespace
