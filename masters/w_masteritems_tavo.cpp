/*
 * Shows one catalogue list twice, from the TAVO source on the left and from VELKA on the right,
 * and steps both together. Position and code are kept apart: step() moves iiddlbitemno, the
 * selection handler reads the code out of the item's text into ilitemno, and Ue_PostOpen then
 * leads to ue_dwassign, which fills both sides. onOpen takes its share of the source first,
 * because the connection test and the left list depend on it.
 */
#include "masters/w_masteritems_tavo.h"

#include "runtime/app.h"
#include "runtime/settings.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace mastercodes {

using velka::MasterSideKind;

w_masteritems_tavo::w_masteritems_tavo()
    : MasterListWindow("w_masteritems_tavo", MasterSideKind::Tavo) {
  setTitle("Master Item Verification");
  // Its size changes only by maximizing and restoring.
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setWindowFlag(Qt::WindowMinimizeButtonHint, false);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  QFont sans("MS Sans Serif");
  sans.setPointSize(8);
  QFont arial("Arial");
  arial.setPointSize(8);

  cb_prev = new rt::CommandButton(this, "cb_prev", "&Previous", at(1463, 13, 275, 101));
  cb_prev->setFont(sans);
  cb_next = new rt::CommandButton(this, "cb_next", "&Next", at(1738, 13, 275, 101), true);
  cb_next->setFont(sans);
  st_3 = new rt::StaticText(this, "st_3", "State Level Master Items :", at(1463, 129, 581, 57));
  st_2 = new rt::StaticText(this, "st_2", "District Level Master Items :", at(37, 129, 613, 57));
  st_reccnt_velka = new rt::StaticText(this, "st_reccnt_velka", "Total:", at(2058, 129, 700, 57));
  dw_initial_velka = new rt::dw::DataWindow(this, "dw_initial_velka", at(1463, 189, 1395, 1445));
  dw_initial_velka->setDisplayOnly(true);
  ddlb_items = new rt::DropDownListBox(this, "ddlb_items", at(2012, 25, 846, 849));
  ddlb_items->setFont(sans);
  // Items go in catalogue order, so iiddlbitemno, counted from 1, is also the list's place in the
  // catalogue, which step() relies on for wrapping.
  for (const velka::MasterListDef& l : velka::masterCatalogue()) ddlb_items->addItem(l.ddlbText);
  // The list follows the two buttons only.
  ddlb_items->setEnabled(false);
  cb_save = new rt::CommandButton(this, "cb_save", "&Save", at(1130, 1573, 247, 109), true);
  cb_save->setFont(arial);
  cb_save->setVisible(false);
  cb_save->setEnabled(false);
  st_reccnt = new rt::StaticText(this, "st_reccnt", "Total:", at(659, 129, 650, 57));
  dw_initial = new rt::dw::DataWindow(this, "dw_initial", at(37, 189, 1395, 1445));
  p_1 = new rt::Picture(this, "p_1", rt::settings::path("Bitmap"), at(0, 1105, 2990, 665));
  p_1->lower();
  mdi_1->lower();
  for (rt::StaticText* t : {st_3, st_2, st_reccnt_velka, st_reccnt}) t->setFont(arial);
  setTabStops({cb_prev, ddlb_items, cb_next, cb_save, dw_initial, dw_initial_velka});

  watchList(dw_initial, st_reccnt);
  watchList(dw_initial_velka, st_reccnt_velka);
  declareEvent("ue_dwassign", [this] { ue_dwassign(); });
  ddlb_items->onSelectionChanged([this](int) { ddlb_items_selectionchanged(); });
  cb_prev->onClicked([this] { cb_prev_clicked(); });
  cb_next->onClicked([this] { cb_next_clicked(); });
  cb_save->onClicked([this] { cb_save_clicked(); });
}

void w_masteritems_tavo::onOpen() {
  rt::app().call("f_center_screen", {static_cast<rt::Window*>(this)});
  // The district signed on now is this window's for as long as it is open.
  keepSource();
  if (!sideConnected())
    velka::message("Master Item Verification",
                   "The TAVO source is not connected: the district lists are shown empty.");
  iiddlbitemno = 1;
  ddlb_items->selectItem(1);
  ddlb_items->triggerSelectionChanged();
}

void w_masteritems_tavo::ddlb_items_selectionchanged() {
  // The code must stand in the first three characters of the item's text: "12 " gives 12, and text
  // with no number there gives 0.
  ilitemno = ddlb_items->text().trimmed().left(3).trimmed().toInt();
  dw_initial->setDataObject("");
  dw_initial_velka->setDataObject("");
  // Proposals are kept by row number and would otherwise be taken for rows of the next list.
  forgetProposals();
  triggerEvent("Ue_PostOpen");
}

void w_masteritems_tavo::ue_dwassign() {
  const velka::MasterListDef* l = list();
  if (sideConnected()) {
    assignList(dw_initial, MasterSideKind::Tavo);
  } else if (l) {
    // The object is bound but nothing is retrieved, so the left list stays empty while the VELKA
    // side below still loads.
    dw_initial->setDataObject(l->tavo.object);
    st_reccnt->setText("Not connected to the TAVO source");
  }
  assignList(dw_initial_velka, MasterSideKind::Velka);
  setTitle(QString("Master Item Verification : Compare ") + (l ? l->title : ""));
}

void w_masteritems_tavo::step(int by) {
  // Asked before the position changes, so Cancel leaves ddlb_items, iiddlbitemno and both lists in
  // agreement.
  if (!leaveList("Master Item Verification")) return;
  const int count = static_cast<int>(velka::masterCatalogue().size());
  // With thirteen lists, Previous from 1 goes to 13 and Next from 13 goes to 1; only the sign of
  // by counts.
  iiddlbitemno = by < 0 ? (iiddlbitemno <= 1 ? count : iiddlbitemno - 1)
                        : (iiddlbitemno >= count ? 1 : iiddlbitemno + 1);
  ddlb_items->selectItem(iiddlbitemno);
  ddlb_items->triggerSelectionChanged();
}

void w_masteritems_tavo::onResize(int unitWidth, int unitHeight) {
  if (!dw_initial_velka) return;
  const rt::Rect left = rt::unitGeometry(dw_initial);
  // Each list gets half the width less 50 units: at a width of 3000 both are 1450 wide, and with
  // the left one at 37 the right one starts at 37 + 1450 + 25 = 1512.
  const int width = static_cast<int>(unitWidth * 0.5 - 50);
  const int height = unitHeight - 250;
  const rt::Rect right{left.x + width + 25, rt::unitGeometry(dw_initial_velka).y, width, height};
  rt::place(dw_initial, {left.x, left.y, width, height});
  rt::place(dw_initial_velka, right);
  auto moveTo = [](QWidget* w, int x) {
    rt::Rect r = rt::unitGeometry(w);
    r.x = x;
    rt::place(w, r);
  };
  moveTo(st_3, right.x);
  moveTo(st_reccnt_velka, right.x + rt::unitGeometry(st_3).w + 10);
  moveTo(cb_prev, right.x);
  moveTo(cb_next, right.x + rt::unitGeometry(cb_prev).w + 10);
  // Placed from cb_next's new position, so cb_next must have been moved first.
  moveTo(ddlb_items, rt::unitGeometry(cb_next).x + rt::unitGeometry(cb_next).w + 10);
}

}  // namespace mastercodes
