// The editable DataWindow on every engine: Update writes what changed by
// the object's key, a refusal names the row and the database's reason, and
// the operator's entries run through the checks and events.
#include "runtime/datawindow/datawindow.h"

#include <functional>

#include "runtime/ui_scripted.h"
#include "runtime/window.h"
#include "tests/support/db_engines.h"

namespace {

using rt::db::Value;
using rt::dw::ColumnType;
using rt::dw::DataWindow;
using rt::dw::EditStyle;
using rt::dw::Protect;
using rt::dw::Status;

// Columns are addressed by position elsewhere, so the order here matters: code is 1, name is 2 and
// grp is 3, which is what listValues(3) and isEditable(1, 1) in the tests rely on. The tab order
// (name, grp, code) is separate from it.
void registerObjects() {
  rt::dw::registerObject(
      {.name = "d_item",
       .select = "Select Code, Name, Grp From T_ITEM Order By Code",
       .columns = {{.name = "code", .header = "Code", .limit = 4, .tabOrder = 30,
                    .protect = Protect::Retrieved},
                   {.name = "name", .header = "Name", .limit = 12, .tabOrder = 10},
                   {.name = "grp", .header = "Group", .type = ColumnType::Number, .limit = 1,
                    .edit = EditStyle::DropDownList, .child = "d_grp", .childData = "grp",
                    .childDisplay = "label", .tabOrder = 20}},
       .updateTable = "T_ITEM",
       .keyColumns = {"Code"}});
  // Feeds the drop-down of d_item's grp column: grp is the value stored, label the text shown. It
  // names no update table and no key, as it is read for its list and not edited.
  rt::dw::registerObject({.name = "d_grp",
                          .select = "Select Grp, Label From T_GRP Order By Grp",
                          .columns = {{.name = "grp", .type = ColumnType::Number},
                                      {.name = "label"}}});
}

// One grid in a window, bound to the caller's transaction but still empty: each test calls
// retrieve() itself. The transaction is passed on by address and must outlive the grid.
class EditGrid {
 public:
  explicit EditGrid(rt::db::Transaction& t) : win_("w_grid_test", rt::WindowKind::Response) {
    registerObjects();
    dw = new DataWindow(&win_, "dw_1", rt::Rect{0, 0, 1500, 800});
    // Asked for in another letter case than it was registered in, so the lookup by name has to
    // ignore case.
    EXPECT_EQ(dw->setDataObject("D_Item"), 1);
    dw->setTransObject(&t);
  }
  DataWindow* dw;

