// Statement texts sent for immediate execution, as the original sent them,
// on every engine; and the rewriting itself, per dialect.
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/db/dialect.h"
#include "runtime/db/transaction.h"
#include "tests/support/db_engines.h"

namespace {

using rt::db::Transaction;
using testdb::DbEngine;

// {T} in every text is the case's own table name (unique per run, since
// public views are shared by every role of the test server).
struct Immediate {
  const char* name;
  std::vector<const char*> setup;  // run first, each must succeed
  const char* text;
  bool embedded;   // works on SQLite (native and through ODBC)
  bool server;     // works on PostgreSQL
  const char* refusal;  // a part of the reason where it does not work
  std::vector<const char*> after;   // must succeed afterwards where it worked
  std::vector<const char*> absent;  // must fail afterwards (all or nothing)
};

void PrintTo(const Immediate& c, std::ostream* os) { *os << c.name; }

class ImmediateTexts : public testdb::EngineCaseTest<Immediate> {
 protected:
  QString table_ = QString("t_%1").arg(QRandomGenerator::global()->bounded(1 << 30));
  QString named(const char* text) const { return QString(text).replace("{T}", table_); }
  bool works() const { return engine() == DbEngine::PostgreSQL ? param().server : param().embedded; }
};

TEST_P(ImmediateTexts, HaveTheirOutcome) {
  Transaction& t = session();
  for (const char* s : param().setup) ASSERT_EQ(t.executeImmediate(named(s)), 0) << s << ": " << t.SQLErrText.toStdString();
  ASSERT_EQ(t.commit(), 0);
  const int rc = t.executeImmediate(named(param().text));
  // Nothing the text did is left pending: definitions commit on their own.
  EXPECT_FALSE(t.connection()->inTransaction());
  if (works()) {
    ASSERT_EQ(rc, 0) << t.SQLErrText.toStdString();
    for (const char* s : param().after) EXPECT_EQ(t.execute(named(s)), 0) << s << ": " << t.SQLErrText.toStdString();
  } else {
    EXPECT_EQ(rc, -1);
    EXPECT_TRUE(t.SQLErrText.contains(param().refusal)) << t.SQLErrText.toStdString();
  }
  for (const char* s : param().absent) EXPECT_EQ(t.execute(named(s)), -1) << s;
}

const char* const kDistList =
    "Create Table {T} (DistCd Char(4) ,  Distname Varchar2(35) Constraint Nn_{T}_distname Not Null,  "
    "Phase Number(1) , Constraint Pk_{T}_tavo Primary Key(DistCd))";

const std::vector<Immediate> kImmediate = {
    {"CreateTableWithOracleTypes", {}, kDistList, true, true, "",
     {"INSERT INTO {T} (DistCd, Distname, Phase) VALUES ('01', 'North', 1)",
      "SELECT DistCd, Distname, Phase FROM {T} WHERE Phase = 1"},
     {"INSERT INTO {T} (DistCd, Phase) VALUES ('02', 1)"}},
    {"CreateTableBlankBeforeParenthesis", {},
     "Create Table {T} (BVHCode Varchar2 (11) Not Null, Ac_Year Char (7) Not Null, CodeId Number (1) Not Null, "
     "Tot610B Number (9) DEFAULT 0 Check ( Tot610B >= 0 ), Amount\tNumber,\n Label Varchar2(5 Byte), "
     "Constraint Pk_{T} PRIMARY KEY (BVHCode, Ac_Year, CodeId))",
     true, true, "",
     {"INSERT INTO {T} (BVHCode, Ac_Year, CodeId, Amount) VALUES ('B1', '2006-07', 1, 1.25)",
      "SELECT Tot610B FROM {T} WHERE Tot610B = 0 AND Amount = 1.25"},
     {"INSERT INTO {T} (BVHCode, Ac_Year, CodeId, Tot610B) VALUES ('B2', '2006-07', 1, -1)"}},
    {"AddOneColumn", {"Create Table {T} (SlNo Number(3))"}, " Alter Table {T}  Add (WorkingSince Numeric(4))", true,
     true, "", {"SELECT WorkingSince FROM {T}"}, {}},
    {"AddSeveralColumns", {"Create Table {T} (SlNo Number(3))"},
     " Alter Table {T} Add (Min610b Numeric(6), Min610g Numeric(6), Min1113b Numeric(6), Min1113g Number(6))", true,
     true, "", {"SELECT Min610b, Min610g, Min1113b, Min1113g FROM {T}"}, {}},
    {"AddColumnsWithDefaults",
     {"Create Table {T} (SlNo Number(3))", "Insert Into {T} (SlNo) Values (1)"},
     " Alter Table {T} Add (C1BSC Numeric(3) Default 0, C1GSC Numeric(3) Default 0)", true, true, "",
     {"SELECT SlNo FROM {T} WHERE C1BSC = 0 AND C1GSC = 0"}, {}},
    {"AddColumnWithoutParentheses", {"Create Table {T} (SlNo Number(3))"}, "Alter Table {T} Add Remark Varchar2(10)",
     true, true, "", {"SELECT Remark FROM {T}"}, {}},
    {"AddIsAllOrNothing", {"Create Table {T} (SlNo Number(3), Taken Number(2))"},
     "Alter Table {T} Add (Fresh Numeric(3), Taken Numeric(3))", false, false, "",
     {}, {"SELECT Fresh FROM {T}"}},
    {"ModifyColumnTypes", {"Create Table {T} (SlNo Number(2), SchMgt Number(1))", "Insert Into {T} Values (5, 1)"},
     " Alter Table {T} Modify (SlNo Numeric(3), SchMgt Numeric(2))", false, true,
     "the embedded engine cannot change a column's type",
     {"INSERT INTO {T} (SlNo, SchMgt) VALUES (999, 99)"}, {}},
    {"PublicSynonym", {kDistList}, " Create Public Synonym {T} For {T} ", false, true,
     "public synonyms are not supported by the embedded engine", {"SELECT DistCd FROM public.{T}"}, {}},
    {"TruncateIsADefinition", {"Create Table {T} (SlNo Number(3))", "Insert Into {T} (SlNo) Values (1)"},
     "Truncate Table {T}", true, true, "", {"DELETE FROM {T} WHERE SlNo = 1"}, {}},
};

VELKA_CASES_ON_EVERY_ENGINE(ImmediateTexts, kImmediate);

// A table a public synonym stands for is dropped and made again, and so is
// its synonym, as every rebuild of a source's district list does.
class ImmediateSynonym : public testdb::EngineTest {};

TEST_P(ImmediateSynonym, DropTableTakesItsSynonymAlong) {
  if (engine() != DbEngine::PostgreSQL) GTEST_SKIP() << "only the server has public synonyms";
  const QString table = QString("t_%1").arg(QRandomGenerator::global()->bounded(1 << 30));
  auto named = [&](const char* text) { return QString(text).replace("{T}", table); };
  Transaction& t = session();
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(t.executeImmediate(named(kDistList)), 0) << t.SQLErrText.toStdString();
    ASSERT_EQ(t.executeImmediate(named(" Create Public Synonym {T} For {T} ")), 0)
        << t.SQLErrText.toStdString();
    EXPECT_EQ(t.execute(named("SELECT DistCd FROM public.{T}")), 0);
    ASSERT_EQ(t.executeImmediate(named("Drop Table {T}")), 0) << t.SQLErrText.toStdString();
    EXPECT_EQ(t.execute(named("SELECT DistCd FROM public.{T}")), -1);
  }
  // A table that is not there fails as it always did.
  EXPECT_EQ(t.executeImmediate(named("Drop Table {T}")), -1);
}

