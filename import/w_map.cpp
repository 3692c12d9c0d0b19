/*
 * Lets an operator tie the district held in a source database to an entry of the VELKA district
 * list before a transfer. Opening the window, or picking a source button, runs ue_postevent, which
 * connects the source and fills the display fields; the two list handlers then react to a
 * corrected name or a chosen group. Save reads those same fields back, writing name and code to
 * the source and a missing group to VELKA_DISTLIST. The source choice travels in the shared
 * gi_sourcedb, and both connections are shared globals too. Proceed leaves the source connected
 * for w_transfer, while Close disconnects it.
 */
#include "import/w_map.h"

#include "runtime/app.h"
#include "runtime/settings.h"
#include "shared/globals.h"
#include "shared/messages.h"
#include "shared/text.h"

namespace dataload {

using rt::db::Cursor;
using rt::db::Transaction;

// The two lists, Save and Proceed start disabled; the matching run and the handlers enable them as
// the match advances. Until then only the source buttons and Close do anything.
w_map::w_map() : rt::Window("w_map", rt::WindowKind::Response) {
  setTitle("Transfer data pre-requisite - district name validation");
  setControlMenu(false);
  setBackground(QColor(255, 255, 255));
  setUnitGeometry(375, 289, 2300, 1261);

  using rt::Rect;
  rb_db = new rt::RadioButton(this, "rb_db", "from &TavoXprt.Db", Rect{558, 97, 530, 73});
  rb_oracle = new rt::RadioButton(this, "rb_oracle", "from &Oracle", Rect{92, 97, 439, 73}, true);
  ddlb_phase = new rt::DropDownListBox(this, "ddlb_phase", Rect{1948, 537, 270, 401});
  ddlb_phase->setEnabled(false);
  st_6 = new rt::StaticText(this, "st_6", "P&hase", Rect{1948, 473, 270, 61});
  st_6->setEnabled(false);
  st_distlist = new rt::StaticText(this, "st_distlist", "&District list", Rect{1212, 473, 700, 61});
  st_distlist->setEnabled(false);
  st_5 = new rt::StaticText(this, "st_5", "Corrected district name", Rect{92, 577, 800, 61});
  st_5->setEnabled(false);
  cb_save = new rt::CommandButton(this, "cb_save", "&Save", Rect{1554, 977, 343, 109});
  cb_save->setEnabled(false);
  ddlb_distlist = new rt::DropDownListBox(this, "ddlb_distlist", Rect{1212, 537, 700, 501});
  ddlb_distlist->setEnabled(false);
  sle_newdistname = new rt::SingleLineEdit(this, "sle_newdistname", Rect{92, 641, 996, 85},
                                           rt::SingleLineEdit::DisplayOnly);
  sle_statcd = new rt::SingleLineEdit(this, "sle_statcd", Rect{1212, 345, 300, 85},
                                      rt::SingleLineEdit::DisplayOnly);
  st_4 = new rt::StaticText(this, "st_4", "State code", Rect{1212, 281, 800, 61});
  st_4->setEnabled(false);
  sle_distcd = new rt::SingleLineEdit(this, "sle_distcd", Rect{92, 445, 400, 85},
                                      rt::SingleLineEdit::DisplayOnly);
  st_3 = new rt::StaticText(this, "st_3", "District code", Rect{92, 381, 800, 61});
  st_3->setEnabled(false);
  st_2 = new rt::StaticText(this, "st_2", "State name", Rect{1212, 97, 800, 61});
  st_2->setEnabled(false);
  sle_statname = new rt::SingleLineEdit(this, "sle_statname", Rect{1212, 161, 1006, 85},
                                        rt::SingleLineEdit::DisplayOnly);
  st_1 = new rt::StaticText(this, "st_1", "District name", Rect{92, 201, 800, 61});
  st_1->setEnabled(false);
  sle_distname = new rt::SingleLineEdit(this, "sle_distname", Rect{92, 265, 996, 85},
                                        rt::SingleLineEdit::DisplayOnly);
  st_mess = new rt::StaticText(this, "st_mess", "", Rect{37, 869, 2226, 77}, true);
  st_mess->setEnabled(false);
  cb_back = new rt::CommandButton(this, "cb_back", "&Close", Rect{1920, 977, 343, 109});
  cb_next = new rt::CommandButton(this, "cb_next", "&Proceed", Rect{37, 977, 343, 109}, true);
  cb_next->setEnabled(false);
  gb_2 = new rt::GroupBox(this, "gb_2", "State database", Rect{1166, 21, 1097, 821});
  gb_1 = new rt::GroupBox(this, "gb_1", "District database", Rect{37, 21, 1097, 821});
  // The display field of the stored phase lies exactly over the phase list.
  sle_phase = new rt::SingleLineEdit(this, "sle_phase", Rect{1948, 537, 270, 85},
                                     rt::SingleLineEdit::DisplayOnly);
  // Raised because both controls share one spot. While this field is visible it covers the list;
  // when the stored phase is 0 the code hides it and shows the list instead.
  sle_phase->raise();
  p_1 = new rt::Picture(this, "p_1", rt::settings::path("Bitmap"), Rect{0, 1105, 2300, 156});

  st_6->setBuddy(ddlb_phase);
  st_distlist->setBuddy(ddlb_distlist);
  setTabStops({ddlb_distlist, ddlb_phase, cb_save, cb_next, cb_back});

  declareEvent("ue_postevent", [this] { ue_postevent(); });
  rb_db->onClicked([this] { rb_db_clicked(); });
  rb_oracle->onClicked([this] { rb_oracle_clicked(); });
  ddlb_distlist->onSelectionChanged([this](int i) { ddlb_distlist_selectionchanged(i); });
  ddlb_phase->onSelectionChanged([this](int i) { ddlb_phase_selectionchanged(i); });
  cb_save->onClicked([this] { cb_save_clicked(); });
  cb_back->onClicked([this] { cb_back_clicked(); });
  cb_next->onClicked([this] { cb_next_clicked(); });
}

void w_map::onOpen() {
  // Only the VELKA connection is demanded here, since the run connects the source itself. The run
  // dereferences tran_orcl without a test, so the window must not get past this point without it.
  if (const QString why = velka::missingConnection(velka::Needs::Velka); !why.isEmpty()) {
    velka::message("Transfer data pre-requisite", why);
    closeWindow();
    return;
  }
  rt::app().call("f_center_screen", {static_cast<rt::Window*>(this)});
  postEvent("Ue_PostEvent");
}

void w_map::rb_db_clicked() {
  // The choice has to be stored before the event: the run sets both radio buttons from
  // gi_sourcedb, not the other way round.
  velka::g().gi_sourcedb = 0;
  triggerEvent("Ue_PostEvent");
}

void w_map::rb_oracle_clicked() {
  velka::g().gi_sourcedb = 1;
  // The dialog comes between the choice and the run because the run takes over the login connected
  // there, or else connects by itself with guser and gpass.
  rt::app().open("w_user", 1.0);
  triggerEvent("Ue_PostEvent");
}

// Reads ahead: one fetch before the loop and one at the end of each pass, with orcl.SQLCode as the
// loop condition. Phases 1, 2 and 3 become the items "1", "2" and "3". The query has no Order By,
// so the list order is whatever the database returns.
void w_map::fillPhases(const QString& fetchFailureText) {
  Transaction& orcl = *velka::g().tran_orcl;
  Cursor phase_cur(orcl, "Select Phase From VELKA_DISTPHASE");
  if (phase_cur.open() != 0)
    velka::message("Open cursor", "Error in opening DistPhase cursor : " + orcl.SQLErrText);
  long phase = 0;
  phase_cur.fetch({phase});
  // An empty table also ends the first fetch with a non-zero code, so the caller's text appears in
  // that case too and the list ends up empty.
  if (orcl.SQLCode != 0) velka::message("Fetch cursor", fetchFailureText);
  ddlb_phase->resetItems();
  while (orcl.SQLCode == 0) {
    ddlb_phase->addItem(QString::number(phase));
    phase_cur.fetch({phase});
  }
  phase_cur.close();
}

// Goes from name to code and from code to phase; the second look-up uses the code that the first
// one put in sle_distcd.
void w_map::ddlb_distlist_selectionchanged(int) {
  Transaction& orcl = *velka::g().tran_orcl;
  sle_newdistname->setText(ddlb_distlist->text().trimmed());

  // Save must not write a code or group that was not found for this name:
  // it stays disabled until both look-ups have succeeded.
  cb_save->setEnabled(false);
  QString code;
  // Both sides are upper-cased and the stored name loses its trailing blanks, so a stored
  // "Northfield  " is found for "NORTHFIELD".
  if (orcl.selectInto("Select DistCd From VELKA_DISTLIST Where Upper(RTrim(DistName)) = ?",
                      {sle_newdistname->text().toUpper()}, {code}) != 0) {
    // SQLCode 100 means that no row was found, which gets its own wording; other failures show the
    // database's text.
    velka::message("Select district code",
                   orcl.SQLCode == 100
                       ? "Error in selection of district code : District name does not exist in district list"
                       : "Error in selection of district code : " + orcl.SQLErrText);
    st_mess->setText("Select correct district name from list or add district");
    return;
  }
  sle_distcd->setText(code);
  st_mess->setText("District code selected successfully");

  QString phase;
  // Coalesce makes a null phase read as 0, so "0" below stands for a district without a group.
  if (orcl.selectInto("Select Coalesce(Phase, 0) From VELKA_DISTLIST Where DistCd = ?",
                      {velka::rtrim(sle_distcd->text())},
                      {phase}) != 0) {
    velka::message("Select district phase",
                   "Error in selection of district phase : " +
                       (orcl.SQLCode == 100 ? QString("District code does not exist in district list")
                                            : orcl.SQLErrText));
    return;
  }
  sle_phase->setText(phase);

  if (sle_phase->text() == "0") {
    fillPhases(QString(14, ' ') + "No information exist for phase\rAdd phase using \"Add district\" option of \"Data\" menu");
    sle_phase->setVisible(false);
    ddlb_phase->setVisible(true);
    ddlb_phase->setEnabled(true);
    ddlb_phase->setFocus();
  } else {
    sle_phase->setVisible(true);
    cb_save->setFocus();
  }
  // Save opens even if no group has been picked yet; it then updates the source alone.
  cb_save->setEnabled(true);
}

void w_map::ddlb_phase_selectionchanged(int) {
  const long long n = velka::toInteger(ddlb_phase->text());
  // Proceed is shut while a picked group is unsaved; cb_save_clicked opens it again. A value
  // outside 1 to 9, such as 0, changes neither button.
  if (n >= 1 && n <= 9) {
    cb_save->setEnabled(true);
    cb_next->setEnabled(false);
    cb_save->setFocus();
  } else {
    ddlb_phase->setFocus();
  }
}

// Commits on two connections in turn: first the source's name and code, then the group in VELKA. A
// refusal of the second leaves the first in place.
void w_map::cb_save_clicked() {
  auto& g = velka::g();
  if (const QString why = velka::missingConnection(velka::Needs::VelkaAndSource); !why.isEmpty()) {
    velka::message("Update TAVO district", why);
    cb_back->setFocus();
    return;
  }
  Transaction& sorcl = *g.tran_sorcl;
  Transaction& orcl = *g.tran_orcl;

  sle_newdistname->setText(sle_newdistname->text().trimmed());
  // There is no Where clause, so every row gets this name and code; the table is treated as
  // holding just the source's own district, as the run's keyless select does.
  sorcl.execute("Update Tavo2k_District Set DistName = ?, DistCd = ?",
                {sle_newdistname->text().toUpper(), velka::rtrim(sle_distcd->text())});
  if (sorcl.SQLCode != 0) {
    velka::message("Update TAVO district",
                   "Error in updation of TAVO district table : " + sorcl.SQLErrText);
    cb_back->setFocus();
    return;
  }
  // A change the server refuses at commit is not an update: it says so
  // and the district stays to be saved.
  if (sorcl.commit() != 0) {
    velka::message("Update TAVO district",
                   "Error in updation of TAVO district table : " + sorcl.SQLErrText);
    sorcl.rollback();
    cb_back->setFocus();
    return;
  }
  st_mess->setText("District name updated successfully");

  long stored = 0;
  // Read again at save time instead of taken from sle_phase, so a group stored since the look-up
  // counts.
  orcl.selectInto("Select Coalesce(Phase, 0) From VELKA_DISTLIST Where DistCd = ?",
                  {sle_distcd->text()}, {stored});
  // A phase already stored is never overwritten, and only a group from 1
  // to 9 is ever written: an empty or non-numeric list text stays unsaved.
  const long long chosen = velka::toInteger(ddlb_phase->text());
  // With 0 stored and 3 chosen, 3 is written; with 2 stored and 3 chosen, nothing is.
  if (stored == 0 && chosen >= 1 && chosen <= 9) {
    if (orcl.execute("Update VELKA_DISTLIST Set Phase = ? Where DistCd = ?",
                     {chosen, sle_distcd->text()}) != 0) {
      velka::message("Update district phase",
                     "Error in updation of district phase : " + orcl.SQLErrText);
    } else if (orcl.commit() != 0) {
      velka::message("Update district phase",
                     "Error in updation of district phase : " + orcl.SQLErrText);
      orcl.rollback();
    }
  }
  // Also reached when the group was refused: by now the source holds its district, and the message
  // has told the operator about the group.
  cb_next->setEnabled(true);
  cb_next->setFocus();
  cb_save->setEnabled(false);
}

void w_map::cb_back_clicked() {
  velka::disconnectSource();
  closeWindow();
}

void w_map::cb_next_clicked() {
  // Takes the final choice from the buttons once more; if neither is checked, the earlier value
  // stands.
  if (rb_db->isChecked())
    velka::g().gi_sourcedb = 0;
  else if (rb_oracle->isChecked())
    velka::g().gi_sourcedb = 1;
  // Closed before the transfer window opens, so that the two modal windows do not stack. The
  // source stays connected because w_transfer closes itself again without it.
  closeWindow();
  rt::app().open("w_transfer");
}

}  // namespace dataload
