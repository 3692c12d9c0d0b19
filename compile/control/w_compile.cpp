/*
 * Lets the user pick a year and a level of data, starts the matching compilation and shows its
 * progress. Opening runs in two stages: onOpen takes over the open parameters with Proceed
 * disabled, then the posted ue_postopen fills the year list, reads the state code into the shared
 * globals and decides whether Proceed may be used. Proceed triggers the school or the village
 * event, and wf_updatedisplay turns the work reported against i_ltotal into a percentage and a bar
 * width. running_ blocks a second start and stateKnown_ blocks a start without a state code.
 */
#include "compile/control/w_compile.h"

#include "compile/control/enrolment_view.h"
#include "runtime/app.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace rollup {

using rt::db::Cursor;
using rt::db::Transaction;

namespace {
constexpr int kTrackWidth = 1454;
// Bar units for a fraction of 1, so a quarter of the work draws 375 units.
constexpr int kScale = 1500;
}  // namespace

w_compile::w_compile() : rt::Window("w_compile", rt::WindowKind::Response) {
  setTitle("Compilation");
  setControlMenu(false);
  setBackground(QColor(192, 192, 192));
  setUnitGeometry(0, 0, 1640, 1640);

  using rt::Rect;
  st_dist = new rt::StaticText(this, "st_dist", "Total Districts :", Rect{73, 32, 900, 64});
  r_percent_done = new rt::StaticText(this, "r_percent_done", "", Rect{73, 1260, 42, 76}, true);
  r_percent_done->setAutoFillBackground(true);
  r_percent_done->setStyleSheet("background-color: navy; border: 1px solid navy;");
  r_2 = new rt::RectangleShape(this, "r_2", Rect{73, 1260, kTrackWidth, 76});
  rb_village = new rt::RadioButton(this, "rb_village", "&Village data", Rect{800, 380, 600, 72});
  rb_sch = new rt::RadioButton(this, "rb_sch", "&School data", Rect{800, 250, 600, 72}, true);
  cb_3 = new rt::CommandButton(this, "cb_3", "Start", Rect{600, 1420, 250, 100});
  cb_3->setVisible(false);
  cb_2 = new rt::CommandButton(this, "cb_2", "Stop", Rect{880, 1420, 250, 100});
  cb_2->setVisible(false);
  lb_process = new rt::ListBox(this, "lb_process", Rect{100, 720, 1400, 360});
  lb_process->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  lb_process->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  lb_year = new rt::ListBox(this, "lb_year", Rect{100, 200, 520, 380});
  lb_year->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  st_percent = new rt::StaticText(this, "st_percent", "", Rect{73, 1348, 400, 64});
  QFont bold = st_percent->font();
  bold.setBold(true);
  st_percent->setFont(bold);
  st_1 = new rt::StaticText(this, "st_1", "", Rect{100, 1096, 1400, 64});
  cb_close = new rt::CommandButton(this, "cb_close", "&Close", Rect{1184, 1420, 343, 100});
  cb_proceed = new rt::CommandButton(this, "cb_proceed", "Proceed", Rect{73, 1420, 343, 100}, true);
  gb_3 = new rt::GroupBox(this, "gb_3", "Select level", Rect{700, 130, 827, 480});
  gb_2 = new rt::GroupBox(this, "gb_2", "Select &year", Rect{73, 130, 580, 480});
  gb_1 = new rt::GroupBox(this, "gb_1", "Data compiled for...", Rect{73, 640, 1454, 540});
  r_percent_done2 = new rt::RectangleShape(this, "r_percent_done2", Rect{73, 1260, 9, 76});
  r_1 = new rt::SingleLineEdit(this, "r_1", Rect{73, 1260, kTrackWidth, 76},
                               rt::SingleLineEdit::DisplayOnly);
  r_1->setFocusPolicy(Qt::NoFocus);
  // The track's background lies under the bar and its frame.
  r_1->lower();
  // The group boxes are created after the controls they surround and would cover them. Each
  // lower() call goes beneath the one before, so the boxes also end up under r_1.
  gb_1->lower();
  gb_2->lower();
  gb_3->lower();
  // The frame is raised first and the bar second, which leaves the moving bar on top of its frame.
  r_2->raise();
  r_percent_done->raise();

  for (rt::StaticText* s : {st_dist, st_1, st_percent}) {
    QPalette p = s->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 0, 128));
    s->setPalette(p);
  }
  setTabStops({lb_year, rb_sch, rb_village, cb_proceed, cb_close});

  // The names registered here are the ones postEvent and triggerEvent use in this class, so a
  // renamed event must be changed in both places.
  declareEvent("ue_postopen", [this] { ue_postopen(); });
  declareEvent("ue_compile_school", [this] { ue_compile_school(); });
  declareEvent("ue_compile_village", [this] { ue_compile_village(); });
  declareFunction("wf_settotal", [this](const std::vector<rt::Arg>& a) -> rt::Arg {
    wf_settotal(static_cast<long>(rt::argInt(a, 0)));
    return {};
  });
  declareFunction("wf_updatedisplay", [this](const std::vector<rt::Arg>& a) -> rt::Arg {
    wf_updatedisplay(static_cast<long>(rt::argInt(a, 0)));
    return {};
  });
  // Returns the SQL code of the view's creation. It does not test tran_orcl, so the transaction
  // must exist before the call.
  declareFunction("w_create_view", [](const std::vector<rt::Arg>&) -> rt::Arg {
    return static_cast<long long>(recreateEnrolmentView(*velka::g().tran_orcl));
  });
  declareFunction("wf_update_keys", [this](const std::vector<rt::Arg>& a) -> rt::Arg {
    return static_cast<long long>(wf_update_keys(rt::argText(a, 0)));
  });
  declareFunction("wf_cancel", [this](const std::vector<rt::Arg>&) -> rt::Arg {
    wf_cancel();
    return {};
  });
  cb_proceed->onClicked([this] { cb_proceed_clicked(); });
  cb_close->onClicked([this] { closeWindow(); });
  lb_year->onSelectionChanged([this](int) { lb_year_selectionchanged(); });
}

