/*
 * Lets the operator pick a database, a report and a year, and opens w_report for the choice. After
 * opening, ue_postopen runs the sign-on through w_user, keeps that connection in source_ and loads
 * the VELKA years; chooseDatabase reloads the list when a database is picked. cb_show_clicked
 * turns the checked buttons into a report number for openReport, except that the import status
 * goes through rebuildImportStatus first. The TAVO branch makes source_ the current source while
 * it works, since w_report and districtFault read the global one.
 */
#include "status/w_missreport.h"

#include "runtime/app.h"
#include "runtime/settings.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/messages.h"
#include "shared/text.h"

namespace statusview {

using rt::Rect;

w_missreport::w_missreport() : rt::Window("w_missreport", rt::WindowKind::Main) {
  setTitle("Data status");
  setBackground(QColor(255, 255, 255));
  setUnitGeometry(833, 361, 2094, 1229);

  rb_list = new rt::RadioButton(this, "rb_list", "List of districts", Rect{746, 681, 458, 77});
  rb_tlog = new rt::RadioButton(this, "rb_tlog", "Transfer &log", Rect{746, 613, 458, 77});
  st_mess = new rt::StaticText(this, "st_mess", "", Rect{97, 833, 1866, 77}, true);
  st_mess->setAlignment(Qt::AlignCenter);
  gb_3 = new rt::GroupBox(this, "gb_3", "Select &year", Rect{1381, 409, 540, 357});
  gb_4 = new rt::GroupBox(this, "gb_4", "Select report", Rect{677, 409, 673, 357});
  gb_1 = new rt::GroupBox(this, "gb_1", "Select database", Rect{142, 409, 499, 357});
  gb_5 = new rt::GroupBox(this, "gb_5", "Data status", Rect{97, 301, 1866, 509});
  st_2 = new rt::StaticText(this, "st_2", "T A V O  a t   S t a t e   l e v e l (Rel. 2010)",
                            Rect{901, 173, 1116, 65});
  st_2->setAlignment(Qt::AlignCenter);
  st_2->setStyleSheet("color: #ffff00; background: #ff0000;");
  st_1a = new rt::StaticText(this, "st_1a", "Data Status", Rect{919, 57, 1093, 129});
  st_1a->setAlignment(Qt::AlignCenter);
  QFont heading("Times New Roman", 20, QFont::Bold, true);
  st_1a->setFont(heading);
  cb_close = new rt::CommandButton(this, "cb_close", "&Close", Rect{97, 965, 247, 109});
  cb_show = new rt::CommandButton(this, "cb_show", "&Show", Rect{1715, 969, 247, 109});
  rb_velka = new rt::RadioButton(this, "rb_velka", "TAVO@&S", Rect{229, 501, 334, 77}, true);
  rb_tavo = new rt::RadioButton(this, "rb_tavo", "&TAVO", Rect{229, 613, 247, 77});
  rb_incomplete =
      new rt::RadioButton(this, "rb_incomplete", "&Incomplete records", Rect{746, 473, 535, 77}, true);
  rb_status = new rt::RadioButton(this, "rb_status", "&Transfer status", Rect{746, 541, 458, 77});
  ddlb_yr = new rt::DropDownListBox(this, "ddlb_yr", Rect{1491, 481, 325, 477});
  cbx_allyr = new rt::CheckBox(this, "cbx_allyr", "&All", Rect{1409, 489, 151, 77}, true);
  cbx_allyr->hide();
  p_1 = new rt::Picture(this, "p_1", rt::settings::path("Bitmap"), Rect{0, 473, 2807, 665});
  p_1->lower();
  // Labels stay readable where they are disabled.
  for (rt::StaticText* t : {st_mess, st_2, st_1a}) t->setEnabled(true);

  // Without groups Qt treats radio buttons of one parent as a single exclusive set; two groups let
  // a database and a report be checked at the same time.
  databases_ = new QButtonGroup(this);
  databases_->addButton(rb_velka);
  databases_->addButton(rb_tavo);
  reports_ = new QButtonGroup(this);
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(rb_incomplete),
                             static_cast<QAbstractButton*>(rb_status),
                             static_cast<QAbstractButton*>(rb_tlog),
                             static_cast<QAbstractButton*>(rb_list)})
    reports_->addButton(b);
  // Made before their groups existed, the buttons unchecked each other.
  rb_velka->setChecked(true);
  rb_incomplete->setChecked(true);
  // rb_list and rb_tlog were made before the group boxes, and a later sibling lies on top: without
  // the raise gb_4 and gb_5 would cover them and take their clicks.
  for (QWidget* w : std::initializer_list<QWidget*>{rb_velka, rb_tavo, rb_incomplete, rb_status,
                                                    rb_tlog, rb_list, cbx_allyr, ddlb_yr})
    w->raise();

  setTabStops({gb_5, gb_3, cb_close, cb_show, ddlb_yr});

  declareEvent("ue_postopen", [this] { ue_postopen(); });
  rb_velka->onClicked([this] { chooseDatabase(false); });
  rb_tavo->onClicked([this] { chooseDatabase(true); });
  rb_incomplete->onClicked([this] { yearState(); });
  rb_status->onClicked([this] { yearState(); });
  // The All box takes x 1409 to 1560, so the list moves from 1491 to 1569 to clear it. yearState
  // puts it back.
  rb_tlog->onClicked([this] {
    cbx_allyr->show();
    rt::place(ddlb_yr, Rect{1569, 481, 325, 477});
    ddlb_yr->setEnabled(false);
    rt::focus(cbx_allyr);
  });
  connect(cbx_allyr, &QCheckBox::clicked, this, [this] {
    ddlb_yr->setEnabled(!cbx_allyr->isChecked());
    if (!cbx_allyr->isChecked()) ddlb_yr->setFocus();
  });
  ddlb_yr->onSelectionChanged([this](int) { st_mess->setText(""); });
  cb_show->onClicked([this] { cb_show_clicked(); });
  cb_close->onClicked([this] { cb_close_clicked(); });
}