VELKA_ON_EVERY_ENGINE(ImmediateSynonym);

// A definition sent for immediate execution commits the work before it,
// whether or not the engine could run it.
class ImmediatePending : public testdb::EngineTest {};

TEST_P(ImmediatePending, DefinitionCommitsEarlierWork) {
  Transaction& t = session();
  ASSERT_EQ(t.executeImmediate("Create Table pend (a Number(3))"), 0) << t.SQLErrText.toStdString();
  ASSERT_EQ(t.execute("INSERT INTO pend (a) VALUES (1)"), 0);
  ASSERT_EQ(t.executeImmediate("Alter Table pend Add (b Number(2), c Varchar2(3))"), 0) << t.SQLErrText.toStdString();
  EXPECT_EQ(t.rollback(), 0);
  long n = 0;
  auto o = newSession();
  ASSERT_EQ(o->selectInto("SELECT COUNT(*) FROM pend WHERE b IS NULL", {}, {n}), 0) << o->SQLErrText.toStdString();
  EXPECT_EQ(n, 1);
}

VELKA_ON_EVERY_ENGINE(ImmediatePending);

// The rewriting itself: exact statements per dialect.
struct Rewrite {
  const char* name;
  bool server;  // the PostgreSQL dialect, else SQLite's
  const char* text;
  std::vector<std::string> out;  // empty: refused
};

