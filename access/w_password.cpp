/*
 * Checks a typed password against the hash stored for its level and passes the result to the
 * opener. The constructor chains the controls: a change in the first entry enables the second, a
 * change there enables Done, and Done raises the check event. The check compares the entries,
 * reads the hash, then either closes the window with the result set or reports what failed. The
 * retry timer and the second entry's handler both enable Done, so the handler has to respect a
 * running wait.
 */
#include "access/w_password.h"

#include <QTimer>

#include "runtime/app.h"
#include "runtime/settings.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/messages.h"
#include "shared/password.h"
#include "shared/text.h"

namespace signon {

using rt::Rect;

namespace {
const char* const kTitle = "Authentication";
// The check takes the level from the first character, so an item must start with its digit.
const char* const kLevelItem = "1 - Database Administrator";
}  // namespace

w_password::w_password() : rt::Window("w_password", rt::WindowKind::Response) {
  setTitle(" Authentication");
  setControlMenu(false);
  setBackground(QColor(255, 255, 255));
  setUnitGeometry(833, 361, 1655, 845);

  st_3 = new rt::StaticText(this, "st_3", "&User level", Rect{151, 41, 302, 77});
  ddlb_level = new rt::DropDownListBox(this, "ddlb_level", Rect{481, 29, 1061, 229});
  ddlb_level->addItem(kLevelItem);
  st_3->setBuddy(ddlb_level);
  st_1 = new rt::StaticText(this, "st_1", "&Password", Rect{193, 133, 261, 77});
  sle_pass1 = new rt::SingleLineEdit(this, "sle_pass1", Rect{481, 125, 1061, 93},
                                     rt::SingleLineEdit::Password);
  st_1->setBuddy(sle_pass1);
  st_2 = new rt::StaticText(this, "st_2", "Confirm pass&word", Rect{60, 241, 394, 77});
  sle_pass2 = new rt::SingleLineEdit(this, "sle_pass2", Rect{481, 233, 1061, 93},
                                     rt::SingleLineEdit::Password);
  sle_pass2->setEnabled(false);
  st_2->setBuddy(sle_pass2);
  // Every password velka-passwd stores can be typed, and no longer one.
  sle_pass1->setMaxLength(velka::kMaxPasswordLength);
  sle_pass2->setMaxLength(velka::kMaxPasswordLength);
  cb_done = new rt::CommandButton(this, "cb_done", "&Done", Rect{110, 577, 247, 109}, true);
  cb_done->setEnabled(false);
  cb_close = new rt::CommandButton(this, "cb_close", "&Close", Rect{1294, 581, 247, 109});
  p_1 = new rt::Picture(this, "p_1", rt::settings::path("Bitmap"), Rect{0, 133, 1655, 712});
  // The picture reaches from 133 to 133 + 712 = 845, the window's full height, and overlaps the
  // entries and buttons; lowering puts it behind them.
  p_1->lower();

  setTabStops({sle_pass1, sle_pass2, cb_done, cb_close});
  // Leaving the sign-on by the window manager or Escape is leaving it by Close.
  setCancelButton(cb_close);

  // The window is the timer's parent, so Qt deletes the timer with it.
  retry_ = new QTimer(this);
  retry_->setSingleShot(true);
  connect(retry_, &QTimer::timeout, this, [this] { cb_done->setEnabled(true); });

  declareEvent("ue_check_password", [this] { ue_check_password(); });
  sle_pass1->onModified([this] {
    sle_pass2->setEnabled(true);
    sle_pass2->setFocus();
  });
  sle_pass2->onModified([this] {
    // While a wait runs, typing must not enable Done early; the timeout does that.
    if (!retry_->isActive()) cb_done->setEnabled(true);
    cb_done->setFocus();
  });
  cb_done->onClicked([this] { triggerEvent("Ue_Check_Password"); });
  cb_close->onClicked([this] { cb_close_clicked(); });
}

void w_password::onOpen() {
  // No earlier result passes for this sign-on.
  rt::app().message().DoubleParm = 0;
  rt::app().call("f_center_screen", {static_cast<rt::Window*>(this)});
  // The list holds the one level, the administrator's.
  ddlb_level->selectItem(1);
  sle_pass1->setFocus();
}

int w_password::retryDelay(int n) {
  // A setting that is not a number reads as 0, which turns the wait off.
  const int base = rt::settings::value("SignOn/RetryDelayMs", "1000").toInt();
  if (base <= 0 || n <= 0) return 0;
  long long wait = base;
  // With a base of 1000 the waits are 1000, 2000, 4000, 8000, 16000, then 32000 cut to 30000.
  // Stopping the loop at 30000 keeps the doubling from overflowing, however large n grows.
  for (int i = 1; i < n && wait < 30000; ++i) wait *= 2;
  return static_cast<int>(std::min<long long>(wait, 30000));
}

void w_password::ue_check_password() {
  auto& g = velka::g();
  const QString levelText = ddlb_level->text();
  // "1 - Database Administrator" gives 1; a text that does not start with a digit gives 0.
  llevel = levelText.isEmpty() ? 0 : levelText.left(1).toInt();
  const QString first = velka::trimBlanks(sle_pass1->text());
  const QString second = velka::trimBlanks(sle_pass2->text());

  if (!first.isEmpty() && !second.isEmpty() && first == second) {
    QString stored;
    rt::db::Transaction* orcl = g.tran_orcl.get();
    const int rc = orcl ? orcl->selectInto("Select Passwd From VELKA_AUTH Where ALEVEL = ?",
                                           {llevel}, {stored})
                        : -1;
    if (rc != 0) {
      // The missing connection is tested first, since the last case reads through the pointer; 100
      // means that no row was found.
      QString reason = !orcl ? QString("not connected to the VELKA database")
                       : rc == 100 ? QString("no password is set for user level %1").arg(llevel)
                                   : orcl->SQLErrText;
      velka::message(kTitle, "Error in authentication : " + reason);
      return;
    }
    if (!velka::isPasswordHash(stored)) {
      // A password kept in the clear, or none at all, is not accepted,
      // right or wrong; no entry can mend it, so it counts as no failure.
      const QString what = velka::trimBlanks(stored).isEmpty() ? "is empty" : "is not a password hash";
      // Qt's arg() replaces every occurrence of the lowest-numbered marker, so the first call
      // fills both %1 places with the level and the second fills %2.
      velka::message(kTitle, QString("Error in authentication : The stored password of user "
                                     "level %1 %2. An administrator sets one with: "
                                     "velka-passwd --level %1")
                                 .arg(llevel)
                                 .arg(what));
      return;
    }
    if (velka::verifyPassword(stored, first)) {
      valid_password = true;
    } else {
      // Only a wrong password counts; mismatched entries and database errors do not lengthen the
      // wait.
      ++failures;
      velka::message(kTitle, "Error in authentication : Invalid password");
      sle_pass1->setFocus();
      // Both entries go: a confirmation kept would not match the next one.
      sle_pass1->clear();
      sle_pass2->clear();
      const int wait = retryDelay(failures);
      if (wait > 0) {
        cb_done->setEnabled(false);
        retry_->start(wait);
      }
    }
  } else {
    velka::message(kTitle, "Error in authentication : Password not matched");
    sle_pass2->setFocus();
    sle_pass2->clear();
  }

  if (valid_password) {
    rt::app().message().DoubleParm = 1;
    closeWindow();
  }
}

void w_password::cb_close_clicked() {
  if (velka::question(kTitle, "Are you sure to exit ?", 2) == 1) rt::app().halt();
}

}  // namespace signon
