/*
 * Runs the dialog that adds districts, or groups, to the state's lists through one grid that
 * switches between two data objects. Opening it posts ue_postopen, which loads the registered
 * state's districts, appends an empty row and proposes the next code for it. The member lrow_id
 * ties the steps together: appendNewRow sets it, proposeNextCode fills that row, and ue_save
 * checks or removes it before the grid is written. A successful district save runs ue_postopen
 * again, so the next proposal is read from the saved list.
 */
#include "import/w_add_district.h"

#include "runtime/app.h"
#include "runtime/settings.h"
#include "shared/globals.h"
#include "shared/messages.h"
#include "shared/row_total.h"

namespace dataload {

using rt::Rect;
using rt::db::Transaction;
using rt::db::Value;

w_add_district::w_add_district() : rt::Window("w_add_district", rt::WindowKind::Response) {
  setTitle("Add district/group");
  setBackground(QColor(255, 255, 255));
  setUnitGeometry(375, 289, 2273, 1621);
  QFont arial("Arial");
  arial.setPointSize(8);

  sle_state = new rt::SingleLineEdit(this, "sle_state", Rect{1038, 325, 1029, 93},
                                     rt::SingleLineEdit::DisplayOnly);
  sle_state->setFont(arial);
  st_state = new rt::StaticText(this, "st_state", "State", Rect{865, 341, 161, 65});
  st_state->setEnabled(false);
  st_2 = new rt::StaticText(this, "st_2", "T A V O  a t   S t a t e   l e v e l (Rel. 2010)",
                            Rect{1102, 189, 1043, 65});
  st_2->setEnabled(false);
  st_2->setFont(arial);
  st_2->setStyleSheet("color: rgb(255, 255, 0); background-color: rgb(255, 0, 0);");
  st_1a = new rt::StaticText(this, "st_1a", "Add District", Rect{1107, 61, 1093, 129});
  st_1a->setEnabled(false);
  QFont heading("Times New Roman");
  heading.setPointSize(20);
  heading.setBold(true);
  heading.setItalic(true);
  st_1a->setFont(heading);
  cb_addphase = new rt::CommandButton(this, "cb_addphase", "&Add group", Rect{1495, 1309, 321, 109});
  cb_addphase->setFont(arial);
  st_reccnt = new rt::StaticText(this, "st_reccnt", "Total:", Rect{124, 1209, 636, 69});
  st_reccnt->setEnabled(false);
  st_reccnt->setFont(arial);
  cb_close = new rt::CommandButton(this, "cb_close", "&Close", Rect{1829, 1309, 321, 109});
  cb_close->setFont(arial);
  dw_initial = new rt::dw::DataWindow(this, "dw_initial", Rect{138, 425, 1930, 777});
  cb_save = new rt::CommandButton(this, "cb_save", "&Save", Rect{1162, 1309, 321, 109}, true);
  cb_save->setFont(arial);
  gb_1 = new rt::GroupBox(this, "gb_1", "Add district", Rect{65, 277, 2085, 1009});
  p_1 = new rt::Picture(this, "p_1", rt::settings::path("Bitmap"), Rect{0, 897, 2337, 665});
  // The picture lies under the lower part of the window; the group box
  // frames the state line and the grid.
  p_1->lower();
  // Each lower() puts its widget beneath its siblings, so the later call leaves the group box at
  // the very bottom, with the picture just above it and the other controls over both.
  gb_1->lower();

  setTabStops({gb_1, sle_state, cb_save, cb_addphase, cb_close, dw_initial});

  declareEvent("ue_postopen", [this] { ue_postopen(); });
  declareEvent("ue_save", [this] { ue_save(); });
  cb_save->onClicked([this] { cb_save_clicked(); });
  cb_addphase->onClicked([this] { cb_addphase_clicked(); });
  cb_close->onClicked([this] { cb_close_clicked(); });
  dw_initial->onRetrieveEnd([this](int) { st_reccnt->setText(velka::totalText(*dw_initial)); });
}

void w_add_district::onOpen() {
  rt::app().call("f_center_screen", {static_cast<rt::Window*>(this)});
  postEvent("Ue_PostOpen");
}

void w_add_district::appendNewRow(const QString& column) {
  lrow_id = dw_initial->insertRow(0);
  dw_initial->scrollToRow(lrow_id);
  dw_initial->setRowFocusIndicator(true);
  if (!column.isEmpty()) dw_initial->setColumn(column);
  dw_initial->setFocus();
}

void w_add_district::ue_postopen() {
  const QString name = rt::settings::value("StateName");
  const QString code = rt::settings::value("StateCode");
  if (code.isEmpty()) {
    velka::message("Select state", "State name is not registered");
    closeWindow();
    return;
  }
  sle_state->setText(code + " - " + name);
  distcd_retrieve = QString();
  // A code made up of blanks passes the isEmpty test above and stops here, with distcd_retrieve
  // empty and the grid not loaded.
  if (code.trimmed().isEmpty()) return;
  // Has to be exactly two characters, because it is compared with the first two of a district code
  // in the query and again in ue_save.
  distcd_retrieve = code;

  dw_initial->setDataObject("Dw_DistList");
  dw_initial->setTransObject(velka::g().tran_orcl.get());
  dw_initial->retrieve({distcd_retrieve});
  // The row must exist before the proposal, which writes to lrow_id. No column is named, as
  // proposeNextCode picks it.
  appendNewRow({});
  proposeNextCode();
}

void w_add_district::proposeNextCode() {
  Transaction& orcl = *velka::g().tran_orcl;
  Value highest;
  const bool failed =
      orcl.selectInto("Select Max(DistCd) From VELKA_DISTLIST Where Substr(DistCd, 1, 2) = ?",
                      {distcd_retrieve}, {highest}) != 0;
  // A failed read counts as an empty highest code, which proposes the
  // serial alone (the save refuses it as too short).
  if (failed)
    velka::message("Select highest district code",
                   "Error in selecting highest district code from list : " + orcl.SQLErrText);
  // The state's first district gets no proposal: the operator types its code.
  const bool none = !failed && highest.isNull();
  Value newCode;
  if (!none) {
    const QString top = failed ? QString() : highest.toQString().trimmed();
    const QString prefix = top.left(2);
    // With "2709" as the highest code the prefix is "27" and the serial 9 + 1 = 10, giving "2710";
    // after "2704" the 5 is padded to "2705". After "2799" the serial is 100, which does not fit
    // in two digits, so the new row stays without code and phase.
    const long long serial = top.right(2).toLongLong() + 1;
    if (serial > 99) {
      velka::message("District code", "District code reached to maximum limit");
      return;
    }
    newCode = Value(prefix + (serial <= 9 ? "0" + QString::number(serial) : QString::number(serial)));
  }
  dw_initial->setItem(lrow_id, "distcd", newCode);
  dw_initial->setItem(lrow_id, "phase", Value(0));
  dw_initial->setColumn(none ? "distcd" : "distname");
}

bool w_add_district::saveGrid(const QString& operation, const QString& text) {
  QString why;
  if (dw_initial->updateAndCommit(&why) == 1) return true;
  velka::message(operation, text + "\r" + why);
  dw_initial->setFocus();
  return false;
}

// The grid's data object, not the button caption, decides which list is saved. In both lists a new
// row left unfilled is deleted first, so changes to existing rows can be saved without adding one.
void w_add_district::ue_save() {
  if (dw_initial->dataObject().compare("dw_distlist", Qt::CaseInsensitive) == 0) {
    if (lrow_id >= 1 && lrow_id <= dw_initial->rowCount()) {
      if (dw_initial->getItem(lrow_id, "distname").isNull()) {
        dw_initial->deleteRow(lrow_id);
        // Keeps lrow_id within the grid after the delete; if that was the sole row it becomes 0,
        // which the range test skips at the next save.
        --lrow_id;
      } else {
        const QString code = dw_initial->getItemString(lrow_id, "distcd");
        // A new district without a code could never be written: the
        // database keys the list by the code.
        if (code.size() < 4) {
          velka::message("Data validation", "District code is invalid");
          return;
        }
        if (code.left(2) != distcd_retrieve) {
          velka::message("Data validation",
                         "First two digits of district code should be \"" + distcd_retrieve + "\"");
          return;
        }
      }
    }
    if (saveGrid("Save district", "Error in saving district")) triggerEvent("ue_postopen");
    return;
  }
  if (lrow_id >= 1 && lrow_id <= dw_initial->rowCount() &&
      dw_initial->getItem(lrow_id, "phase").isNull()) {
    dw_initial->deleteRow(lrow_id);
    --lrow_id;
  }
  if (saveGrid("Save district phase", "Error in saving district phase")) appendNewRow("phase");
}

void w_add_district::cb_save_clicked() {
  // Moves the text still being edited into the grid's data, since ue_save reads the row from
  // there.
  dw_initial->acceptText();
  triggerEvent("Ue_Save");
  // Saving can delete and append rows after the last retrieve, so the total set by onRetrieveEnd
  // is written again.
  st_reccnt->setText(velka::totalText(*dw_initial));
}

void w_add_district::cb_addphase_clicked() {
  // The caption holds the mode and names the list the button would switch to. The text must match
  // the one set in the constructor and the one set again below, or the switch stops working.
  if (cb_addphase->text() == "&Add group") {
    cb_addphase->setText("&Add district");
    st_1a->setText("Add Group/Phase");
    gb_1->setTitle("Add group/phase");
    sle_state->setVisible(false);
    st_state->setVisible(false);
    dw_initial->setDataObject("Dw_Phase");
    dw_initial->setTransObject(velka::g().tran_orcl.get());
    dw_initial->retrieve();
    appendNewRow("phase");
    return;
  }
  cb_addphase->setText("&Add group");
  st_1a->setText("Add District");
  gb_1->setTitle("Add district");
  // Takes the group list off the grid before ue_postopen loads the districts; that handler can
  // return early without setting a data object.
  dw_initial->setDataObject("");
  sle_state->setVisible(true);
  st_state->setVisible(true);
  triggerEvent("Ue_Postopen");
}

void w_add_district::cb_close_clicked() { closeWindow(); }

int w_add_district::wf_retrieve_village(const QString&) { return 1; }
int w_add_district::wf_init(const QString&, const QString&, const QString&) { return 1; }
int w_add_district::wf_save_district() { return 1; }

}  // namespace dataload
