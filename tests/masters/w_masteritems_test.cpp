// The VELKA master-item window through the real window, with the state
// database on SQLite and on PostgreSQL: codes are proposed, saved, renamed
// and deleted as one unit of work each, and a delete of a used code detaches
// the schools of one year only.
#include <QLineEdit>

#include "masters/w_detach_year.h"
#include "shared/globals.h"
#include "tests/masters/master_fixture.h"

namespace velka::test {
namespace {

using mastercodes::w_masteritems;
using rt::db::Value;
using rt::dw::Status;

class MasterItems : public MasterFixture {
 protected:
  MasterItems()
      : MasterFixture({"1, 'Primary only', 0", "2, 'Primary with upper primary', 1", "9, 'Not given', 0"}) {}
  w_masteritems* open(int itemCode) {
    return openMasters<w_masteritems>("w_masteritems", itemCode);
  }
  QStringList stored(const QString& table, const QString& key) {
    return listVelka("Select Cast(" + key + " As Varchar(5)) || ':' || Item_Name || ':' || "
                     "Cast(Sub_Category As Varchar(5)) || ':' || Cast(PreDefined As Varchar(2)) "
                     "From " + table + " Order By " + key);
  }
  // Answers the save question with Yes and saves through the menu.
  void save(w_masteritems& w) {
    ui->answers.push_back(1);
    ASSERT_TRUE(w.menu()->click("m_save"));
  }
};

TEST_P(MasterItems, OpensOnTheListWithTheNextCodeAppended) {
  w_masteritems* w = open(11);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->title(), "Add / Modify / Delete  [ School Category ]");
  EXPECT_EQ(w->dw_initial->dataObject(), "Dw_SchCat_Velka");
  EXPECT_EQ(w->st_reccnt->text(), "Total : 3");
  EXPECT_EQ(rowsOf(*w->dw_initial),
            (QStringList{"1:Primary only:0", "2:Primary with upper primary:1", "9:Not given:0", "3:-:-"}));
  EXPECT_EQ(w->dw_initial->getRow(), 4);
  EXPECT_EQ(w->dw_initial->getColumn(), 2);
  EXPECT_TRUE(w->menu()->isEnabled("m_add"));
  EXPECT_TRUE(w->menu()->isEnabled("m_print"));
  // The menu switch by name: 0 disables the row items, no argument or
  // another value changes nothing, 1 enables them again.
  for (const auto& [arg, enabled] : std::vector<std::pair<rt::Arg, bool>>{
           {0LL, false}, {rt::Arg{}, false}, {5LL, false}, {1LL, true}}) {
    w->callFunction("ue_setmenu", {arg});
    for (const char* item : {"m_add", "m_filter", "m_print"})
      EXPECT_EQ(w->menu()->isEnabled(item), enabled) << item;
  }
  // Nothing the operator did: the window closes without a question.
  EXPECT_TRUE(w->requestClose());
  EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();

  // A number that names no list opens an empty window.
  w = open(1);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->title(), "Add / Modify / Delete ");
  EXPECT_EQ(w->dw_initial->rowCount(), 0);
  EXPECT_FALSE(w->menu()->isEnabled("m_add"));
}

TEST_P(MasterItems, AddsTwoCodesSavesAndRenames) {
  w_masteritems* w = open(11);
  ASSERT_TRUE(w);
  auto& dw = *w->dw_initial;
  ASSERT_EQ(dw.enterText(4, "Item_Name", "Secondary only"), 1);
  ASSERT_EQ(dw.enterText(4, "Sub_Category", "2"), 1);
  EXPECT_TRUE(w->data_modified);
  // A second add before the save counts the code waiting in the list.
  ASSERT_TRUE(w->menu()->click("m_add"));
  ASSERT_EQ(dw.rowCount(), 5);
  EXPECT_EQ(dw.getItem(5, 1), Value(4));
  ASSERT_EQ(dw.enterText(5, "Item_Name", "Higher secondary"), 1);
  ASSERT_EQ(dw.enterText(5, "Sub_Category", "3"), 1);
  save(*w);
  EXPECT_EQ(ui->texts(), QStringList{"Are you sure to save changes "});
  EXPECT_FALSE(w->data_modified);
  // The total is the stored codes', without the row for the next code.
  EXPECT_EQ(w->st_reccnt->text(), "Total : 5");
  EXPECT_EQ(stored("VELKA_SCHCAT", "SchCat_Id"),
            (QStringList{"1:Primary only:0:0", "2:Primary with upper primary:1:0", "3:Secondary only:2:1",
                         "4:Higher secondary:3:1", "9:Not given:0:0"}));
  // The next row is ready with the next code.
  EXPECT_EQ(dw.getItem(dw.rowCount(), 1), Value(5));

  // Rename a stored code; the untouched new row is not written.
  ASSERT_EQ(dw.enterText(1, "Item_Name", "Primary"), 1);
  save(*w);
  EXPECT_EQ(stored("VELKA_SCHCAT", "SchCat_Id").first(), "1:Primary:0:1");
  EXPECT_EQ(stored("VELKA_SCHCAT", "SchCat_Id").size(), 5);
  EXPECT_EQ(ui->boxes.size(), 2u) << ui->last().text.toStdString();
}