void w_compile::onOpen() {
  rt::app().call("f_center_screen", {static_cast<rt::Window*>(this)});
  cb_proceed->setEnabled(false);
  // The open parameters are consumed here, so that a later plain open of the
  // window (which leaves the message object as it was) never starts a run.
  rt::Message& m = rt::app().message();
  // A DoubleParm of 1 asks for an automatic run, with the wanted year in StringParm. With another
  // value StringParm is left untouched for whoever else reads it.
  autoStart_ = m.DoubleParm == 1;
  startYear_ = autoStart_ ? m.StringParm.trimmed() : QString();
  m.DoubleParm = 0;
  if (autoStart_) m.StringParm.clear();
  postEvent("ue_postopen");
}

// Proceed stays disabled on the early returns for a missing connection or an empty year list,
// which also rules out an automatic start.
void w_compile::ue_postopen() {
  auto& g = velka::g();
  if (!g.tran_orcl || !g.tran_orcl->isConnected()) return;
  Transaction& t = *g.tran_orcl;
  setBarWidth(0);

  // Newest first, so that position 1 of the list is the latest year.
  Cursor years(t, "SELECT DISTINCT Ac_Year FROM VELKA_KEYVAR ORDER BY Ac_Year DESC");
  years.open();
  QString year;
  while (years.fetch({year}) == 0) lb_year->addItem(year);
  years.close();
  if (lb_year->totalItems() == 0) {
    velka::message(" -  Report compilation", "Academic years not available.");
    return;
  }
  // List positions count from 1. No requested year, or one that is not in the list, falls back to
  // position 1, the latest year.
  int chosen = startYear_.isEmpty() ? -1 : lb_year->findItem(startYear_);
  if (chosen < 1) chosen = 1;
  lb_year->selectItem(chosen);
  // Enabled only provisionally: the state code check below can take it back.
  cb_proceed->setEnabled(true);
  const QString selected = lb_year->selectedItem();

  // Every statement of a run is limited to the state's codes: without one
  // code the pattern would be "%" and reach another state's rows, so no run
  // can start (a year chosen later does not enable Proceed either).
  QString state;
  // Code 0 means a row was read and 100 that there was none. A blank code counts as none, and
  // other codes are reported with the database's own text.
  const int found = t.selectInto("SELECT DISTINCT StatCd FROM VELKA_CYCLE", {}, {state});
  stateKnown_ = found == 0 && !state.trimmed().isEmpty();
  if (!stateKnown_) {
    const QString reason = found == 0 || found == 100
                               ? QString("the education cycle table holds no state code")
                               : t.SQLErrText;
    state.clear();
    rt::messageBox(g.gmodname + " -  verification error",
                   "Error in retreving distinct state code - " + reason, rt::Icon::StopSign);
    cb_proceed->setEnabled(false);
  }
  g.gstatcd = state;

  long districts = 0;
  // Counts the state's districts whose InitYear is not later than the selected year.
  t.selectInto("SELECT Count(*) FROM VELKA_DISTRICT WHERE DistCd LIKE ? AND InitYear <= ?",
               {state + "%", selected}, {districts});
  st_dist->setText("Total districts : " + QString::number(districts));

  long inconsistent = 0;
  // Limits of 5 and 8 pass, while 3 and 8 are counted as inconsistent. A null limit compares as
  // unknown and does not make a row count by itself.
  t.selectInto("SELECT Count(*) FROM VELKA_DISTRICT WHERE PrLimit NOT IN (4, 5) OR "
               "UprLimit NOT IN (7, 8)",
               {}, {inconsistent});
  if (inconsistent > 0) {
    velka::message(" - State Education Cycle", "There exists inconsistent values for Education cycle");
    rt::app().open("w_cycle");
    // The window may have been closed or the work cancelled while w_cycle was open; both must end
    // here, before the automatic start below.
    if (isClosing()) return;
    if (cancelled_) {
      closeWindow();
      return;
    }
  }

  // Only a window that is ready to compile starts a run of its own.
  if (autoStart_ && cb_proceed->isEnabled()) cb_proceed->press();
}

