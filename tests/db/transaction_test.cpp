// The transaction object's semantics, every case on every engine.
#include <QString>
#include <gtest/gtest.h>

#include "runtime/db/transaction.h"
#include "tests/support/db_engines.h"

namespace {

using rt::db::Cursor;
using rt::db::Transaction;
using rt::db::Value;

// Scenario and Semantics need each other: the function pointer names the fixture, and the
// fixture's base takes Scenario as a template argument.
class Semantics;
struct Scenario {
  const char* name;
  void (*body)(Semantics&);
};

// The fixture handed to each scenario. t() is the session under test, and other() opens one more
// on the same database, through which a scenario sees what was really committed. The caller owns
// that session.
class Semantics : public testdb::EngineCaseTest<Scenario> {
 public:
  Transaction& t() { return session(); }
  std::unique_ptr<Transaction> other(bool autoCommit = false) { return newSession(autoCommit); }
  testdb::DbEngine eng() const { return engine(); }
  // A table d(k int primary key, v text) with rows 1..n ('v1'..), committed.
  void table(int rows) {
    ASSERT_EQ(t().execute("CREATE TABLE d (k INTEGER PRIMARY KEY, v VARCHAR(20))"), 0) << err(t());
    for (int i = 1; i <= rows; ++i)
      ASSERT_EQ(t().execute("INSERT INTO d (k, v) VALUES (?, ?)", {i, "v" + std::to_string(i)}), 0) << err(t());
    // Leaves no work pending, so a later rollback in a scenario undoes the scenario's own changes
    // and not the table.
    ASSERT_EQ(t().commit(), 0) << err(t());
  }
  // Takes the session as an argument, because the same count is asked of both the writer and an
  // onlooker. The condition is put into the statement as it stands.
  static long count(Transaction& s, const QString& where = "1 = 1") {
    long n = -1;
    EXPECT_EQ(s.selectInto("SELECT COUNT(*) FROM d WHERE " + where, {}, {n}), 0) << err(s);
    return n;
  }
  static std::string err(const Transaction& s) { return s.SQLErrText.toStdString(); }
};

void PrintTo(const Scenario& c, std::ostream* os) { *os << c.name; }

TEST_P(Semantics, Holds) { param().body(*this); }

const std::vector<Scenario> kScenarios = {
    {"ConnectTwiceIsRefusedAndKeepsSession",
     [](Semantics& f) {
       ASSERT_TRUE(f.t().isConnected());
       EXPECT_EQ(f.t().connect(), -1);
       EXPECT_EQ(f.t().SQLErrText, "already connected");
       // The refused connect must not have harmed the open session.
       int one = 0;
       EXPECT_EQ(f.t().selectInto("SELECT 1", {}, {one}), 0) << f.err(f.t());
       EXPECT_EQ(one, 1);
     }},
    {"DisconnectCommitsPendingWorkThenCloses",
     [](Semantics& f) {
       f.table(0);
       ASSERT_EQ(f.t().execute("INSERT INTO d (k, v) VALUES (1, 'kept')"), 0) << f.err(f.t());
       EXPECT_EQ(f.t().disconnect(), 0) << f.err(f.t());
       EXPECT_FALSE(f.t().isConnected());
       // A second disconnect is an error, not a repeat of the first, and the DELETE that follows
       // must not reach the database; the count from a new session shows the row still there.
       EXPECT_EQ(f.t().disconnect(), -1);
       EXPECT_EQ(f.t().SQLErrText, "not connected");
       EXPECT_EQ(f.t().execute("DELETE FROM d"), -1);
       auto o = f.other();
       EXPECT_EQ(Semantics::count(*o), 1);
     }},
    {"SelectIntoOneRowSetsTargets",
     [](Semantics& f) {
       f.table(3);
       QString v;
       long k = 0;
       EXPECT_EQ(f.t().selectInto("SELECT k, v FROM d WHERE k = ?", {2}, {k, v}), 0) << f.err(f.t());
       EXPECT_EQ(k, 2);
       EXPECT_EQ(v, "v2");
       EXPECT_EQ(f.t().SQLNRows, 1);
     }},
    {"SelectIntoNoRowIs100AndLeavesTargets",
     [](Semantics& f) {
       f.table(3);
       QString v = "before";
       // No row is not an error: the code is 100, not -1, and the variable keeps its old value, so
       // a caller has to look at the code before using it.
       EXPECT_EQ(f.t().selectInto("SELECT v FROM d WHERE k = ?", {99}, {v}), 100);
       EXPECT_EQ(f.t().SQLCode, 100);
       EXPECT_EQ(f.t().SQLNRows, 0);
       EXPECT_EQ(v, "before");
     }},
    {"SelectIntoManyRowsIsErrorAndLeavesTargets",
     [](Semantics& f) {
       f.table(3);
       QString v = "before";
       // Rows 2 and 3 match. The second has to be looked for before anything is assigned, or v
       // would already hold v2 when the error is found.
       EXPECT_EQ(f.t().selectInto("SELECT v FROM d WHERE k > ?", {1}, {v}), -1);
       EXPECT_TRUE(f.t().SQLErrText.startsWith("more than one row")) << f.err(f.t());
       EXPECT_EQ(v, "before");
     }},
    {"WriteTouchingNoRowIsSuccessWithZeroRows",
     [](Semantics& f) {
       f.table(2);
       // Unlike a select, a write that finds nothing gives 0 and not 100; SQLNRows tells the
       // difference. Of the two rows, the first DELETE takes row 2 and counts 1, and its repeat
       // counts 0, so the number is not left over from the statement before.
       EXPECT_EQ(f.t().execute("UPDATE d SET v = 'x' WHERE k = ?", {99}), 0) << f.err(f.t());
       EXPECT_EQ(f.t().SQLNRows, 0);
       EXPECT_EQ(f.t().execute("DELETE FROM d WHERE k > ?", {1}), 0) << f.err(f.t());
       EXPECT_EQ(f.t().SQLNRows, 1);
       EXPECT_EQ(f.t().execute("DELETE FROM d WHERE k > ?", {1}), 0) << f.err(f.t());
       EXPECT_EQ(f.t().SQLNRows, 0);
     }},
    {"FailedStatementKeepsTheTransaction",
     [](Semantics& f) {
       f.table(0);
       ASSERT_EQ(f.t().execute("INSERT INTO d (k, v) VALUES (1, 'a')"), 0) << f.err(f.t());
       // PostgreSQL on its own would abort the whole transaction at this duplicate key, and refuse
       // all that follows until a rollback. The object has to confine the failure to the one
       // statement, so that rows 1 and 2 can still be committed together.
       EXPECT_EQ(f.t().execute("INSERT INTO d (k, v) VALUES (1, 'again')"), -1);
       EXPECT_NE(f.t().SQLDBCode, 0);
       EXPECT_EQ(f.t().SQLStatement, "INSERT INTO d (k, v) VALUES (1, 'again')");
       EXPECT_EQ(f.t().execute("SELECT k FROM missing_table"), -1);
       EXPECT_TRUE(f.t().SQLErrText.contains("missing_table")) << f.err(f.t());
       EXPECT_EQ(f.t().execute("INSERT INTO d (k, v) VALUES (2, 'b')"), 0) << f.err(f.t());
       EXPECT_EQ(Semantics::count(f.t()), 2);
       EXPECT_EQ(f.t().commit(), 0) << f.err(f.t());
       // A success clears the text that the failed statement left behind.
       EXPECT_EQ(f.t().SQLErrText, "");
       auto o = f.other();
       EXPECT_EQ(Semantics::count(*o), 2);
     }},
    {"RollbackDiscardsPendingWork",
     [](Semantics& f) {
       f.table(1);
       ASSERT_EQ(f.t().execute("INSERT INTO d (k, v) VALUES (2, 'gone')"), 0) << f.err(f.t());
       ASSERT_EQ(f.t().execute("UPDATE d SET v = 'changed' WHERE k = 1"), 0) << f.err(f.t());
       EXPECT_EQ(f.t().rollback(), 0) << f.err(f.t());
       EXPECT_EQ(Semantics::count(f.t()), 1);
       EXPECT_EQ(Semantics::count(f.t(), "v = 'v1'"), 1);
       // With nothing pending, rollback and commit are both successes that do nothing.
       EXPECT_EQ(f.t().rollback(), 0);
       EXPECT_EQ(f.t().commit(), 0);
     }},
    {"PendingWorkIsInvisibleToOthersUntilCommit",
     [](Semantics& f) {
       f.table(0);
       auto o = f.other();
       ASSERT_EQ(f.t().execute("INSERT INTO d (k, v) VALUES (1, 'a')"), 0) << f.err(f.t());
       // The onlooker has to get an answer as well as not see the row: count() also fails if the
       // open write locks the reader out.
       EXPECT_EQ(Semantics::count(*o), 0);
       ASSERT_EQ(f.t().commit(), 0) << f.err(f.t());
       EXPECT_EQ(Semantics::count(*o), 1);
     }},
    {"ReadsOutsideATransactionSeeLatestData",
     [](Semantics& f) {
       f.table(0);
       auto o = f.other();
       EXPECT_EQ(Semantics::count(f.t()), 0);
       // A plain read must not leave a transaction open. On SQLite one would go on showing the old
       // state or hold up the other session's write, and the count after its commit would not
       // become 1.
       EXPECT_FALSE(f.t().connection()->inTransaction());
       ASSERT_EQ(o->execute("INSERT INTO d (k, v) VALUES (1, 'a')"), 0) << Semantics::err(*o);
       ASSERT_EQ(o->commit(), 0) << Semantics::err(*o);
       EXPECT_EQ(Semantics::count(f.t()), 1);
     }},
    {"AutoCommitCommitsEachStatement",
     [](Semantics& f) {
       f.table(0);
       auto a = f.other(true);
       ASSERT_EQ(a->execute("INSERT INTO d (k, v) VALUES (1, 'a')"), 0) << Semantics::err(*a);
       // The insert is already committed when execute() returns, with no call to commit().
       EXPECT_FALSE(a->connection()->inTransaction());
       EXPECT_EQ(Semantics::count(f.t()), 1);
     }},
    {"DefinitionCommitsPendingWork",
     [](Semantics& f) {
       f.table(0);
       ASSERT_EQ(f.t().execute("INSERT INTO d (k, v) VALUES (1, 'a')"), 0) << f.err(f.t());
       // PostgreSQL and SQLite would both keep a CREATE TABLE inside the transaction, so the
       // commit has to come from the transaction object. The rollback afterwards then finds
       // nothing to undo, and the other session sees the row as well as table e.
       ASSERT_EQ(f.t().execute("CREATE TABLE e (x INTEGER)"), 0) << f.err(f.t());
       EXPECT_FALSE(f.t().connection()->inTransaction());
       EXPECT_EQ(f.t().rollback(), 0);
       auto o = f.other();
       EXPECT_EQ(Semantics::count(*o), 1);
       EXPECT_EQ(o->execute("INSERT INTO e (x) VALUES (1)"), 0) << Semantics::err(*o);
     }},
    {"CursorFetchesEveryRowThen100",
     [](Semantics& f) {
       f.table(3);
       Cursor c(f.t(), "SELECT k, v FROM d WHERE k >= ? ORDER BY k", {1});
       long k = 0;
       QString v;
       EXPECT_EQ(c.fetch({k, v}), -1) << "fetch before open";
       ASSERT_EQ(c.open(), 0) << f.err(f.t());
       for (int i = 1; i <= 3; ++i) {
         ASSERT_EQ(c.fetch({k, v}), 0) << f.err(f.t());
         EXPECT_EQ(k, i);
         EXPECT_EQ(v, QString("v%1").arg(i));
       }
       // The fetch after the last row gives 100 and leaves k at 3, like a select that finds
       // nothing.
       EXPECT_EQ(c.fetch({k, v}), 100);
       EXPECT_EQ(k, 3);
       EXPECT_EQ(c.close(), 0);
       // Closing counts as an error when the cursor is not open, but it can be opened again and
       // starts over at the first row with the same argument.
       EXPECT_EQ(c.close(), -1);
       ASSERT_EQ(c.open(), 0) << "reopen";
       ASSERT_EQ(c.fetch({k, v}), 0);
       EXPECT_EQ(k, 1);
     }},
    {"CursorKeepsFetchingWhileAnotherSessionUpdates",
     [](Semantics& f) {
       f.table(3);
       auto o = f.other();
       Cursor c(f.t(), "SELECT k FROM d ORDER BY k");
       long k = 0;
       ASSERT_EQ(c.open(), 0) << f.err(f.t());
       ASSERT_EQ(c.fetch({k}), 0);
       // Neither session may block the other here: the write has to succeed with the cursor
       // halfway through, and the cursor still has to deliver row 3.
       ASSERT_EQ(o->execute("UPDATE d SET v = 'new' WHERE k = 3"), 0) << Semantics::err(*o);
       ASSERT_EQ(o->commit(), 0) << Semantics::err(*o);
       // Starts with the row fetched before the update, so the list covers the whole run of the
       // cursor.
       std::vector<long> seen{k};
       while (c.fetch({k}) == 0) seen.push_back(k);
       // The loop ends on an error as well as at the end of the rows; only the code 100 shows that
       // it was the end.
       EXPECT_EQ(f.t().SQLCode, 100) << f.err(f.t());
       EXPECT_EQ(seen, (std::vector<long>{1, 2, 3}));
       EXPECT_EQ(c.close(), 0);
       EXPECT_EQ(Semantics::count(f.t(), "v = 'new'"), 1);
     }},
    {"CursorSurvivesOtherStatementsOnItsSession",
     [](Semantics& f) {
       f.table(5);
       // The filter keeps the cursor's rows apart from the ones written
       // meanwhile: an embedded engine's cursor sees its own session's writes.
       Cursor c(f.t(), "SELECT k FROM d WHERE k < 100 ORDER BY k");
       long k = 0;
       ASSERT_EQ(c.open(), 0) << f.err(f.t());
       ASSERT_EQ(c.fetch({k}), 0);
       // A write begins a transaction and a failure rolls back to a
       // savepoint while the cursor is still open.
       ASSERT_EQ(f.t().execute("INSERT INTO d (k, v) VALUES (?, ?)", {100, "w"}), 0) << f.err(f.t());
       // The key 100 was inserted just before, so this fails inside the open transaction. Undoing
       // it must take back neither that first insert nor the cursor's position.
       EXPECT_EQ(f.t().execute("INSERT INTO d (k, v) VALUES (?, ?)", {100, "dup"}), -1);
       std::vector<long> seen{k};
       while (c.fetch({k}) == 0) seen.push_back(k);
       EXPECT_EQ(f.t().SQLCode, 100) << f.err(f.t());
       EXPECT_EQ(seen, (std::vector<long>{1, 2, 3, 4, 5}));
       EXPECT_EQ(f.t().commit(), 0) << f.err(f.t());
       // Five rows from table() and the one with key 100, counted by a new session after the
       // commit.
       EXPECT_EQ(Semantics::count(*f.other()), 6);
     }},
    {"QueryFailureInsideTransactionKeepsIt",
     [](Semantics& f) {
       f.table(0);
       ASSERT_EQ(f.t().execute("INSERT INTO d (k, v) VALUES (1, 'a')"), 0) << f.err(f.t());
       QString v;
       EXPECT_EQ(f.t().selectInto("SELECT v FROM no_such_table", {}, {v}), -1);
       Cursor c(f.t(), "SELECT x FROM no_such_table");
       // A cursor reports a bad statement on open, not in its constructor, and the pending insert
       // survives this failure just as it does the failed select.
       EXPECT_EQ(c.open(), -1);
       EXPECT_EQ(f.t().commit(), 0) << f.err(f.t());
       EXPECT_EQ(Semantics::count(*f.other()), 1);
     }},
    {"QueryOutlivingItsSessionFailsCleanly",
     [](Semantics& f) {
       f.table(3);
       auto o = f.other();
       std::unique_ptr<rt::db::Query> q = o->query("SELECT k FROM d ORDER BY k");
       ASSERT_TRUE(q) << Semantics::err(*o);
       std::vector<Value> row;
       ASSERT_EQ(q->next(row), 0);
       // Destroys the session while its query is still alive.
       o.reset();
       // Buffered or not, the query never touches the closed session.
       int rc = 0;
       while ((rc = q->next(row)) == 0) {
       }
       // Either end is accepted: 100 if the remaining rows had been buffered, or an error if they
       // had not. What matters is that the loop stops.
       EXPECT_NE(rc, 0);
     }},
};

VELKA_CASES_ON_EVERY_ENGINE(Semantics, kScenarios);

// A transaction that was never connected has to answer each call with an error, including a cursor
// that merely refers to it.
TEST(Unconnected, RefusesEveryOperation) {
  Transaction none;
  int x = 0;
  EXPECT_EQ(none.execute("SELECT 1"), -1);
  EXPECT_EQ(none.SQLErrText, "not connected");
  EXPECT_EQ(none.selectInto("SELECT 1", {}, {x}), -1);
  EXPECT_EQ(none.commit(), -1);
  EXPECT_EQ(none.executeImmediate("Create Table x (a Number)"), -1);
  Cursor c(none, "SELECT 1");
  EXPECT_EQ(c.open(), -1);
  EXPECT_TRUE(none.identity().isEmpty());
}

// Values bound into a statement come back as they went in.
struct BoundValue {
  const char* name;
  Value in;
  const char* column;  // its column type
  const char* text;    // read back as text
  bool null;           // stored as NULL
};

void PrintTo(const BoundValue& c, std::ostream* os) { *os << c.name; }

class BoundValues : public testdb::EngineCaseTest<BoundValue> {};

TEST_P(BoundValues, RoundTrip) {
  Transaction& t = session();
  const BoundValue& c = param();
  ASSERT_EQ(t.execute(QString("CREATE TABLE b (id INTEGER, c %1)").arg(c.column)), 0) << t.SQLErrText.toStdString();
  ASSERT_EQ(t.execute("INSERT INTO b (id, c) VALUES (?, ?)", {1, c.in}), 0) << t.SQLErrText.toStdString();
  // Starts with a text that no case expects. A NULL has to overwrite it with an empty text, unlike
  // a select without a row, which leaves its target alone.
  QString back = "unset";
  long nulls = -1, matches = -1;
  ASSERT_EQ(t.selectInto("SELECT c FROM b WHERE id = ?", {1}, {back}), 0) << t.SQLErrText.toStdString();
  EXPECT_EQ(back.toStdString(), c.text);
  // Reading back gives an empty text for a NULL, so the column itself has to be asked which of the
  // two was stored.
  ASSERT_EQ(t.selectInto("SELECT COUNT(*) FROM b WHERE c IS NULL", {}, {nulls}), 0);
  EXPECT_EQ(nulls, c.null ? 1 : 0);
  // The same value bound into a WHERE finds the row again.
  if (!c.null) {
    // In SQL a comparison with NULL is not true even for another NULL, so the null cases can't be
    // found this way. TextIntoNumber compares the text 12 with an INTEGER column here.
    ASSERT_EQ(t.selectInto("SELECT COUNT(*) FROM b WHERE c = ?", {c.in}, {matches}), 0) << t.SQLErrText.toStdString();
    EXPECT_EQ(matches, 1);
  }
}

// Longer than one read chunk of the ODBC driver, with a pattern that shows
// a lost or repeated part.
std::string longText() {
  std::string s;
  // The numbers 0 to 999 with their commas make 3890 characters and each later one adds 5, so the
  // text ends with 6221 at exactly 30000. That fits the 40000 of its column.
  for (int i = 0; s.size() < 30000; ++i) s += std::to_string(i) + ",";
  return s;
}
// Has to stand before kBoundValues: objects at this level are initialized in the order of the
// file, and the LongText case stores a pointer into this string, which therefore must not change
// afterwards.
const std::string kLong = longText();

// The expected texts fix how numbers read back: 1.5 from a column with two decimals comes without
// a trailing zero, and 7.0 as a plain 7. 9000000000 is beyond 32 bits, so a binding that narrowed
// it would show.
const std::vector<BoundValue> kBoundValues = {
    {"LongText", Value(kLong), "VARCHAR(40000)", kLong.c_str(), false},
    {"QuoteAndQuestionMark", Value("O'Brien? and 'x'"), "VARCHAR(40)", "O'Brien? and 'x'", false},
    {"LoneQuestionMark", Value("?"), "VARCHAR(5)", "?", false},
    {"EmptyTextIsNull", Value(""), "VARCHAR(5)", "", true},
    {"NullIsNull", Value(), "VARCHAR(5)", "", true},
    {"NonAscii", Value("Düsseldorf – ü"), "VARCHAR(40)", "Düsseldorf – ü", false},
    {"Backslash", Value("a\\b\\"), "VARCHAR(10)", "a\\b\\", false},
    {"Integer", Value(42), "INTEGER", "42", false},
    {"BigInteger", Value(9000000000LL), "BIGINT", "9000000000", false},
    {"Real", Value(1.5), "NUMERIC(6,2)", "1.5", false},
    {"WholeNumeric", Value(7.0), "NUMERIC(6,2)", "7", false},
    {"TextIntoNumber", Value("12"), "INTEGER", "12", false},
};

VELKA_CASES_ON_EVERY_ENGINE(BoundValues, kBoundValues);

}  // namespace