void PrintTo(const Rewrite& c, std::ostream* os) { *os << c.name; }

class Rewriting : public ::testing::TestWithParam<Rewrite> {};

TEST_P(Rewriting, GivesTheStatements) {
  const Rewrite& c = GetParam();
  const rt::db::Dialect& d = c.server ? rt::db::postgres::dialect() : rt::db::sqlite::dialect();
  std::vector<std::string> out;
  const rt::db::Result r = rt::db::rewriteStatement(d, c.text, [] { return std::string("\"eastvale\""); }, out);
  EXPECT_EQ(r.code, c.out.empty() ? -1 : 0) << r.text;
  EXPECT_EQ(out, c.out);
}

const std::vector<Rewrite> kRewrites = {
    {"TypesOnlyWhereTheyAreTypes", true,
     "CREATE table x (Number Number(5,2), Varchar2 Varchar2 (9), n NUMBER, c Char(2) Default 'Number(1)')",
     {"CREATE table x (Number Numeric(5,2), Varchar2 Varchar(9), n Numeric, c Char(2) Default 'Number(1)')"}},
    {"StarPrecision", false, "Create Table x (a Number(*,0))", {"Create Table x (a Numeric(38,0))"}},
    // The embedded engine's columns take any value: a new table's Oracle
    // types are kept by checks, as the server's types keep them.
    {"TypesCheckedWhereColumnsAreUntyped", false,
     "Create Table x (c Varchar2 (11) Not Null, n Number (9) Default 0, r Number, p Number(5,2))",
     {"Create Table x (c Varchar(11) Check (Length(c) <= 11) Not Null, "
      "n Numeric(9) Check (n = Cast(n As Integer) And n Between -999999999 And 999999999) Default 0, "
      "r Numeric Check (Typeof(r) In ('integer', 'real', 'null')), p Numeric(5,2))"}},
    {"OtherStatementsUntouched", true, "INSERT INTO x (Number) VALUES ('Varchar2(3)')",
     {"INSERT INTO x (Number) VALUES ('Varchar2(3)')"}},
    {"AddListServer", true, "Alter  Table\tT Add (a Number(3) Default 0, b Varchar2(4), Constraint u Unique (a))",
     {"ALTER TABLE T ADD COLUMN a Numeric(3) Default 0, ADD COLUMN b Varchar(4), ADD Constraint u Unique (a)"}},
    {"AddListEmbedded", false, "Alter Table s.T Add (a Number(3), b Varchar2(4));",
     {"ALTER TABLE s.T ADD COLUMN a Numeric(3)", "ALTER TABLE s.T ADD COLUMN b Varchar(4)"}},
    {"AddConstraintUnchanged", false, "Alter Table T Add Constraint pk Primary Key (a)",
     {"Alter Table T Add Constraint pk Primary Key (a)"}},
    {"ModifyServer", true, "Alter Table T Modify (a Number(4) Not Null, b Default 5, c Null)",
     {"ALTER TABLE T ALTER COLUMN a TYPE Numeric(4) USING a::Numeric(4), ALTER COLUMN a SET NOT NULL, "
      "ALTER COLUMN b SET DEFAULT 5, ALTER COLUMN c DROP NOT NULL"}},
    {"ModifyEmbeddedRefused", false, "Alter Table T Modify (a Number(4))", {}},
    {"SynonymServer", true, "Create Public Synonym Velka_DistList For Velka_DistList",
     {"CREATE VIEW public.Velka_DistList AS SELECT * FROM \"eastvale\".Velka_DistList"}},
    {"SynonymForQualifiedTable", true, "create or replace public synonym s for other.t",
     {"CREATE OR REPLACE VIEW public.s AS SELECT * FROM other.t"}},
    {"SynonymEmbeddedRefused", false, "Create Public Synonym a For b", {}},
    {"DropSynonymServer", true, "Drop Public Synonym s", {"DROP VIEW public.s"}},
    {"TruncateEmbedded", false, "Truncate Table x", {"DELETE FROM x"}},
    {"TruncateServer", true, "Truncate Table x", {"Truncate Table x"}},
};

