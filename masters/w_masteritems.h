#pragma once
// w_masteritems, "Add / Modify / Delete": one VELKA master code list,
// chosen by the item code its opener passes (the Message object's number),
// maintained through tran_orcl (master_list.h). It opens on the list with a
// new row for the next code; a number that is no item code opens it empty.
// While it is open, wf_chooselist switches it to another list (the host's
// Masters menu), asking first about the changes of the list on show.

#include "masters/master_list.h"

namespace mastercodes {

class w_masteritems : public MasterListWindow {
  Q_OBJECT
 public:
  w_masteritems();

  rt::Picture* p_1 = nullptr;

  // The list is the one of the item code the opener passed (iopt_no).
  void ue_dwassign();
  // Shows the list of `itemCode` as an opening with it does, once the
  // operator has settled the changes of the list on show; false when he
  // kept that list.
  bool wf_chooselist(int itemCode);

 protected:
  void onOpen() override;
  int itemCode() const override { return iopt_no; }
};

}  // namespace mastercodes
