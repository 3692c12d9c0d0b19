/*
 * Builds the window that runs and displays a transfer, and hands the transfer steps what they need
 * from it. The constructor creates the controls and binds events, by-name functions and buttons to
 * methods. onOpen checks that both databases are connected, records the source's connection
 * settings and posts ue_postopen. stepWindow bundles counters, error grid, message list and
 * callbacks into one object, through which a step can report its progress. onClose closes the log
 * and gives up the source transaction that w_map left connected.
 */
#include "import/w_transfer.h"

#include <memory>

#include <QScrollBar>

#include "runtime/app.h"
#include "runtime/files.h"
#include "runtime/settings.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace dataload {

using rt::Rect;

namespace {

// Gives captions one fixed height of 65, so a caller supplies only position and width; they are
// disabled because they only display.
rt::StaticText* label(rt::Window* w, const char* name, const char* text, int x, int y, int width) {
  auto l = new rt::StaticText(w, name, text, Rect{x, y, width, 65});
  l->setEnabled(false);
  return l;
}

// Starts empty and is right-aligned, so that the digits of a growing count stay in line.
rt::StaticText* counter(rt::Window* w, const char* name, const Rect& r) {
  auto c = new rt::StaticText(w, name, "", r, true);
  c->setEnabled(false);
  c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return c;
}

// The list shows each line as it is added, so that a long transfer can be
// followed; an operator who has scrolled up to read an earlier line is left
// there until scrolling back to the end.
void followNewLines(QListWidget* list) {
  QScrollBar* bar = list->verticalScrollBar();
  // Held by shared_ptr because both lambdas use the same flags and run long after this function
  // has returned.
  auto atEnd = std::make_shared<bool>(true);
  auto following = std::make_shared<bool>(false);
  // Notes where the operator stands each time the bar moves, except while the list is scrolling
  // itself.
  QObject::connect(bar, &QScrollBar::valueChanged, list, [bar, atEnd, following](int value) {
    // With a maximum of 40, a value of 40 counts as the end and 35 does not.
    if (!*following) *atEnd = value >= bar->maximum();
  });
  // A new line can raise the maximum while the value stays put, so asking the bar at this point
  // could deny that an operator was at the end; the remembered flag answers instead. Passing list
  // as the context ends the connection together with the list.
  QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                   [list, atEnd, following] {
                     if (!*atEnd) return;
                     *following = true;
                     // This call moves the bar and so fires valueChanged; the flag around it keeps
                     // a position passed on the way from being taken for the operator scrolling
                     // up.
                     list->scrollToBottom();
                     *following = false;
                   });
}

// A palette colour alone need not show on a child widget; the auto-fill setting makes Qt paint it.
// A copy of the palette is altered and set back, so other widgets outside this one keep theirs.
void silver(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, QColor(192, 192, 192));
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

}  // namespace

