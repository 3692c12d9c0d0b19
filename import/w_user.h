#pragma once
// w_user, "Connection": the modal sign-on dialog for a district source held
// as a user of the VELKA server. It lists the server's district source
// users, connects tran_sorcl as the chosen one with the password typed,
// rebuilds the district list in that source, then opens the window its
// opener asked for by the open parameter (1 the district match, 2 the
// TAVO-side master lists with 11, closing first a list window still open
// on the district signed on before; none while the report selector or the
// host's refresh window is open) and closes. OK is enabled while the
// password entry holds text.
//
// The password serves that one connection: it is neither kept (gpass is not
// written, the connection object forgets it once connected), logged nor
// shown. The openers that sign on again afterwards use the connection this
// dialog left in tran_sorcl.

#include "runtime/controls.h"
#include "runtime/window.h"

namespace dataload {

class w_user : public rt::Window {
  Q_OBJECT
 public:
  w_user();

  // Controls, in creation order.
  rt::RadioButton* rb_db;
  rt::RadioButton* rb_oracle;
  rt::CommandButton* cb_cancel;
  rt::StaticText* st_mess;
  rt::SingleLineEdit* sle_pass;
  rt::CommandButton* cb_ok;
  rt::DropDownListBox* ddlb_user;
  rt::GroupBox* gb_1;
  rt::GroupBox* gb_2;
  rt::Picture* p_1;

  // Fills the user list.
  void ue_postopen();

  void cb_ok_clicked();
  void cb_cancel_clicked();

 protected:
  void onOpen() override;
};

}  // namespace dataload
