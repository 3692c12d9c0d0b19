// The database-information dialog and the stored-query grid through the
// real windows, on either engine: each engine's own figures, the stored
// queries kept with their ids, a stored SELECT as a grid with its count and
// menu, statements that are not one SELECT (refused, nothing changed), a
// query that fails, and the grid's right-button menu; what a stored query
// does is never kept, it runs once, and the operator can stop it.
#include <atomic>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "runtime/app.h"
#include "runtime/menu.h"
#include "shared/globals.h"
#include "status/schemaview_library.h"
#include "status/w_dbinfo.h"
#include "status/w_varqryrepo.h"
#include "tests/status/status_fixture.h"
#include "tests/support/operator_close.h"

namespace velka::test {
namespace {

using schemaview::w_dbinfo;
using schemaview::w_varqryrepo;

// Tests of this fixture run on each engine with the status, database-information and sign-on
// libraries registered. They reach the grid through the application's window registry, as a menu
// or dialog would, and read its public controls afterwards.
class SchemaView : public StatusFixture {
 protected:
  // The id travels as a double. Pending events are processed before the lookup, so work that the
  // window posts while opening is done when the caller gets it. The result is null when no such
  // window is open, so callers assert it before use.
  w_varqryrepo* openGrid(double id) {
    rt::app().open("w_varqryrepo", id);
    rt::processEvents();
    return static_cast<w_varqryrepo*>(rt::app().window("w_varqryrepo"));
  }
};

TEST_P(SchemaView, ShowsTheEnginesFiguresAndTheStoredQueriesByTheirIds) {
  runVelka("Insert Into VELKA_DBINFO Values (12, 'Twelve', 'Select 12 As twelve')");
  bool opened = false;
  // The handler has to be registered before the open call, which returns only when the dialog is
  // done with. A failed ASSERT in here leaves the lambda and not the test, and `opened` shows that
  // the checks ran at all.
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
    // The count includes the row inserted above. Items are numbered from 1, hence the loop's
    // bounds.
    ASSERT_EQ(w.ddlb_1->totalItems(), 4);
    QStringList items;
    for (int i = 1; i <= 4; ++i) items << w.ddlb_1->itemText(i);
    EXPECT_TRUE(items.contains("1 - Districts of the state list"));
    EXPECT_TRUE(items.contains("12 - Twelve"));
    // The id comes with the item, whatever its text.
    ASSERT_TRUE(w.ddlb_1->choose("12 - Twelve"));
    EXPECT_EQ(w.iopt, 12);
    // The button hands the chosen id on: iopt is 12, so the grid opens with passed_value 12. Its
    // one row is the stored "Select 12 As twelve".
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
  // The fraction is dropped, not rounded: 2.9 opens query 2, where rounding would ask for query 3.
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

  // The expression waits in the queue before the click, because the filter has been applied when
  // the click returns. One of the three rows has phase 1, and the count in the label follows the
  // filter, not the rows retrieved.
  ui->filters.push_back(QString("phase = 1"));
  ASSERT_TRUE(w->menu()->click("m_filter"));
  EXPECT_EQ(w->st_1->text(), "Total Records :- 1");

  // The press goes to the viewport, the part of a scrolling view that receives its mouse events.
  // sendEvent delivers it before returning, so the popup can be checked at once; it is hidden
  // again at the end so that it does not stay open over later tests.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w->dw_1->viewport(), &press);
  QMenu* rows = w->menu()->item("m_rows")->menu();
  ASSERT_TRUE(rows);
  EXPECT_TRUE(rows->isVisible());
  rows->hide();
}

// The title is compared whole, the text only by its beginning and the mention without regard to
// case, because the rest of a message holds the engine's own wording, which differs between SQLite
// and PostgreSQL.
struct Refused {
  const char* name;
  const char* statement;
  const char* title;
  const char* text;  // the message begins with it
  const char* mentions;
};

// The fixture once per case of a table, on either engine.
template <class Case>
class GridCases : public EitherVelkaCase<Case> {
 protected:
  // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
  // asked for here before anything is registered.
  void SetUp() override {
    EitherVelkaCase<Case>::SetUp();
    if (this->IsSkipped() || this->HasFatalFailure()) return;
    schemaview::registerLibrary();
  }
  // Looks the window up anew on every call, so it gives null once the grid has closed and never a
  // pointer kept from before.
  w_varqryrepo* grid() const { return static_cast<w_varqryrepo*>(rt::app().window("w_varqryrepo")); }
};
using SchemaViewCases = GridCases<Refused>;
// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the bytes of the struct.
inline void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }

// SelectThenDelete begins with a Select that works alone, so a check of only the first word or
// first statement would let its Delete through. NoRows is a proper Select that finds nothing, and
// is answered with a different message from the others.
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
  // The statement is bound as a parameter, so the quotes inside it, as in the Update's 'x', need
  // no doubling.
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
  // Three rows left show that neither Delete ran. The next line covers the Update, which has no
  // Where and would have put 'x' in every row.
  EXPECT_EQ(listVelka("Select description From VELKA_DISTPHASE Order By Phase").size(), 3);
  EXPECT_FALSE(listVelka("Select description From VELKA_DISTPHASE").contains("x"));
}

