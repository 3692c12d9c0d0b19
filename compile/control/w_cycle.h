#pragma once
// w_cycle, "State Education Cycle": the modal window in which the operator
// sets the state's education cycle, the last primary class (4 or 5) and the
// last elementary class (7 or 8), in every row of VELKA_CYCLE and
// VELKA_DISTRICT.
//
// It opens on the cycle stored for the state (its newest year's row of
// VELKA_CYCLE), on Four Year / Seven Year only where none is stored.
// OK writes both tables in one transaction: a refused update shows the
// database's reason, changes neither table and leaves the window open.
// Cancel writes nothing; when the compilation window opened it, that window
// closes itself once this one has closed. The close box and Escape are
// Cancel.

#include "runtime/controls.h"
#include "runtime/window.h"

namespace rollup {

class w_cycle : public rt::Window {
  Q_OBJECT
 public:
  w_cycle();

  rt::GroupBox* gb_1;
  rt::StaticText* st_1;
  rt::StaticText* st_2;
  rt::DropDownListBox* ddlb_pr;
  rt::DropDownListBox* ddlb_upr;
  rt::CommandButton* cb_ok;
  rt::CommandButton* cb_cancel;

 protected:
  void onOpen() override;

 private:
  void cb_ok_clicked();
  void cb_cancel_clicked();
};

}  // namespace rollup
