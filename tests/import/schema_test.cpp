// The checks of the VELKA tables: a database made by an earlier version,
// whose tables lack them, gets them and keeps its rows; a table holding a
// row that does not fit them is left as it was and named.
#include "shared/schema.h"

#include "tests/support/db_engines.h"

namespace velka::test {
namespace {

using rt::db::Transaction;

// The first column of every row `sql` reads.
QStringList column(Transaction& t, const QString& sql) {
  rt::db::Cursor c(t, sql);
  EXPECT_EQ(c.open(), 0) << t.SQLErrText.toStdString();
  QStringList out;
  QString v;
  while (c.fetch({v}) == 0) out << v;
  return out;
}

// Upgrades `table`, which lacks checks of this version, to lack none.
void upgrade(Transaction& t, const schema::Table& table) {
  ASSERT_FALSE(schema::missingChecks(t, table).isEmpty());
  QStringList unchecked;
  ASSERT_EQ(schema::create(t, schema::Db::Velka, {table.name}, &unchecked), 0)
      << t.SQLErrText.toStdString();
  EXPECT_TRUE(unchecked.isEmpty()) << unchecked.join(" | ").toStdString();
  EXPECT_TRUE(schema::missingChecks(t, table).isEmpty());
}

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
    return column(session(),
                  "Select SchCd || '/' || SlNo || '/' || Sex From VELKA_TEACHER Order By 1");
  }
  const schema::Table& teacher() const { return *schema::find("VELKA_TEACHER"); }
};

TEST_P(EarlierVelka, TableGetsItsChecksAndKeepsItsRowsAndIndex) {
  Transaction& t = session();
  upgrade(t, teacher());
  if (HasFatalFailure()) return;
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

// Fault mended: on SQLite a key that is one whole-number column was the row
// id, so a row without a code was given the next free one. Each such key
// refuses a NULL on every engine, and the reason names the column.
struct WholeNumberKey {
  const char* name;
  const char* table;
  const char* key;
};
void PrintTo(const WholeNumberKey& k, std::ostream* os) { *os << k.name; }
const std::vector<WholeNumberKey> kWholeNumberKeys = {
    {"SchoolCategories", "VELKA_SCHCAT", "SchCat_Id"},
    {"Managements", "VELKA_SCHMGT", "SchMgt_Id"},
    {"MediaOfInstruction", "VELKA_MEDINSTR", "MedInstr_Id"},
    {"ResidentialTypes", "VELKA_RESITYPE", "ResiType_Id"},
    {"BuildingStatus", "VELKA_BLDSTATUS", "BldStatus_Id"},
    {"BoundaryWalls", "VELKA_BNDRYWALL", "BndryWall_Id"},
    {"WaterSources", "VELKA_WATER", "Water_Id"},
    {"TeacherCategories", "VELKA_TCHCAT", "TchCat_Id"},
    {"TeacherCastes", "VELKA_TCHCASTE", "TchCaste_Id"},
    {"ProfessionalQualifications", "VELKA_TCHPQUAL", "TchPQual_Id"},
    {"AcademicQualifications", "VELKA_TCHAQUAL", "TchAQual_Id"},
    {"ClassesTaught", "VELKA_TCHCLSTAUGHT", "TchClsTaught_Id"},
    {"SubjectsTaught", "VELKA_TCHSUBTAUGHT", "TchSubTaught_Id"},
    {"UserLevels", "VELKA_AUTH", "ALEVEL"},
    {"StoredQueries", "VELKA_DBINFO", "DbInfo_Id"},
    {"ProcessRecords", "VELKA_PROCESSLOG", "Seq"},
};

class NullKey : public testdb::EngineCaseTest<WholeNumberKey> {};

TEST_P(NullKey, IsRefusedWithTheColumnsName) {
  if (engine() == testdb::DbEngine::ODBC) GTEST_SKIP() << "VELKA is not reached through ODBC";
  const WholeNumberKey& c = param();
  Transaction& t = session();
  ASSERT_EQ(schema::create(t, schema::Db::Velka, {c.table}), 0) << t.SQLErrText.toStdString();
  const QString insert = QString("Insert Into ") + c.table + " (" + c.key + ") Values (?)";
  ASSERT_EQ(t.execute(insert, {7}), 0) << t.SQLErrText.toStdString();
  ASSERT_EQ(t.commit(), 0);
  EXPECT_NE(t.execute(insert, {rt::db::Value()}), 0);
  EXPECT_TRUE(t.SQLErrText.contains(c.key, Qt::CaseInsensitive)) << t.SQLErrText.toStdString();
  t.rollback();
  QString keys;
  ASSERT_EQ(t.selectInto(QString("Select Count(*) || '/' || Max(%1) From %2").arg(c.key, c.table),
                         {}, {keys}),
            0);
  EXPECT_EQ(keys, "1/7");
}

VELKA_CASES_ON_EVERY_ENGINE(NullKey, kWholeNumberKeys);

// The cases above are every such key of the schema.
TEST(WholeNumberKeys, AreTheCasesOfNullKey) {
  QStringList inSchema, cases;
  for (const schema::Table* t : schema::tables(schema::Db::Velka))
    if (t->key.size() == 1 && t->column(t->key[0])->type == schema::Type::Integer)
      inSchema << t->name + "." + t->key[0];
  for (const WholeNumberKey& c : kWholeNumberKeys) cases << QString(c.table) + "." + c.key;
  inSchema.sort();
  cases.sort();
  EXPECT_EQ(inSchema, cases);
}

// A master list as an earlier version made it: on SQLite its code is the
// row id. A view names it.
class EarlierList : public testdb::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (engine() == testdb::DbEngine::ODBC) GTEST_SKIP() << "VELKA is not reached through ODBC";
    Transaction& t = session();
    for (const char* statement :
         {"Create Table VELKA_WATER (Water_Id Integer Not Null, Item_Name Varchar(50), "
          "Sub_Category Integer, PreDefined Integer, Primary Key (Water_Id))",
          "Create View Water_Names As Select Water_Id, Item_Name From VELKA_WATER",
          "Insert Into VELKA_WATER Values (1, 'Hand pump', 0, 1)",
          "Insert Into VELKA_WATER Values (2, '', Null, 0)",
          "Insert Into VELKA_WATER Values (9, Null, 0, Null)",
          "Insert Into VELKA_WATER Values (99, 'Last code', 0, 0)"})
      ASSERT_EQ(t.execute(statement), 0) << statement << ": " << t.SQLErrText.toStdString();
    ASSERT_EQ(t.commit(), 0);
  }
  QStringList rows() {
    return column(session(),
                  "Select Water_Id || '/' || Coalesce(Item_Name, '-') || '/' || "
                  "Coalesce(Sub_Category, -1) || '/' || Coalesce(PreDefined, -1) "
                  "From VELKA_WATER Order By Water_Id");
  }
  const schema::Table& water() const { return *schema::find("VELKA_WATER"); }
};

