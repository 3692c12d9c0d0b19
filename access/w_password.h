#pragma once
// w_password, " Authentication": the administrator's sign-on, a modal
// dialog. The operator types the level's password twice and presses Done;
// the entries (trimmed of blanks) must agree, and the first must verify
// against the level's hash in VELKA_AUTH (shared/password.h). A stored
// value that is not a hash (plain text, empty or null) never signs on: the
// message says how to set a password, and no wait follows. A wrong
// password empties both entries, and keeps Done disabled a little longer
// than the one before (SignOn/RetryDelayMs, doubled per failure, at most
// 30 s). Each field keeps at most kMaxPasswordLength characters, the
// longest password velka-passwd stores.
//
// Result: the opener reads rt::app().message().DoubleParm once the window
// has closed: 1 after a valid password, 0 otherwise. Close asks whether to
// exit; Yes ends the application (rt::Application::halt), No leaves the
// window as it was. The window manager's close and Escape are Close. No
// other command closes the window.

#include "runtime/controls.h"
#include "runtime/window.h"

class QTimer;

namespace signon {

class w_password : public rt::Window {
  Q_OBJECT
 public:
  w_password();

  rt::StaticText* st_3;
  rt::DropDownListBox* ddlb_level;
  rt::StaticText* st_1;
  rt::SingleLineEdit* sle_pass1;
  rt::StaticText* st_2;
  rt::SingleLineEdit* sle_pass2;
  rt::CommandButton* cb_done;
  rt::CommandButton* cb_close;
  rt::Picture* p_1;

  int llevel = 0;
  bool valid_password = false;
  // Wrong passwords so far; the wait before the next check grows with it.
  int failures = 0;

  void ue_check_password();
  void cb_close_clicked();

  // The wait after the `n`th wrong password, in milliseconds.
  static int retryDelay(int n);

 protected:
  void onOpen() override;

 private:
  QTimer* retry_;
};

}  // namespace signon
