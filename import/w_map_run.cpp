// The matching run of w_map: connect the source, rebuild its district list,
// read its district and state, find them in the state's lists, then offer
// the corrected names, the groups, or write the district code back.
#include "import/export_source.h"
#include "import/source_distlist.h"
#include "import/w_map.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/messages.h"
#include "shared/text.h"

namespace dataload {

using rt::db::Cursor;
using rt::db::Transaction;

// Runs in stages, each building on what the previous one found, and returns at the first that
// fails, with the reason in a message box or in st_mess. Both radio handlers trigger it again, so
// it has to cope with starting over from the connection.
void w_map::ue_postevent() {
  auto& g = velka::g();
  Transaction& orcl = *g.tran_orcl;
  rt::ArrowAtEnd arrow;

  rt::setPointer(rt::Pointer::HourGlass);
  // gi_sourcedb may be unset: only an explicit 0 selects the file source, so both no value and 1
  // check the Oracle button.
  const bool fromFile = g.gi_sourcedb.has_value() && *g.gi_sourcedb == 0;
  rb_db->setChecked(fromFile);
  rb_oracle->setChecked(!fromFile);
  st_mess->setText("Connecting to source database...");

  // The source-user dialog keeps no password: the login it has just
  // connected is taken as it stands.
  const bool signedOn = rb_oracle->isChecked() && velka::sourceLoginConnected(g.guser);
  Transaction& sorcl = signedOn ? *g.tran_sorcl : velka::newSourceTransaction();
  if (!signedOn) {
    if (rb_oracle->isChecked()) {
      velka::setServerLogin(sorcl, g.guser, g.gpass);
    } else {
      setExportProfile(sorcl);
    }
    // Tested before the connection is tried, so that a missing file is reported as such and not as
    // a failed login.
    if (const QString missing = missingExportFile(sorcl); !missing.isEmpty()) {
      velka::message("Connect to oracle", "Error in oracle connection : " + missing);
      st_mess->setText("Failed to connect to oracle");
      return;
    }
    if (sorcl.connect() != 0) {
      velka::message("Connect to oracle", "Error in oracle connection : " + sorcl.SQLErrText);
      st_mess->setText("Failed to connect to oracle");
      return;
    }
  }

  rt::setPointer(rt::Pointer::HourGlass);
  // Has to come before the district is read: wf_alter_db, which upgrades an older source schema,
  // is reached in this run only through this call.
  if (!rebuildSourceDistList(DistListVariant::Map, st_mess, [this] { wf_alter_db(); })) {
    st_mess->setText("Source district list not rebuilt");
    return;
  }
  st_mess->setText("Connected successfully");
  st_mess->setText("Selecting district and state name...");

  QString distName, statName;
  if (sorcl.selectInto("Select DistName, StName From Tavo2k_District", {}, {distName, statName}) !=
      0) {
    velka::message("Select TAVO district",
                   "Error in selection from TAVO district table : " + sorcl.SQLErrText);
    return;
  }
  // Trimmed because these fields supply the names compared below, where the SQL trims just the
  // stored side.
  sle_distname->setText(distName.trimmed());
  sle_statname->setText(statName.trimmed());
  st_mess->setText("District and state name selected successfully");
  st_mess->setText("Selecting state code...");

  QString statCode;
  orcl.selectInto("Select StatCd From VELKA_STATLIST Where Upper(RTrim(StatName)) = ?",
                  {sle_statname->text().toUpper()}, {statCode});
  // Tests the value and not the result code, so a row with a blank code stops the run just as a
  // missing row does.
  if (statCode.trimmed().isEmpty()) {
    velka::message("Select state code",
                   orcl.SQLCode != 0
                       ? "Error in selection from VELKA state list : " + orcl.SQLErrText
                       : QString("Error in selection from VELKA state list : State name does not "
                                 "exist in state list"));
    return;
  }
  sle_statcd->setText(statCode.trimmed());
  st_mess->setText("State code selected successfully");
  st_mess->setText("Selecting district code...");

  QString distCode;
  orcl.selectInto("Select DistCd From VELKA_DISTLIST Where Upper(RTrim(DistName)) = ?",
                  {sle_distname->text().toUpper()}, {distCode});
  // A name without a match does not end the work: the list is opened, and
  // ddlb_distlist_selectionchanged carries on from the operator's pick.
  if (distCode.trimmed().isEmpty()) {
    velka::message("Select district code",
                   "Error in matching of district name : District name does not exist in "
                   "district list \r" +
                       QString(11, ' ') + "Select correct district name from list");
    ddlb_distlist->setEnabled(true);
    st_distlist->setText("&District list of " + sle_statname->text());
    st_mess->setText("Select correct district name from list or add district");
    // Depends on sle_statcd, filled above, to choose the state's districts.
    wf_dmlist();
    ddlb_distlist->setFocus();
    return;
  }
  st_distlist->setText("&District list");
  // Opened for a district found by name; if it has no group, the handler triggered below shuts
  // Proceed again when it accepts the preselected one.
  cb_next->setEnabled(true);
  sle_distcd->setText(distCode.trimmed());
  st_mess->setText("District code selected successfully");
  ddlb_distlist->setText(sle_distname->text().toUpper());
  sle_newdistname->setText(sle_distname->text().toUpper());

  QString phase;
  orcl.selectInto("Select Coalesce(Phase, 0) From VELKA_DISTLIST Where DistCd = ?",
                  {velka::rtrim(sle_distcd->text())}, {phase});
  sle_phase->setText(phase);

  if (sle_phase->text() == "0") {
    fillPhases("No information exist for phase\rAdd phase using Add district option of Data menu");
    ddlb_phase->setVisible(true);
    ddlb_phase->setEnabled(true);
    sle_phase->setVisible(false);
    // The last item is preselected and its handler called by hand. With groups 1, 2 and 3 in that
    // order the list shows 3, Save opens and Proceed closes; the group is not stored until Save is
    // pressed.
    ddlb_phase->selectItem(ddlb_phase->totalItems());
    ddlb_phase->triggerSelectionChanged();
    // Comes after the trigger, because the handler moves the focus to Save when it accepts the
    // group.
    ddlb_phase->setFocus();
  } else {
    cb_next->setEnabled(true);
    cb_next->setFocus();
  }

  // A district matched by name needs no Save for its code: the code goes to the source at once,
  // whether or not a group is stored.
  if (sorcl.execute("Update Tavo2k_District Set DistCd = ?", {distCode}) != 0) {
    velka::message("Update TAVO district", "Error in updation : " + sorcl.SQLErrText);
  } else if (sorcl.commit() != 0) {
    velka::message("Update TAVO district", "Error in updation : " + sorcl.SQLErrText);
    sorcl.rollback();
  }
}

// Districts belong to a state by the first two characters of their code: state "09" lists 0901 and
// 0970 but not 1009.
void w_map::wf_dmlist() {
  Transaction& orcl = *velka::g().tran_orcl;
  // The code is compared with a two-character Substr, so a stray blank could keep every district
  // off the list.
  sle_statcd->setText(sle_statcd->text().trimmed());
  Cursor dlst_cur(orcl, "Select DistName From VELKA_DISTLIST Where Substr(DistCd, 1, 2) = ?",
                  {sle_statcd->text()});
  if (dlst_cur.open() != 0)
    velka::message("Open cursor", "Error in opening DistList cursor : " + orcl.SQLErrText);
  QString name;
  dlst_cur.fetch({name});
  ddlb_distlist->resetItems();
  while (orcl.SQLCode == 0) {
    // Added as stored; the selection handler trims the name before looking it up.
    ddlb_distlist->addItem(name);
    dlst_cur.fetch({name});
  }
  dlst_cur.close();
}

void w_map::wf_reselect() {}

}  // namespace dataload