struct Incomplete {
  const char* name;
  const char* code;  // typed over the proposal ("" keeps it)
  const char* itemName;
  const char* subCategory;
  const char* message;
  int column;  // where the cursor goes
};

void PrintTo(const Incomplete& c, std::ostream* os) { *os << c.name; }

const std::vector<Incomplete> kIncomplete = {
    {"NoName", "", "", "1", "Mandatory value (Name) is not given.", 2},
    {"NoSubCategory", "", "Secondary", "", "Mandatory value (Sub-Category of) is not given.", 3},
    {"DuplicateCode", "2", "Secondary", "1", "The code 2 is given to more than one item.", 1},
};

class MasterItemsIncomplete : public EitherVelkaCase<Incomplete> {};

TEST_P(MasterItemsIncomplete, IsRefusedBeforeAnythingIsWritten) {
  const Incomplete& c = param();
  mastercodes::registerLibrary();
  runVelka("Insert Into VELKA_SCHCAT Values (1, 'Primary only', 0, 0)");
  runVelka("Insert Into VELKA_SCHCAT Values (2, 'Upper primary', 0, 0)");
  auto* w = openMasters<w_masteritems>("w_masteritems", 11);
  ASSERT_TRUE(w);
  auto& dw = *w->dw_initial;
  // A complete rename on another row is held back with the rest.
  ASSERT_EQ(dw.enterText(1, "Item_Name", "Primary"), 1);
  if (*c.code) {
    ASSERT_EQ(dw.enterText(3, "SchCat_Id", c.code), 1);
  }
  if (*c.itemName) {
    ASSERT_EQ(dw.enterText(3, "Item_Name", c.itemName), 1);
  }
  if (*c.subCategory) {
    ASSERT_EQ(dw.enterText(3, "Sub_Category", c.subCategory), 1);
  }
  dw.scrollToRow(1);
  ui->answers.push_back(1);
  ASSERT_TRUE(w->menu()->click("m_save"));
  EXPECT_EQ(ui->last().text, c.message);
  EXPECT_EQ(dw.getRow(), 3);
  EXPECT_EQ(dw.getColumn(), c.column);
  EXPECT_EQ(listVelka("Select Item_Name From VELKA_SCHCAT Order By SchCat_Id"),
            (QStringList{"Primary only", "Upper primary"}));
  // The close question's save fails again: the window stays open.
  ui->answers.push_back(1);
  ui->answers.push_back(1);
  EXPECT_FALSE(w->requestClose());
  EXPECT_TRUE(rt::app().isOpen("w_masteritems"));
}

VELKA_CASES_ON_EITHER_VELKA(MasterItemsIncomplete, kIncomplete);

TEST_P(MasterItems, ASaveTheDatabaseRefusesLeavesTheListAsItWas) {
  w_masteritems* w = open(11);
  ASSERT_TRUE(w);
  auto& dw = *w->dw_initial;
  ASSERT_EQ(dw.enterText(4, "Item_Name", "Secondary only"), 1);
  ASSERT_EQ(dw.enterText(4, "Sub_Category", "2"), 1);
  // A name longer than the column holds, set past the edit's limit: the
  // database refuses the rename after it has taken the new row.
  dw.setItem(2, "Item_Name", Value(QString(60, 'x')));
  save(*w);
  ASSERT_EQ(ui->boxes.size(), 2u);
  EXPECT_EQ(ui->last().title, "VELKA - ");
  EXPECT_TRUE(ui->last().text.startsWith("Error in saving data.\rRow 2 : ")) << ui->last().text.toStdString();
  EXPECT_EQ(stored("VELKA_SCHCAT", "SchCat_Id"),
            (QStringList{"1:Primary only:0:0", "2:Primary with upper primary:1:0", "9:Not given:0:0"}));
  // The operator's rows stay for another attempt.
  EXPECT_EQ(dw.getItemStatus(4, 0), Status::NewModified);
  EXPECT_EQ(dw.getItemString(4, "Item_Name"), "Secondary only");
  EXPECT_TRUE(w->data_modified);
}

