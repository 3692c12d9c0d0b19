// The conversion views on rows real districts send: schools that lack some
// castes, kinds or ages, rows of kinds no cell names (caste 0 or 5), empty
// cells, large values, two districts and two years.
// Each view cell must equal the sum, per school and year, of its source
// cells over the rows it names, computed here with one plain grouping; and
// every school and year of the table has its row, however few rows it has.
#include <vector>

#include <QStringList>

#include "host/views.h"
#include "shared/schema.h"
#include "tests/support/db_engines.h"

namespace velka::test {
namespace {

using testdb::DbEngine;

struct ViewCell {
  const char* name;
  const char* view;
  const char* cell;
  const char* table;
  const char* sum;    // the source cells added, an empty one counting 0
  const char* where;  // which of the school's rows
};
void PrintTo(const ViewCell& c, std::ostream* os) { *os << c.name; }

const std::vector<ViewCell> kViewCells = {
    {"EnrolmentByGroup", "Velka_V_EnrBycaste_T2V1", "C3_TG", "VELKA_ENROLMENT09", "Coalesce(C3G, 0)",
     "CasteId = 3"},
    {"EnrolmentByGroup912", "Velka_V_EnrBycaste_T2V2", "C11_GB", "VELKA_ENROLMENT09", "Coalesce(C11B, 0)",
     "CasteId = 1"},
    {"EnrolmentTotal", "Velka_V_TotEnrolment_T2V2", "C2_TOTB", "VELKA_ENROLMENT09", "Coalesce(C2B, 0)", "1 = 1"},
    {"Disability", "Velka_V_Disability_T2V", "MR_G", "VELKA_DISABILITY09",
     "Coalesce(C1G, 0) + Coalesce(C2G, 0) + Coalesce(C3G, 0) + Coalesce(C4G, 0) + Coalesce(C5G, 0) + "
     "Coalesce(C6G, 0) + Coalesce(C7G, 0) + Coalesce(C8G, 0)",
     "DisabilityId = 5"},
    {"Disability912", "Velka_V_Disability_T2V2", "VI912_B", "VELKA_DISABILITY09",
     "Coalesce(C9B, 0) + Coalesce(C10B, 0) + Coalesce(C11B, 0) + Coalesce(C12B, 0)", "DisabilityId = 1"},
    {"DisabilityTotal", "Velka_V_TotDisability_T2V2", "TOT_G", "VELKA_DISABILITY09",
     "Coalesce(C1G, 0) + Coalesce(C2G, 0) + Coalesce(C3G, 0) + Coalesce(C4G, 0) + Coalesce(C5G, 0) + "
     "Coalesce(C6G, 0) + Coalesce(C7G, 0) + Coalesce(C8G, 0) + Coalesce(C9G, 0) + Coalesce(C10G, 0) + "
     "Coalesce(C11G, 0) + Coalesce(C12G, 0)",
     "1 = 1"},
    {"ByAge", "Velka_V_EnrolAge_T2V1", "C2_7G", "VELKA_ENRAGEBYCASTE", "Coalesce(C2G, 0)", "CasteId = 0 And Age = 7"},
    {"ByAge912", "Velka_V_EnrolAge_T2V2", "C10_15B", "VELKA_ENRAGEBYCASTE", "Coalesce(C10B, 0)",
     "CasteId = 0 And Age = 15"},
    {"ExamResult", "Velka_V_ExamResult_T2V1", "C5_PASSG", "VELKA_EXAMINATION09", "Coalesce(C5PASSG, 0)", "1 = 1"},
    {"Incentives", "Velka_V_PIncentives_T2V", "ATT_OG", "VELKA_INCENTIVES09", "Coalesce(PrG, 0)",
     "IncentiveId = 3 And CasteId = 4"},
    {"Incentives912", "Velka_V_UIncentives_T2V2", "UNI912_G", "VELKA_INCENTIVES09", "Coalesce(Upr912G, 0)",
     "IncentiveId = 2"},
    {"IncentivesTotal", "Velka_V_TotUIncentives_T2V2", "OTH_B", "VELKA_INCENTIVES09", "Coalesce(UprB, 0)",
     "IncentiveId = 4"},
};

// The values of each key column past the school and the year: more than
// the cells name, so that rows of no cell's kind are there too; the last
// value of the first key column is such a kind.
QList<int> keyValues(const QString& column) {
  if (column == "CasteId") return {0, 1, 2, 3, 4, 5};
  if (column == "DisabilityId") return {1, 2, 3, 4, 5, 6, 7};
  if (column == "Age") return {5, 6, 7, 8, 13, 15, 17};
  if (column == "IncentiveId") return {1, 2, 3, 4, 5};
  return {};
}

class ConversionViews : public testdb::EngineCaseTest<ViewCell> {
 protected:
  QStringList list(const QString& sql) {
    rt::db::Transaction& t = session();
    rt::db::Cursor c(t, sql, {});
    EXPECT_EQ(c.open(), 0) << t.SQLErrText.toStdString() << " in " << sql.toStdString();
    QStringList out;
    QString v;
    while (c.fetch({v}) == 0) out << v;
    return out;
  }

