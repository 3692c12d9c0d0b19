#pragma once
// w_compile, "Compilation": the modal window from which the operator
// compiles the aggregate report tables of one academic year, at school level
// (ue_compile_school) or village level (ue_compile_village), both in
// w_compile_runs.cpp.
//
// Opening: with the number 1 as open parameter the school run starts by
// itself once the window is prepared, but only when Proceed is enabled (the
// years and the state code were read). A year text in the message object's
// text parameter, given together with the number 1, is the year that run
// compiles (the re-compilation window passes the year it marked); without
// one, the newest year. The window consumes both parameters, so a later
// plain open never starts a run.
//
// No run starts without the state code (VELKA_CYCLE holding one StatCd):
// Proceed stays disabled, whichever year is chosen, and a run triggered by
// name refuses with a message.
//
// A run disables Proceed and Close while it works and enables them again
// however it ends (a builder's exception or a database error included); it
// cannot be started a second time while it works. The window repaints after
// every builder.

#include <QElapsedTimer>

#include "runtime/controls.h"
#include "runtime/window.h"

namespace rollup {

class w_compile : public rt::Window {
  Q_OBJECT
 public:
  w_compile();

  // Controls, in creation order.
  rt::StaticText* st_dist;
  rt::StaticText* r_percent_done;
  rt::RectangleShape* r_2;
  rt::RadioButton* rb_village;
  rt::RadioButton* rb_sch;
  rt::CommandButton* cb_3;
  rt::CommandButton* cb_2;
  rt::ListBox* lb_process;
  rt::ListBox* lb_year;
  rt::StaticText* st_percent;
  rt::StaticText* st_1;
  rt::CommandButton* cb_close;
  rt::CommandButton* cb_proceed;
  rt::GroupBox* gb_3;
  rt::GroupBox* gb_2;
  rt::GroupBox* gb_1;
  rt::RectangleShape* r_percent_done2;
  rt::SingleLineEdit* r_1;

  long i_ltotal = 0;
  long i_lcurrent = 0;
  bool sb_interrupt = false;

  void ue_postopen();
  // The runs (w_compile_runs.cpp). Each takes the year selected in lb_year.
  void ue_compile_school();
  void ue_compile_village();

  void wf_settotal(long a) { i_ltotal = a; }
  // Advances the progress by `a_lincrement` units of i_ltotal: the
  // truncated percentage ("6%"), the bar at the fraction of 1500 units;
  // beyond 100 % "100 %" and the bar at the track's width. A total of 0
  // leaves the display as it is.
  void wf_updatedisplay(long a_lincrement);
  int wf_update_keys(const QString&) { return 1; }

  // Whether a run is working.
  bool running() const { return running_; }
  // Asked by the education-cycle window's Cancel: the window closes itself
  // as soon as the cycle window has closed.
  void wf_cancel() { cancelled_ = true; }

 protected:
  void onOpen() override;

 private:
  friend struct RunScope;
  void cb_proceed_clicked();
  void lb_year_selectionchanged();
  // Paints the progress track empty and resets the list and counters.
  void startDisplay();
  // The bar's width in window units.
  void setBarWidth(int units);
  // Shows the progress and the list at once, while the run goes on.
  void refresh();
  // "Total Time Elapsed : 12.3 Secs" for the run timed by `clock`.
  static QString elapsedText(const QElapsedTimer& clock);

  // Whether a run may start: the state code was read.
  bool mayRun(const QString& title);

  bool running_ = false;
  bool stateKnown_ = false;  // the state code was read when the window opened
  bool cancelled_ = false;
  bool autoStart_ = false;
  QString startYear_;
};

}  // namespace rollup