// Fault mended: such a table kept taking a row without a code on SQLite,
// whatever checks it got. It is upgraded with its rows, and its view still
// reads it.
TEST_P(EarlierList, IsUpgradedToRefuseANullCodeAndKeepsItsRows) {
  Transaction& t = session();
  const QStringList before = rows();
  ASSERT_EQ(before, (QStringList{"1/Hand pump/0/1", "2//-1/0", "9/-/0/-1",
                                 "99/Last code/0/0"}));
  upgrade(t, water());
  if (HasFatalFailure()) return;
  EXPECT_EQ(rows(), before);
  QString names;
  ASSERT_EQ(t.selectInto("Select Count(*) From Water_Names", {}, {names}), 0)
      << t.SQLErrText.toStdString();
  EXPECT_EQ(names, "4");

  EXPECT_NE(t.execute("Insert Into VELKA_WATER (Water_Id, Item_Name) Values (Null, 'Pond')"), 0);
  EXPECT_TRUE(t.SQLErrText.contains("Water_Id", Qt::CaseInsensitive)) << t.SQLErrText.toStdString();
  t.rollback();
  EXPECT_EQ(t.execute("Insert Into VELKA_WATER (Water_Id, Item_Name) Values (3, 'Pond')"), 0)
      << t.SQLErrText.toStdString();
  ASSERT_EQ(t.commit(), 0);
  EXPECT_EQ(rows().size(), 5);
  // Done once: a second upgrade finds nothing to do.
  ASSERT_EQ(schema::create(t, schema::Db::Velka, {"VELKA_WATER"}), 0);
  EXPECT_EQ(rows().size(), 5);
}

// Rows that do not fit the list's columns (only the embedded engine takes
// them in the first place) keep the table as it was, and it is named.
TEST_P(EarlierList, HoldingARowThatDoesNotFitIsLeftAsItWas) {
  if (engine() != testdb::DbEngine::SQLite) GTEST_SKIP() << "only SQLite holds such a row";
  Transaction& t = session();
  ASSERT_EQ(t.execute("Insert Into VELKA_WATER Values (4, 'A WELL OF THE LONG NAME, PAST THE "
                      "FIFTY CHARACTERS OF ITS COLUMN', 0, 0)"),
            0);
  ASSERT_EQ(t.commit(), 0);
  const QStringList before = rows();
  QStringList unchecked;
  ASSERT_EQ(schema::create(t, schema::Db::Velka, {"VELKA_WATER"}, &unchecked), 0)
      << t.SQLErrText.toStdString();
  ASSERT_EQ(unchecked.size(), 1);
  EXPECT_TRUE(unchecked[0].startsWith("VELKA_WATER: the rows of VELKA_WATER do not all fit"))
      << unchecked[0].toStdString();
  EXPECT_TRUE(unchecked[0].contains("Item_Name_at_most_50_characters")) << unchecked[0].toStdString();
  EXPECT_EQ(rows(), before);
  EXPECT_FALSE(schema::missingChecks(t, water()).isEmpty());
  EXPECT_FALSE(schema::exists(t, "VELKA_WATER_kept"));
}

VELKA_ON_EVERY_ENGINE(EarlierList);

}  // namespace
}  // namespace velka::test
