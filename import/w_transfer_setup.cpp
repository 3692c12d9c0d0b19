// The transfer window's set-up and its two choices: the data format and the
// academic year.
#include "import/w_transfer.h"

#include <QDate>

#include "runtime/ui.h"
#include "shared/dates.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace dataload {

using rt::db::Cursor;
using rt::db::Transaction;

// The steps build on each other: the district name from the source gives the VELKA code, and that
// code selects the VELKA years. A cursor that cannot be opened ends the set-up at that point; a
// missing name, code or date only disables cb_create and lets the rest go on.
void w_transfer::ue_postopen() {
  auto& g = velka::g();
  Transaction& sorcl = *g.tran_sorcl;
  Transaction& orcl = *g.tran_orcl;
  // Declared before the hourglass is set, so that the early returns below also bring the arrow
  // back.
  rt::ArrowAtEnd arrow;

  rt::setPointer(rt::Pointer::HourGlass);
  st_mess->setText("Fetching academic years from " + g.guser.toUpper() + "'s data...");
  Cursor yr_cur(sorcl, "Select Distinct Ac_Year From Tavo2k_Master Order By Ac_Year Desc");
  if (yr_cur.open() != 0) {
    velka::message("Open cursor", "Error in opening TAVO academic year cursor : " + sorcl.SQLErrText);
    return;
  }
  long count = 0;
  QString year;
  while (yr_cur.fetch({year}) == 0) {
    ddlb_yr->addItem(year);
    ++count;
  }
  yr_cur.close();
  st_mess->setText(QString::number(count) + " Academic years fetched successfully...");

  // An unset gi_sourcedb is not the same as 0: without a value the source counts as a server user
  // and its name is shown.
  const bool fromFile = g.gi_sourcedb.has_value() && *g.gi_sourcedb == 0;
  sle_src->setText(fromFile ? QString("..\\TavoXprt.Db") : g.guser);
  sle_dest->setText(g.usr_name);
  sle_cntstr->setText(g.cnt_string);

  QString dist;
  if (sorcl.selectInto("Select Upper(DistName) From Tavo2k_District", {}, {dist}) != 0) {
    velka::message("Select TAVO district name", "Error in selection TAVO district : " + sorcl.SQLErrText);
    cb_create->setEnabled(false);
  }
  sle_dist->setText(dist.trimmed());

  QString code;
  // The result of the call is not tested, because an empty code covers both a failed query and an
  // unknown name; SQLCode then picks the message. Both sides are compared in upper case, and the
  // name was trimmed above.
  orcl.selectInto("Select DistCd From VELKA_DISTLIST Where Upper(RTrim(DistName)) = ?",
                  {sle_dist->text().toUpper()}, {code});
  if (code.trimmed().isEmpty()) {
    velka::message("Select state code",
                   orcl.SQLCode != 0
                       ? "Error in selection from VELKA state list : " + orcl.SQLErrText
                       : QString("Error in selection from VELKA state list : State name does not "
                                 "exist in state list"));
    cb_create->setEnabled(false);
  } else {
    sle_distcd->setText(code.trimmed());
    // Only ticks the boxes: for other codes they keep the state they already have.
    if (code.startsWith("23")) {
      cbx_attendance->setChecked(true);
      cbx_supvarpage->setChecked(true);
      cbx_vardef->setChecked(true);
    }
  }

  // The transfer date is the VELKA server's date.
  QString today;
  if (orcl.selectInto("Select Current_Date From VELKA_DATE", {}, {today}) != 0) {
    velka::message("Select current date", "Error in selection from date table : " + orcl.SQLErrText);
    cb_create->setEnabled(false);
  } else {
    sle_date->setText(velka::dates::toDdMonYyyy(today));
  }

  st_mess->setText("Fetching academic years from VELKA...");
  count = 0;
  // Needs sle_distcd, so it has to come after the code lookup.
  Cursor velkayr_cur(
      orcl, "Select Distinct Ac_Year From VELKA_KEYVAR Where DistCd = ? Order By Ac_Year Desc",
      {sle_distcd->text()});
  if (velkayr_cur.open() != 0) {
    velka::message("Open cursor", "Error in opening VELKA academic year cursor : " + orcl.SQLErrText);
    return;
  }
  while (velkayr_cur.fetch({year}) == 0) {
    lb_yr->addItem(year);
    ++count;
  }
  velkayr_cur.close();
  st_mess->setText(QString::number(count) + " Academic years fetched successfully");
  st_mess->setText("Ready");

  ddlb_dcf->selectItem(2);
  // Runs the handler for the preset format, so that newdcf and cbx_import match it before the
  // operator touches the list.
  ddlb_dcf->triggerSelectionChanged();
  ddlb_yr->setFocus();
}

void w_transfer::ddlb_dcf_selectionchanged(int) {
  auto& g = velka::g();
  const QString format = ddlb_dcf->text().trimmed();
  if (format.isEmpty()) {
    rt::messageBox(g.gmodname, "Please select a format type to transfer the data.");
    cb_create->setEnabled(false);
    return;
  }
  // Only the first character counts: a text beginning with "1" gives kind 1, and one that does not
  // begin with a digit gives 0 and is handled as the new format.
  const int kind = format.at(0).isDigit() ? format.at(0).digitValue() : 0;
  if (kind == 1) {
    g.newdcf = false;
    // The tick is removed as well as the box disabled, so that a choice made under the other
    // format does not stay behind.
    cbx_import->setChecked(false);
    cbx_import->setEnabled(false);
  } else {
    g.newdcf = true;
    cbx_import->setEnabled(true);
  }
}

void w_transfer::ddlb_yr_selectionchanged(int) {
  const QString year = ddlb_yr->text().trimmed();
  // Taken over before the check for an empty choice, so t_year never keeps a year that is no
  // longer selected. wf_transferlog writes this value.
  t_year = year;
  rt::ArrowAtEnd arrow;  // also when the choice is empty
  rt::setPointer(rt::Pointer::HourGlass);
  st_mess->setText("Checking for compilation status...");
  if (year.isEmpty()) {
    velka::message("Select year", "Select correct academic year");
    st_mess->setText("");
    return;
  }
  st_mess->setText("Data is compiled");
  // Transfer needs the district's VELKA code and the date of transfer, which
  // the set-up may have failed to find: a year alone does not make up for
  // them.
  cb_create->setEnabled(!sle_distcd->text().trimmed().isEmpty() &&
                        !sle_date->text().trimmed().isEmpty());
}

}  // namespace dataload
