// The transfer window's records of a transfer: the status row of a table,
// the log row of a table group, the pipeline error texts, and the
// population-by-level table with its transfer command.
#include "import/w_transfer.h"

#include "runtime/ui.h"
#include "shared/dates.h"
#include "shared/globals.h"
#include "shared/schema.h"
#include "shared/text.h"

namespace dataload {

using rt::db::Transaction;
using rt::db::Value;

namespace {

// A counter's text as the number it shows (it is a whole number in digits).
Value counterValue(const QString& text) {
  // " 120 " goes to the database as the number 120. Text that does not parse, or is too large for
  // a long long, goes as trimmed text, so the database judges it instead of a 0 being stored.
  bool ok = false;
  const long long n = text.trimmed().toLongLong(&ok);
  return ok ? Value(n) : Value(text.trimmed());
}

}  // namespace

// Keeps one VELKA_CHECK row for a district, year and table: the count below decides between insert
// and update. The caller gets no result back; a failure shows only as a line in lb_1.
void w_transfer::wf_check(const QString& atbl_name, int astatus, long long arows) {
  Transaction& orcl = *velka::g().tran_orcl;
  // Once a table has failed in a run its status row stays failed, whatever
  // a later step reporting under the same name does.
  int status = astatus;
  // A table reported with 1 and later with 0 is stored with 1 the second time too. A nonzero
  // status is stored as it was given.
  if (status != 0)
    run_.failedChecks.insert(atbl_name);
  else if (run_.failedChecks.count(atbl_name))
    status = 1;

  const Value date(velka::dates::toDatabase(velka::dates::fromDdMonYyyy(sle_date->text())));
  const Value written = counterValue(st_written->text());
  long long cnt = 0;
  // When this query fails, rc is nonzero and neither the insert nor the update is tried.
  int rc = orcl.selectInto(
      "Select Count(*) From VELKA_CHECK Where DistCd = ? And Ac_Year = ? And Tbl_Name = ?",
      {sle_distcd->text(), ddlb_yr->text(), atbl_name}, {cnt});
  if (rc == 0 && cnt == 0) {
    rc = orcl.execute(
        "Insert Into VELKA_CHECK (DistCd, Ac_Year, User_Name, Tbl_Name, Tavo_Rows, Rows_Written, "
        "Pdate, Status) Values (?, ?, ?, ?, ?, ?, ?, ?)",
        {sle_distcd->text(), ddlb_yr->text(), velka::g().usr_name, atbl_name, arows, written, date,
         status});
  } else if (rc == 0) {
    rc = orcl.execute(
        "Update VELKA_CHECK Set User_Name = ?, Pdate = ?, Status = ?, Tavo_Rows = ?, "
        "Rows_Written = ? Where DistCd = ? And Ac_Year = ? And Tbl_Name = ?",
        {velka::g().usr_name, date, status, arows, written, sle_distcd->text(), ddlb_yr->text(),
         atbl_name});
  }
  // The reason is copied before the commit, which can put its own text into SQLErrText.
  const QString why = orcl.SQLErrText;
  // The commit stands first in the condition so that it runs even when a statement failed; the
  // other order would skip it then.
  if (orcl.commit() != 0 || rc != 0)
    lb_1->addItem("Status row of " + atbl_name + " not written : " + (rc != 0 ? why : orcl.SQLErrText));
}

// Adds a row on each call and changes no earlier one, so the log keeps every attempt at a table
// group, the failed ones included.
void w_transfer::wf_transferlog(int aentity, int astatus) {
  Transaction& orcl = *velka::g().tran_orcl;
  QString remark;
  // The range check also guards the index into kDone. Any other entity is logged with an empty
  // remark.
  if (aentity >= 1 && aentity <= 3) {
    static const char* const kDone[] = {"Codes transferred successfully",
                                        "School data transferred successfully",
                                        "Village data transferred successfully"};
    remark = astatus == 0 ? kDone[aentity - 1] : "Transfer terminated due to transfer error";
  }
  long long turn = 0;
  // The year comes from t_year, which ddlb_yr_selectionchanged sets, not from the list box that
  // wf_check reads.
  int rc = orcl.selectInto(
      "Select Max(Turn) From VELKA_TRANSFERLOG Where DistCd = ? And Ac_Year = ? And Entity = ?",
      {sle_distcd->text(), t_year, aentity}, {turn});
  if (rc == 0) {
    // With turns 1 to 3 on record the new row gets 4. A maximum that is not above 0, as for the
    // first transfer, gives 1.
    turn = turn > 0 ? turn + 1 : 1;
    rc = orcl.execute(
        "Insert Into VELKA_TRANSFERLOG (DistCd, Ac_Year, Entity, Turn, User_Name, Pdate, Status, "
        "Remark) Values (?, ?, ?, ?, ?, ?, ?, ?)",
        {sle_distcd->text(), t_year, aentity, turn, velka::g().usr_name,
         velka::dates::toDatabase(velka::dates::fromDdMonYyyy(sle_date->text())), astatus, remark});
  }
  const QString why = orcl.SQLErrText;
  if (orcl.commit() != 0 || rc != 0)
    lb_1->addItem("Transfer log row not written : " + (rc != 0 ? why : orcl.SQLErrText));
}

// Codes without a text here, such as -11 and -14, give an empty string, and wf_pipeerror then
// shows only the object.
QString w_transfer::pipeErrorText(int code) {
  switch (code) {
    case -1: return "Pipe open failed";
    case -2: return "Too many columns";
    case -3: return "Table already exists";
    case -4: return "Table does not exist";
    case -5: return "Missing connection";
    case -6: return "Wrong arguments";
    case -7: return "Column mismatch";
    case -8: return "Fatal SQL error in source";
    case -9: return "Fatal SQL error in destination";
    case -10: return "Maximum number of errors exceeded";
    case -12: return "Bad table syntax";
    case -13: return "Key required but not supplied";
    case -15: return "Pipe already in progress";
    case -16: return "Error in source database";
    case -17: return "Error in destination database";
    case -18: return "Destination database is read-only";
    default: return {};
  }
}

void w_transfer::wf_pipeerror(int err_val, const QString& err_object) {
  rt::messageBox("Error in " + title_text,
                 "Error : " + pipeErrorText(err_val) + ". Error Object : '" + err_object + "'");
}

void w_transfer::wf_create_tables_new() {
  QStringList columns = {"BVHCode Varchar2 (11) Not Null", "Ac_Year Char (7) Not Null",
                         "CodeId Number (1) Not Null"};
  // These counts get a check against negative values; the minority counts below get the default of
  // 0 only.
  for (const QString& name : velka::schema::populationCounts())
    columns << name + " Number (9) DEFAULT 0 Check ( " + name + " >= 0 )";
  for (const QString& name : velka::schema::minorityCounts())
    columns << name + " NUMBER (9) DEFAULT 0";
  columns << "Constraint Pk_Velka_Population_All PRIMARY KEY (BVHCode, Ac_Year, CodeId)";

  Transaction& orcl = *velka::g().tran_orcl;
  orcl.executeImmediate("Create Table Velka_Population_All (" + columns.join(", ") + ")");
  // The synonym is created only after the table was: a refused Create Table, for instance because
  // the table exists, ends here.
  if (orcl.SQLCode != 0) return;
  orcl.executeImmediate(" CREATE PUBLIC SYNONYM VELKA_POPULATION_All FOR VELKA_POPULATION_All ");
}

void w_transfer::cb_transferpopul_clicked() {
  // The school routine's population table, under a progress text of its own
  // and with lines that carry no pipeline number.
  static const std::vector<velka::Step> steps = [] {
    // This runs once, at the first click. The changes are made to a copy, so the step that
    // populationAllStep describes stays as it is for its other users.
    velka::Step s = populationAllStep();
    s.progress = "Transferring (Block/Village/Habitation Level) population 49a/67";
    s.flags = (s.flags & ~velka::kNumbered) | velka::kFixedProgress;
    return std::vector<velka::Step>{s};
  }();
  velka::StepWindow w = stepWindow();
  long long tot_rows = 0;
  velka::runSteps(w, steps, tot_rows);
}

}  // namespace dataload
