// Reading through an ODBC data source: an SQLite file read through
// libsqlite3, the same file fetched through its driver, and a PostgreSQL
// database fetched in blocks of bound columns through the PostgreSQL
// driver all give the same rows: numbers as numbers, NULLs, texts longer
// than a cell's first buffer, and more rows than one block.
#include <QString>
#include <gtest/gtest.h>

#include "runtime/db/odbc/connection.h"
#include "runtime/db/transaction.h"
#include "tests/support/db_engines.h"

namespace {

using rt::db::Transaction;
using rt::db::Value;
using testdb::DbEngine;

constexpr int kRows = 700;  // more than two blocks

std::string longText(int i) {
  std::string s;
  for (int k = 0; s.size() < 3000; ++k) s += std::to_string(i) + ":" + std::to_string(k) + ",";
  return s;
}

// The row `i` written and expected back: id, a signed integer, a real, a
// decimal (whole ones come back as integers), a text of varying length.
std::vector<Value> rowFor(int i) {
  Value text;
  if (i % 7 == 0) text = Value();
  else if (i % 97 == 1) text = Value(longText(i));
  else if (i % 50 == 3) text = Value("Düsseldorf – ü, Köln – ö, Zürich – ü, Genève – è " + std::to_string(i));
  else text = Value("school " + std::to_string(i));
  const Value decimal = i % 3 == 0 ? Value() : i % 2 ? Value(i + 0.5) : Value(static_cast<long long>(i));
  return {Value(i), Value(i * 1000LL - 400000), Value(i + 0.25), decimal, text};
}

struct ReadPath {
  const char* name;
  DbEngine written;  // the engine that writes the rows
  bool direct;       // an SQLite file read through libsqlite3
};

void PrintTo(const ReadPath& p, std::ostream* os) { *os << p.name; }

class OdbcReads : public ::testing::TestWithParam<ReadPath> {
 protected:
  void TearDown() override { rt::db::odbc::readSqliteFilesDirectly(true); }
};

TEST_P(OdbcReads, GiveTheRowsAsWritten) {
  const ReadPath& p = GetParam();
  testdb::TestDatabase db(p.written);
  if (db.skipped()) GTEST_SKIP() << db.unavailable();
  ASSERT_EQ(db.unavailable(), "");
  {
    Transaction w;
    db.profile(w);
    ASSERT_EQ(w.connect(), 0) << w.SQLErrText.toStdString();
    ASSERT_EQ(w.execute("Create Table r (id Integer, n Bigint, x Double Precision, d Numeric(8,2), t Varchar(4000))"),
              0)
        << w.SQLErrText.toStdString();
    for (int i = 1; i <= kRows; ++i)
      ASSERT_EQ(w.execute("Insert Into r Values (?, ?, ?, ?, ?)", rowFor(i)), 0) << w.SQLErrText.toStdString();
    ASSERT_EQ(w.commit(), 0);
  }

  rt::db::odbc::readSqliteFilesDirectly(p.direct);
  Transaction t;
  t.DBMS = "ODBC";
  if (p.written == DbEngine::PostgreSQL) {
    t.DBParm = "Connectstring='Driver=PostgreSQL Unicode;Servername=" + db.server()->socketDir +
               ";Port=" + db.server()->port + ";Database=" + db.server()->database +
               ";Username=" + db.role()->name() + ";Password=" + db.role()->password() + "'";
  } else {
    t.DBParm = "Connectstring='Driver=SQLite3;Database=" + db.file() + "'";
  }
  ASSERT_EQ(t.connect(), 0) << t.SQLErrText.toStdString();
  auto q = t.query("Select id, n, x, d, t From r Order By id");
  ASSERT_TRUE(q) << t.SQLErrText.toStdString();
  ASSERT_EQ(q->columnCount(), 5);
  std::vector<Value> row;
  int i = 0, rc;
  while ((rc = q->next(row)) == 0) {
    ++i;
    const std::vector<Value> want = rowFor(i);
    ASSERT_EQ(row.size(), want.size());
    for (std::size_t c = 0; c < want.size(); ++c)
      ASSERT_TRUE(row[c] == want[c]) << "row " << i << " column " << c << ": " << row[c].toText() << " for "
                                     << want[c].toText();
    // Numbers arrive as numbers, not as texts that look like them.
    ASSERT_EQ(row[1].kind(), Value::Kind::Int) << "row " << i;
  }
  EXPECT_EQ(rc, 100) << q->error().text;
  EXPECT_EQ(i, kRows);
}

const ReadPath kPaths[] = {
    {"SqliteFileReadDirectly", DbEngine::SQLite, true},
    {"SqliteFileThroughItsDriver", DbEngine::SQLite, false},
    {"PostgresThroughItsDriver", DbEngine::PostgreSQL, false},
};

INSTANTIATE_TEST_SUITE_P(Paths, OdbcReads, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// The read-only session never takes a write: a statement that writes,
// given as a query, is run by the driver, and the session's own pending
// rows are read back inside its transaction.
TEST(OdbcSqliteFile, WritesAndPendingRowsGoThroughTheDriver) {
  testdb::TestDatabase db(DbEngine::ODBC);
  Transaction t;
  db.profile(t);
  ASSERT_EQ(t.connect(), 0) << t.SQLErrText.toStdString();
  ASSERT_EQ(t.execute("Create Table p (k Integer)"), 0) << t.SQLErrText.toStdString();
  ASSERT_TRUE(t.query("Insert Into p Values (1)")) << t.SQLErrText.toStdString();
  ASSERT_EQ(t.execute("Insert Into p Values (2)"), 0);  // opens a transaction
  long n = 0;
  ASSERT_EQ(t.selectInto("Select Count(*) From p", {}, {n}), 0) << t.SQLErrText.toStdString();
  EXPECT_EQ(n, 2);
  ASSERT_EQ(t.rollback(), 0);
  ASSERT_EQ(t.selectInto("Select Count(*) From p", {}, {n}), 0) << t.SQLErrText.toStdString();
  EXPECT_EQ(n, 1);
}

}  // namespace
