#pragma once
// A fixture for the builders: the VELKA tables on one engine, tran_orcl
// connected to them, the rollup library registered, the scripted operator,
// and helpers that run the school and village builders as the compilation
// runs call them.

#include <tuple>

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "runtime/app.h"
#include "runtime/db/transaction.h"
#include "runtime/ui_scripted.h"
#include "tests/support/db_engines.h"
#include "tests/support/qt_print.h"

namespace velka::test {

// The engines the VELKA database runs on.
const std::vector<testdb::DbEngine>& velkaEngines();

// The year every test compiles.
constexpr const char* kYear = "2008-09";

class CompileFixture : public testdb::EngineFixture {
 protected:

  // Makes the database of `e` and connects tran_orcl; false when the test
  // is skipped or failed.
  bool setUpCompile(testdb::DbEngine e);
  void tearDownCompile();
  bool ready() const { return ready_; }
  testdb::DbEngine engine_ = testdb::DbEngine::SQLite;

  // Runs `sql` on the test's own session and commits; `:y` stands for the
  // year (bound). Fails the test on error.
  void exec(const QString& sql, std::vector<rt::db::Value> values = {});
  // The rows of `sql` (`:y` the year), each row's values joined by "|",
  // NULL shown as "-".
  QStringList rows(const QString& sql);
  // One value ("" for NULL or no row).
  QString value(const QString& sql);

  // Calls the builder `name` with the year; returns its result.
  rt::Arg call(const QString& name, const QString& year = kYear);
  // The enrolment-class view, f_update and the twelve school builders in
  // the school run's order (flags reset first). Does not mark anything.
  void runSchoolBuilders(const QString& year = kYear);
  // The school run's end: CheckBit 1 for the year's key rows when no
  // builder failed.
  void markCompiled(const QString& year = kYear);
  // The three village builders in order (flags reset first).
  void runVillageBuilders(const QString& year = kYear);

  rt::ScriptedUi* ui = nullptr;

 private:
  bool ready_ = false;
};

class CompileTest : public ::testing::TestWithParam<testdb::DbEngine>, public CompileFixture {
 protected:
  testdb::DbEngine engine() const { return GetParam(); }
  void SetUp() override { setUpCompile(GetParam()); }
  void TearDown() override { tearDownCompile(); }
};

template <class Case>
class CompileCaseTest : public ::testing::TestWithParam<std::tuple<testdb::DbEngine, Case>>,
                        public CompileFixture {
 protected:
  const Case& param() const { return std::get<1>(this->GetParam()); }
  void SetUp() override { setUpCompile(std::get<0>(this->GetParam())); }
  void TearDown() override { tearDownCompile(); }
};

// The first line where two row lists differ ("" when they are equal), for
// failure messages of large tables.
QString firstDifference(const QStringList& got, const QStringList& expected);

// "(SELECT 1 AS v UNION ALL SELECT 2 AS v ...)"
QString valuesOf(std::initializer_list<int> values);

}  // namespace velka::test