void w_missreport::onOpen() {
  rt::app().call("f_center_screen", {static_cast<rt::Window*>(this)});
  postEvent("Ue_PostOpen");
}

void w_missreport::onClose() {
  // The source connection was made for this window; one another window
  // signed on since is not.
  velka::releaseSource(source_);
}

// Undoes the layout of the transfer log choice for reports that need a single year. The check in
// cbx_allyr is left as it is, so code that reads it must look at rb_tlog too.
void w_missreport::yearState() {
  cbx_allyr->hide();
  ddlb_yr->setEnabled(true);
  rt::place(ddlb_yr, Rect{1491, 481, 325, 477});
}

void w_missreport::ue_postopen() {
  auto& g = velka::g();
  rt::setPointer(rt::Pointer::HourGlass);
  // Only a connection the dialog makes now serves this window: it keeps
  // that one, whoever signs on elsewhere later.
  velka::releaseSource(source_);
  velka::dropSourceTransaction();
  rt::app().open("w_user");
  // Taken before the check below, so source_ may be null or unconnected; the disabled rb_tavo then
  // keeps the operator from the TAVO reports.
  source_ = g.tran_sorcl;
  st_mess->setText("Connecting to TAVO database...");
  if (!velka::sourceLoginConnected(g.guser)) {
    // Cancelled, or the dialog could not connect (it said why): nothing to use.
    st_mess->setText("Failed to connect");
    rb_tavo->setEnabled(false);
  } else {
    st_mess->setText("TAVO database connected successfully...");
    rb_tavo->setEnabled(true);
  }
  st_mess->setText("Retrieving academic years...");
  // VELKA is the checked database at the start. An empty Velka_KeyVar is accepted here without a
  // message; Show then reports that no year was specified.
  if (!loadYears(false, true)) {
    rt::setPointer(rt::Pointer::Arrow);
    return;
  }
  st_mess->setText("Select academic year");
  ddlb_yr->selectItem(1);
  ddlb_yr->setFocus();
  rt::setPointer(rt::Pointer::Arrow);
}

