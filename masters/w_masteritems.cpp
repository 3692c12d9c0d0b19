/*
 * Builds the window for one list and drives it from the Message object's number. onOpen posts
 * Ue_PostOpen, which keeps that number as iopt_no and leads to ue_dwassign; there the list is
 * bound and retrieved before Ue_Add appends the new row. wf_chooselist goes the same way with
 * another number.
 */
#include "masters/w_masteritems.h"

#include "runtime/app.h"
#include "runtime/settings.h"

namespace mastercodes {

w_masteritems::w_masteritems() : MasterListWindow("w_masteritems", velka::MasterSideKind::Velka) {
  setTitle("Initialization");
  QFont arial("Arial");
  arial.setPointSize(8);

  cb_save = new rt::CommandButton(this, "cb_save", "&Save", at(1130, 1573, 247, 109), true);
  cb_save->setFont(arial);
  cb_save->setVisible(false);
  cb_save->setEnabled(false);
  st_reccnt = new rt::StaticText(this, "st_reccnt", "Total:", at(2158, 1581, 700, 57));
  st_reccnt->setAlignment(Qt::AlignCenter);
  st_reccnt->setFont(arial);
  dw_initial = new rt::dw::DataWindow(this, "dw_initial", at(37, 133, 2821, 1445));
  p_1 = new rt::Picture(this, "p_1", rt::settings::path("Bitmap"), at(0, 1105, 2981, 665));
  p_1->lower();
  // Lowered after p_1, so mdi_1 ends at the very bottom, with the picture above it and the
  // controls on top.
  mdi_1->lower();

  watchList(dw_initial, st_reccnt);
  declareEvent("ue_dwassign", [this] { ue_dwassign(); });
  declareFunction("wf_chooselist", [this](const std::vector<rt::Arg>& a) -> rt::Arg {
    return static_cast<long long>(wf_chooselist(static_cast<int>(rt::argInt(a, 0))));
  });
  cb_save->onClicked([this] { cb_save_clicked(); });
}

void w_masteritems::onOpen() {
  rt::app().call("f_center_screen", {static_cast<rt::Window*>(this)});
  postEvent("Ue_PostOpen");
}

void w_masteritems::ue_dwassign() {
  const velka::MasterListDef* l = list();
  assignList(dw_initial, velka::MasterSideKind::Velka);
  triggerEvent("Ue_Add");
  setTitle(QString("Add / Modify / Delete ") + (l ? l->title : ""));
}

bool w_masteritems::wf_chooselist(int itemCode) {
  // The list already on show counts as chosen: no question is asked and its unsaved changes stay.
  if (itemCode == iopt_no) return true;
  if (!leaveList("Master Items")) return false;
  // What was not saved is gone with the list it belonged to.
  data_modified = false;
  rt::app().message().DoubleParm = itemCode;
  triggerEvent("Ue_PostOpen");
  return true;
}

}  // namespace mastercodes