VELKA_CASES_ON_EITHER_VELKA(SchemaViewCases, kRefused);

// The window opens even when its query does not exist: the title then ends after the dash and one
// message names the id.
TEST_P(SchemaView, AnIdWithoutAStoredQuerySaysSo) {
  w_varqryrepo* w = openGrid(0);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->title(), "Database Information - ");
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_EQ(ui->last().title, "VELKA - Database information");
  EXPECT_EQ(ui->last().text, "Error in selecting command line : no stored query has the id 0");
}

// Every SQLite session opened while one lives has two functions of the
// test's own: velka_calls() counts its calls; velka_purge() deletes the
// district groups through the session that calls it, as a stored function
// that writes would.
class SqliteFunctions {
 public:
  // SQLite calls the registered entry point for each connection opened from now on in the whole
  // process. The object therefore has to exist before the grid opens its session; connections that
  // are open already do not get the functions.
  SqliteFunctions() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&install)); }
  // The registration is process-wide and would otherwise reach the sessions of later tests. SQLite
  // finds the entry to remove by its function pointer, so both calls must pass the same one.
  ~SqliteFunctions() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&install)); }
  // Static, because SQLite calls a plain function that has no object; atomic, so that the count
  // holds even when the query runs on another thread than the one that reads it.
  static std::atomic<int> calls;

 private:
  // Neither function is flagged as deterministic, so SQLite may not treat a call as a constant and
  // evaluate it ahead or merge it with another.
  static int install(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_create_function(db, "velka_calls", 0, SQLITE_UTF8, nullptr, &count, nullptr, nullptr);
    sqlite3_create_function(db, "velka_purge", 0, SQLITE_UTF8, nullptr, &purge, nullptr, nullptr);
    return SQLITE_OK;
  }
  // The increment comes before the value is taken, so the first call returns 1 and a second would
  // return 2.
  static void count(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, ++calls); }
  // The Delete goes through the calling connection's own handle, so it meets whatever limits that
  // session has. A failure becomes the error of the outer Select, which is how the engine's reason
  // reaches the grid's message.
  static void purge(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3* db = sqlite3_context_db_handle(ctx);
    if (sqlite3_exec(db, "Delete From VELKA_DISTPHASE", nullptr, nullptr, nullptr) != SQLITE_OK)
      sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
    else
      sqlite3_result_int(ctx, sqlite3_changes(db));
  }
};
std::atomic<int> SqliteFunctions::calls{0};

TEST_P(SchemaView, AStoredQueryRunsOnce) {
  SqliteFunctions functions;
  // The counter is static and outlasts a test, so a count left by an earlier one has to be
  // cleared.
  SqliteFunctions::calls = 0;
  // velka_calls() gives the number of its calls in the session that runs
  // it: on SQLite the test counts them, on PostgreSQL a setting of the
  // session does (a read-only transaction may make one).
  if (velkaOnPostgres())
    runVelka("Create Function velka_calls() Returns integer Language sql Volatile As "
             "'Select set_config(''velka.calls'', (Coalesce(NullIf(current_setting(''velka.calls'', "
             "true), ''''), ''0'')::integer + 1)::text, false)::integer'");
  runVelka("Insert Into VELKA_DBINFO Values (20, 'Once', ?)", {"Select velka_calls() As calls"});
  w_varqryrepo* w = openGrid(20);
  ASSERT_TRUE(w);
  EXPECT_TRUE(ui->boxes.empty()) << ui->texts().join(" / ").toStdString();
  ASSERT_EQ(w->dw_1->rowCount(), 1);
  // Had the grid run the statement once to learn its columns and again for its rows, the cell
  // would show 2.
  EXPECT_EQ(w->dw_1->itemText(1, 1), "1");
  // The cell shows only the run whose rows were kept. The counter also catches a further run made
  // after that one.
  if (!velkaOnPostgres()) EXPECT_EQ(SqliteFunctions::calls, 1);
}