// Follows the cursor's codes: 0 is a row, 100 the end, below zero an error. The list is emptied
// first, so when the cursor cannot be opened it holds no years of the other database.
bool w_missreport::loadYears(bool tavo, bool quietWhenEmpty) {
  rt::db::Transaction* t = tavo ? source_.get() : velka::g().tran_orcl.get();
  const QString side = tavo ? "TAVO " : "";
  ddlb_yr->resetItems();
  if (!t || !t->isConnected()) {
    velka::message("Open cursor", "Error in opening " + side +
                                      "academic year cursor : not connected");
    return false;
  }
  rt::db::Cursor year_cur(*t, tavo ? "Select Distinct Ac_Year From Tavo2k_Master Order By "
                                     "Ac_Year Desc"
                                   : "Select Distinct Ac_Year From Velka_KeyVar Order By "
                                     "Ac_Year Desc");
  if (year_cur.open() != 0) {
    velka::message("Open cursor",
                   "Error in opening " + side + "academic year cursor : " + t->SQLErrText);
    return false;
  }
  QString syear;
  int rc = year_cur.fetch({syear});
  // The first fetch stands apart from the loop because 100 means something else here: no years at
  // all, which is an error unless quietWhenEmpty is set.
  if (rc != 0 && !(rc == 100 && quietWhenEmpty)) {
    const QString reason = rc == 100 ? QString("no academic year found") : t->SQLErrText;
    velka::message("Fetch cursor", "Error in fetching " + side + "academic year cursor : " + reason);
    year_cur.close();
    return false;
  }
  while (rc == 0) {
    ddlb_yr->addItem(syear);
    rc = year_cur.fetch({syear});
  }
  year_cur.close();
  // The loop ends on 100 after the last year. A negative code means the list was cut short, so the
  // caller gets false although some years are in it.
  if (rc < 0) {
    velka::message("Fetch cursor",
                   "Error in fetching " + side + "academic year cursor : " + t->SQLErrText);
    return false;
  }
  return true;
}

void w_missreport::chooseDatabase(bool tavo) {
  if (tavo) {
    rb_status->setText("I&mport status");
    rb_tlog->setEnabled(false);
    rb_list->setEnabled(false);
    yearState();
  } else {
    rb_status->setText("&Transfer status");
    rb_tlog->setEnabled(true);
    rb_list->setEnabled(true);
  }
  st_mess->setText("Retrieving academic years...");
  rt::setPointer(rt::Pointer::HourGlass);
  if (!loadYears(tavo, false)) return;
  ddlb_yr->selectItem(1);
  ddlb_yr->setFocus();
  st_mess->setText("Select academic year");
  // rb_tlog or rb_list may still be checked from before, and the TAVO branch of cb_show_clicked
  // opens nothing for them.
  if (tavo) rb_incomplete->setChecked(true);
  rt::setPointer(rt::Pointer::Arrow);
}

void w_missreport::openReport(int number, const QString& year) {
  // A new choice shows the new report, not the one already open.
  if (rt::Window* open = rt::app().window("w_report")) open->closeWindow();
  // The open call carries just the number, so the year travels in the shared message. It is set
  // after the old report was told to close and right before the open, because w_report reads it in
  // its onOpen.
  rt::app().message().StringParm = year;
  rt::app().open("w_report", static_cast<double>(number));
}

