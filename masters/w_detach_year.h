#pragma once
// w_detach_year, "Detach year": the response window in which the operator
// chooses the academic year whose schools a delete detaches, when no
// working year is set. It is opened with the years to offer as the Message
// object's text (one a line) and leaves the chosen year there when it
// closes; Cancel leaves the text empty.

#include "runtime/controls.h"
#include "runtime/window.h"

namespace mastercodes {

class w_detach_year : public rt::Window {
  Q_OBJECT
 public:
  w_detach_year();

  rt::StaticText* st_1;
  rt::DropDownListBox* ddlb_year;
  rt::CommandButton* cb_ok;
  rt::CommandButton* cb_cancel;

 protected:
  void onOpen() override;
};

}  // namespace mastercodes
