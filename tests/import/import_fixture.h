#pragma once
// A fixture for the district set-up and transfer windows: the state
// database (a SQLite file of a server folder, or a schema of the PostgreSQL
// test server), a district source user (eastvale.db in the server folder),
// the district export reached through the ODBC data source TavoXprt, a
// settings file naming them, the host's start-up done, the libraries
// registered and the scripted operator in place.

#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/db/transaction.h"
#include "runtime/ui_scripted.h"
#include "tests/support/db_engines.h"
#include "tests/support/qt_print.h"

namespace dataload {
class w_map;
class w_transfer;
}  // namespace dataload

namespace velka::test {

class ImportFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The state database is a schema of the PostgreSQL test server.
  virtual bool velkaOnPostgres() const { return false; }

  // The district export the ODBC data source reaches.
  QString exportFile() const;
  QString serverFolder() const { return dir_.path() + "/server"; }
  QString logFolder() const { return dir_.path() + "/logs"; }

  // A direct session on a SQLite file (to prepare or check data).
  static std::unique_ptr<rt::db::Transaction> open(const QString& file);
  // Runs `sql` on the file and commits; fails the test on error.
  static void run(const QString& file, const QString& sql,
                  const std::vector<rt::db::Value>& values = {});
  // One value read from the file ("" when no row).
  static QString read(const QString& file, const QString& sql,
                      const std::vector<rt::db::Value>& values = {});
  // The same on the state database, whichever engine holds it.
  std::unique_ptr<rt::db::Transaction> velka() const;
  void runVelka(const QString& sql, const std::vector<rt::db::Value>& values = {}) const;
  QString readVelka(const QString& sql, const std::vector<rt::db::Value>& values = {}) const;
  // Every value of the first column, in the order the query gives them.
  QStringList listVelka(const QString& sql, const std::vector<rt::db::Value>& values = {}) const;
  // The rows of `table` on the state database that satisfy `where`.
  QString countVelka(const QString& table, const QString& where = "1 = 1") const {
    return readVelka("Select Count(*) From " + table + " Where " + where);
  }
  // Whether the operator was shown `text` (a message or a response window's).
  bool shown(const QString& text) const { return ui->texts().contains(text); }

  // Rewrites the export with the district and state names given (and the
  // sample's years when `years` is empty).
  void writeExport(const QString& district, const QString& state, int schools = 20,
                   const QStringList& years = {});

  // Goes through the district match of the sample district (found path)
  // and Proceed, then runs `script` in the transfer window once its set-up
  // has run; the window is closed afterwards unless the script closed it.
  // `beforeProceed` runs in the district match before Proceed is pressed.
  void openTransfer(const std::function<void(dataload::w_transfer&)>& script,
                    const std::function<void(dataload::w_map&)>& beforeProceed = {});
  // Chooses `year` and presses Transfer, with `answers` for the questions.
  void transfer(dataload::w_transfer& t, const QString& year,
                std::initializer_list<int> answers = {1});

  // The progress-list lines of a group: from its header up to the next one.
  static QStringList group(const dataload::w_transfer& t, const QString& header);
  // The lines of the run's log file.
  static QStringList logLines(const dataload::w_transfer& t);
  // Makes every later start of the pipeline object `name` fail (it takes
  // `arguments` retrieval arguments, as the one it replaces).
  static void breakPipeline(const QString& name, int arguments = 1);

  rt::ScriptedUi* ui = nullptr;
  QTemporaryDir dir_;

 private:
  std::optional<testdb::PgServer> pg_;
  std::unique_ptr<testdb::PgRole> role_;
};

enum class VelkaOn { SQLite, PostgreSQL };

// The fixture once with the state database on each engine.
class EitherVelka : public ImportFixture, public ::testing::WithParamInterface<VelkaOn> {
 protected:
  bool velkaOnPostgres() const override { return GetParam() == VelkaOn::PostgreSQL; }
};

std::string velkaOnName(const ::testing::TestParamInfo<VelkaOn>& info);

// The fixture once per case of a table with the state database on each
// engine; a Case has a `name`; Base is ImportFixture or a fixture made from
// it. Instantiate with VELKA_CASES_ON_EITHER_VELKA.
template <class Case, class Base = ImportFixture>
class EitherVelkaCase : public Base,
                        public ::testing::WithParamInterface<std::tuple<VelkaOn, Case>> {
 protected:
  bool velkaOnPostgres() const override {
    return std::get<0>(this->GetParam()) == VelkaOn::PostgreSQL;
  }
  const Case& param() const { return std::get<1>(this->GetParam()); }
};

template <class Case>
std::string velkaCaseName(const ::testing::TestParamInfo<std::tuple<VelkaOn, Case>>& info) {
  return std::string(std::get<0>(info.param) == VelkaOn::SQLite ? "SQLite_" : "PostgreSQL_") +
         std::get<1>(info.param).name;
}
inline void PrintTo(VelkaOn v, std::ostream* os) {
  *os << (v == VelkaOn::SQLite ? "VELKA on SQLite" : "VELKA on PostgreSQL");
}

}  // namespace velka::test

#define VELKA_ON_EITHER_VELKA(Suite)                                                             \
  INSTANTIATE_TEST_SUITE_P(                                                                      \
      Velka, Suite,                                                                              \
      ::testing::Values(::velka::test::VelkaOn::SQLite, ::velka::test::VelkaOn::PostgreSQL),     \
      ::velka::test::velkaOnName)

#define VELKA_CASES_ON_EITHER_VELKA(Suite, cases)                                               \
  INSTANTIATE_TEST_SUITE_P(                                                                      \
      Velka, Suite,                                                                              \
      ::testing::Combine(::testing::Values(::velka::test::VelkaOn::SQLite,                       \
                                           ::velka::test::VelkaOn::PostgreSQL),                  \
                         ::testing::ValuesIn(cases)),                                            \
      ::velka::test::velkaCaseName<std::remove_cvref_t<decltype(*std::begin(cases))>>)