INSTANTIATE_TEST_SUITE_P(Dialects, Rewriting, ::testing::ValuesIn(kRewrites),
                         [](const auto& info) { return std::string(info.param.name); });

// The embedded engine's check of a whole number refuses what a typed column
// of the server refuses, whatever form it takes for its width: four digits,
// no width (PostgreSQL's integer), and eighteen digits, past the reals that
// SQLite's affinity leaves as they are.
TEST(WholeNumberCheck, RefusesWhatIsNoWholeNumberOfItsWidth) {
  QTemporaryDir dir;
  Transaction t;
  t.DBMS = "SQLite";
  t.Database = dir.path() + "/checks.db";
  t.DBParm = "Create=Yes";
  ASSERT_EQ(t.connect(), 0) << t.SQLErrText.toStdString();
  const rt::db::Dialect& d = rt::db::sqlite::dialect();
  using rt::db::ValueKind;
  ASSERT_EQ(t.execute(QString::fromStdString("Create Table w (d4 Numeric(4) Constraint d4_ok Check (" +
                                             rt::db::typeCheck(d, "d4", ValueKind::Whole, 4) +
                                             "), i Integer Constraint i_ok Check (" +
                                             rt::db::typeCheck(d, "i", ValueKind::Whole, 0) +
                                             "), d18 Numeric(18) Constraint d18_ok Check (" +
                                             rt::db::typeCheck(d, "d18", ValueKind::Whole, 18) + "))")),
            0)
      << t.SQLErrText.toStdString();
  ASSERT_EQ(t.commit(), 0);
  struct {
    const char* value;  // an SQL literal
    bool d4, i, d18;    // taken by each column
  } const cases[] = {
      {"Null", true, true, true},
      {"9999", true, true, true},
      {"-9999", true, true, true},
      {"10000", false, true, true},
      {"'12'", true, true, true},  // made a number by the column's affinity
      {"2.0", true, true, true},
      {"1.5", false, false, false},
      {"9999.0000001", false, false, false},
      {"'abc'", false, false, false},
      {"' '", false, false, false},
      {"X'00'", false, false, false},
      {"2147483648", false, false, true},
      {"-2147483648", false, true, true},
      {"1e300", false, false, false},
      {"4503599627370496.0", false, false, true},  // 2^52, whole
      {"999999999999999999", false, false, true},
      {"1000000000000000000", false, false, false},
      {"-9223372036854775808", false, false, false},
  };
  for (const auto& c : cases) {
    const std::pair<const char*, bool> columns[] = {{"d4", c.d4}, {"i", c.i}, {"d18", c.d18}};
    for (const auto& [column, taken] : columns) {
      SCOPED_TRACE(std::string(column) + " = " + c.value);
      const int rc = t.execute(QString("Insert Into w (%1) Values (%2)").arg(column, c.value));
      EXPECT_EQ(rc, taken ? 0 : -1);
      // Refused by its check, by name, not by an error of the expression.
      if (!taken) {
        EXPECT_TRUE(t.SQLErrText.contains(QString(column) + "_ok")) << t.SQLErrText.toStdString();
      }
      t.rollback();
    }
  }
}

// How statements are told apart, and where placeholders are.
TEST(Scanning, ClassifiesByFirstWord) {
  using K = rt::db::StatementKind;
  const std::vector<std::pair<const char*, K>> cases = {
      {"  select 1", K::Read},          {"(SELECT 1) UNION SELECT 2", K::Read}, {"WITH a AS (SELECT 1) SELECT * FROM a", K::Read},
      {"-- note\nUPDATE t SET a = 1", K::Write}, {"insert into t values (1)", K::Write}, {"Create Table t (a int)", K::Definition},
      {"truncate table t", K::Definition}, {"COMMIT WORK", K::Commit},  {"rollback", K::Rollback},
      {"ROLLBACK TO SAVEPOINT a", K::Write}, {"PRAGMA foreign_keys", K::Read},
  };
  for (const auto& [sql, kind] : cases) EXPECT_EQ(rt::db::classify(sql), kind) << sql;
}

TEST(Scanning, NumbersOnlyRealPlaceholders) {
  EXPECT_EQ(rt::db::dollarPlaceholders("SELECT ?, '?', \"?\", E'\\'?', $$?$$ -- ?\n, ? /* ? */"),
            "SELECT $1, '?', \"?\", E'\\'?', $$?$$ -- ?\n, $2 /* ? */");
}

}  // namespace
