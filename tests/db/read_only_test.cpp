// Reading only, describing without running, and stopping a running query,
// every case on every engine.
#include <QElapsedTimer>
#include <QString>
#include <gtest/gtest.h>

#include "runtime/db/transaction.h"
#include "tests/support/db_engines.h"

namespace {

using rt::db::ColumnInfo;
using rt::db::Transaction;
using rt::db::Value;
using testdb::DbEngine;

// Declared ahead because Scenario's function takes a ReadOnly&, while ReadOnly's base class is a
// template over Scenario.
class ReadOnly;
struct Scenario {
  const char* name;
  void (*body)(ReadOnly&);
};

// The fixture the scenarios work on. Its helpers are public because the scenario bodies are plain
// lambdas outside the class, which reach the session through the reference they are given.
class ReadOnly : public testdb::EngineCaseTest<Scenario> {
 public:
  Transaction& t() { return session(); }
  DbEngine eng() const { return engine(); }
  // d(k, v) with rows 1..3, committed; on PostgreSQL also purge(), a
  // function that deletes them.
  void table() {
    ASSERT_EQ(t().execute("CREATE TABLE d (k INTEGER PRIMARY KEY, v VARCHAR(20))"), 0) << err(t());
    for (int i = 1; i <= 3; ++i)
      ASSERT_EQ(t().execute("INSERT INTO d (k, v) VALUES (?, ?)", {i, "v" + std::to_string(i)}), 0) << err(t());
    // ASSERT returns from table() only; the scenario that called it would run on, with the test
    // already marked as failed.
    if (eng() == DbEngine::PostgreSQL) {
      ASSERT_EQ(t().execute("CREATE FUNCTION purge() RETURNS bigint LANGUAGE plpgsql AS "
                            "'BEGIN DELETE FROM d; RETURN 1; END'"),
                0)
          << err(t());
    }
    // beginReadOnly() refuses a session with pending work, so the rows have to be committed before
    // a scenario can use it.
    ASSERT_EQ(t().commit(), 0) << err(t());
  }
  long count() {
    // Starts at -1 so that a failed select can't pass for an empty table.
    long n = -1;
    EXPECT_EQ(t().selectInto("SELECT COUNT(*) FROM d", {}, {n}), 0) << err(t());
    return n;
  }
  // How the engine words a write it refuses here.
  QString refusal() const {
    // The ODBC cases share SQLite's wording.
    return eng() == DbEngine::PostgreSQL ? "in a read-only transaction" : "readonly database";
  }
  static std::string err(const Transaction& s) { return s.SQLErrText.toStdString(); }
};

void PrintTo(const Scenario& c, std::ostream* os) { *os << c.name; }

TEST_P(ReadOnly, Holds) { param().body(*this); }

const std::vector<Scenario> kScenarios = {
    {"AWriteIsRefusedWithTheEnginesReasonAndNothingChanges",
     [](ReadOnly& f) {
       f.table();
       ASSERT_EQ(f.t().beginReadOnly(), 0) << f.err(f.t());
       EXPECT_EQ(f.t().execute("DELETE FROM d WHERE k > 1"), -1);
       EXPECT_TRUE(f.t().SQLErrText.contains(f.refusal())) << f.err(f.t());
       // A second write after the first refusal: the session has to stay read-only, not drop out
       // of it on an error.
       EXPECT_EQ(f.t().execute("INSERT INTO d (k, v) VALUES (9, 'x')"), -1);
       if (f.eng() == DbEngine::PostgreSQL) {
         // A write inside a function a query calls is a write too.
         std::unique_ptr<rt::db::Query> q = f.t().query("SELECT purge()");
         std::vector<Value> row;
         // The refusal may come from query(), which then gives no object, or from the first
         // next(). Both count, and the reason is taken from whichever side failed. PostgreSQL
         // answers everything in an aborted transaction with a different message, so the expected
         // text also shows that the two earlier refusals did not leave it aborted.
         EXPECT_EQ(q ? q->next(row) : -1, -1);
         const QString why = q ? QString::fromStdString(q->error().text) : f.t().SQLErrText;
         EXPECT_TRUE(why.contains("cannot execute DELETE in a read-only transaction")) << why.toStdString();
       }
       EXPECT_EQ(f.t().endReadOnly(), 0) << f.err(f.t());
       EXPECT_EQ(f.count(), 3);
     }},
    {"TheSessionWritesAgainAfterwards",
     [](ReadOnly& f) {
       f.table();
       ASSERT_EQ(f.t().beginReadOnly(), 0) << f.err(f.t());
       long n = 0;
       EXPECT_EQ(f.t().selectInto("SELECT COUNT(*) FROM d", {}, {n}), 0) << f.err(f.t());
       EXPECT_EQ(n, 3);
       ASSERT_EQ(f.t().endReadOnly(), 0) << f.err(f.t());
       EXPECT_EQ(f.t().execute("INSERT INTO d (k, v) VALUES (4, 'v4')"), 0) << f.err(f.t());
       EXPECT_EQ(f.t().commit(), 0) << f.err(f.t());
       EXPECT_EQ(f.count(), 4);
     }},
    {"PendingWorkIsNeitherTakenInNorLost",
     [](ReadOnly& f) {
       f.table();
       ASSERT_EQ(f.t().execute("INSERT INTO d (k, v) VALUES (4, 'pending')"), 0) << f.err(f.t());
       EXPECT_EQ(f.t().beginReadOnly(), -1);
       EXPECT_EQ(f.t().SQLErrText, "work is pending on the session");
       EXPECT_EQ(f.t().commit(), 0) << f.err(f.t());
       // The three rows of table() and the pending one: the refused beginReadOnly() neither
       // dropped nor rolled back the insert.
       EXPECT_EQ(f.count(), 4);
     }},
    {"ASettingMadeInsideDoesNotOutliveIt",
     [](ReadOnly& f) {
       if (f.eng() != DbEngine::PostgreSQL) GTEST_SKIP() << "a setting of the session is PostgreSQL's";
       f.table();
       ASSERT_EQ(f.t().beginReadOnly(), 0) << f.err(f.t());
       QString path;
       // With false as its last argument the setting belongs to the session and would survive a
       // commit. PostgreSQL takes it back when the transaction rolls back. If it stayed, the count
       // below would look for d in public and fail.
       EXPECT_EQ(f.t().selectInto("SELECT set_config('search_path', 'public', false)", {}, {path}), 0)
           << f.err(f.t());
       ASSERT_EQ(f.t().endReadOnly(), 0) << f.err(f.t());
       // d lives in the session's own schema, which the path names again.
       EXPECT_EQ(f.count(), 3);
     }},
    {"DescribingRunsNothing",
     [](ReadOnly& f) {
       f.table();
       std::vector<ColumnInfo> cols;
       // The placeholder gets no value: describing must not need one.
       ASSERT_EQ(f.t().describe("SELECT k, v, k * 1.5 AS f FROM d WHERE k > ?", cols), 0) << f.err(f.t());
       ASSERT_EQ(cols.size(), 3u);
       EXPECT_EQ(cols[0].name, "k");
       EXPECT_EQ(cols[1].name, "v");
       EXPECT_EQ(cols[2].name, "f");
       EXPECT_EQ(cols[0].kind, Value::Kind::Int);
       EXPECT_EQ(cols[1].kind, Value::Kind::Text);
       // An SQLite expression has no declared type.
       EXPECT_EQ(cols[2].kind, f.eng() == DbEngine::PostgreSQL ? Value::Kind::Real : Value::Kind::Text);
       EXPECT_TRUE(cols[0].known);
       // Text for the expression can mean two things, and known tells them apart: false on SQLite,
       // where nothing gives the type, and true on ODBC, where the kind comes out the same.
       EXPECT_EQ(cols[2].known, f.eng() != DbEngine::SQLite);
       if (f.eng() == DbEngine::PostgreSQL) {
         // Describing a call that would delete every row; the count of 3 at the end shows that it
         // did not run.
         ASSERT_EQ(f.t().describe("SELECT purge() AS gone", cols), 0) << f.err(f.t());
         ASSERT_EQ(cols.size(), 1u);
         EXPECT_EQ(cols[0].kind, Value::Kind::Int);
       }
       EXPECT_EQ(f.t().describe("SELECT x FROM no_such_table", cols), -1);
       EXPECT_TRUE(f.t().SQLErrText.contains("no_such_table")) << f.err(f.t());
       // cols still held the columns of the last successful call, so a failure has to empty it.
       EXPECT_TRUE(cols.empty());
       EXPECT_EQ(f.count(), 3);
     }},
    {"ALongQueryIsStoppedFromTheWaitingHook",
     [](ReadOnly& f) {
       if (f.eng() == DbEngine::ODBC) GTEST_SKIP() << "an ODBC session waits for its driver";
       int calls = 0;
       f.t().setWaiting([&] {
         // Cancelling at the third call shows that the hook is called repeatedly during one wait;
         // the equality makes it cancel once, however many calls follow.
         if (++calls == 3) {
           EXPECT_TRUE(f.t().cancel());
         }
       });
       // Neither statement can finish within the limit checked below: the sleep takes 60 seconds,
       // and the recursion has no end, so its count never yields a row.
       const QString endless = f.eng() == DbEngine::PostgreSQL
                                   ? "SELECT pg_sleep(60)"
                                   : "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                                     "SELECT count(*) FROM r";
       QElapsedTimer clock;
       clock.start();
       std::unique_ptr<rt::db::Query> q = f.t().query(endless);
       std::vector<Value> row;
       const int rc = q ? q->next(row) : -1;
       const QString why = q ? QString::fromStdString(q->error().text) : f.t().SQLErrText;
       EXPECT_EQ(rc, -1);
       EXPECT_TRUE(why.contains(f.eng() == DbEngine::PostgreSQL ? "canceling statement due to user request"
                                                                 : "interrupted"))
           << why.toStdString();
       EXPECT_GE(calls, 3);
       // Half the length of the sleep, so a cancel that was ignored fails here too.
       EXPECT_LT(clock.elapsed(), 30000);
       q.reset();
       // The hook refers to calls, a local of this lambda, while the session belongs to the
       // fixture and lives on. It has to be removed before calls goes out of scope.
       f.t().setWaiting({});
       int one = 0;
       EXPECT_EQ(f.t().selectInto("SELECT 1", {}, {one}), 0) << f.err(f.t());
       EXPECT_EQ(one, 1);
     }},
};

VELKA_CASES_ON_EVERY_ENGINE(ReadOnly, kScenarios);

}  // namespace
