#pragma once
// A fixture for the district set-up and transfer windows: a server folder of
// SQLite files in a temporary directory (velka.db is the state database,
// eastvale.db a district source user), the district export reached through
// the ODBC data source TavoXprt, a settings file naming them, the host's
// start-up done, the libraries registered and the scripted operator in place.

#include <functional>

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "runtime/db/transaction.h"
#include "runtime/ui_scripted.h"

namespace velka::test {

class ImportFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The district export the ODBC data source reaches.
  QString exportFile() const;
  QString serverFolder() const { return dir_.path() + "/server"; }
  QString velkaFile() const { return serverFolder() + "/velka.db"; }

  // A direct session on a SQLite file (to prepare or check data).
  static std::unique_ptr<rt::db::Transaction> open(const QString& file);
  // Runs `sql` on the file and commits; fails the test on error.
  static void run(const QString& file, const QString& sql,
                  const std::vector<rt::db::Value>& values = {});
  // One value read from the file ("" when no row).
  static QString read(const QString& file, const QString& sql,
                      const std::vector<rt::db::Value>& values = {});

  // Rewrites the export with the district and state names given.
  void writeExport(const QString& district, const QString& state);

  rt::ScriptedUi* ui = nullptr;
  QTemporaryDir dir_;
};

}  // namespace velka::test
