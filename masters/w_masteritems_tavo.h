#pragma once
// w_masteritems_tavo, "Master Item Verification": a TAVO master code list
// of the source connected when it opens (tran_sorcl, kept by the window
// while it is open) on the left, maintained as in w_masteritems
// (master_list.h), beside the same list of VELKA on the right, shown for
// comparison only. Previous and Next step through the thirteen lists of the
// catalogue and wrap around; the value still being typed is taken over
// first, and with changes of the TAVO list not saved, the window asks (Yes
// saves, No drops them, Cancel stays). Without a source connection it says
// so and shows the TAVO lists empty.

#include "masters/master_list.h"

namespace mastercodes {

class w_masteritems_tavo : public MasterListWindow {
  Q_OBJECT
 public:
  w_masteritems_tavo();

  rt::CommandButton* cb_prev = nullptr;
  rt::CommandButton* cb_next = nullptr;
  rt::StaticText* st_3 = nullptr;
  rt::StaticText* st_2 = nullptr;
  rt::StaticText* st_reccnt_velka = nullptr;
  rt::dw::DataWindow* dw_initial_velka = nullptr;
  rt::DropDownListBox* ddlb_items = nullptr;
  rt::Picture* p_1 = nullptr;

  // The opener's number (iopt_no) chooses nothing here.
  int ilitemno = 0;      // the item code of the list on show
  int iiddlbitemno = 1;  // its position in ddlb_items (1 to 13)

  void ue_dwassign();
  void ddlb_items_selectionchanged();
  void cb_prev_clicked() { step(-1); }
  void cb_next_clicked() { step(1); }

 protected:
  void onOpen() override;
  void onResize(int unitWidth, int unitHeight) override;
  int itemCode() const override { return ilitemno; }

 private:
  // Moves to the neighbouring list (-1 or 1), asking first about unsaved
  // changes of the TAVO list.
  void step(int by);
};

}  // namespace mastercodes