// The next code of each list: stored codes, the proposal.
struct NextCode {
  const char* name;
  int itemCode;
  std::vector<int> stored;
  int proposed;  // 0: none, after the maximum message
  // A school-data row of another year than the working one that still
  // carries a code the list no longer holds: the statement with the code
  // as its one value, and the code ("" none).
  const char* schoolRow = "";
  int carried = 0;
};

std::vector<int> upTo(int last, std::vector<int> more = {}) {
  std::vector<int> codes;
  for (int c = 1; c <= last; ++c) codes.push_back(c);
  codes.insert(codes.end(), more.begin(), more.end());
  return codes;
}

void PrintTo(const NextCode& c, std::ostream* os) { *os << c.name; }

const std::vector<NextCode> kNextCodes = {
    {"EmptyList", 11, {}, 1},
    {"OnlyTheReservedNine", 11, {9}, 1},
    {"EightStepsOverNine", 12, upTo(8, {9}), 10},
    {"FiveAndNine", 21, {1, 2, 3, 4, 5, 9}, 6},
    {"ThreeDigitList", 331, upTo(8), 10},
    {"MediumNineIsOrdinary", 13, upTo(8), 9},
    {"MediumOnlyReserved", 13, {98, 99}, 1},
    {"MediumFull", 13, upTo(97, {98, 99}), 0},
    {"ResidentialStepsOverNine", 14, upTo(8, {98, 99}), 10},
    {"ResidentialNeverReserved", 14, upTo(97), 100},
    {"AboveACategorySchoolsStillCarry", 11, {1, 2}, 8,
     "Insert Into VELKA_KEYVAR (SchCd, Ac_Year, DistCd, SchCat) Values ('23019999001', '2009-10', "
     "'2301', ?)",
     7},
    {"AboveAThirdMediumStillCarried", 13, upTo(8), 41,
     "Insert Into VELKA_MASTER (SchCd, Ac_Year, MedInstr3) Values ('23019999001', '2009-10', ?)", 40},
    {"AboveASecondSubjectStillCarried", 35, {}, 13,
     "Insert Into VELKA_TEACHER (SchCd, Ac_Year, SlNo, Main_Taught2) Values ('23019999001', "
     "'2009-10', 1, ?)",
     12},
    // "Not recorded", which every detach writes, is no code of the list.
    {"TheDetachedNineIsLeftOut", 12, {1}, 2,
     "Insert Into VELKA_KEYVAR (SchCd, Ac_Year, DistCd, SchMgt) Values ('23019999001', '2009-10', "
     "'2301', ?)",
     9},
};

class MasterNextCode : public EitherVelkaCase<NextCode> {};

TEST_P(MasterNextCode, ProposesTheNextFreeCode) {
  const NextCode& c = param();
  mastercodes::registerLibrary();
  const MasterListDef* list = masterList(c.itemCode);
  ASSERT_TRUE(list);
  {
    auto v = velka();
    for (int code : c.stored)
      ASSERT_EQ(v->execute(QString("Insert Into ") + list->velka.table + " Values (?, ?, 0, 0)",
                           {Value(code), Value("Item " + QString::number(code))}),
                0)
          << v->SQLErrText.toStdString();
    if (*c.schoolRow) {
      ASSERT_EQ(v->execute(c.schoolRow, {Value(c.carried)}), 0) << v->SQLErrText.toStdString();
    }
    ASSERT_EQ(v->commit(), 0);
  }
  g().gyear = "2008-09";
  auto* w = openMasters<w_masteritems>("w_masteritems", c.itemCode);
  ASSERT_TRUE(w);
  const Value proposed = w->dw_initial->getItem(w->dw_initial->rowCount(), 1);
  if (c.proposed == 0) {
    EXPECT_TRUE(proposed.isNull());
    EXPECT_EQ(ui->last().text, "Maximum number of Medium of Instruction is already initialized.\r\n"
                               "New Medium of Instruction can not be initialized.");
  } else {
    EXPECT_EQ(proposed, Value(c.proposed));
    EXPECT_TRUE(ui->boxes.empty()) << ui->last().text.toStdString();
  }
}

