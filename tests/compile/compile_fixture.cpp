/*
 * Prepares one engine's database for a builder test and runs SQL and builders against it. Two
 * sessions are at work: the test reads and writes through session(), while the builders use the
 * one held in the shared g().tran_orcl, so exec commits each change to make it visible to them.
 * SQL errors become GoogleTest failures; builder errors show in g().flagerror, which the run
 * helpers reset first and leave for the test to check. The other helpers need setUpCompile to have
 * returned true.
 */
#include "tests/compile/compile_fixture.h"

#include <algorithm>

#include "compile/control/enrolment_view.h"
#include "compile/library.h"
#include "runtime/app.h"
#include "shared/globals.h"
#include "shared/schema.h"

namespace velka::test {

const std::vector<testdb::DbEngine>& velkaEngines() {
  static const std::vector<testdb::DbEngine> engines{testdb::DbEngine::SQLite,
                                                     testdb::DbEngine::PostgreSQL};
  return engines;
}

namespace {

// `sql` with each :y replaced by a placeholder bound to the year.
QString withYear(const QString& sql, std::vector<rt::db::Value>& values) {
  QString out = sql;
  for (qsizetype i = out.indexOf(":y"); i >= 0; i = out.indexOf(":y", i)) {
    out.replace(i, 2, "?");
    // The years go after the caller's own values, so in a statement that mixes both, the caller's
    // ? marks must stand before the first :y.
    values.push_back(rt::db::Value(QString(kYear)));
  }
  return out;
}

}  // namespace

bool CompileFixture::setUpCompile(testdb::DbEngine e) {
  engine_ = e;
  if (!prepare(e)) return false;
  ui = &rt::useScriptedUi();
  rt::app().reset();
  rollup::registerLibrary();
  auto& g = velka::g();
  g.gmodname = "R - ";
  g.gstatcd = "23";
  g.flagerror = 0;
  g.flagroll = 0;
  g.tran_orcl = newSession();
  EXPECT_EQ(schema::create(session(), schema::Db::Velka), 0) << session().SQLErrText.toStdString();
  // A failed EXPECT above does not leave the function, so a schema that could not be created is
  // picked up here.
  ready_ = !::testing::Test::HasFailure();
  return ready_;
}

void CompileFixture::tearDownCompile() {
  // The builders' session goes first, before release() gives up the database it is connected to.
  velka::g().tran_orcl.reset();
  rt::app().reset();
  release();
}

void CompileFixture::exec(const QString& sql, std::vector<rt::db::Value> values) {
  const QString text = withYear(sql, values);
  // A failed ASSERT leaves exec alone; the calling test runs on with the failure recorded.
  ASSERT_EQ(session().execute(text, values), 0)
      << session().SQLErrText.toStdString() << " in " << text.toStdString();
  ASSERT_EQ(session().commit(), 0);
}

QStringList CompileFixture::rows(const QString& sql) {
  std::vector<rt::db::Value> values;
  const QString text = withYear(sql, values);
  auto q = session().query(text, values);
  EXPECT_TRUE(q) << session().SQLErrText.toStdString() << " in " << text.toStdString();
  QStringList out;
  if (!q) return out;
  std::vector<rt::db::Value> row;
  while (q->next(row) == 0) {
    QStringList cells;
    for (const rt::db::Value& v : row) cells << (v.isNull() ? QString("-") : v.toQString());
    out << cells.join("|");
  }
  return out;
}

QString CompileFixture::value(const QString& sql) {
  const QStringList r = rows(sql);
  return r.isEmpty() || r[0] == "-" ? QString() : r[0].section('|', 0, 0);
}

rt::Arg CompileFixture::call(const QString& name, const QString& year) {
  return rt::app().call(name, {year});
}

void CompileFixture::runSchoolBuilders(const QString& year) {
  velka::g().flagerror = 0;
  velka::g().flagroll = 0;
  rollup::recreateEnrolmentView(*velka::g().tran_orcl);
  call("f_update", year);
  for (const char* b : {"f_ts_sch_enr", "f_ts_state_aggr", "f_ts_bed", "f_ts_sch_cat", "f_ts_sch_wrk",
                        "f_ts_sch_mgt_rururb", "f_sy_sch_tch", "f_sy_sch_clrooms", "f_ts_tchprof_byage",
                        "f_ts_enrbymgt", "f_sy_selindicator", "f_ts_sch_enr_last"})
    call(b, year);
}

void CompileFixture::markCompiled(const QString& year) {
  if (velka::g().flagerror != 0) return;
  // Bound through ? because :y would put in kYear whatever year was passed.
  exec("UPDATE VELKA_KEYVAR SET CheckBit = 1 WHERE Ac_Year = ?", {year});
}

void CompileFixture::runVillageBuilders(const QString& year) {
  velka::g().flagerror = 0;
  velka::g().flagroll = 0;
  for (const char* b : {"f_vil_summary", "f_vil_summary1", "f_vil_summary2"}) call(b, year);
}

QString firstDifference(const QStringList& got, const QStringList& expected) {
  // Running to the longer list makes a missing or surplus row a difference: with 2 rows got and 3
  // expected, row 2 (counted from 0) is reported with "(none)" as got.
  for (qsizetype i = 0; i < std::max(got.size(), expected.size()); ++i) {
    const QString g = i < got.size() ? got[i] : "(none)";
    const QString e = i < expected.size() ? expected[i] : "(none)";
    if (g != e) return QString("row %1:\n  got      %2\n  expected %3").arg(i).arg(g, e);
  }
  return {};
}

QString valuesOf(std::initializer_list<int> values) {
  QStringList parts;
  for (int v : values) parts << QString("SELECT %1 AS v").arg(v);
  return "(" + parts.join(" UNION ALL ") + ")";
}

}  // namespace velka::test