  // The table with its awkward rows.
  void fill(const velka::schema::Table& table) {
    rt::db::Transaction& t = session();
    ASSERT_EQ(t.execute(QString::fromStdString(velka::schema::createStatement(table, t.engine()))), 0)
        << t.SQLErrText.toStdString();
    QStringList rest = table.key;
    rest.removeAll("SchCd");
    rest.removeAll("Ac_Year");
    // Every combination of the key values past school and year.
    QList<QList<int>> combos{{}};
    for (const QString& column : rest) {
      QList<QList<int>> longer;
      for (const QList<int>& c : combos)
        for (int v : keyValues(column)) longer.push_back(c + QList<int>{v});
      combos = longer;
    }
    const QStringList columns = table.columnNames();
    const QStringList cells = columns.mid(2 + rest.size());
    QStringList marks(columns.size(), "?");
    const QString insert =
        "Insert Into " + table.name + " (" + columns.join(", ") + ") Values (" + marks.join(", ") + ")";
    // Schools of two districts, the second district's first school with the
    // same place in its district as the first one's; the last school has
    // rows of no cell's kind alone.
    const QStringList schools = {"23010100101", "23010100102", "23020100101", "23010200103"};
    const QStringList years = {"2009-10", "2010-11"};
    long long n = 0;
    for (int s = 0; s < schools.size(); ++s)
      for (const QString& year : years)
        for (int k = 0; k < combos.size(); ++k) {
          const QList<int>& combo = combos[k];
          if (s == 3 && combo.value(0) != keyValues(rest.value(0)).last()) continue;
          if (s < 3 && (s + k + (year == "2010-11")) % 4 == 1) continue;  // a caste, kind or age missing
          std::vector<rt::db::Value> row{rt::db::Value(schools[s]), rt::db::Value(year)};
          for (int v : combo) row.emplace_back(static_cast<long long>(v));
          for (int c = 0; c < cells.size(); ++c) {
            ++n;
            if (n % 7 == 0) row.emplace_back();  // an empty cell
            else if (n % 97 == 0) row.emplace_back(170000000LL);  // twelve of them still fit an Integer
            else row.emplace_back(static_cast<long long>((n * 37) % 1000));
          }
          ASSERT_EQ(t.execute(insert, row), 0) << t.SQLErrText.toStdString();
        }
    ASSERT_EQ(t.commit(), 0);
  }
};

TEST_P(ConversionViews, CellIsTheSumOfItsRowsForEverySchoolAndYear) {
  const ViewCell& c = param();
  const velka::schema::Table* table = velka::schema::find(c.table);
  ASSERT_NE(table, nullptr);
  fill(*table);
  if (HasFatalFailure()) return;
  const host::ConversionView* v = host::findConversionView(c.view);
  ASSERT_NE(v, nullptr);
  const QStringList expected =
      list(QString("Select SchCd || ' ' || Ac_Year || ' = ' || Cast(Sum(Case When ") + c.where + " Then " + c.sum +
           " Else 0 End) As Varchar(20)) From " + c.table + " Group By SchCd, Ac_Year Order By SchCd, Ac_Year");
  ASSERT_EQ(expected.size(), 8);
  // Both texts of the view, whichever an engine is given, on every engine.
  for (const QString& text : {v->select, v->lookup}) {
    if (text.isEmpty()) continue;
    SCOPED_TRACE(text == v->select ? "grouped" : "looked up");
    rt::db::Transaction& t = session();
    ASSERT_EQ(t.execute("Create View " + v->name + " As " + text), 0) << t.SQLErrText.toStdString();
    EXPECT_EQ(list(QString("Select SchCd || ' ' || Ac_Year || ' = ' || Cast(") + c.cell + " As Varchar(20)) From " +
                   c.view + " Order By SchCd, Ac_Year"),
              expected);
    // The pipelines read a district's year of it.
    EXPECT_EQ(list(QString("Select SchCd From ") + c.view +
                   " Where Ac_Year = '2010-11' And Substr(SchCd, 1, 4) Like Coalesce('2301', '%') Order By SchCd"),
              QStringList({"23010100101", "23010100102", "23010200103"}));
    ASSERT_EQ(t.execute("Drop View " + v->name), 0) << t.SQLErrText.toStdString();
  }
}

VELKA_CASES_ON_EVERY_ENGINE(ConversionViews, kViewCells);

}  // namespace
}  // namespace velka::test
