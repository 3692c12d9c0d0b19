// Bulk writers on every engine: what they write, and how refused rows show.
#include <set>
#include <span>

#include <QString>
#include <gtest/gtest.h>

#include "runtime/db/transaction.h"
#include "tests/support/db_engines.h"

namespace {

using rt::db::BulkWriter;
using rt::db::Transaction;
using rt::db::Value;
using rt::db::WriteMode;
using rt::db::WriteLayout;
using testdb::DbEngine;

// Runs a table of cases against the bulk writers of a session's connection. A case typically
// creates table w, passes rows through begin, add and finish, ends the transaction, and then
// counts what a second session can see. Where a case uses both bulkWriter and rowByRowWriter, they
// are held to the same rules. Rows may be judged one at a time or only in finish, which rowsKnown
// tells apart, so the cases with refused rows allow for both.
class Writers;
// The body is a plain function pointer, so the lambdas in kWriteCases cannot capture anything.
// They reach the session only through the fixture passed in, which is why its helpers are public.
struct WriteCase {
  const char* name;
  void (*body)(Writers&);
};

class Writers : public testdb::EngineCaseTest<WriteCase> {
 public:
  Transaction& t() { return session(); }
  DbEngine eng() const { return engine(); }
  std::unique_ptr<Transaction> other() { return newSession(); }
  // The primary key is what makes a repeated k a refused row; s and n accept NULL. A failed ASSERT
  // here returns from table() only, and the calling body still runs on.
  void table() {
    ASSERT_EQ(t().execute("CREATE TABLE w (k INTEGER PRIMARY KEY, s VARCHAR(50), n NUMERIC(10,2))"), 0) << err();
  }
  std::string err() { return t().SQLErrText.toStdString(); }
  // Reads through a session of its own, so rows the tested session has not committed do not count;
  // callers commit or roll back first. If the query fails, n stays -1, which no expected count
  // matches.
  long count(const QString& where = "1 = 1") {
    long n = -1;
    auto o = other();
    EXPECT_EQ(o->selectInto("SELECT COUNT(*) FROM w WHERE " + where, {}, {n}), 0) << o->SQLErrText.toStdString();
    return n;
  }
  // Adds every row; the indexes of the rows add() refused.
  static std::set<int> addAll(BulkWriter& w, const std::vector<std::vector<Value>>& rows) {
    // Indexes start at 0, so with keys 1 to 10 a refused key 5 appears as 4. Refusals that surface
    // only in finish() are not in this set.
    std::set<int> refused;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
      if (w.add(rows[i]).code != 0) refused.insert(i);
    return refused;
  }
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

TEST_P(Writers, Hold) { param().body(*this); }

// Tabs, line ends, backslashes, quotes and a question mark could be taken for separators, escapes
// or parameter marks if a writer passed them on raw. The empty text is stored as NULL.
const char* const kAwkward[] = {"tab\there", "new\nline\r\nend", "back\\slash\\N", "", "plain 'quoted' ?"};

const std::vector<WriteCase> kWriteCases = {
    {"InsertWritesEveryRowAsGiven",
     [](Writers& f) {
       f.table();
       ASSERT_EQ(f.t().beginWrite(), 0) << f.err();
       auto w = f.t().connection()->bulkWriter({"w", {"k", "s", "n"}, {}, WriteMode::Insert});
       ASSERT_EQ(w->begin().code, 0);
       // One vector is refilled for every row, so a writer must take the values during add(); one
       // that kept a reference would write later values into earlier rows.
       std::vector<Value> row(3);
       for (int i = 0; i < 3000; ++i) {
         row[0] = i;
         row[1] = kAwkward[i % 5];
         row[2] = i * 0.5;
         ASSERT_EQ(w->add(row).code, 0) << i;
       }
       const rt::db::Result r = w->finish();
       ASSERT_EQ(r.code, 0) << r.text;
       EXPECT_EQ(w->written(), 3000);
       ASSERT_EQ(f.t().commit(), 0) << f.err();
       EXPECT_EQ(f.count(), 3000);
       // Every fifth row has the empty text: 3000 / 5 = 600 NULLs.
       EXPECT_EQ(f.count("s IS NULL"), 600);
       // Only the last row matches, 2999 * 0.5 = 1499.5.
       EXPECT_EQ(f.count("n = 1499.5"), 1);
       for (int i = 0; i < 5; ++i) {
         // The starting text must be replaced even for k = 3, where the stored NULL reads back as
         // an empty string.
         QString s = "unset";
         ASSERT_EQ(f.t().selectInto("SELECT s FROM w WHERE k = ?", {i}, {s}), 0) << f.err();
         EXPECT_EQ(s, QString(kAwkward[i])) << i;
       }
     }},
    {"UpsertUpdatesCarriedCellsAndInsertsMissingRows",
     [](Writers& f) {
       f.table();
       ASSERT_EQ(f.t().execute("INSERT INTO w (k, s, n) VALUES (1, 'a', 10), (2, 'b', 20)"), 0) << f.err();
       // The second pass works on the rows the first one left: key 2 goes from 'b' to 'B' to 'BB'.
       // It also lists s before k, so the key column has to be found by name, not by position.
       for (bool fast : {true, false}) {
         auto w = fast ? f.t().connection()->bulkWriter({"w", {"k", "s"}, {"k"}, WriteMode::Upsert})
                       : f.t().connection()->rowByRowWriter({"w", {"s", "k"}, {"k"}, WriteMode::Upsert});
         ASSERT_EQ(w->begin().code, 0) << fast;
         const std::vector<std::vector<Value>> rows =
             fast ? std::vector<std::vector<Value>>{{2, "B"}, {3, "c"}, {3, "C"}}
                  : std::vector<std::vector<Value>>{{"BB", 2}, {"D", 4}};
         EXPECT_TRUE(Writers::addAll(*w, rows).empty());
         const rt::db::Result r = w->finish();
         ASSERT_EQ(r.code, 0) << r.text;
       }
       ASSERT_EQ(f.t().commit(), 0) << f.err();
       EXPECT_EQ(f.count(), 4);
       EXPECT_EQ(f.count("k = 1 AND s = 'a' AND n = 10"), 1);
       EXPECT_EQ(f.count("k = 2 AND s = 'BB' AND n = 20"), 1) << "cells not carried stay";
       EXPECT_EQ(f.count("k = 3 AND s = 'C' AND n IS NULL"), 1) << "the last row of a key wins";
       EXPECT_EQ(f.count("k = 4 AND s = 'D'"), 1);
     }},
    // A flag the destination keeps: written into new rows only.
    {"UpsertLeavesInsertOnlyCellsOfExistingRows",
     [](Writers& f) {
       f.table();
       ASSERT_EQ(f.t().execute("INSERT INTO w (k, s, n) VALUES (1, 'a', 1)"), 0) << f.err();
       for (bool fast : {true, false}) {
         // The last list names the columns written on insert only. Key 1 is sent n = 0 twice yet
         // keeps its 1, while the new keys 2 and 3 get the 0.
         WriteLayout layout{"w", {"k", "s", "n"}, {"k"}, WriteMode::Upsert, {"n"}};
         auto w = fast ? f.t().connection()->bulkWriter(layout) : f.t().connection()->rowByRowWriter(layout);
         ASSERT_EQ(w->begin().code, 0) << fast;
         const std::vector<std::vector<Value>> rows =
             fast ? std::vector<std::vector<Value>>{{1, "A", 0}, {2, "b", 0}}
                  : std::vector<std::vector<Value>>{{1, "AA", 0}, {3, "c", 0}};
         EXPECT_TRUE(Writers::addAll(*w, rows).empty());
         const rt::db::Result r = w->finish();
         ASSERT_EQ(r.code, 0) << r.text;
       }
       ASSERT_EQ(f.t().commit(), 0) << f.err();
       EXPECT_EQ(f.count(), 3);
       EXPECT_EQ(f.count("k = 1 AND s = 'AA' AND n = 1"), 1) << "the existing row keeps its flag";
       EXPECT_EQ(f.count("k = 2 AND s = 'b' AND n = 0"), 1);
       EXPECT_EQ(f.count("k = 3 AND s = 'c' AND n = 0"), 1);
     }},
    {"RefusedRowIsFoundAndTheRestKept",
     [](Writers& f) {
       f.table();
       // This row is in place before the writer starts and collides with key 5 of the ten rows
       // below. Refusing that one must neither remove it nor lose the other nine.
       ASSERT_EQ(f.t().execute("INSERT INTO w (k, s) VALUES (5, 'pending')"), 0) << f.err();
       std::vector<std::vector<Value>> rows;
       for (int k = 1; k <= 10; ++k) rows.push_back({k, "r"});
       auto w = f.t().connection()->bulkWriter({"w", {"k", "s"}, {}, WriteMode::Insert});
       ASSERT_EQ(w->begin().code, 0);
       std::set<int> refused = Writers::addAll(*w, rows);
       const rt::db::Result done = w->finish();
       if (f.eng() == DbEngine::PostgreSQL) {
         // COPY judges the rows as a whole.
         EXPECT_EQ(done.code, -1);
         EXPECT_NE(done.text.find("duplicate key"), std::string::npos) << done.text;
         EXPECT_FALSE(w->rowsKnown());
         auto one = f.t().connection()->rowByRowWriter({"w", {"k", "s"}, {}, WriteMode::Insert});
         ASSERT_EQ(one->begin().code, 0);
         // The failed COPY kept no row, so all ten are sent again one by one, and this replaces
         // the earlier set. No rollback comes between, so the session must still be usable and the
         // pending row still there.
         refused = Writers::addAll(*one, rows);
         EXPECT_EQ(one->finish().code, 0);
         EXPECT_EQ(one->written(), 9);
       } else {
         EXPECT_EQ(done.code, 0) << done.text;
         EXPECT_TRUE(w->rowsKnown());
         EXPECT_EQ(w->written(), 9);
       }
       EXPECT_EQ(refused, (std::set<int>{4}));
       ASSERT_EQ(f.t().commit(), 0) << f.err();
       // Nine rows written plus the pending one.
       EXPECT_EQ(f.count(), 10);
       EXPECT_EQ(f.count("k = 5 AND s = 'pending'"), 1);
     }},
    {"BeginRefusesMissingTableOrColumnAndSessionGoesOn",
     [](Writers& f) {
       f.table();
       ASSERT_EQ(f.t().beginWrite(), 0) << f.err();
       // Besides a missing table and missing columns, the layouts cover a key column that is not
       // in the table and a table name that carries a second statement. Both kinds of writer must
       // refuse each of them in begin(), before any row is added.
       for (const WriteLayout& layout : {WriteLayout{"no_such_table", {"k"}, {}, WriteMode::Insert},
                                     WriteLayout{"w", {"k", "no_such_column"}, {}, WriteMode::Insert},
                                     WriteLayout{"w", {"k", "no_such_column"}, {"k"}, WriteMode::Upsert},
                                     WriteLayout{"w", {"k", "s"}, {"s2"}, WriteMode::Upsert},
                                     WriteLayout{"w; DROP TABLE w", {"k"}, {}, WriteMode::Insert}}) {
         EXPECT_EQ(f.t().connection()->bulkWriter(layout)->begin().code, -1) << layout.table;
         EXPECT_EQ(f.t().connection()->rowByRowWriter(layout)->begin().code, -1) << layout.table;
       }
       // Ten refused begins lie behind this insert in the same transaction. It succeeds only if
       // they left the session working and table w in place.
       ASSERT_EQ(f.t().execute("INSERT INTO w (k) VALUES (1)"), 0) << f.err();
       ASSERT_EQ(f.t().commit(), 0) << f.err();
       EXPECT_EQ(f.count(), 1);
     }},
    {"WrittenRowsAreUndoneByRollback",
     [](Writers& f) {
       f.table();
       ASSERT_EQ(f.t().beginWrite(), 0) << f.err();
       auto w = f.t().connection()->bulkWriter({"w", {"k"}, {}, WriteMode::Insert});
       ASSERT_EQ(w->begin().code, 0);
       EXPECT_TRUE(Writers::addAll(*w, {{1}, {2}, {3}}).empty());
       ASSERT_EQ(w->finish().code, 0);
       // The rollback comes after a successful finish(), so finishing a writer must not commit on
       // its own.
       ASSERT_EQ(f.t().rollback(), 0) << f.err();
       EXPECT_EQ(f.count(), 0);
     }},
    {"RowsInBatchesGetWhatOneByOneWouldGive",
     [](Writers& f) {
       // Keys repeat within a batch and across batches; some rows break
       // NOT NULL or CHECK. Written in batches and one by one, each row must
       // get the same answer and both tables the same rows.
       for (const char* table : {"one", "batched"})
         ASSERT_EQ(f.t().execute(QString("CREATE TABLE %1 (k INTEGER PRIMARY KEY, s VARCHAR(20) NOT NULL, "
                                         "n INTEGER CHECK (n >= 0))").arg(table)),
                   0) << f.err();
       std::vector<std::vector<Value>> rows;
       for (int i = 0; i < 150; ++i) {
         // Row 3 takes key 2 from the row before it. Rows 60 and 110 take key 5, one within the
         // first batch of 64 and one in the second; row 10 meets the first condition and gets 9
         // instead.
         const int k = i % 7 == 3 ? i - 1 : (i % 50 == 10 ? 5 : i);
         // Row 4 has a NULL s and row 6 a negative n. Row 37 is refused for its NULL, so row 38,
         // which repeats key 37, must be accepted: a refused row does not use up its key.
         rows.push_back({k, i % 11 == 4 ? Value() : Value("row"), i % 13 == 6 ? -1 : i});
       }
       ASSERT_EQ(f.t().beginWrite(), 0) << f.err();
       auto single = f.t().connection()->bulkWriter({"one", {"k", "s", "n"}, {}, WriteMode::Insert});
       ASSERT_EQ(single->begin().code, 0);
       // Without an answer for each row there is nothing to compare, so the case stops before the
       // second writer is made.
       if (!single->rowsKnown()) GTEST_SKIP() << "this engine judges its rows in finish()";
       auto batched = f.t().connection()->bulkWriter({"batched", {"k", "s", "n"}, {}, WriteMode::Insert});
       ASSERT_EQ(batched->begin().code, 0);
       const std::set<int> expected = Writers::addAll(*single, rows);
       std::set<int> refused;
       std::vector<rt::db::Result> results;
       // The 150 rows go in as batches of 64, 64 and 22.
       for (size_t at = 0; at < rows.size(); at += 64) {
         const size_t n = std::min<size_t>(64, rows.size() - at);
         batched->addRows(std::span(rows).subspan(at, n), results);
         // results is reused, so each call must leave exactly one entry per row of its own batch;
         // entry i then belongs to row at + i.
         ASSERT_EQ(results.size(), n);
         for (size_t i = 0; i < n; ++i)
           if (results[i].code != 0) refused.insert(static_cast<int>(at + i));
       }
       ASSERT_EQ(single->finish().code, 0);
       ASSERT_EQ(batched->finish().code, 0);
       // Guards the comparison below, which two empty sets would also pass.
       EXPECT_FALSE(expected.empty());
       EXPECT_EQ(refused, expected);
       EXPECT_EQ(batched->written(), single->written());
       ASSERT_EQ(f.t().commit(), 0) << f.err();
       long differing = -1;
       // EXCEPT looks one way only, for rows of one that batched lacks. Together with the equal
       // written counts above, zero means both tables hold the same rows.
       ASSERT_EQ(f.t().selectInto("SELECT COUNT(*) FROM (SELECT k, s, n FROM one EXCEPT SELECT k, s, n FROM batched) d",
                                  {}, {differing}),
                 0) << f.err();
       EXPECT_EQ(differing, 0);
     }},
};

VELKA_CASES_ON_EVERY_ENGINE(Writers, kWriteCases);

}  // namespace
