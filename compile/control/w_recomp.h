#pragma once
// w_recomp, "Recomplie Data": the modal window in which the operator marks
// the school data of one academic year for compilation again, for all
// districts or for districts picked from a list, and compiles that year at
// once.
//
// Recompile, once confirmed, sets CheckBit 0 on the year's key rows (all of
// them, or those of each picked district) and Data_Modified 1 on every
// process row of the year, all in one transaction: a refused update shows
// the database's reason, changes nothing and compiles nothing. Marked and
// committed, it opens w_compile with the number 1 and the marked year, which
// compiles that year, and closes itself when w_compile has closed.

#include "runtime/controls.h"
#include "runtime/window.h"

namespace rollup {

class w_recomp : public rt::Window {
  Q_OBJECT
 public:
  w_recomp();

  // Controls, in creation order.
  rt::StaticText* st_totalsel;
  rt::CommandButton* cb_remove;
  rt::CommandButton* cb_selected;
  rt::ListBox* lb_selected;
  rt::ListBox* lb_all;
  rt::GroupBox* gb_3;
  rt::CommandButton* cb_2;
  rt::CommandButton* cb_update;
  rt::DropDownListBox* ddlb_year;
  rt::RadioButton* rb_all;
  rt::RadioButton* rb_selected;
  rt::GroupBox* gb_2;
  rt::GroupBox* gb_1;

  QString iac_year;

  void ue_postopen();

 protected:
  void onOpen() override;

 private:
  void rb_all_clicked();
  void rb_selected_clicked();
  void pick();
  void putBack();
  void cb_update_clicked();
  // The key rows of iac_year; -1 when the count fails (after its message).
  long schoolRows(const QString& operation);
  void showTotal();
  // Marks the year (CheckBit 0, Data_Modified 1) and commits: 0, or the
  // failing SQL code after the rollback.
  int mark();
};

}  // namespace rollup