void w_compile::cb_proceed_clicked() {
  // A click during a run is ignored, so two compilations never overlap in this window.
  if (running_) return;
  if (rb_sch->isChecked()) triggerEvent("ue_compile_school");
  // The school event can leave the window closing, and a village run must not start on it then.
  if (isClosing()) return;
  if (rb_village->isChecked()) triggerEvent("ue_compile_village");
}

void w_compile::lb_year_selectionchanged() {
  // During a run the selection handler leaves the button, the status text and the process list
  // alone, as they belong to that run.
  if (running_) return;
  cb_proceed->setEnabled(stateKnown_);
  st_1->setText("");
  lb_process->resetItems();
}

void w_compile::wf_updatedisplay(long a_lincrement) {
  // Added before the test for a total, so work reported while i_ltotal is still 0 is kept and
  // shows up once a total is set. The test itself prevents a division by zero.
  i_lcurrent += a_lincrement;
  if (i_ltotal == 0) return;
  const double fraction = static_cast<double>(i_lcurrent) / static_cast<double>(i_ltotal);
  if (fraction * 100 <= 100) {
    // Both casts cut off the decimals: 1 of 8 gives 12.5, shown as 12%, and a bar of 187 units.
    st_percent->setText(QString::number(static_cast<long>(fraction * 100)) + "%");
    setBarWidth(static_cast<int>(fraction * kScale));
  } else {
    // More work reported than the total announced: the text stays at 100 and the bar fills exactly
    // the track.
    st_percent->setText("100 %");
    setBarWidth(kTrackWidth);
  }
}

void w_compile::setBarWidth(int units) {
  // Position and height are read back from the bar, so only its width changes.
  rt::Rect r = rt::unitGeometry(r_percent_done);
  r.w = units;
  rt::place(r_percent_done, r);
  // A width of 0 still shows the border's pixel: the empty bar is hidden.
  r_percent_done->setVisible(units > 0);
}

}  // namespace rollup