TEST_P(SchemaView, AColumnHasTheTypeOfItsValuesOnEveryEngine) {
  // Expressions: SQLite declares no type for them, PostgreSQL does.
  runVelka("Insert Into VELKA_DBINFO Values (23, 'Typed', ?)",
           {"Select Count(*) As districts, Substr(Min(DistCd), 1, 2) As state, "
            "Count(*) * 2.5 As weighted, Max(DistName) As last From VELKA_DISTLIST"});
  w_varqryrepo* w = openGrid(23);
  ASSERT_TRUE(w);
  EXPECT_TRUE(ui->boxes.empty()) << ui->texts().join(" / ").toStdString();
  ASSERT_EQ(w->dw_1->rowCount(), 1);
  using rt::report::ColumnType;
  // The definition's columns count from 0, whereas rows and columns of itemText and item count
  // from 1: columns[1] and itemText(1, 2) are the same column.
  const std::vector<rt::report::ColumnDef>& columns = w->dw_1->definition().columns;
  ASSERT_EQ(columns.size(), 4u);
  // A code of digits stays text; a count is a whole number, and sorts and
  // saves as one.
  EXPECT_EQ(columns[0].type, ColumnType::Integer);
  // The value is "21", which would pass as a number if the type were judged by its look.
  EXPECT_EQ(columns[1].type, ColumnType::Text);
  EXPECT_EQ(columns[2].type, ColumnType::Number);
  EXPECT_EQ(columns[3].type, ColumnType::Text);
  const QString districts = readVelka("Select Count(*) From VELKA_DISTLIST");
  EXPECT_EQ(w->dw_1->itemText(1, 1), districts);
  // Only the column type tells a whole number from another: the datum of the Integer column has
  // the kind Number.
  EXPECT_EQ(w->dw_1->item(1, 1).kind(), rt::report::Datum::Kind::Number);
  EXPECT_EQ(w->dw_1->itemText(1, 2), "21");
  EXPECT_EQ(w->dw_1->item(1, 2).kind(), rt::report::Datum::Kind::Text);
  // The expected value comes from a count read separately, so the test does not depend on how many
  // districts there are; 4 districts would give 10.
  EXPECT_DOUBLE_EQ(w->dw_1->item(1, 3).toNumber(), districts.toDouble() * 2.5);
  // Column items carry the column's name as their text. The two numeric columns align right and
  // the two text columns left; other kinds of item, such as captions, are passed over.
  for (const rt::report::Item& i : w->dw_1->definition().detail.items)
    if (i.kind == rt::report::Item::Kind::Column)
      EXPECT_EQ(i.align, i.text == "districts" || i.text == "weighted" ? rt::report::Align::Right
                                                                      : rt::report::Align::Left)
          << i.text.toStdString();
}

TEST_P(SchemaView, TheSharedSessionsPendingWorkIsLeftAsItWas) {
  rt::db::Transaction& shared = *g().tran_orcl;
  // This update stays uncommitted on the shared session while the grid opens, so the grid would
  // disturb it if it read, committed or rolled back there.
  ASSERT_EQ(shared.execute("Update VELKA_DISTPHASE Set description = ? Where Phase = 2", {"pending"}), 0)
      << shared.SQLErrText.toStdString();
  w_varqryrepo* w = openGrid(2);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->dw_1->rowCount(), 3);
  // The grid reads on its own session: neither rolled back nor committed.
  EXPECT_EQ(readVelka("Select description From VELKA_DISTPHASE Where Phase = 2"),
            "Districts of the second round");
  // The read above sees only committed data, so the old text there rules out a commit. This commit
  // succeeding, with "pending" visible after it, rules out a rollback.
  ASSERT_EQ(shared.commit(), 0) << shared.SQLErrText.toStdString();
  EXPECT_EQ(readVelka("Select description From VELKA_DISTPHASE Where Phase = 2"), "pending");
}