// Only sets things up and reads no database, as the connections are not checked until onOpen.
// Events and functions are declared near the end, once the controls exist.
w_transfer::w_transfer() : rt::Window("w_transfer", rt::WindowKind::Response) {
  setControlMenu(false);
  setBackground(QColor(255, 255, 255));
  setUnitGeometry(1, 1, 3150, 1965);
  QFont arial("Arial");
  arial.setPointSize(8);

  cbx_shutdown = new rt::CheckBox(this, "cbx_shutdown",
                                  "Shutdo&wn computer when Transfer process is completed.",
                                  Rect{426, 1517, 1404, 61});
  cbx_shutdown->setFont(arial);
  cbx_attendance = new rt::CheckBox(this, "cbx_attendance", "&Average Attendance data",
                                    Rect{1441, 297, 654, 65}, true);
  // Visible but disabled, so the operator sees this item without being able to change it.
  cbx_attendance->setEnabled(false);
  cbx_enragebycaste = new rt::CheckBox(this, "cbx_enragebycaste", "&Enrolment by Age (All Castes)",
                                       Rect{860, 381, 741, 65});
  cb_xportdw = new rt::CommandButton(this, "cb_xportdw", "E&xport Errors", Rect{1486, 597, 343, 69});
  // onOpen replaces this text with sdatemodified.
  st_6a = new rt::StaticText(this, "st_6a", "Build 02.03.2011", Rect{2625, 9, 435, 65});
  st_6a->setEnabled(false);
  st_6a->setFont(arial);
  st_6a->setStyleSheet("color: rgb(255, 255, 0); background-color: rgb(128, 0, 0);");
  cbx_vardef = new rt::CheckBox(this, "cbx_vardef", "Supplementary Variables Defination",
                                Rect{2163, 297, 869, 65});
  cbx_supvarpage = new rt::CheckBox(this, "cbx_supvarpage", "State &Variables on seperate page",
                                    Rect{2163, 381, 869, 65});
  cb_transferpopul = new rt::CommandButton(this, "cb_transferpopul", "Transfer Population",
                                           Rect{508, 1705, 467, 109});
  cbx_populall = new rt::CheckBox(this, "cbx_populall", "&Population (All)", Rect{2579, 461, 439, 65},
                                  true);
  cbx_populall->setVisible(false);
  silver(cbx_populall);
  st_2 = label(this, "st_2", "Log File", 74, 1521, 400);
  st_logfile = new rt::StaticText(this, "st_logfile", "", Rect{74, 1581, 1756, 77}, true);
  st_logfile->setEnabled(false);
  cbx_sup = new rt::CheckBox(this, "cbx_sup", "&Supp. Var", Rect{2245, 465, 334, 65}, true);
  cbx_sup->setVisible(false);
  silver(cbx_sup);
  cb_viewlog = new rt::CommandButton(this, "cb_viewlog", "&View Log", Rect{755, 1705, 394, 109});
  cbx_import = new rt::CheckBox(this, "cbx_import", "&Master Items", Rect{860, 297, 380, 65}, true);
  st_12 = label(this, "st_12", "Errors (if any) in data transfer", 74, 609, 900);
  ddlb_dcf = new rt::DropDownListBox(this, "ddlb_dcf", Rect{805, 345, 403, 301});
  ddlb_dcf->addItem("1-TAVO 2.0");
  // Hidden yet fully wired: it has items, a tab stop and a selection handler, so any code that
  // shows it brings it into use.
  ddlb_dcf->addItem("2-TAVO2009");
  ddlb_dcf->setVisible(false);
  st_11 = label(this, "st_11", "Connect string", 2103, 93, 471);
  sle_cntstr = new rt::SingleLineEdit(this, "sle_cntstr", Rect{2103, 157, 471, 77},
                                      rt::SingleLineEdit::DisplayOnly);
  ddlb_yr = new rt::DropDownListBox(this, "ddlb_yr", Rect{74, 157, 357, 561});
  st_10 = label(this, "st_10", "TAVO &Years", 74, 93, 357);
  st_3 = label(this, "st_3", "Selected district", 1541, 101, 544);
  st_9 = label(this, "st_9", "Rows read", 74, 1357, 284);
  st_8 = label(this, "st_8", "Error in rows", 805, 1357, 284);
  st_7 = label(this, "st_7", "Rows written", 439, 1357, 284);
  st_6 = label(this, "st_6", "Total rows", 1171, 1357, 284);
  st_5 = label(this, "st_5", "Time in sec.", 1537, 1357, 284);
  st_1 = label(this, "st_1", "Transfer Status", 1847, 465, 600);
  lb_yr = new rt::ListBox(this, "lb_yr", Rect{449, 157, 325, 305});
  st_date = label(this, "st_date", "Date of transfer", 74, 325, 357);
  st_existyear = label(this, "st_existyear", "TAVO@S Years", 439, 93, 325);
  st_totrows = counter(this, "st_totrows", Rect{1171, 1413, 284, 77});
  sle_date = new rt::SingleLineEdit(this, "sle_date", Rect{74, 381, 357, 77},
                                    rt::SingleLineEdit::DisplayOnly);
  sle_distcd = new rt::SingleLineEdit(this, "sle_distcd", Rect{563, 449, 449, 93},
                                      rt::SingleLineEdit::DisplayOnly);
  sle_distcd->setVisible(false);
  sle_distcd->setEnabled(false);
  sle_dist = new rt::SingleLineEdit(this, "sle_dist", Rect{1271, 157, 814, 77},
                                    rt::SingleLineEdit::DisplayOnly);
  st_dest = label(this, "st_dest", "TAVO@S user", 2593, 93, 462);
  st_src = label(this, "st_src", "TAVO user", 791, 93, 462);
  sle_dest = new rt::SingleLineEdit(this, "sle_dest", Rect{2593, 157, 462, 77},
                                    rt::SingleLineEdit::DisplayOnly);
  sle_src = new rt::SingleLineEdit(this, "sle_src", Rect{791, 157, 462, 77},
                                   rt::SingleLineEdit::DisplayOnly);
  dw_error = new rt::DataWindow(this, "dw_error", Rect{74, 661, 1756, 657});
  lb_msg = new rt::ListBox(this, "lb_msg", Rect{1660, 385, 503, 549});
  lb_msg->setVisible(false);
  st_time = counter(this, "st_time", Rect{1537, 1413, 284, 77});
  st_error = counter(this, "st_error", Rect{805, 1413, 284, 77});
  st_written = counter(this, "st_written", Rect{439, 1413, 284, 77});
  st_read = counter(this, "st_read", Rect{74, 1413, 284, 77});
  cb_create = new rt::CommandButton(this, "cb_create", "&Transfer", Rect{74, 1705, 394, 109}, true);
  st_mess = new rt::StaticText(this, "st_mess", "", Rect{74, 517, 1756, 81}, true);
  st_mess->setEnabled(false);
  cb_close = new rt::CommandButton(this, "cb_close", "&Close", Rect{1436, 1705, 394, 109});
  r_1 = new rt::RectangleShape(this, "r_1", Rect{151, 1609, 165, 145});
  r_2 = new rt::RectangleShape(this, "r_2", Rect{302, 1609, 165, 145});
  r_1->setLineColor(Qt::white);
  r_2->setLineColor(Qt::white);
  gb_1 = new rt::GroupBox(this, "gb_1", "Include these items in transfer", Rect{791, 237, 2259, 229});
  lb_1 = new rt::ListBox(this, "lb_1", Rect{1847, 517, 1198, 1293});
  // Kept on at all times, so that the visible height of the list does not jump when the first long
  // line arrives.
  lb_1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  followNewLines(lb_1);
  p_1 = new rt::Picture(this, "p_1", rt::settings::path("Bitmap"), Rect{0, 1221, 3191, 665});

  st_10->setBuddy(ddlb_yr);
  // Brought to the top.
  cb_xportdw->raise();
  st_6a->raise();
  cb_viewlog->raise();
  lb_1->raise();

  setTabStops({ddlb_yr, ddlb_dcf, cb_create, cb_xportdw, cb_transferpopul, cb_viewlog, cb_close,
               sle_distcd, lb_msg});

  // onOpen posts the first of these by name, so the string is the link between them: renaming an
  // event means changing whoever posts or triggers it.
  declareEvent("ue_postopen", [this] { ue_postopen(); });
  declareEvent("ue_transfer", [this] { ue_transfer(); });
  declareEvent("ue_connect", [this] { ue_connect(); });
  // Both declared functions ignore the arguments passed to them and widen their result to long
  // long for rt::Arg.
  declareFunction("wf_update_codes", [this](const std::vector<rt::Arg>&) -> rt::Arg {
    return static_cast<long long>(wf_update_codes());
  });
  declareFunction("wf_checkcompiled", [this](const std::vector<rt::Arg>&) -> rt::Arg {
    return static_cast<long long>(wf_checkcompiled());
  });
  cb_xportdw->onClicked([this] { cb_xportdw_clicked(); });
  cb_transferpopul->onClicked([this] { cb_transferpopul_clicked(); });
  cb_viewlog->onClicked([this] { cb_viewlog_clicked(); });
  cb_create->onClicked([this] { cb_create_clicked(); });
  cb_close->onClicked([this] { cb_close_clicked(); });
  ddlb_dcf->onSelectionChanged([this](int i) { ddlb_dcf_selectionchanged(i); });
  ddlb_yr->onSelectionChanged([this](int i) { ddlb_yr_selectionchanged(i); });
}