VELKA_CASES_ON_EITHER_VELKA(MasterNextCode, kNextCodes);

TEST_P(MasterItems, AFailedNextCodeQueryShowsTheErrorAndProposesNothing) {
  runVelka("Drop Table VELKA_SCHMGT");
  w_masteritems* w = open(12);
  ASSERT_TRUE(w);
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_TRUE(ui->last().text.startsWith("Error in finding the next code : ")) << ui->last().text.toStdString();
  EXPECT_GT(ui->last().text.size(), QString("Error in finding the next code : ").size());
  EXPECT_EQ(w->dw_initial->rowCount(), 1);
  EXPECT_TRUE(w->dw_initial->getItem(1, 1).isNull());
}

TEST_P(MasterItems, DeletesAnUnusedCodeAfterOneQuestion) {
  w_masteritems* w = open(11);
  ASSERT_TRUE(w);
  // Code 2 is used by no school (the sample's schools have categories 1, 3-5 and 9).
  runVelka("Update VELKA_KEYVAR Set SchCat = 1 Where SchCat = 2");
  w->dw_initial->scrollToRow(2);
  ui->answers.push_back(1);
  ASSERT_TRUE(w->menu()->click("m_delete"));
  EXPECT_EQ(ui->titles(), QStringList{"Master Items"});
  EXPECT_EQ(ui->texts(), QStringList{"Are you sure to delete Primary with upper primary"});
  EXPECT_EQ(listVelka("Select Item_Name From VELKA_SCHCAT Order By SchCat_Id"),
            (QStringList{"Primary only", "Not given"}));
  EXPECT_EQ(rowsOf(*w->dw_initial), (QStringList{"1:Primary only:0", "9:Not given:0", "3:-:-"}));
  EXPECT_EQ(w->st_reccnt->text(), "Total : 2");
  // Nothing is left pending: the new row alone waits in the list.
  EXPECT_EQ(w->dw_initial->deletedCount(), 0);
}

// A used code: the list, the school table and column that use it, the
// value the detach writes, and the column of the same rows that keeps its
// value.
struct Detach {
  const char* name;
  int itemCode;
  const char* table;
  const char* column;
  int code;
  int detached;
  const char* untouched;  // a column of the same row holding the code, left as it is ("" none)
};

void PrintTo(const Detach& c, std::ostream* os) { *os << c.name; }

const std::vector<Detach> kDetaches = {
    {"SchoolCategory", 11, "VELKA_KEYVAR", "SchCat", 57, 9},
    {"SecondMedium", 13, "VELKA_MASTER", "MedInstr2", 57, 98},
    {"FirstMedium", 13, "VELKA_MASTER", "MedInstr1", 57, 99},
    // Only the second main subject uses the code: it is used all the same.
    {"SecondSubject", 35, "VELKA_TEACHER", "Main_Taught2", 57, 9},
};

class MasterDetach : public EitherVelkaCase<Detach> {
 protected:
  void SetUp() override {
    EitherVelkaCase<Detach>::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    mastercodes::registerLibrary();
    const Detach& c = param();
    const MasterListDef* list = masterList(c.itemCode);
    runVelka(QString("Insert Into ") + list->velka.table + " Values (?, 'Seven', 0, 0)", {c.code});
    runVelka(QString("Insert Into ") + list->velka.table + " Values (?, 'Eight', 0, 0)",
             {c.code + 1});
    // Two schools of the detach year and one of another year use the code.
    for (const char* school : {"23019999001", "23019999002", "23019999003"}) {
      const QString year = QString(school).endsWith('3') ? "2009-10" : "2008-09";
      const QString t = c.table;
      if (t == "VELKA_KEYVAR")
        runVelka("Insert Into VELKA_KEYVAR (SchCd, Ac_Year, DistCd, SchCat) Values (?, ?, '2301', ?)",
                 {school, year, c.code});
      else if (t == "VELKA_MASTER")
        runVelka("Insert Into VELKA_MASTER (SchCd, Ac_Year, MedInstr1, MedInstr2) Values (?, ?, ?, ?)",
                 {school, year, QString(c.column) == "MedInstr1" ? c.code : c.code + 1,
                  QString(c.column) == "MedInstr1" ? c.code + 1 : c.code});
      else
        runVelka("Insert Into VELKA_TEACHER (SchCd, Ac_Year, SlNo, Main_Taught1, Main_Taught2) "
                 "Values (?, ?, 1, ?, ?)",
                 {school, year, c.code + 1, c.code});
    }
  }
  QStringList uses() {
    const Detach& c = param();
    return listVelka(QString("Select SchCd || ':' || Ac_Year || ':' || Cast(") + c.column +
                     " As Varchar(3)) From " + c.table + " Where SchCd Like '2301999900%' Order By SchCd");
  }
};