 private:
  rt::Window win_;
};

// An ASSERT in here leaves this helper and not the test that called it. The final commit matters
// twice: another session can then see the rows, and the rollback after a refused update does not
// take the tables away with it.
void makeTables(rt::db::Transaction& t) {
  // SQLite does not enforce the length of a Varchar, so the Check is what makes it refuse a name
  // of 13 characters or more, as the other engines do by type.
  ASSERT_EQ(t.execute("Create Table T_ITEM (Code Varchar(4) Not Null, Name Varchar(12) Not Null "
                      "Check (Length(Name) <= 12), Grp Integer, Primary Key (Code))"),
            0)
      << t.SQLErrText.toStdString();
  ASSERT_EQ(t.execute("Create Table T_GRP (Grp Integer, Label Varchar(20))"), 0);
  // The codes rise in the order of insertion, so after a retrieve ordered by Code the rows 1, 2
  // and 3 are A1, B2 and C3.
  for (const auto& [code, name, grp] :
       {std::tuple{"A1", "one", 1}, std::tuple{"B2", "two", 2}, std::tuple{"C3", "three", 1}})
    ASSERT_EQ(t.execute("Insert Into T_ITEM (Code, Name, Grp) Values (?, ?, ?)", {code, name, grp}), 0);
  ASSERT_EQ(t.execute("Insert Into T_GRP (Grp, Label) Values (1, 'first'), (2, 'second')"), 0);
  ASSERT_EQ(t.commit(), 0);
}

// Every row of T_ITEM as "code:name:grp", in code order.
QString tableText(rt::db::Transaction& t) {
  // Reads through the session it is given, so changes still pending there would show too. Call it
  // after the commit or rollback whose outcome is to be checked.
  rt::db::Cursor c(t, "Select Code, Name, Grp From T_ITEM Order By Code");
  EXPECT_EQ(c.open(), 0) << t.SQLErrText.toStdString();
  QStringList rows;
  // A Null arrives as an empty text: a row D4 without a group gives "D4:four:", with nothing after
  // the last colon.
  QString code, name, grp;
  while (c.fetch({code, name, grp}) == 0) rows << code + ":" + name + ":" + grp;
  c.close();
  return rows.join(",");
}

// One change made to the freshly retrieved grid of A1, B2 and C3, with what update() must answer
// and leave behind. A result other than 1 also makes the test check refusedRow and roll back.
struct UpdateCase {
  const char* name;
  std::function<void(DataWindow&)> change;
  int result;            // of update()
  const char* table;     // T_ITEM after update and commit (or rollback)
  int refusedRow;        // the row the refusal names, 0 for none
};

const std::vector<UpdateCase> kUpdates = {
    {"Insert",
     [](DataWindow& d) {
       // The row is appended behind the three retrieved ones and its number, 4, is returned. Its
       // grp is never set and so goes to the table as Null.
       const int r = d.insertRow(0);
       d.setItem(r, "code", Value("D4"));
       d.setItem(r, "name", Value("four"));
     },
     1, "A1:one:1,B2:two:2,C3:three:1,D4:four:", 0},
    {"Modify",
     [](DataWindow& d) {
       d.setItem(2, "name", Value("deux"));
       d.setItem(3, "grp", Value(2));
     },
     1, "A1:one:1,B2:deux:2,C3:three:2", 0},
    {"Delete", [](DataWindow& d) { d.deleteRow(2); }, 1, "A1:one:1,C3:three:1", 0},
    {"ChangedKey", [](DataWindow& d) { d.setItem(1, "code", Value("Z9")); }, 1,
     "B2:two:2,C3:three:1,Z9:one:1", 0},
    {"NewRowLeftEmptyIsNotWritten", [](DataWindow& d) { d.insertRow(0); }, 1,
     "A1:one:1,B2:two:2,C3:three:1", 0},
    {"DuplicateKeyRefusedAndRolledBack",
     [](DataWindow& d) {
       // A valid change in front of the bad row. The expected table still has "one" for A1, which
       // shows that the rollback takes back the row written before the refusal as well.
       d.setItem(1, "name", Value("uno"));
       const int r = d.insertRow(0);
       // B2 is the key of row 2 already, so the insert of row 4 breaks the primary key.
       d.setItem(r, "code", Value("B2"));
       d.setItem(r, "name", Value("again"));
     },
     -1, "A1:one:1,B2:two:2,C3:three:1", 4},
    {"TooLongRefused", [](DataWindow& d) { d.setItem(3, "name", Value("a name too long")); }, -1,
     "A1:one:1,B2:two:2,C3:three:1", 3},
    {"RowGoneSinceRead",
     [](DataWindow& d) { d.setItem(2, "code", Value("Q7")); d.setItem(2, "name", Value("x")); }, -1,
     "A1:one:1,C3:three:1", 2},
};

class DataWindowUpdate : public testdb::EngineCaseTest<UpdateCase> {};

TEST_P(DataWindowUpdate, WritesChangedRowsByKey) {
  rt::db::Transaction& t = session();
  makeTables(t);
  rt::useScriptedUi();
  EditGrid g(t);
  ASSERT_EQ(g.dw->retrieve(), 3) << t.SQLErrText.toStdString();
  // Changes come after the retrieve, since update() works from the difference to the values read.
  param().change(*g.dw);
  // Takes B2 away behind the grid's back. Row 2 still holds the old key B2, the write by that key
  // finds no row, and this has to count as a refusal of row 2 and not as a success that wrote
  // nothing.
  if (QString(param().name) == "RowGoneSinceRead") {
    auto other = newSession(true);
    ASSERT_EQ(other->execute("Delete From T_ITEM Where Code = 'B2'"), 0);
  }
  const int rc = g.dw->update();
  EXPECT_EQ(rc, param().result);
  // update() leaves the end of the transaction to its caller: commit after 1, rollback after a
  // refusal.
  if (rc == 1) {
    EXPECT_EQ(t.commit(), 0);
    // Column 0 asks for the status of the row as a whole.
    for (int r = 1; r <= g.dw->rowCount(); ++r) EXPECT_EQ(g.dw->getItemStatus(r, 0), Status::NotModified);
  } else {
    ASSERT_EQ(g.dw->rowErrors().size(), 1u);
    EXPECT_EQ(g.dw->rowErrors()[0].row, param().refusedRow);
    EXPECT_FALSE(g.dw->rowErrors()[0].text.isEmpty());
    EXPECT_EQ(t.rollback(), 0);
    // The operator's changes stay for another try.
    EXPECT_GT(g.dw->modifiedCount(), 0);
  }
  EXPECT_EQ(tableText(t), param().table);
}

VELKA_CASES_ON_EVERY_ENGINE(DataWindowUpdate, kUpdates);

class DataWindowGrid : public testdb::EngineTest {};

TEST_P(DataWindowGrid, RowAndColumnStatusFollowTheChanges) {
  rt::db::Transaction& t = session();
  makeTables(t);
  rt::useScriptedUi();
  EditGrid g(t);
  // A row count is never negative, so -1 still standing after the first retrieve shows that the
  // event did not fire for it.
  int ended = -1;
  g.dw->onRetrieveEnd([&](int rows) { ended = rows; });
  // d_item's select has no placeholder, so one argument is one too many. The grid's own message is
  // put in the transaction's SQLErrText, where callers look for database errors too.
  EXPECT_EQ(g.dw->retrieve({Value("x")}), -1);
  EXPECT_EQ(t.SQLErrText, "d_item takes 0 retrieval argument(s)");
  EXPECT_EQ(ended, -1);
  ASSERT_EQ(g.dw->retrieve(), 3);
  EXPECT_EQ(ended, 3);
  EXPECT_EQ(g.dw->getItemStatus(1, 0), Status::NotModified);
  EXPECT_EQ(g.dw->getItem(1, "grp"), Value(1));  // a number whatever the engine's type

  g.dw->setItem(1, "name", Value("uno"));
  EXPECT_EQ(g.dw->getItemStatus(1, 0), Status::DataModified);
  EXPECT_EQ(g.dw->getItemStatus(1, "name"), Status::DataModified);
  EXPECT_EQ(g.dw->getItemStatus(1, "code"), Status::NotModified);
  g.dw->setItem(2, "grp", Value(2));  // the value it holds: no change
  EXPECT_EQ(g.dw->getItemStatus(2, 0), Status::NotModified);

  const int r = g.dw->insertRow(0);
  EXPECT_EQ(r, 4);
  // New means inserted and untouched; the first setItem turns it into NewModified. That difference
  // is what lets update() pass over a row left empty.
  EXPECT_EQ(g.dw->getItemStatus(r, 0), Status::New);
  g.dw->setItem(r, "code", Value("D4"));
  EXPECT_EQ(g.dw->getItemStatus(r, 0), Status::NewModified);
  // Removes C3, so the new row D4 moves up from row 4 to row 3.
  g.dw->deleteRow(3);
  EXPECT_EQ(g.dw->deletedCount(), 1);
  // Deleted rows count as well: A1 changed, D4 new and C3 deleted make 3. Row 2 was set to the
  // value it held and adds nothing.
  EXPECT_EQ(g.dw->modifiedCount(), 3);
  // Forgets the changes without writing them. Row 3, checked below, is the D4 row, which now
  // passes for unmodified although the table does not have it.
  g.dw->resetUpdate();
  EXPECT_EQ(g.dw->modifiedCount(), 0);
  EXPECT_EQ(g.dw->getItemStatus(3, 0), Status::NotModified);
}

TEST_P(DataWindowGrid, ASaveWhoseCommitFailsKeepsItsRowsForTheNextSave) {
  rt::db::Transaction& t = session();
  if (engine() == testdb::DbEngine::SQLite) ASSERT_EQ(t.execute("Pragma foreign_keys = On"), 0);
  // The group is checked at the commit only, so the rows are written and
  // the commit is what fails.
  ASSERT_EQ(t.execute("Create Table T_GRP (Grp Integer Primary Key, Label Varchar(20))"), 0);
  ASSERT_EQ(t.execute("Create Table T_ITEM (Code Varchar(4) Not Null Primary Key, Name "
                      "Varchar(12) Not Null, Grp Integer References T_GRP (Grp) Deferrable "
                      "Initially Deferred)"),
            0)
      << t.SQLErrText.toStdString();
  ASSERT_EQ(t.execute("Insert Into T_GRP (Grp, Label) Values (1, 'first')"), 0);
  ASSERT_EQ(t.execute("Insert Into T_ITEM (Code, Name, Grp) Values ('A1', 'one', 1)"), 0);
  ASSERT_EQ(t.commit(), 0);
  rt::useScriptedUi();
  EditGrid g(t);
  ASSERT_EQ(g.dw->retrieve(), 1);
  const int r = g.dw->insertRow(0);
  g.dw->setItem(r, "code", Value("D4"));
  g.dw->setItem(r, "name", Value("four"));
  // Group 2 does not exist yet, T_GRP holds 1 alone. The insert itself passes and the reference
  // fails at the commit.
  g.dw->setItem(r, "grp", Value(2));

  QString why;
  const int first = g.dw->updateAndCommit(&why);
  if (first == 1) GTEST_SKIP() << "this engine's sessions do not check foreign keys";
  EXPECT_FALSE(why.isEmpty());
  // The row must still be NewModified, or the second save would pass it over and the operator's
  // entry would be lost without a message.
  EXPECT_EQ(g.dw->getItemStatus(r, 0), Status::NewModified);
  EXPECT_EQ(tableText(t), "A1:one:1");

  // Supplies the missing group through the same session. The grid is not touched in between, so
  // the second save writes D4 from the state kept since the first.
  ASSERT_EQ(t.execute("Insert Into T_GRP (Grp, Label) Values (2, 'second')"), 0);
  ASSERT_EQ(t.commit(), 0);
  EXPECT_EQ(g.dw->updateAndCommit(&why), 1) << why.toStdString();
  EXPECT_EQ(g.dw->getItemStatus(r, 0), Status::NotModified);
  EXPECT_EQ(tableText(t), "A1:one:1,D4:four:2");
}

TEST_P(DataWindowGrid, OperatorEntriesRunTheChecksAndEvents) {
  rt::db::Transaction& t = session();
  makeTables(t);
  rt::ScriptedUi& ui = rt::useScriptedUi();
  EditGrid g(t);
  ASSERT_EQ(g.dw->retrieve(), 3);
  EXPECT_EQ(g.dw->listValues(3), (QStringList{"1", "2"}));
  EXPECT_EQ(g.dw->listTexts(3), (QStringList{"first", "second"}));

  // A drop-down column takes a value of its list, by value or by text.
  EXPECT_EQ(g.dw->enterText(1, "grp", "second"), 1);
  // The text "second" was typed, and the value beside it in the list, 2, is what the column
  // stores.
  EXPECT_EQ(g.dw->getItem(1, "grp"), Value(2));
  EXPECT_EQ(g.dw->enterText(1, "grp", "7"), -1);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.last().text, "\"7\" is not one of the values of Group.");
  EXPECT_EQ(g.dw->getItem(1, "grp"), Value(2));