void w_transfer::onOpen() {
  // Opened by name without the district match, there is no source to read.
  if (const QString why = velka::missingConnection(velka::Needs::VelkaAndSource); !why.isEmpty()) {
    velka::message("Transfer data", why);
    // Leaving here also skips the posted event, so this method does not start ue_postopen unless
    // both connections are present.
    closeWindow();
    return;
  }
  rt::app().call("f_center_screen", {static_cast<rt::Window*>(this)});
  setTitle("Transfer data from TAVO to TAVO@S / VELKA2010");
  st_6a->setText(velka::g().sdatemodified);
  // Hidden at opening although the constructor wires its click like those of the other buttons.
  cb_transferpopul->setVisible(false);

  // Remember where the district match connected the source.
  rememberSource();
  // Posted last, after source_ has been filled, so that ue_postopen finds the settings in place.
  postEvent("Ue_PostOpen");
}

// With no source transaction, source_ simply keeps what it held before.
void w_transfer::rememberSource() {
  if (const auto& s = velka::g().tran_sorcl) {
    // Filled by position, so the order here must follow the declaration of source_'s type; adding
    // or moving a field there means changing this list too.
    source_ = {s->DBMS,   s->ServerName, s->LogID,  s->LogPass,
               s->UserID, s->Database,   s->DBParm, s->identity()};
  }
}

// w_map does not disconnect the source on Proceed, so its transaction is given up here, after the
// log has been closed.
void w_transfer::onClose() {
  closeLog();
  velka::dropSourceTransaction();
}

// The controls stay the window's own and the callbacks capture this, so the returned object must
// not be used once the window is gone.
velka::StepWindow w_transfer::stepWindow() {
  velka::StepWindow w;
  w.window = this;
  w.st_totrows = st_totrows;
  w.st_read = st_read;
  w.st_written = st_written;
  w.st_mess = st_mess;
  w.dw_error = dw_error;
  w.lb_1 = lb_1;
  // Read when the object is built, so t_year has to be set before stepWindow is called.
  w.year = t_year;
  // ilfilenum is looked up through this for each line written, so a log opened after this call is
  // still the one that receives the lines.
  w.log = [this](const QString& line) { rt::files::writeLine(ilfilenum, line); };
  w.check = [this](const QString& name, int status, long long rows) {
    wf_check(name, status, rows);
  };
  // Given as callbacks, so a step can have tables created or a failed table noted by the window
  // without naming the window's own methods.
  w.createTables = [this] { wf_create_tables_new(); };
  w.failed = [this](const QString& table) { noteFailure(table); };
  return w;
}

}  // namespace dataload
