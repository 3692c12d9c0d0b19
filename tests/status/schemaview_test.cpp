// The database-information dialog and the stored-query grid through the
// real windows, on either engine: each engine's own figures, the stored
// queries kept with their ids, a stored SELECT as a grid with its count and
// menu, statements that are not one SELECT (refused, nothing changed), a
// query that fails, and the grid's right-button menu.
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

#include "runtime/app.h"
#include "runtime/menu.h"
#include "shared/globals.h"
#include "status/schemaview_library.h"
#include "status/w_dbinfo.h"
#include "status/w_varqryrepo.h"
#include "tests/status/status_fixture.h"

namespace velka::test {
namespace {

using schemaview::w_dbinfo;
using schemaview::w_varqryrepo;

class SchemaView : public StatusFixture {
 protected:
  w_varqryrepo* openGrid(double id) {
    rt::app().open("w_varqryrepo", id);
    rt::processEvents();
    return static_cast<w_varqryrepo*>(rt::app().window("w_varqryrepo"));
  }
};

TEST_P(SchemaView, ShowsTheEnginesFiguresAndTheStoredQueriesByTheirIds) {
  runVelka("Insert Into VELKA_DBINFO Values (12, 'Twelve', 'Select 12 As twelve')");
  bool opened = false;
  ui->onOpen("w_dbinfo", [&](rt::Window& win) {
    opened = true;
    auto& w = static_cast<w_dbinfo&>(win);
    rt::processEvents();
    EXPECT_EQ(w.st_usrname->text(), g().usr_name);
    EXPECT_EQ(w.st_dbalias->text(), g().cnt_string);
    EXPECT_EQ(w.st_tsname->text(), velkaOnPostgres() ? "pg_default" : "main");
    EXPECT_TRUE(w.st_omem->text().endsWith("Mb")) << w.st_omem->text().toStdString();
    EXPECT_TRUE(w.st_crdate->text().isEmpty());
    if (velkaOnPostgres())
      EXPECT_TRUE(w.st_fspace->text().isEmpty());
    else
      EXPECT_TRUE(w.st_fspace->text().endsWith("Mb")) << w.st_fspace->text().toStdString();
    ASSERT_EQ(w.ddlb_1->totalItems(), 4);
    QStringList items;
    for (int i = 1; i <= 4; ++i) items << w.ddlb_1->itemText(i);
    EXPECT_TRUE(items.contains("1 - Districts of the state list"));
    EXPECT_TRUE(items.contains("12 - Twelve"));
    // The id comes with the item, whatever its text.
    ASSERT_TRUE(w.ddlb_1->choose("12 - Twelve"));
    EXPECT_EQ(w.iopt, 12);
    ASSERT_TRUE(w.cb_1->press());
    rt::processEvents();
    auto* grid = static_cast<w_varqryrepo*>(rt::app().window("w_varqryrepo"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->passed_value, 12);
    EXPECT_EQ(grid->title(), "Database Information - DBA System Previlages");
    EXPECT_EQ(grid->st_1->text(), "Total Records :- 1");
    ASSERT_TRUE(w.cb_ok->press());
  });
  ASSERT_EQ(rt::app().open("w_dbinfo"), 1);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
}

TEST_P(SchemaView, AStoredSelectIsAGridWithItsCountMenuAndRightButtonMenu) {
  w_varqryrepo* w = openGrid(2.9);
  ASSERT_TRUE(w);
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  EXPECT_EQ(w->passed_value, 2);
  EXPECT_EQ(w->title(), "Database Information - User Roles");
  EXPECT_EQ(w->dw_1->rowCount(), 3);
  EXPECT_EQ(w->st_1->text(), "Total Records :- 3");
  EXPECT_TRUE(w->st_3->text().startsWith("Time Elapsed :- "));
  EXPECT_TRUE(w->st_3->text().endsWith(" Sec."));
  EXPECT_EQ(w->microHelp(), "Ready");
  ASSERT_TRUE(w->menu());
  EXPECT_EQ(w->menu()->name(), "m_resultdbinfo");
  for (const char* item : {"m_print", "m_printpreview", "m_zoom", "m_savereport", "m_loadreport",
                           "m_export", "m_rows"})
    EXPECT_TRUE(w->menu()->isEnabled(item)) << item;

  ui->filters.push_back(QString("phase = 1"));
  ASSERT_TRUE(w->menu()->click("m_filter"));
  EXPECT_EQ(w->st_1->text(), "Total Records :- 1");

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w->dw_1->viewport(), &press);
  QMenu* rows = w->menu()->item("m_rows")->menu();
  ASSERT_TRUE(rows);
  EXPECT_TRUE(rows->isVisible());
  rows->hide();
}

struct Refused {
  const char* name;
  const char* statement;
  const char* title;
  const char* text;  // the message begins with it
  const char* mentions;
};

class SchemaViewCases : public EitherVelkaCase<Refused> {
 protected:
  void SetUp() override {
    EitherVelkaCase<Refused>::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    schemaview::registerLibrary();
  }
};
inline void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

const std::vector<Refused> kRefused = {
    {"Delete", "Delete From VELKA_DISTPHASE", "VELKA - Database information",
     "SyntaxFromSQL caused these errors : ", ""},
    {"SelectThenDelete", "Select 1; Delete From VELKA_DISTPHASE", "VELKA - Database information",
     "SyntaxFromSQL caused these errors : ", ""},
    {"Update", "Update VELKA_DISTPHASE Set description = 'x'", "VELKA - Database information",
     "SyntaxFromSQL caused these errors : ", ""},
    {"MissingTable", "Select * From NO_SUCH_TABLE", "VELKA - Database information",
     "SyntaxFromSQL caused these errors : ", "no_such_table"},
    {"NoRows", "Select * From VELKA_DISTPHASE Where Phase = 99", "VELKA - Database information",
     "No information available for database", ""},
};

TEST_P(SchemaViewCases, AStatementThatIsNotOneWorkingSelectIsRefusedAndChangesNothing) {
  const Refused& c = param();
  runVelka("Insert Into VELKA_DBINFO Values (5, 'Refused', ?)", {c.statement});
  rt::app().open("w_varqryrepo", 5.0);
  rt::processEvents();
  auto* w = static_cast<w_varqryrepo*>(rt::app().window("w_varqryrepo"));
  ASSERT_TRUE(w);
  ASSERT_EQ(ui->boxes.size(), 1u) << ui->texts().join(" / ").toStdString();
  EXPECT_EQ(ui->last().title, c.title);
  EXPECT_TRUE(ui->last().text.startsWith(c.text)) << ui->last().text.toStdString();
  EXPECT_TRUE(ui->last().text.contains(c.mentions, Qt::CaseInsensitive))
      << ui->last().text.toStdString();
  EXPECT_FALSE(w->menu()->isEnabled("m_print"));
  EXPECT_EQ(w->st_1->text(), "Total Records :- ");
  EXPECT_EQ(listVelka("Select description From VELKA_DISTPHASE Order By Phase").size(), 3);
  EXPECT_FALSE(listVelka("Select description From VELKA_DISTPHASE").contains("x"));
}

VELKA_CASES_ON_EITHER_VELKA(SchemaViewCases, kRefused);

TEST_P(SchemaView, AnIdWithoutAStoredQuerySaysSo) {
  w_varqryrepo* w = openGrid(0);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->title(), "Database Information - ");
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, "VELKA - Database information");
  EXPECT_EQ(ui->last().text, "Error in selecting command line : no stored query has the id 0");
}

VELKA_ON_EITHER_VELKA(SchemaView);

}  // namespace
}  // namespace velka::test
