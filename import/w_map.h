#pragma once
// w_map, "Transfer data pre-requisite - district name validation": the modal
// window in which the operator prepares one transfer. Its run (ue_postevent,
// w_map_run.cpp) connects the district's source, rebuilds the district list
// in it, reads the source's district and state and matches them against the
// state's lists; the handlers here let the operator pick a corrected
// district name or a group, save them and proceed to the transfer window.

#include "runtime/controls.h"
#include "runtime/window.h"

namespace dataload {

class w_map : public rt::Window {
  Q_OBJECT
 public:
  w_map();

  // Controls, in creation order.
  rt::RadioButton* rb_db;
  rt::RadioButton* rb_oracle;
  rt::DropDownListBox* ddlb_phase;
  rt::StaticText* st_6;
  rt::StaticText* st_distlist;
  rt::StaticText* st_5;
  rt::CommandButton* cb_save;
  rt::DropDownListBox* ddlb_distlist;
  rt::SingleLineEdit* sle_newdistname;
  rt::SingleLineEdit* sle_statcd;
  rt::StaticText* st_4;
  rt::SingleLineEdit* sle_distcd;
  rt::StaticText* st_3;
  rt::StaticText* st_2;
  rt::SingleLineEdit* sle_statname;
  rt::StaticText* st_1;
  rt::SingleLineEdit* sle_distname;
  rt::StaticText* st_mess;
  rt::CommandButton* cb_back;
  rt::CommandButton* cb_next;
  rt::GroupBox* gb_2;
  rt::GroupBox* gb_1;
  rt::SingleLineEdit* sle_phase;
  rt::Picture* p_1;

  // The matching run (w_map_run.cpp).
  void ue_postevent();
  // Fills ddlb_distlist with the names of the state's districts.
  void wf_dmlist();
  void wf_reselect();
  // Upgrades an older source schema (source_distlist.cpp).
  void wf_alter_db();

 protected:
  void onOpen() override;

 private:
  void rb_db_clicked();
  void rb_oracle_clicked();
  void ddlb_distlist_selectionchanged(int index);
  void ddlb_phase_selectionchanged(int index);
  void cb_save_clicked();
  void cb_back_clicked();
  void cb_next_clicked();
  // Fills ddlb_phase with every group of VELKA_DISTPHASE.
  void fillPhases(const QString& fetchFailureText);
};

}  // namespace dataload
