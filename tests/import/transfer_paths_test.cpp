// The rows a transfer writes are the same whichever path served it: the
// export fetched through its ODBC driver or read from its file, the rows
// written one by one or, between two SQLite databases and inside the state
// database, copied in one statement; with the state database on SQLite and
// on PostgreSQL. A table that refuses a row fails alike on every path, with
// the same row and reason: the copy in one statement falls back to the rows
// one by one.
#include <set>

#include "import/w_transfer.h"
#include "runtime/db/odbc/connection.h"
#include "runtime/pipeline.h"
#include "shared/globals.h"
#include "tests/import/import_fixture.h"

namespace velka::test {
namespace {

using dataload::w_transfer;

struct Path {
  const char* name;
  bool readFile;      // the export's file read through libsqlite3 (else fetched by the driver)
  bool oneStatement;  // SQLite to SQLite copies in one statement
};

const Path kPaths[] = {
    {"DriverFetchedRowByRow", false, false},
    {"FileReadRowByRow", true, false},
    {"FileReadCopiedInOneStatement", true, true},
    {"DriverSourceCopiedInOneStatement", false, true},
};

// What one run of a path gave.
struct Outcome {
  QStringList rows;       // every row of every table the run wrote
  QStringList refusals;   // "table: key: reason" of the rows refused
  QStringList progress;   // the progress list
  int copiedWhole = 0;    // starts that copied in one statement
  int starts = 0;
};

class TransferPaths : public EitherVelka {
 protected:
  void TearDown() override {
    rt::db::odbc::readSqliteFilesDirectly(true);
    rt::Pipe::setCopyInOneStatement(true);
    EitherVelka::TearDown();
  }

  // Every row of `tables`, each as its cells joined, in the order of all
  // its columns.
  QStringList everyRow(const std::set<QString>& tables) const {
    auto v = velka();
    QStringList out;
    for (const QString& table : tables) {
      int columns = 0;
      if (auto q = v->query("Select * From " + table)) columns = q->columnCount();
      QStringList order;
      for (int i = 1; i <= columns; ++i) order << QString::number(i);
      auto q = v->query("Select * From " + table + " Order By " + order.join(", "));
      EXPECT_TRUE(q) << v->SQLErrText.toStdString();
      std::vector<rt::db::Value> row;
      while (q && q->next(row) == 0) {
        QStringList cells;
        for (const rt::db::Value& c : row) cells << c.toQString();
        out << table + ": " + cells.join("|");
      }
    }
    return out;
  }

  // Runs the transfer of 2010-11 on `path`; `broken`, when given, breaks
  // the export before the run.
  Outcome run(const Path& path, const QString& broken = {}) {
    writeExport("EASTVALE", "EASTLAND");
    if (!broken.isEmpty())
      for (const QString& statement : broken.split("; ")) ImportFixture::run(exportFile(), statement);
    rt::db::odbc::readSqliteFilesDirectly(path.readFile);
    rt::Pipe::setCopyInOneStatement(path.oneStatement);
    Outcome o;
    std::set<QString> tables;
    rt::Pipe::setAfterStart([&](const rt::Pipe& p) {
      ++g().pipecounter;  // as the host's own hook does
      ++o.starts;
      if (p.copiedWhole()) ++o.copiedWhole;
      if (!p.table().isEmpty()) tables.insert(p.table());
      for (const rt::Refusal& r : p.refusals()) o.refusals << p.table() + ": " + r.key + ": " + r.reason;
    });
    openTransfer([&](w_transfer& t) {
      // Yes to the question, and to replacing the rows of an earlier run.
      transfer(t, "2010-11", {1, 1});
      ui->answers.clear();
      o.progress = t.lb_1->items();
    });
    o.rows = everyRow(tables);
    return o;
  }
};

TEST_P(TransferPaths, WriteTheSameRowsAndRefuseTheSameOnes) {
  // Two villages of one code: VELKA_VILLAGE refuses the second.
  const QString twoVillages =
      "Drop Table Tavo2K_Village; "
      "Create Table Tavo2K_Village (VilCode Varchar(5), VilName Varchar(35), InitYear Varchar(7)); "
      "Insert Into Tavo2K_Village Values ('01001', 'FIRST', '2008-09'); "
      "Insert Into Tavo2K_Village Values ('01001', 'SECOND', '2008-09')";
  const bool sqliteBoth = GetParam() == VelkaOn::SQLite;
  Outcome first, firstBroken;
  for (const Path& path : kPaths) {
    SCOPED_TRACE(path.name);
    const Outcome clean = run(path);
    const Outcome broken = run(path, twoVillages);
    ASSERT_GT(clean.starts, 20);
    ASSERT_GT(clean.rows.size(), 100);
    ASSERT_EQ(broken.refusals.size(), 1) << broken.progress.join("\n").toStdString();
    // Refused in the row path: the copy in one statement never names rows.
    EXPECT_TRUE(broken.refusals[0].startsWith("VELKA_VILLAGE: VilCd 230101001: ")) << broken.refusals[0].toStdString();
    // The one-statement copy served every table it could, and fell back
    // where the table refused a row; the row path never copies whole.
    const bool copies = path.oneStatement && sqliteBoth;
    EXPECT_EQ(clean.copiedWhole > clean.starts / 2, copies) << clean.copiedWhole << " of " << clean.starts;
    // Inside VELKA, the derived tables, on either engine.
    EXPECT_EQ(clean.copiedWhole > 0, path.oneStatement) << clean.copiedWhole << " of " << clean.starts;
    EXPECT_EQ(broken.copiedWhole > 0, copies) << broken.copiedWhole;
    if (&path == &kPaths[0]) {
      first = clean;
      firstBroken = broken;
      continue;
    }
    EXPECT_EQ(clean.rows, first.rows);
    EXPECT_EQ(clean.progress, first.progress);
    EXPECT_EQ(broken.rows, firstBroken.rows);
    EXPECT_EQ(broken.refusals, firstBroken.refusals);
    EXPECT_EQ(broken.progress, firstBroken.progress);
  }
}

VELKA_ON_EITHER_VELKA(TransferPaths);

}  // namespace
}  // namespace velka::test