TEST_P(MasterDetach, DetachesTheYearsSchoolsThenDeletes) {
  const Detach& c = param();
  g().gyear = "2008-09";
  auto* w = openMasters<w_masteritems>("w_masteritems", c.itemCode);
  ASSERT_TRUE(w);
  w->dw_initial->scrollToRow(1);
  ui->answers = {1, 1};
  ASSERT_TRUE(w->menu()->click("m_delete"));
  ASSERT_EQ(ui->boxes.size(), 2u) << ui->last().text.toStdString();
  EXPECT_EQ(ui->boxes[0].title, "Delete Master Items");
  EXPECT_EQ(ui->boxes[0].text, "Data related with this Master Item \"Seven\" exist in the data tables for "
                               "3 schools.\r\t\tAre you sure to delete the selected Master Item.");
  EXPECT_EQ(ui->boxes[1].text,
            "This will detach the schools from the selected Master Item for year 2008-09. Are you sure to delete?");
  const QString d = QString::number(c.detached);
  EXPECT_EQ(uses(), (QStringList{"23019999001:2008-09:" + d, "23019999002:2008-09:" + d,
                                 "23019999003:2009-10:" + QString::number(c.code)}));
  EXPECT_EQ(listVelka(QString("Select Item_Name From ") + masterList(c.itemCode)->velka.table),
            QStringList{"Eight"});
  EXPECT_EQ(w->dw_initial->getItem(1, 1), Value(c.code + 1));
  EXPECT_EQ(w->st_reccnt->text(), "Total : 1");
}

TEST_P(MasterDetach, WithoutAWorkingYearTheOperatorChoosesIt) {
  const Detach& c = param();
  auto* w = openMasters<w_masteritems>("w_masteritems", param().itemCode);
  ASSERT_TRUE(w);
  const QStringList before = uses();
  w->dw_initial->scrollToRow(1);
  // Cancel: nothing is detached or deleted.
  ui->answers = {1};
  ui->onOpen("w_detach_year", [&](rt::Window& y) {
    auto& dy = static_cast<mastercodes::w_detach_year&>(y);
    EXPECT_TRUE(dy.ddlb_year->itemText(1) <= dy.ddlb_year->itemText(dy.ddlb_year->totalItems()));
    dy.cb_cancel->press();
  });
  ASSERT_TRUE(w->menu()->click("m_delete"));
  EXPECT_EQ(uses(), before);
  EXPECT_EQ(w->dw_initial->getItem(1, 1), Value(param().code));

  ui->answers = {1, 1};
  ui->onOpen("w_detach_year", [&](rt::Window& y) {
    auto& dy = static_cast<mastercodes::w_detach_year&>(y);
    ASSERT_GT(dy.ddlb_year->selectItem("2009-10"), 0);
    dy.cb_ok->press();
  });
  ASSERT_TRUE(w->menu()->click("m_delete"));
  EXPECT_EQ(ui->last().text,
            "This will detach the schools from the selected Master Item for year 2009-10. Are you sure to delete?");
  const QString d = QString::number(param().detached);
  const QString u = QString::number(param().code);
  EXPECT_EQ(uses(), (QStringList{"23019999001:2008-09:" + u, "23019999002:2008-09:" + u,
                                 "23019999003:2009-10:" + d}));
  EXPECT_EQ(w->dw_initial->getItem(1, 1), Value(c.code + 1));
}

VELKA_CASES_ON_EITHER_VELKA(MasterDetach, kDetaches);