// One effect that a stored query might leave behind. With `writes` the query itself must fail;
// otherwise it succeeds and shows its row, and only its effect must be gone.
struct Kept {
  const char* name;
  const char* sqlite;    // the stored query on each engine; null: none there
  const char* postgres;
  bool writes;           // refused: the grid says why and shows no rows
  int lock;              // an advisory lock it takes (0: none)
};
inline void PrintTo(const Kept& k, std::ostream* os) { *os << k.name; }

using SchemaViewKept = GridCases<Kept>;

// The last two act on a PostgreSQL session instead of its data. A rollback does not release a
// session-level advisory lock, so undoing the transaction alone would leave 4711 held.
const std::vector<Kept> kKept = {
    {"AFunctionThatDeletes", "Select velka_purge() As gone", "Select velka_purge() As gone", true, 0},
    {"ASessionSetting", nullptr, "Select set_config('search_path', 'public', false) As path", false, 0},
    {"AnAdvisoryLock", nullptr, "Select pg_advisory_lock(4711) As locked", false, 4711},
};

TEST_P(SchemaViewKept, NothingAStoredQueryDoesIsKept) {
  const Kept& k = param();
  const char* statement = velkaOnPostgres() ? k.postgres : k.sqlite;
  if (!statement) GTEST_SKIP() << "a PostgreSQL session's own state";
  // Created before the grid opens, because only sessions opened from here on know velka_purge().
  SqliteFunctions functions;
  if (velkaOnPostgres())
    runVelka("Create Function velka_purge() Returns bigint Language plpgsql As "
             "'Begin Delete From VELKA_DISTPHASE; Return 1; End'");
  runVelka("Insert Into VELKA_DBINFO Values (21, 'Kept', ?)", {statement});
  rt::app().open("w_varqryrepo", 21.0);
  rt::processEvents();
  w_varqryrepo* w = grid();
  ASSERT_TRUE(w);
  if (k.writes) {
    // The write is refused with the engine's reason, and the rows stay.
    ASSERT_EQ(ui->boxes.size(), 1u);
    EXPECT_TRUE(ui->last().text.startsWith("The stored query could not be run : "))
        << ui->last().text.toStdString();
    EXPECT_TRUE(ui->last().text.contains(velkaOnPostgres()
                                             ? "cannot execute DELETE in a read-only transaction"
                                             : "attempt to write a readonly database"))
        << ui->last().text.toStdString();
    EXPECT_EQ(w->dw_1->rowCount(), 0);
    EXPECT_EQ(countVelka("VELKA_DISTPHASE"), "3");
  } else {
    EXPECT_TRUE(ui->boxes.empty()) << ui->texts().join(" / ").toStdString();
    EXPECT_EQ(w->dw_1->rowCount(), 1);
  }
  if (k.lock) {
    // pg_try_advisory_lock does not wait: it gives false at once while another session holds the
    // lock. The grid is still open here, so the lock must be gone when the query ends, not only
    // when the window closes.
    EXPECT_EQ(readVelka("Select Case When pg_try_advisory_lock(?) Then 'free' Else 'held' End", {k.lock}),
              "free");
  }
  w->closeWindow();
  // The shared session reads and writes as before, in its own schema.
  rt::db::Transaction& shared = *g().tran_orcl;
  QString groups;
  EXPECT_EQ(shared.selectInto("Select Count(*) From VELKA_DISTPHASE", {}, {groups}), 0)
      << shared.SQLErrText.toStdString();
  // Sets each description to itself: no value changes, yet the session needs write access and its
  // tables in reach. The rollback then leaves nothing pending.
  EXPECT_EQ(shared.execute("Update VELKA_DISTPHASE Set description = description"), 0)
      << shared.SQLErrText.toStdString();
  EXPECT_EQ(shared.rollback(), 0);
  // And the next stored query finds VELKA's tables.
  ui->boxes.clear();
  // The previous grid was closed first, so the one found below is new. A search path left behind
  // by the second case would show here as tables not found.
  rt::app().open("w_varqryrepo", 2.0);
  rt::processEvents();
  w_varqryrepo* next = grid();
  ASSERT_TRUE(next);
  EXPECT_TRUE(ui->boxes.empty()) << ui->texts().join(" / ").toStdString();
  EXPECT_EQ(next->dw_1->rowCount(), 3);
}

