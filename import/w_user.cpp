/*
 * Lets the operator pick a server user and type a password, then turns the two into the source
 * connection that the following windows work on. Opening posts ue_postopen, which fills the user
 * list; a selection goes straight into the global guser, and cb_ok_clicked reads it from there. OK
 * connects first, rebuilds the district list over that connection, and only then opens the next
 * window. A failure in either of the first two steps leaves the dialog open with a message for
 * another try.
 */
#include "import/w_user.h"

#include "import/source_distlist.h"
#include "runtime/app.h"
#include "runtime/db/server.h"
#include "runtime/settings.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace dataload {

using rt::Rect;
using rt::db::Transaction;

w_user::w_user() : rt::Window("w_user", rt::WindowKind::Response) {
  setTitle("Connection");
  setControlMenu(false);
  setBackground(QColor(255, 255, 255));
  setUnitGeometry(833, 361, 1587, 753);

  rb_db = new rt::RadioButton(this, "rb_db", "&TavoXprt", Rect{1244, 289, 279, 77});
  rb_db->setEnabled(false);
  rb_oracle = new rt::RadioButton(this, "rb_oracle", "&Oracle", Rect{1294, 273, 247, 77}, true);
  rb_oracle->setEnabled(false);
  // The two buttons overlap; each paints its own white background, so the
  // one on top reads cleanly.
  for (QWidget* w : {static_cast<QWidget*>(rb_db), static_cast<QWidget*>(rb_oracle)}) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
  }
  cb_cancel = new rt::CommandButton(this, "cb_cancel", "&Cancel", Rect{1290, 369, 247, 245});
  st_mess = new rt::StaticText(this, "st_mess", "", Rect{37, 281, 1207, 77});
  st_mess->setEnabled(false);
  sle_pass = new rt::SingleLineEdit(this, "sle_pass", Rect{83, 465, 1098, 93},
                                    rt::SingleLineEdit::Password);
  cb_ok = new rt::CommandButton(this, "cb_ok", "&Ok", Rect{1290, 21, 247, 245}, true);
  cb_ok->setEnabled(false);
  ddlb_user = new rt::DropDownListBox(this, "ddlb_user", Rect{83, 117, 1098, 433},
                                      rt::DropDownListBox::Sorted);
  gb_1 = new rt::GroupBox(this, "gb_1", "Select user having TAVO (District) data",
                          Rect{37, 21, 1207, 245});
  gb_2 = new rt::GroupBox(this, "gb_2", "Password", Rect{37, 369, 1207, 245});
  p_1 = new rt::Picture(this, "p_1", rt::settings::path("Bitmap"), Rect{0, 0, 1587, 753});
  p_1->lower();
  gb_1->lower();
  gb_2->lower();
  // The order of these calls decides the stacking, since each lower() puts its widget beneath all
  // the others. The picture covers the whole window and must be lowered last, or it would hide the
  // group boxes.
  p_1->lower();

  setTabStops({ddlb_user, sle_pass, cb_ok, cb_cancel});

  declareEvent("ue_postopen", [this] { ue_postopen(); });
  // guser is written only on a selection. Without one, OK uses the name that was already in it.
  ddlb_user->onSelectionChanged(
      [this](int index) { velka::g().guser = ddlb_user->itemText(index); });
  // OK follows the password as it is typed (or emptied), not only when the
  // entry is left.
  connect(sle_pass, &QLineEdit::textChanged, this,
          [this](const QString& text) { cb_ok->setEnabled(!text.isEmpty()); });
  cb_ok->onClicked([this] { cb_ok_clicked(); });
  cb_cancel->onClicked([this] { cb_cancel_clicked(); });
}

void w_user::onOpen() {
  rt::app().call("f_center_screen", {static_cast<rt::Window*>(this)});
  ddlb_user->setFocus();
  postEvent("ue_postopen");
}

void w_user::ue_postopen() {
  auto& g = velka::g();
  ddlb_user->resetItems();
  QStringList users;
  // The connection is tested before it is dereferenced, and the message below makes the same
  // distinction.
  if (!g.tran_orcl || rt::db::serverUsers(*g.tran_orcl, "Tavo2k_District", users) != 0) {
    // An empty list would otherwise leave the operator guessing why.
    st_mess->setText("The users of the server cannot be listed : " +
                     (g.tran_orcl ? g.tran_orcl->SQLErrText : QString("not connected")));
    return;
  }
  // Put in upper case because the comparison below is exact; the operator's own user is left out
  // of the list along with SYS.
  const QString self = g.usr_name.toUpper();
  for (const QString& user : users)
    if (user != "SYS" && user != self) ddlb_user->addItem(user);
}

void w_user::cb_ok_clicked() {
  auto& g = velka::g();
  rt::ArrowAtEnd arrow;
  const QString password = sle_pass->text().trimmed();
  st_mess->setText("Connecting to source database...");

  // Each click starts with a new transaction, so nothing of a failed attempt is carried into the
  // next.
  Transaction& sorcl = velka::newSourceTransaction();
  if (rb_oracle->isChecked()) {
    velka::setServerLogin(sorcl, g.guser, password);
  } else {
    sorcl.DBMS = "ODBC";
    sorcl.Database = "\\Velka\\P4HXport\\P4HXport.Db";
    sorcl.DBParm = "Connectstring='DSN=P4HXport'";
  }
  const int rc = sorcl.connect();
  // Cleared before the result is looked at, so the password goes after a refused connection too.
  sorcl.LogPass.clear();
  if (rc != 0) {
    velka::message("Connect to oracle", "Error in oracle connection : " + sorcl.SQLErrText);
    st_mess->setText("Failed to connect to oracle");
    return;
  }
  st_mess->setText("Connected successfully");
  // At this point the connection is already made: a failed rebuild leaves it in place and keeps
  // the dialog open.
  if (!rebuildSourceDistList(DistListVariant::User, st_mess, {})) {
    st_mess->setText("Source district list not rebuilt");
    return;
  }

  rt::Application& a = rt::app();
  if (!a.isOpen("w_missreport") && !a.isOpen("w_refresh_tavo")) {
    // A parameter other than 1 or 2 opens nothing, and the dialog just closes.
    const double next = a.message().DoubleParm;
    if (next == 1)
      a.open("w_map");
    else if (next == 2) {
      // An open list window keeps the district it was opened on: it makes
      // way (its close question first) for the district signed on now.
      if (rt::Window* lists = a.window("w_masteritems_tavo"); lists && !lists->requestClose()) {
        // The operator kept the old list window open, so no second one is opened; the new
        // connection stays in place.
        closeWindow();
        return;
      }
      a.open("w_masteritems_tavo", 11.0);
    }
  }
  closeWindow();
}

// Cancelling also closes the transfer window when it is open. The pointer is reset because this
// path has no ArrowAtEnd.
void w_user::cb_cancel_clicked() {
  if (rt::Window* transfer = rt::app().window("w_transfer")) transfer->closeWindow();
  closeWindow();
  rt::setPointer(rt::Pointer::Arrow);
}

}  // namespace dataload