TEST_P(MasterItems, AFailedCountOrDeleteChangesNothing) {
  // The count fails: the delete stops with the reason.
  runVelka("Insert Into VELKA_BLDSTATUS Values (1, 'Private', 0, 0)");
  runVelka("Drop Table VELKA_BLDEQP");
  w_masteritems* w = open(21);
  ASSERT_TRUE(w);
  // Without the school data no next code can be told either.
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_TRUE(ui->last().text.startsWith("Error in finding the next code : "));
  ui->boxes.clear();
  w->dw_initial->scrollToRow(1);
  ASSERT_TRUE(w->menu()->click("m_delete"));
  ASSERT_EQ(ui->boxes.size(), 1u);
  EXPECT_TRUE(ui->last().text.startsWith("Error in counting the schools that use Private : "));
  EXPECT_EQ(listVelka("Select Item_Name From VELKA_BLDSTATUS"), QStringList{"Private"});
  w->closeWindow();

  // The list row cannot be deleted after the detach: the detach is undone.
  runVelka("Insert Into VELKA_TCHCAT Values (5, 'Para', 0, 0)");
  runVelka("Create Table CAT_ROWS (TchCat_Id Integer, Item_Name Varchar(50), Sub_Category Integer, "
           "PreDefined Integer)");
  runVelka("Insert Into CAT_ROWS Select * From VELKA_TCHCAT");
  runVelka("Drop Table VELKA_TCHCAT");
  runVelka("Create View VELKA_TCHCAT As Select * From CAT_ROWS Union All "
           "Select * From CAT_ROWS Where 1 = 0");
  runVelka("Insert Into VELKA_TEACHER (SchCd, Ac_Year, SlNo, Category) Values ('23019999001', '2008-09', 1, 5)");
  g().gyear = "2008-09";
  ui->boxes.clear();
  w = open(32);
  ASSERT_TRUE(w);
  w->dw_initial->scrollToRow(1);
  ui->answers = {1, 1};
  ASSERT_TRUE(w->menu()->click("m_delete"));
  ASSERT_EQ(ui->boxes.size(), 3u) << ui->last().text.toStdString();
  EXPECT_EQ(ui->last().title, "Master Items");
  EXPECT_TRUE(ui->last().text.startsWith("Error in detaching Master Items from the data. : "));
  EXPECT_EQ(readVelka("Select Category From VELKA_TEACHER Where SchCd = '23019999001'"), "5");
  EXPECT_EQ(w->dw_initial->getItem(1, 1), Value(5));
}

TEST_P(MasterItems, PrintsTheListAfterAsking) {
  w_masteritems* w = open(11);
  ASSERT_TRUE(w);
  ui->answers = {2};
  ASSERT_TRUE(w->menu()->click("m_print"));
  EXPECT_TRUE(ui->printed.isEmpty());
  EXPECT_EQ(ui->last().title, "Print List");
  EXPECT_EQ(ui->last().text, "Are you sure to print the master list?");
  EXPECT_EQ(ui->last().defaultButton, 2);
  ui->answers = {1};
  ASSERT_TRUE(w->menu()->click("m_print"));
  EXPECT_EQ(ui->printed, QStringList{"Dw_SchCat_Velka"});
  EXPECT_EQ(ui->printedPages, std::vector<int>{1});
}

TEST_P(MasterItems, TheCloseQuestionSavesOnYes) {
  w_masteritems* w = open(11);
  ASSERT_TRUE(w);
  ASSERT_EQ(w->dw_initial->enterText(2, "Item_Name", "Primary and upper primary"), 1);
  ui->answers = {1, 1};
  EXPECT_TRUE(w->requestClose());
  EXPECT_EQ(ui->titles(), (QStringList{"T A V O 2 0 0 1 - Codification", "VELKA - "}));
  EXPECT_EQ(ui->boxes[0].defaultButton, 1);
  EXPECT_EQ(readVelka("Select Item_Name From VELKA_SCHCAT Where SchCat_Id = 2"),
            "Primary and upper primary");
}

TEST_P(MasterItems, TheCloseQuestionCountsTheValueStillBeingTyped) {
  w_masteritems* w = open(11);
  ASSERT_TRUE(w);
  ASSERT_TRUE(typeWithoutLeaving(*w->dw_initial, 2, "Item_Name", "Primary and upper primary"));
  ui->answers = {1, 1};
  EXPECT_TRUE(w->requestClose());
  EXPECT_EQ(ui->titles(), (QStringList{"T A V O 2 0 0 1 - Codification", "VELKA - "}));
  EXPECT_EQ(readVelka("Select Item_Name From VELKA_SCHCAT Where SchCat_Id = 2"),
            "Primary and upper primary");
}

VELKA_ON_EITHER_VELKA(MasterItems);

}  // namespace
}  // namespace velka::test