void w_missreport::cb_show_clicked() {
  const QString year = velka::trimBlanks(ddlb_yr->text());
  ddlb_yr->setText(year);
  // Tested before the year, since the log of all years needs none. The All box keeps its check
  // while hidden, so rb_tlog has to be checked as well.
  if (rb_tlog->isChecked() && cbx_allyr->isChecked()) {
    openReport(5, {});
    return;
  }
  if (year.isEmpty()) {
    velka::message("Select year", "Year not specified !");
    ddlb_yr->setFocus();
    return;
  }
  // Both buttons stay disabled while a report opens or the rebuild runs, so that neither can be
  // pressed in between.
  cb_close->setEnabled(false);
  cb_show->setEnabled(false);
  if (rb_tavo->isChecked()) {
    // The district's reports read the source this window signed on to.
    velka::CurrentSource district(source_);
    // The district object has to live until these calls return: w_report takes the current
    // tran_sorcl as it opens, and districtFault reads it during the rebuild.
    if (rb_incomplete->isChecked())
      openReport(1, year);
    else if (rb_status->isChecked())
      rebuildImportStatus(year);
  }
  if (rb_velka->isChecked()) {
    if (rb_incomplete->isChecked())
      openReport(3, year);
    else if (rb_status->isChecked())
      openReport(4, year);
    else if (rb_tlog->isChecked())
      openReport(6, year);
    else if (rb_list->isChecked())
      openReport(9, year);
  }
  cb_close->setEnabled(true);
  cb_show->setEnabled(true);
}

namespace {

// Why the source's district table gives no district code to rebuild the
// import status with (" : " and the reason), or "" when it does.
QString districtFault() {
  rt::db::Transaction* sorcl = velka::g().tran_sorcl.get();
  if (!sorcl || !sorcl->isConnected()) return " : the source is not connected.";
  long long rows = 0;
  QString code;
  // The aggregates give one row even for an empty table, so a missing district shows up as a count
  // of 0 and not as a failed select. With exactly one district Max(DistCd) is its code.
  if (sorcl->selectInto("Select Count(*), Max(DistCd) From Tavo2k_District", {}, {rows, code}) != 0)
    return " : " + sorcl->SQLErrText;
  if (rows == 0) return " : the source holds no district.";
  if (rows > 1) return " : the source holds more than one district.";
  // A source gets its district's code from the district match.
  if (code.trimmed().isEmpty())
    return " : the source's district has no code yet. Run the district match on it first "
           "(Data - Transfer data from TAVO; a source user through \"from Oracle\").";
  return "";
}

}  // namespace

void w_missreport::rebuildImportStatus(const QString& year) {
  rt::db::Transaction& orcl = *velka::g().tran_orcl;
  st_mess->setText("Checking the TAVO database for import status...");
  // The delete and the new rows are one unit of work: committed together,
  // or neither.
  if (orcl.execute("Delete From Velka_ImportStatus Where Ac_Year = ?", {year}) != 0) {
    // Copied first, because the rollback may replace the error text.
    const QString reason = orcl.SQLErrText;
    orcl.rollback();
    velka::message("Check import status", "The import status could not be replaced : " + reason);
    return;
  }
  rt::setPointer(rt::Pointer::HourGlass);
  // A function that is not registered counts as -1, so the delete is rolled back.
  const long long rc = rt::app().hasFunction("f_importstatus")
                           ? rt::resultInt(rt::app().call("f_importstatus", {year}))
                           : -1;
  rt::setPointer(rt::Pointer::Arrow);
  // The commit is tried only when f_importstatus gave 0, and the report opens only after it
  // succeeded. Reaching the lines below with rc still 0 therefore means the commit failed.
  if (rc == 0 && orcl.commit() == 0) {
    openReport(2, year);
    return;
  }
  const QString reason = orcl.SQLErrText;
  orcl.rollback();
  if (rc == 1)
    velka::message("Check import status", "Error in TAVO district table" + districtFault());
  else if (rc == 0 || rc == -1)
    velka::message("Check import status", "The import status could not be written : " + reason);
  else
    velka::message("Check import status", "Error in TAVO master table");
}

void w_missreport::cb_close_clicked() { closeWindow(); }

}  // namespace statusview