  // The key is open on a new row only.
  EXPECT_FALSE(g.dw->isEditable(1, 1));
  // The code column is protected on retrieved rows, so the entry is turned down there; the same
  // text is taken on the inserted row below.
  EXPECT_EQ(g.dw->enterText(1, "code", "X1"), -1);
  const int r = g.dw->insertRow(0);
  EXPECT_EQ(g.dw->enterText(r, "code", "X1"), 1);
  EXPECT_EQ(g.dw->enterText(r, "code", "TOOLONG"), -1);
  EXPECT_EQ(ui.last().text, "Code takes at most 4 characters.");

  // item-changed can refuse a value; item-error decides what follows.
  std::vector<QString> changed, errors;
  // An answer of 1 refuses the entry and 0 lets it through.
  g.dw->onItemChanged([&](int, int, const QString& data) {
    changed.push_back(data);
    return data == "no" ? 1 : 0;
  });
  // The answer 2 is not reached here, as "no" is the one entry that gets refused.
  g.dw->onItemError([&](int, int, const QString& data) {
    errors.push_back(data);
    return data == "no" ? 1 : 2;
  });
  // Earlier refusals have left boxes already, so the count is taken now and compared at the end.
  const std::size_t shown = ui.boxes.size();
  EXPECT_EQ(g.dw->enterText(2, "name", "no"), -1);
  EXPECT_EQ(g.dw->getItemString(2, "name"), "two");
  EXPECT_EQ(g.dw->enterText(2, "name", "yes"), 1);
  EXPECT_EQ(g.dw->getItemString(2, "name"), "yes");
  EXPECT_EQ(changed, (std::vector<QString>{"no", "yes"}));
  EXPECT_EQ(errors, (std::vector<QString>{"no"}));
  EXPECT_EQ(ui.boxes.size(), shown);  // the handler answered 1: no message
}

VELKA_ON_EVERY_ENGINE(DataWindowGrid);

}  // namespace
