// The transfer window's second driver (ue_transfer), its source connect
// event (ue_connect), the re-prefixing of VELKA location codes
// (wf_update_codes) and the count of the source's flagged rows
// (wf_checkcompiled). Nothing in the system raises or calls them; the host
// reaches them by name on the open window.
#include "import/w_transfer.h"

#include "runtime/app.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/messages.h"
#include "shared/schema.h"
#include "shared/text.h"

namespace dataload {

using rt::db::Cursor;
using rt::db::Transaction;

namespace {

// The width of a district-relative source code: what a VELKA code holds
// after the four characters of the district code.
int relativeWidth(const char* table, const char* column) {
  const velka::schema::Table* t = velka::schema::find(table);
  const velka::schema::Column* c = t ? t->column(column) : nullptr;
  return c ? c->width : 0;
}

}  // namespace

void w_transfer::ue_transfer() {
  auto& g = velka::g();
  Transaction& orcl = *g.tran_orcl;
  rt::ArrowAtEnd arrow;

  if (ddlb_yr->text().trimmed().isEmpty()) {
    velka::message("Select year", "Academic year not specified !");
    ddlb_yr->setFocus();
    return;
  }
  // The set-up may have failed to find them; every row the run writes
  // carries both.
  if (sle_distcd->text().trimmed().isEmpty() || sle_date->text().trimmed().isEmpty()) {
    velka::message("Transfer data",
                   "The district's VELKA code or the date of transfer is not known : the data "
                   "cannot be transferred.");
    return;
  }
  long long existing = 0;
  if (orcl.selectInto(
          "Select Count(*) From VELKA_MASTER Where Ac_Year = ? And Substr(SchCd, 1, 4) = ?",
          {ddlb_yr->text(), sle_distcd->text()}, {existing}) != 0) {
    velka::message("Transfer data",
                   "Error in counting the data already in the database : " + orcl.SQLErrText);
    return;
  }
  if (existing > 0 &&
      velka::question("Transfer data",
                      "Data already exists in database  \r    Do you want to overwrite it ?", 1) != 1)
    return;

  auto end = [this] {
    setEnabled(true);
    cb_close->setEnabled(true);
    ddlb_yr->setEnabled(true);
    st_mess->setStyleSheet("color: black;");
  };
  if (velka::question("Transfer data",
                      "Are you sure to transfer data from user \"" + g.guser + "\" to \"" +
                          g.usr_name + "\" ?",
                      2) != 1) {
    end();
    st_mess->setText("Transfer failed");
    return;
  }
  // As on the Transfer button: every pipeline replaces the rows of the
  // district the source names.
  if (!ensureSource() || !sourceIsTheDistrict()) {
    end();
    return;
  }

  ddlb_yr->setEnabled(false);
  setEnabled(false);
  cb_close->setEnabled(false);
  QElapsedTimer clock;
  clock.start();
  run_ = RunOutcome{};

  auto process = [&](const QString& activity, int status, const QString& text) {
    rt::app().call("f_insert_process",
                   {sle_distcd->text(), t_year, activity, sle_dest->text(), sle_date->text(),
                    static_cast<long long>(status), text});
  };

  QString max_ac_yr;
  orcl.selectInto("Select Coalesce(Max(Ac_Year), '0') From VELKA_KEYVAR Where DistCd = ?",
                  {sle_distcd->text()}, {max_ac_yr});
  // The run numbers its pipelines out of those it starts, as the Transfer
  // button's run does: codes (newest year only), school and village data.
  g.totpipe = (t_year >= max_ac_yr ? wf_planned_codes() : 0) + wf_planned_school() +
              wf_planned_village();
  g.pipecounter = 0;
  if (t_year >= max_ac_yr) {
    if (wf_transfer_codes() == 0) {
      wf_transferlog(1, 0);
    } else {
      process("Transfer data", 1, "Failed to transfer data");
      wf_transferlog(1, 1);
      st_mess->setText("Transfer failed");
      end();
      return;
    }
  }
  showElapsed(clock);

  // The closing message waits for the last time shown: the time is that of
  // the work, not of the operator reading the message.
  QString closing;
  run_.groupIncomplete = false;
  if (wf_transfer_school() == 0) {
    wf_transferlog(2, run_.groupIncomplete ? 1 : 0);
    showElapsed(clock);
    run_.groupIncomplete = false;
    if (wf_transfer_village() == 0) {
      wf_transferlog(3, run_.groupIncomplete ? 1 : 0);
      showElapsed(clock);
      if (lb_yr->findItem(t_year) < 0) lb_yr->addItem(t_year);
      // A run with failed tables is recorded and reported as such.
      if (run_.complete()) {
        process("Transfer data", 0, "Data transferred sucessfully");
        st_mess->setText("Data transfer completed successfully");
        closing = "Data transfer completed successfully.";
      } else {
        process("Transfer data", 1, "Data transferred with errors");
        st_mess->setText("Data transfer completed with errors");
        closing = "Data transfer completed with errors (" +
                  QString::number(run_.failedTables) + " table(s) failed).";
      }
    } else {
      wf_transferlog(3, 1);
    }
  } else {
    process("Transfer data", 1, "Failed to transfer data");
    rt::setPointer(rt::Pointer::HourGlass);
    st_mess->setText("Deleting data...");
    const std::vector<rt::Arg> district{sle_distcd->text(), t_year};
    bool deleted = true;
    for (const char* f : {"f_delete_report", "f_delete_village", "f_delete_district_transfer"}) {
      const rt::Arg r = rt::app().call(f, district);
      if (!std::holds_alternative<long long>(r) || rt::resultInt(r) != 0) deleted = false;
    }
    if (deleted) {
      process("Delete rows", 0, "Rows deleted successfully due to transfer error");
      st_mess->setText("Data deleted successfully");
    } else {
      process("Delete rows", 1, "Failed to delete rows due to transfer error");
      st_mess->setText("Data delete failed");
    }
    wf_transferlog(2, 1);
  }
  showElapsed(clock);
  if (!closing.isEmpty()) velka::message("Transfer data", closing);

  end();
  // The year's data changed: both compilations have to run again.
  int failed = 0;
  for (int process_id : {1, 2})
    if (orcl.execute("Insert Into VELKA_R_PROCESS (Process_Id, Ac_Year, Process_Date, "
                     "Data_Modified) Values (?, ?, Current_Timestamp, 1)",
                     {process_id, t_year}) != 0)
      ++failed;
  orcl.commit();
  if (failed > 0) {
    orcl.execute("Update VELKA_R_PROCESS Set Data_Modified = 1 Where Ac_Year = ?", {t_year});
    orcl.commit();
  }
}

void w_transfer::ue_connect() {
  auto& g = velka::g();
  st_mess->setText("Connecting to source database...");
  // The source-user window keeps no password: the login it connected is
  // the one connection there is, and replacing it would sign the user off.
  if (!velka::sourceLoginConnected(g.guser)) {
    Transaction& sorcl = velka::newSourceTransaction();
    velka::setServerLogin(sorcl, g.guser, QString());
    if (sorcl.connect() != 0) {
      velka::message("Connect to oracle",
                     "Error in oracle connection : " + sorcl.SQLErrText +
                         "\rThe password of the source user \"" + g.guser +
                         "\" is not kept: the source user signs on in the Connection window, "
                         "which the district match opens for a source on the server.");
      st_mess->setText("Failed to connect to oracle");
      rt::setPointer(rt::Pointer::Arrow);
      cb_create->setEnabled(false);
      return;
    }
  }
  // A later run reads this source, not the one the window opened with.
  rememberSource();
  st_mess->setText("Connected successfully");
  rt::setPointer(rt::Pointer::Arrow);
}

int w_transfer::wf_update_codes() {
  auto& g = velka::g();
  Transaction& sorcl = *g.tran_sorcl;
  Transaction& orcl = *g.tran_orcl;

  QString distnm;
  if (sorcl.selectInto("Select DistName From Tavo2k_District", {}, {distnm}) != 0 ||
      distnm.trimmed().isEmpty()) {
    velka::message("Update codes", "Error in selection from TAVO district table : " +
                                       (sorcl.SQLCode == 0 ? QString("the district has no name")
                                                           : sorcl.SQLErrText));
    return 1;
  }
  // The district's own code, found by its name: a prefix of any other
  // district, or none, would corrupt every code it is put in front of.
  QString distcode;
  const int found =
      orcl.selectInto("Select DistCd From VELKA_DISTLIST Where Upper(RTrim(DistName)) = ?",
                      {distnm.trimmed().toUpper()}, {distcode});
  distcode = distcode.trimmed();
  if (found != 0 || distcode.size() != 4) {
    velka::message("Update codes",
                   "The code of district " + distnm.trimmed() + " is not known : " +
                       (found == 100 ? QString("District name does not exist in district list")
                        : found != 0 ? orcl.SQLErrText
                                     : QString("its code in the district list is not 4 characters")));
    return 1;
  }

  QStringList refused;
  auto note = [&](const QString& code) {
    refused << code + " : " + orcl.SQLErrText;
  };
  if (orcl.execute("Update VELKA_DISTRICT Set DistCd = ? Where DistName = ?", {distcode, distnm}) != 0)
    note(distnm);

  // A code is re-prefixed only while it is district-relative (no longer
  // than the source's own codes): a code that already carries a district's
  // prefix, this one's or another's, is never changed.
  struct Level {
    const char* cursorTitle;
    const char* source;      // the source's codes
    const char* table;       // the VELKA table and its code column
    const char* column;
    int width;
  };
  const Level levels[] = {
      {" Error in block cursor ", "Select BlkCd From Tavo2k_Block", "VELKA_BLOCK", "BlkCd",
       relativeWidth("Tavo2K_Block", "BlkCd")},
      {" Error in village cursor ", "Select VilCode From Tavo2k_Village", "VELKA_VILLAGE", "VilCd",
       relativeWidth("Tavo2K_Village", "VilCode")},
  };
  for (const Level& level : levels) {
    Cursor cur(sorcl, level.source);
    if (cur.open() != 0) {
      rt::messageBox(level.cursorTitle, sorcl.SQLErrText);
      orcl.rollback();
      return 1;
    }
    const QString update = QString("Update ") + level.table + " Set " + level.column + " = Cast(? As Varchar(4)) || RTrim(" +
                           level.column + ") Where RTrim(" + level.column + ") = ?";
    QString code;
    while (cur.fetch({code}) == 0) {
      code = velka::rtrim(code);
      if (code.isEmpty() || code.size() > level.width) continue;
      if (orcl.execute(update, {distcode, code}) != 0) note(code);
    }
    cur.close();
  }
  if (!refused.isEmpty()) {
    orcl.rollback();
    velka::message("Update codes", "Codes not re-prefixed, nothing changed :\r" + refused.join("\r"));
    return 1;
  }
  if (orcl.commit() != 0) {
    velka::message("Update codes", "Error in saving the re-prefixed codes : " + orcl.SQLErrText);
    orcl.rollback();
    return 1;
  }
  return 0;
}

int w_transfer::wf_checkcompiled() {
  Transaction& sorcl = *velka::g().tran_sorcl;
  ddlb_yr->setText(ddlb_yr->text().trimmed());
  struct Count {
    const char* table;
    int flag;
  };
  static const Count counts[] = {
      {"Tavo2k_Master", 0},     {"Tavo2k_Teacher", 1},   {"Tavo2k_EnrCentXam", 1},
      {"Tavo2k_Incentives", 1}, {"Tavo2k_EnrolAge", 1},  {"Tavo2k_Disability", 1},
      {"Tavo2k_EnrolAge2", 1},
  };
  for (const Count& c : counts) {
    long long rows = 0;
    if (sorcl.selectInto(QString("Select Count(*) From ") + c.table +
                             " Where Ac_Year = ? And ChkBit = ?",
                         {ddlb_yr->text(), c.flag}, {rows}) != 0) {
      // A source without the table has none of its rows; any other failure
      // leaves the answer unknown.
      if (velka::schema::exists(sorcl, c.table)) return -1;
      continue;
    }
    if (rows > 0) return 1;
  }
  return 0;
}

}  // namespace dataload
