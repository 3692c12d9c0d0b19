// The checks of the VELKA tables: a database made by an earlier version,
// whose tables lack them, gets them and keeps its rows; a table holding a
// row that does not fit them is left as it was and named.
#include "shared/schema.h"

#include "tests/support/db_engines.h"

namespace velka::test {
namespace {

using rt::db::Transaction;

// VELKA_TEACHER as an earlier version made it: no checks, an index of its
// own, two of the columns of this version missing.
constexpr const char* kEarlierTeacher =
    "Create Table VELKA_TEACHER (SchCd Varchar(11) Not Null, Ac_Year Varchar(7) Not Null, "
    "SlNo Numeric(3), Sex Integer, Dob Timestamp, Caste Integer, Category Integer, "
    "Qual_Acad Integer, Qual_Prof Integer, Cls_Taught Integer, "
    "Primary Key (SchCd, Ac_Year, SlNo))";

class EarlierVelka : public testdb::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (engine() == testdb::DbEngine::ODBC) GTEST_SKIP() << "VELKA is not reached through ODBC";
    Transaction& t = session();
    ASSERT_EQ(t.execute(kEarlierTeacher), 0) << t.SQLErrText.toStdString();
    ASSERT_EQ(t.execute("Create Index Teacher_By_Sex On VELKA_TEACHER (Sex)"), 0);
    insert("23010100101", 1);
    insert("23010100101", 2);
    ASSERT_EQ(t.commit(), 0);
  }
  int insert(const QString& school, const rt::db::Value& slno, const rt::db::Value& sex = 1) {
    Transaction& t = session();
    const int rc = t.execute("Insert Into VELKA_TEACHER (SchCd, Ac_Year, SlNo, Sex) Values (?, "
                             "'2010-11', ?, ?)",
                             {school, slno, sex});
    t.commit();
    return rc;
  }
  QStringList rows() {
    Transaction& t = session();
    rt::db::Cursor c(t, "Select SchCd || '/' || SlNo || '/' || Sex From VELKA_TEACHER Order By 1");
    EXPECT_EQ(c.open(), 0) << t.SQLErrText.toStdString();
    QStringList out;
    QString v;
    while (c.fetch({v}) == 0) out << v;
    return out;
  }
  const schema::Table& teacher() const { return *schema::find("VELKA_TEACHER"); }
};

TEST_P(EarlierVelka, TableGetsItsChecksAndKeepsItsRowsAndIndex) {
  Transaction& t = session();
  ASSERT_FALSE(schema::missingChecks(t, teacher()).isEmpty());
  QStringList unchecked;
  ASSERT_EQ(schema::create(t, schema::Db::Velka, {"VELKA_TEACHER"}, &unchecked), 0)
      << t.SQLErrText.toStdString();
  EXPECT_TRUE(unchecked.isEmpty()) << unchecked.join(" | ").toStdString();
  EXPECT_TRUE(schema::missingChecks(t, teacher()).isEmpty());
  EXPECT_TRUE(schema::missingColumns(t, teacher()).isEmpty());
  EXPECT_EQ(rows(), (QStringList{"23010100101/1/1", "23010100101/2/1"}));
  EXPECT_EQ(t.execute("Drop Index Teacher_By_Sex"), 0) << "the index was not kept";

  // Refused now as on every engine: a fraction in the serial number, text
  // in a whole number, a school code shorter than its structure.
  EXPECT_NE(insert("23010100101", 3.5), 0);
  EXPECT_NE(insert("23010100101", 4, "abc"), 0);
  EXPECT_NE(insert("2301010010", 5), 0);
  EXPECT_EQ(insert("23010100101", 6), 0) << t.SQLErrText.toStdString();
  EXPECT_EQ(rows().size(), 3);
}

TEST_P(EarlierVelka, TableWithRowsThatDoNotFitIsLeftAsItWas) {
  ASSERT_EQ(insert("230101001", 7), 0);  // nine characters: not a school code
  Transaction& t = session();
  const QStringList before = rows();
  QStringList unchecked;
  ASSERT_EQ(schema::create(t, schema::Db::Velka, {"VELKA_TEACHER"}, &unchecked), 0)
      << t.SQLErrText.toStdString();
  ASSERT_EQ(unchecked.size(), 1);
  EXPECT_TRUE(unchecked[0].startsWith("VELKA_TEACHER: ")) << unchecked[0].toStdString();
  EXPECT_TRUE(unchecked[0].contains("SchCd_11_characters", Qt::CaseInsensitive))
      << unchecked[0].toStdString();
  EXPECT_EQ(rows(), before);
  EXPECT_FALSE(schema::missingChecks(t, teacher()).isEmpty());
  // The missing columns were still added.
  EXPECT_TRUE(schema::missingColumns(t, teacher()).isEmpty());
}

VELKA_ON_EVERY_ENGINE(EarlierVelka);

class SchemaUpgrade : public testdb::EngineTest {};

// Tables and cells of the older-format school tables that an earlier
// version lacked.
TEST_P(SchemaUpgrade, AddsWhatAnEarlierVersionLackedAndKeepsItsRows) {
  if (engine() == testdb::DbEngine::ODBC) GTEST_SKIP() << "VELKA is not reached through ODBC";
  rt::db::Transaction& t = session();
  ASSERT_EQ(t.execute("Create Table VELKA_ENROLAGE (SchCd Varchar(11) Not Null, Ac_Year "
                      "Varchar(7) Not Null, C1_6B Integer, Primary Key (SchCd, Ac_Year))"),
            0)
      << t.SQLErrText.toStdString();
  ASSERT_EQ(t.execute("Insert Into VELKA_ENROLAGE (SchCd, Ac_Year, C1_6B) Values ('23010100101', "
                      "'2007-08', 12)"),
            0);
  ASSERT_EQ(t.commit(), 0);
  const schema::Table& enrolage = *schema::find("VELKA_ENROLAGE");
  EXPECT_EQ(schema::missingColumns(t, enrolage).size(), enrolage.columns.size() - 3);
  EXPECT_EQ(schema::missingColumns(t, *schema::find("VELKA_DISABILITY")),
            schema::find("VELKA_DISABILITY")->columnNames());

  ASSERT_EQ(schema::create(t, schema::Db::Velka, {"VELKA_ENROLAGE", "VELKA_DISABILITY"}), 0)
      << t.SQLErrText.toStdString();
  EXPECT_TRUE(schema::missingColumns(t, enrolage).isEmpty());
  EXPECT_TRUE(schema::missingColumns(t, *schema::find("VELKA_DISABILITY")).isEmpty());
  QString row;
  ASSERT_EQ(t.selectInto("Select C1_6B || '/' || Coalesce(C12_17G, -1) From VELKA_ENROLAGE", {},
                         {row}),
            0)
      << t.SQLErrText.toStdString();
  EXPECT_EQ(row, "12/-1");
}

VELKA_ON_EVERY_ENGINE(SchemaUpgrade);

}  // namespace
}  // namespace velka::test