VELKA_CASES_ON_EITHER_VELKA(SchemaViewKept, kKept);

// How the operator stops a query that would not end.
struct Stop {
  const char* name;
  std::function<void(w_varqryrepo&)> act;
  bool closes;  // the window closes once the query has stopped
};
inline void PrintTo(const Stop& s, std::ostream* os) { *os << s.name; }

using SchemaViewStop = GridCases<Stop>;

// The first two stop the query and leave the window open with a message. The close box stops it
// too, but the window goes away and no message is shown.
const std::vector<Stop> kStops = {
    {"CancelButton", [](w_varqryrepo& w) { EXPECT_TRUE(w.cb_cancel->press()); }, false},
    {"Escape", [](w_varqryrepo& w) { closeAsOperator(w, CloseWay::Escape); }, false},
    {"CloseBox", [](w_varqryrepo& w) { closeAsOperator(w, CloseWay::CloseBox); }, true},
};

TEST_P(SchemaViewStop, TheOperatorStopsALongQuery) {
  // Left alone, neither query ends in the time the test allows: the sleep takes 120 seconds, twice
  // the 60 checked below, and the recursion has no limit.
  runVelka("Insert Into VELKA_DBINFO Values (22, 'Endless', ?)",
           {velkaOnPostgres() ? "Select pg_sleep(120) As slept"
                              : "With Recursive r(n) As (Select 1 Union All Select n + 1 From r) "
                                "Select Count(*) As n From r"});
  // The operator acts once the window shows that the query runs: the
  // window goes on taking events meanwhile.
  bool acted = false;
  // The query runs while the calls below are being served, so code after them would act too late.
  // The timer, started before the open, gets its turn through the events the window goes on
  // processing.
  QTimer watch;
  watch.setInterval(50);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    w_varqryrepo* w = grid();
    // Ticks before the window exists, before it shows the running state, or after the operator has
    // acted are passed over.
    if (acted || !w || !w->isRunning() || !w->st_3->text().endsWith("(running)")) return;
    // Set before the act, so that a tick arriving while the act is still processing events does
    // not act again.
    acted = true;
    EXPECT_TRUE(w->cb_cancel->isVisible());
    EXPECT_EQ(w->microHelp(), "Running the stored query: Cancel or Escape stops it");
    param().act(*w);
  });
  watch.start();
  QElapsedTimer clock;
  clock.start();
  rt::app().open("w_varqryrepo", 22.0);
  rt::processEvents();
  watch.stop();
  EXPECT_TRUE(acted);
  EXPECT_LT(clock.elapsed(), 60000);
  // Looked up again, because the act may have closed the window the timer saw.
  w_varqryrepo* w = grid();
  if (param().closes) {
    EXPECT_FALSE(w);
    EXPECT_TRUE(ui->boxes.empty()) << ui->texts().join(" / ").toStdString();
    return;
  }
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->isRunning());
  EXPECT_FALSE(w->cb_cancel->isVisible());
  ASSERT_EQ(ui->boxes.size(), 1u) << ui->texts().join(" / ").toStdString();
  EXPECT_EQ(ui->last().title, "VELKA - Database information");
  EXPECT_EQ(ui->last().text, "The stored query was stopped before it ended: no rows are shown");
  EXPECT_EQ(w->dw_1->rowCount(), 0);
  // A stopped query has its own wording here, unlike a refused one, whose label ends after the
  // dash.
  EXPECT_EQ(w->st_1->text(), "Total Records :- none (the query was stopped)");
  EXPECT_FALSE(w->menu()->isEnabled("m_print"));
  EXPECT_EQ(w->microHelp(), "Ready");
}

VELKA_CASES_ON_EITHER_VELKA(SchemaViewStop, kStops);

VELKA_ON_EITHER_VELKA(SchemaView);

}  // namespace
}  // namespace velka::test
