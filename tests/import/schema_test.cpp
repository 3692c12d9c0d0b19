// The table definitions against a database made by an earlier version: the
// tables and columns it lacks are added, and its rows are kept.
#include <gtest/gtest.h>

#include "shared/schema.h"
#include "tests/support/db_engines.h"

namespace velka::test {
namespace {

class SchemaUpgrade : public testdb::EngineTest {};

TEST_P(SchemaUpgrade, AddsWhatAnEarlierVersionLackedAndKeepsItsRows) {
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
