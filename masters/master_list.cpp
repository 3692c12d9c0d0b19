/*
 * Shows a list of master codes, lets the operator add, change, delete and print its rows, and
 * writes them back to the side the window was made for. Rows live in dw_initial; proposals_
 * remembers by row number which of them were only appended with a suggested code, so that saving,
 * printing and the unsaved check can pass over them. ue_add gets its code from nextCode and ends
 * in appendRow, and ue_save calls it again after each successful save. ue_del works on the
 * database directly, through detachYear and wf_del_item, without waiting for a save. Every removal
 * of a row has to go through dropRow, or the row numbers in proposals_ no longer fit.
 */
#include "masters/master_list.h"

#include <algorithm>
#include <set>

#include <QRegularExpression>
#include <QResizeEvent>

#include "runtime/app.h"
#include "runtime/report/page_model.h"
#include "runtime/report/paint.h"
#include "runtime/ui.h"
#include "runtime/units.h"
#include "shared/globals.h"
#include "shared/messages.h"
#include "shared/row_total.h"

namespace mastercodes {

using rt::db::Transaction;
using rt::db::Value;
using rt::dw::Status;
using velka::MasterListDef;
using velka::MasterSideKind;

namespace {

// The list's columns by number: the code, the name, "Sub-Category of".
constexpr int kCode = 1;
constexpr int kName = 2;
constexpr int kSubCategory = 3;

// In both states the database does not have the row yet. A row with a proposed code is already
// NewModified, because setting the code counts as a change.
bool isNew(Status s) { return s == Status::New || s == Status::NewModified; }

bool reserved(const MasterListDef& list, long long code) {
  return std::find(list.reserved.begin(), list.reserved.end(), code) != list.reserved.end();
}

// "Where column <> ? And column <> ?" over the reserved codes, with their
// values.
QString outsideReserved(const MasterListDef& list, const QString& column,
                        std::vector<Value>& values) {
  // Reserved codes 98 and 99 give " Where c <> ? And c <> ?" with the values 98 and 99 in the same
  // order. Without reserved codes the clause is empty and the whole table is searched.
  QStringList terms;
  for (int code : list.reserved) {
    terms << column + " <> ?";
    values.emplace_back(code);
  }
  return terms.isEmpty() ? QString() : " Where " + terms.join(" And ");
}

// The highest code in `column` of `table` outside the list's reserved codes
// (0 when there is none); false with `error` when the query was refused.
bool highestCode(Transaction& t, const MasterListDef& list, const QString& table,
                 const QString& column, long long& highest, QString& error) {
  std::vector<Value> values;
  const QString sql = "Select Coalesce(Max(" + column + "), 0) From " + table +
                      outsideReserved(list, column, values);
  Value stored;
  if (t.selectInto(sql, values, {stored}) != 0) {
    // error must not stay empty on a refusal: ue_add takes an empty error with no code to mean
    // that the range is used up.
    error = t.SQLErrText.isEmpty() ? QString("the highest code could not be read") : t.SQLErrText;
    return false;
  }
  highest = stored.isNull() ? 0 : stored.toInt();
  return true;
}

// "c1 = ? Or c2 = ?" over the columns that hold the list's codes.
QString usedBy(const velka::CodeUse& use, long long code, std::vector<Value>& values) {
  // The code is bound once for each column, so three columns add three equal values to match the
  // three placeholders.
  QStringList terms;
  for (const velka::CodeColumn& c : use.columns) {
    terms << QString(c.column) + " = ?";
    values.emplace_back(code);
  }
  return terms.join(" Or ");
}

}  // namespace

// No value comes back in two cases: error is filled when a query failed, and empty when the next
// code would pass the list's limit. The text is cleared first because ue_add hands it over already
// filled.
std::optional<long long> nextCode(Transaction& t, const MasterListDef& list, MasterSideKind side,
                                  long long highestShown, QString& error) {
  error.clear();
  const velka::MasterSide& s = velka::sideOf(list, side);
  // A code that school data of any year still carries keeps its meaning
  // there, also after its list row was deleted (a delete detaches one year
  // only): a new item is never given it.
  std::vector<std::pair<QString, QString>> holders = {{s.table, list.key}};
  for (const velka::CodeColumn& c : s.use.columns) holders.emplace_back(s.use.table, c.column);
  // Starts from the highest code on the screen, so rows added but not yet saved are counted too.
  long long highest = highestShown;
  for (const auto& [table, column] : holders) {
    long long found = 0;
    if (!highestCode(t, list, table, column, found, error)) return std::nullopt;
    highest = std::max(highest, found);
  }
  // With 7 as the highest, 8 reserved and 9 skipped, the result is 10. Gaps below the highest code
  // are not filled.
  long long next = highest + 1;
  auto never = [&](long long c) {
    return reserved(list, c) ||
           std::find(list.skipped.begin(), list.skipped.end(), c) != list.skipped.end();
  };
  while (never(next)) ++next;
  // Tested after the skipping, because that can carry the code past the limit. A limit of 0 means
  // there is none.
  if (list.highestCode > 0 && next > list.highestCode) return std::nullopt;
  return next;
}

// The second part must be the year after the first, in two digits: "2001-02" passes, "2001-03"
// does not. The remainder makes "1999-00" pass, since 2000 % 100 is 0.
bool isAcademicYear(const QString& year) {
  static const QRegularExpression form("^(\\d{4})-(\\d{2})$");
  const QRegularExpressionMatch m = form.match(year);
  return m.hasMatch() && (m.captured(1).toInt() + 1) % 100 == m.captured(2).toInt();
}

MasterListWindow::MasterListWindow(const QString& className, MasterSideKind side)
    : rt::Window(className, rt::WindowKind::MdiFrame), side_(side) {
  setBackground(QColor(255, 255, 255));
  setUnitGeometry(1, 1, 2926, 1917);
  menu_ = rt::app().createMenu("m_master_items", this);

  statusLine = new QStatusBar(this);
  statusLine->setObjectName("statusLine");
  statusLine->setSizeGripEnabled(false);
  setStatusLine(statusLine);
  mdi_1 = new QMdiArea(this);
  mdi_1->setObjectName("mdi_1");
  mdi_1->lower();

  declareEvent("ue_postopen", [this] { ue_postopen(); });
  declareEvent("ue_save", [this] { ue_save(); });
  declareEvent("ue_del", [this] { ue_del(); });
  declareEvent("ue_print", [this] { ue_print(); });
  declareEvent("ue_codegen", [this] { ue_codegen(); });
  declareEvent("ue_add", [this] { ue_add(); });
  // The menu switch by name, as window function and as user event; a call
  // without its argument changes nothing.
  for (const char* name : {"wf_setmenu", "ue_setmenu"})
    declareFunction(name, [this](const std::vector<rt::Arg>& a) -> rt::Arg {
      if (!a.empty() && !std::holds_alternative<std::monostate>(a[0]))
        wf_setmenu(static_cast<int>(rt::argInt(a, 0)));
      return {};
    });
}

// source_ is released after this body, but the child controls are destroyed only later, by the
// base class. Without unbinding they would still point at a transaction that may be gone.
MasterListWindow::~MasterListWindow() {
  // The list controls go after this window's share of the source.
  unbindLists();
}

// The VELKA side follows the global connection of the moment, the other side the one held in
// source_. The result can be null, so callers go through sideConnected before they use it.
Transaction* MasterListWindow::transactionOf(MasterSideKind side) const {
  return side == MasterSideKind::Velka ? velka::g().tran_orcl.get() : source_.get();
}

// Holds its own share of the connection: when the global is later given another one, this window
// stays with the source its rows came from.
void MasterListWindow::keepSource() { source_ = velka::g().tran_sorcl; }

void MasterListWindow::unbindLists() {
  for (rt::dw::DataWindow* dw : findChildren<rt::dw::DataWindow*>()) dw->setTransObject(nullptr);
}

// Unbinds before letting go of the source, for the same reason as the destructor.
void MasterListWindow::onClose() {
  unbindLists();
  source_.reset();
}

bool MasterListWindow::sideConnected() const {
  const Transaction* t = transaction();
  return t && t->isConnected();
}

QString MasterListWindow::notConnected() const {
  return side_ == MasterSideKind::Velka
             ? QString("not connected to the database")
             : QString("the district's source this list was read from is no longer connected");
}

// Moves a control down by the menu's height, which is measured in pixels and has to be converted
// to units first.
rt::Rect MasterListWindow::at(int x, int y, int w, int h) const {
  return {x, y + rt::units::fromPixelsY(menuHeight()), w, h};
}

// Counts deleted rows and new or changed ones, but not a row that still holds just its proposed
// code. Rows count from 1, and column 0 asks for the status of the row as a whole.
bool MasterListWindow::hasUnsavedRows() const {
  if (dw_initial->deletedCount() > 0) return true;
  const std::vector<int> waiting = untouchedRows();
  for (int r = 1; r <= dw_initial->rowCount(); ++r)
    if (dw_initial->getItemStatus(r, 0) != Status::NotModified &&
        std::find(waiting.begin(), waiting.end(), r) == waiting.end())
      return true;
  return false;
}

void MasterListWindow::resizeEvent(QResizeEvent* e) {
  rt::Window::resizeEvent(e);
  const int top = menuHeight();
  const int line = statusLine->sizeHint().height();
  if (menu_) menu_->setGeometry(0, 0, width(), top);
  statusLine->setGeometry(0, height() - line, width(), line);
  mdi_1->setGeometry(0, top, width(), height() - top - line);
}

void MasterListWindow::watchList(rt::dw::DataWindow* dw, rt::StaticText* count) {
  // Leaving a cell takes its text over even when it was not changed: only
  // a different value is the operator's change.
  dw->onItemChanged([this, dw](int row, int column, const QString& data) {
    // Both sides are trimmed, so "Hindi" left as "Hindi " does not set data_modified, the flag
    // onCloseQuery goes by.
    if (data.trimmed() != dw->getItem(row, column).toQString().trimmed()) data_modified = true;
    return 0;
  });
  dw->onRetrieveEnd([this, dw, count](int) {
    count->setText(velka::totalText(*dw));
    // An empty result leaves the button and the menu as they were; nothing is switched off here.
    if (dw->rowCount() > 0) {
      cb_save->setEnabled(true);
      wf_setmenu(1);
    }
  });
  // The caller reports a refused write with the database's reason.
  dw->onDbError([](const rt::dw::RowError&) {});
}

int MasterListWindow::assignList(rt::dw::DataWindow* dw, MasterSideKind side) {
  const MasterListDef* l = list();
  if (!l) {
    dw->setDataObject("");
    return -1;
  }
  dw->setDataObject(velka::sideOf(*l, side).object);
  dw->setTransObject(transactionOf(side));
  // The proposals are kept by row number and mean nothing for the rows about to be read.
  if (dw == dw_initial) forgetProposals();
  return dw->retrieve();
}

void MasterListWindow::ue_postopen() {
  // Taken from the message at once, before the event below can open anything that uses the message
  // again.
  iopt_no = static_cast<int>(rt::app().message().DoubleParm);
  wf_setmenu(0);
  triggerEvent("Ue_DwAssign");
}

void MasterListWindow::wf_setmenu(int menuon) {
  // Values other than 0 and 1 are ignored, as is a call on a window without a menu.
  if (!menu_ || (menuon != 0 && menuon != 1)) return;
  for (const char* item : {"m_add", "m_delete", "m_modify", "m_save", "m_sort", "m_filter", "m_print"})
    menu_->setEnabled(item, menuon == 1);
}

// Row 0 asks for insertion at the end. The code is noted in proposals_ because the row's status
// alone cannot tell a proposal from something the operator typed. The code may be null; the row
// then waits for one to be entered.
void MasterListWindow::appendRow(const Value& code) {
  const int row = dw_initial->insertRow(0);
  dw_initial->scrollToRow(row);
  dw_initial->setItem(row, kCode, code);
  dw_initial->setItem(row, velka::kPreDefinedColumn, Value(1));
  proposals_[row] = code;
  dw_initial->setRowFocusIndicator(true);
  dw_initial->setColumn(kName);
  dw_initial->setFocus();
}

void MasterListWindow::ue_add() {
  const MasterListDef* l = list();
  Transaction* t = transaction();
  if (!l || dw_initial->dataObject().isEmpty()) return;
  long long shown = 0;
  // Reserved codes are left out here as in the queries: a reserved 99 on the screen would
  // otherwise make 100 the next code.
  for (int r = 1; r <= dw_initial->rowCount(); ++r) {
    const Value v = dw_initial->getItem(r, kCode);
    if (!v.isNull() && !reserved(*l, v.toInt())) shown = std::max(shown, v.toInt());
  }
  // Filled in advance, so that a missing connection, where nextCode is not called, is reported by
  // the same test as a failed query.
  QString error = notConnected();
  std::optional<long long> next;
  if (sideConnected()) next = nextCode(*t, *l, side_, shown, error);
  if (!next && !error.isEmpty())
    velka::message("", "Error in finding the next code : " + error);
  else if (!next)
    velka::message("", "Maximum number of Medium of Instruction is already initialized.\r\n"
                       "New Medium of Instruction can not be initialized.");
  // A row is added even without a code. The operator can type one, and rowsComplete refuses the
  // row until the code is there.
  appendRow(next ? Value(*next) : Value());
}

// A row counts as untouched while it is new, still has the code proposed for it, and has neither
// name nor sub-category. The numbers come out in ascending order, which ue_save relies on when it
// removes rows from the end.
std::vector<int> MasterListWindow::untouchedRows() const {
  std::vector<int> rows;
  for (const auto& [row, code] : proposals_) {
    if (row > dw_initial->rowCount() || !isNew(dw_initial->getItemStatus(row, 0))) continue;
    if (dw_initial->getItem(row, kCode) == code && dw_initial->getItem(row, kName).isNull() &&
        dw_initial->getItem(row, kSubCategory).isNull())
      rows.push_back(row);
  }
  return rows;
}

// The row is discarded, not marked for deletion, so a later save sends no Delete for it. Proposals
// below it move up by one: with proposals at rows 5 and 7, dropping 5 leaves the other at 6.
void MasterListWindow::dropRow(int row) {
  dw_initial->rowsDiscard(row);
  std::map<int, Value> kept;
  for (auto& [r, code] : proposals_)
    if (r != row) kept[r > row ? r - 1 : r] = code;
  proposals_ = std::move(kept);
}

bool MasterListWindow::rowsComplete() {
  auto refuse = [&](int row, int column, const QString& text) {
    velka::message("", text);
    dw_initial->scrollToRow(row);
    dw_initial->setColumn(column);
    dw_initial->setFocus();
    return false;
  };
  std::map<long long, int> codes;
  for (int r = 1; r <= dw_initial->rowCount(); ++r) {
    const Status s = dw_initial->getItemStatus(r, 0);
    // Only rows that a save would write need to be complete; rows read from the database and left
    // alone are not held against the operator. Their codes still take part in the search for
    // duplicates.
    const bool written = s != Status::NotModified;
    const Value code = dw_initial->getItem(r, kCode);
    if (written) {
      if (code.isNull()) return refuse(r, kCode, "Mandatory value (Code) is not given.");
      if (dw_initial->getItemString(r, velka::kItemNameColumn).trimmed().isEmpty())
        return refuse(r, kName, "Mandatory value (Name) is not given.");
      if (dw_initial->getItem(r, kSubCategory).isNull())
        return refuse(r, kSubCategory, "Mandatory value (Sub-Category of) is not given.");
    }
    if (code.isNull()) continue;
    // The message goes to a row the operator can correct. If row 3 is unchanged and row 8 is new
    // with the same code, it points to 8; if row 2 was changed and row 6 was not, it points to 2.
    auto [it, fresh] = codes.emplace(code.toInt(), r);
    if (!fresh)
      return refuse(written ? r : it->second, kCode,
                    "The code " + QString::number(code.toInt()) +
                        " is given to more than one item.");
  }
  return true;
}

// Declined means the operator answered no or there is no list to save; Refused means the save was
// tried and did not go through. onCloseQuery lets the window close on Declined but not on Refused.
MasterListWindow::SaveOutcome MasterListWindow::ue_save() {
  if (velka::question("", "Are you sure to save changes ", 2) != 1) return SaveOutcome::Declined;
  if (!list() || dw_initial->dataObject().isEmpty()) return SaveOutcome::Declined;
  // Brings a value still being typed into the list first, so that the checks below see it.
  if (dw_initial->acceptText() != 1) return SaveOutcome::Refused;

  // The row appended for a new code is the operator's only once he has
  // entered something in it; until then it is set aside, and comes back
  // when the save does not go through.
  std::vector<Value> setAside;
  const std::vector<int> untouched = untouchedRows();
  // Goes from the last row to the first, so the numbers still to come stay valid after each
  // dropRow. The code is read before the drop removes its entry, and put in front to keep the
  // original order.
  for (auto it = untouched.rbegin(); it != untouched.rend(); ++it) {
    setAside.insert(setAside.begin(), proposals_[*it]);
    dropRow(*it);
  }
  auto restore = [&] {
    for (const Value& code : setAside) appendRow(code);
  };
  // Marks each row about to be written, whether new or changed, with the value appendRow gives a
  // new one.
  for (int r = 1; r <= dw_initial->rowCount(); ++r)
    if (dw_initial->getItemStatus(r, 0) != Status::NotModified)
      dw_initial->setItem(r, velka::kPreDefinedColumn, Value(1));
  if (!rowsComplete()) {
    restore();
    return SaveOutcome::Refused;
  }

  QString why;
  if (!sideConnected()) {
    why = notConnected();
  } else {
    // The outcome is read from why alone: an empty text means that the rows were written and
    // committed.
    dw_initial->updateAndCommit(&why);
  }
  if (!why.isEmpty()) {
    velka::message("", "Error in saving data.\r" + why);
    restore();
    dw_initial->setFocus();
    return SaveOutcome::Refused;
  }
  data_modified = false;
  // The rows still noted here were filled in and are now saved, so they are proposals no longer.
  // This has to come before ue_add, which notes a new one.
  proposals_.clear();
  st_reccnt->setText(velka::totalText(*dw_initial));
  ue_add();
  return SaveOutcome::Saved;
}

void MasterListWindow::ue_print() {
  if (rt::messageBox("Print List", "Are you sure to print the master list?", rt::Icon::Question,
                     rt::Buttons::YesNo, 2) != 1)
    return;
  namespace rp = rt::report;
  // The list as it is shown, the row still waiting for a new code left out.
  rp::Definition def;
  def.name = dw_initial->dataObject().isEmpty() ? QString("Master list") : dw_initial->dataObject();
  def.columns = {{"code", rp::ColumnType::Integer, {}, {}, "Code"},
                 {"item_name", rp::ColumnType::Text, {}, {}, "Name"},
                 {"sub_category", rp::ColumnType::Integer, {}, {}, "Sub-Category of"}};
  rp::Font bold;
  bold.bold = true;
  rp::Font heading = bold;
  heading.points = 11;
  def.header.height = 95;
  // Header, detail and summary share one width of 727, and the headings stand over their columns:
  // the last begins at 567 and is 160 wide, which ends at 727. A column moved in one band has to
  // move in the other.
  def.header.items = {rp::textItem("t_title", title().simplified(), {0, 0, 727, 25}, heading),
                      rp::computedItem("t_page", "'Page ' + page() + ' of ' + pageCount()", "",
                                       {527, 30, 200, 18}, {}, rp::Align::Right),
                      rp::textItem("h_code", "Code", {0, 60, 80, 18}, bold, rp::Align::Right),
                      rp::textItem("h_name", "Name", {110, 60, 450, 18}, bold),
                      rp::textItem("h_sub", "Sub-Category of", {567, 60, 160, 18}, bold,
                                   rp::Align::Right),
                      rp::lineItem({0, 85, 727, 0})};
  def.detail.height = 22;
  def.detail.items = {rp::columnItem("code", {0, 2, 80, 18}, {}, rp::Align::Right),
                      rp::columnItem("item_name", {110, 2, 450, 18}),
                      rp::columnItem("sub_category", {567, 2, 160, 18}, {}, rp::Align::Right)};
  def.summary.height = 40;
  def.summary.items = {rp::lineItem({0, 5, 727, 0}),
                       rp::computedItem("t_total", "'Total : ' + count(code)", "",
                                        {0, 12, 300, 18}, bold)};
  const std::vector<int> waiting = untouchedRows();
  std::vector<rp::Row> rows;
  for (int r = 1; r <= dw_initial->rowCount(); ++r) {
    if (std::find(waiting.begin(), waiting.end(), r) != waiting.end()) continue;
    rp::Row row;
    for (int c : {kCode, kName, kSubCategory}) {
      const Value v = dw_initial->getItem(r, c);
      // An empty cell becomes an empty datum, not 0 or "". The cells must follow the order of
      // def.columns.
      row.push_back(v.isNull()         ? rp::Datum()
                    : c == kName       ? rp::Datum::text(v.toQString())
                                       : rp::Datum::number(double(v.toInt())));
    }
    rows.push_back(std::move(row));
  }
  rp::Rows data(def.columns);
  data.setRows(std::move(rows));
  rp::PageModel pages(def, data);
  rp::PagesJob job(pages);
  rt::ui().printPages(job, def.name);
}

void MasterListWindow::cb_save_clicked() {
  if (dw_initial->acceptText() != 1) return;
  triggerEvent("Ue_Save");  // a save that went through shows the new total
}

bool MasterListWindow::takeTypedValue() {
  // The value still being typed counts as entered: the operator would lose
  // it otherwise. A value the list refuses keeps the window on that cell.
  return dw_initial->acceptText() == 1;
}

// Answers are 1 for yes, 2 for no and 3 for cancel. After a yes the list is left only if the save
// succeeded; saying no to ue_save's own question keeps the operator here, unlike in onCloseQuery.
bool MasterListWindow::leaveList(const QString& title) {
  if (!takeTypedValue()) return false;
  if (!hasUnsavedRows()) return true;
  const int answer = rt::messageBox(title, "The changes of this list are not saved. Do you want to save them ?",
                                    rt::Icon::Question, rt::Buttons::YesNoCancel, 1);
  if (answer == 3) return false;
  return answer != 1 || ue_save() == SaveOutcome::Saved;
}

bool MasterListWindow::onCloseQuery() {
  if (!takeTypedValue()) return false;
  if (!data_modified) return true;
  const int answer = rt::messageBox("T A V O 2 0 0 1 - Codification",
                                    "Data has been modified. Do you want to save it ?",
                                    rt::Icon::Question, rt::Buttons::YesNo, 1);
  // A save that did not go through keeps the window, and the operator's
  // rows, for another attempt.
  return answer != 1 || ue_save() != SaveOutcome::Refused;
}

// Uses the working year when it is a proper one and asks the operator otherwise. No value means
// that nothing may be deleted: ue_del stops on it, whether the operator backed out or a message
// was already shown.
std::optional<QString> MasterListWindow::detachYear(const velka::CodeUse& use) {
  const QString working = velka::g().gyear.trimmed();
  if (isAcademicYear(working)) return working;
  Transaction& t = *transaction();
  QStringList years;
  rt::db::Cursor years_in(t, QString("Select Distinct Ac_Year From ") + use.table +
                                 " Order By Ac_Year");
  Value year;
  int rc = years_in.open();
  // Years not in the proper form are left out. The loop ends with 100 when the rows run out, so
  // any other code, including one from a failed open, is reported as an error.
  while (rc == 0 && (rc = years_in.fetch({year})) == 0)
    if (isAcademicYear(year.toQString().trimmed())) years << year.toQString().trimmed();
  years_in.close();
  if (rc != 100) {
    velka::message("", "Error in reading the academic years of the school data : " + t.SQLErrText);
    return std::nullopt;
  }
  if (years.isEmpty()) {
    velka::message("", "The school data holds no academic year: no school can be detached.");
    return std::nullopt;
  }
  rt::app().open("w_detach_year", years.join('\n'));
  // The chosen year comes back in the message, so this must be read right after open returns, with
  // no other window opened in between. A reply that is not in the list counts as backing out.
  const QString chosen = rt::app().message().StringParm.trimmed();
  if (!years.contains(chosen)) return std::nullopt;
  return chosen;
}

// Detaching and deleting form one transaction: the first failure skips the remaining steps and
// rolls everything back, so schools are not detached from an item that stays. Returns 0 on success
// and 1 after showing the reason. The caller must have made sure of the list and the connection.
int MasterListWindow::wf_del_item(long long code, const std::optional<QString>& year) {
  const MasterListDef& l = *list();
  const velka::MasterSide& s = velka::sideOf(l, side_);
  Transaction& t = *transaction();
  QString why;
  // Without a year no school data is touched. With one, each column that holds the code is set to
  // its own detach value, for that year's rows only.
  if (year) {
    for (const velka::CodeColumn& c : s.use.columns) {
      const QString sql = QString("Update ") + s.use.table + " Set " + c.column + " = ? Where " +
                          c.column + " = ? And Ac_Year = ?";
      if (t.execute(sql, {Value(c.detachValue), Value(code), Value(*year)}) != 0) {
        why = t.SQLErrText;
        break;
      }
    }
  }
  if (why.isEmpty() &&
      t.execute(QString("Delete From ") + s.table + " Where " + l.key + " = ?", {Value(code)}) != 0)
    why = t.SQLErrText;
  if (why.isEmpty() && t.commit() != 0) why = t.SQLErrText;
  if (why.isEmpty()) return 0;
  t.rollback();
  rt::messageBox("Master Items",
                 (year ? "Error in detaching Master Items from the data. : "
                       : "Error in deleting the Master Item : ") + why);
  return 1;
}

void MasterListWindow::ue_del() {
  const int row = dw_initial->getRow();
  const MasterListDef* l = list();
  Transaction* t = transaction();
  // Every way out goes through here, so the focus ends up back on the name column.
  auto finish = [&] {
    dw_initial->setRowFocusIndicator(true);
    dw_initial->setColumn(kName);
    dw_initial->setFocus();
  };
  if (!l || row < 1 || row > dw_initial->rowCount()) return finish();
  const QString name = dw_initial->getItemString(row, velka::kItemNameColumn).trimmed();
  // A row without a name gives no question to answer, and is not deleted.
  if (name.isEmpty()) return finish();

  auto yes = [](const QString& title, const QString& text) {
    return rt::messageBox(title, text, rt::Icon::Question, rt::Buttons::YesNo, 2) == 1;
  };
  // A row not yet saved is only in the list.
  if (isNew(dw_initial->getItemStatus(row, 0))) {
    if (yes("Master Items", "Are you sure to delete " + name)) dropRow(row);
    return finish();
  }
  if (!sideConnected()) {
    QString why = notConnected();
    // The text is written for the middle of a sentence; here it begins one.
    why[0] = why[0].toUpper();
    rt::messageBox("Master Items", name + " not Deleted.\r" + why + ".");
    return finish();
  }
  // The database knows the row by the code it was read with.
  const long long code = dw_initial->getItemOriginal(row, kCode).toInt();
  const velka::CodeUse& use = velka::sideOf(*l, side_).use;
  long long uses = 0;
  // A side without a table of school data has no uses to count, so uses stays 0 and the plain
  // question is asked.
  if (use.table) {
    std::vector<Value> values;
    const QString where = usedBy(use, code, values);
    Value count;
    // Counts over all years, while the detaching further down covers one year only.
    if (t->selectInto(QString("Select Count(") + use.schoolColumn + ") From " + use.table +
                          " Where " + where,
                      values, {count}) != 0) {
      rt::messageBox("Master Items",
                     "Error in counting the schools that use " + name + " : " + t->SQLErrText);
      return finish();
    }
    uses = count.toInt();
  }

  // Stays empty when no school uses the code, which tells wf_del_item to delete without detaching.
  std::optional<QString> year;
  if (uses == 0) {
    if (!yes("Master Items", "Are you sure to delete " + name)) return finish();
  } else {
    if (!yes("Delete Master Items", "Data related with this Master Item \"" + name +
                                        "\" exist in the data tables for " + QString::number(uses) +
                                        " schools.\r\t\tAre you sure to delete the selected Master Item."))
      return finish();
    year = detachYear(use);
    if (!year) return finish();
    gyear = *year;
    if (!yes("Delete Master Item", "This will detach the schools from the selected Master Item for year " +
                                       gyear + ". Are you sure to delete?"))
      return finish();
  }
  if (wf_del_item(code, year) != 0) return finish();
  // Only after the commit: a failed delete leaves the row in the list. Since dropRow discards it,
  // the next save does not try to delete it again.
  dropRow(row);
  // The code is gone from the database: the total follows, as after a save.
  st_reccnt->setText(velka::totalText(*dw_initial));
  dw_initial->scrollToRow(dw_initial->rowCount());
  finish();
}

}  // namespace mastercodes
