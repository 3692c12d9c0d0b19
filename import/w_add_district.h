#pragma once
// w_add_district, "Add district/group": the modal window in which the state
// office keeps its district list (VELKA_DISTLIST) and its district groups
// (VELKA_DISTPHASE). It opens on the state's districts with a new row whose
// code is proposed (the state code and the next serial); the button
// switches to the groups and back. The grid's DataWindow objects
// (dw_distlist, dw_phase and the drop-down dw_phaseonly) are data, in
// w_add_district_objects.cpp.
//
// Save writes the grid by key through tran_orcl, then commits; a write the
// database refuses is rolled back, reported with the database's reasons,
// and the operator's rows and changes stay in the grid.

#include "runtime/controls.h"
#include "runtime/datawindow/datawindow.h"
#include "runtime/window.h"

namespace dataload {

// Registers the window's DataWindow objects (w_add_district_objects.cpp).
void registerDistrictObjects();

class w_add_district : public rt::Window {
  Q_OBJECT
 public:
  w_add_district();

  // Controls, in creation order.
  rt::SingleLineEdit* sle_state;
  rt::StaticText* st_state;
  rt::StaticText* st_2;
  rt::StaticText* st_1a;
  rt::CommandButton* cb_addphase;
  rt::StaticText* st_reccnt;
  rt::CommandButton* cb_close;
  rt::dw::DataWindow* dw_initial;
  rt::CommandButton* cb_save;
  rt::GroupBox* gb_1;
  rt::Picture* p_1;

  // Instance variables. distcd_retrieve is null (isNull()) at the start of
  // each district list set-up.
  QString distcd_retrieve;
  long lrow_id = 0;

  // User events.
  void ue_postopen();
  void ue_save();
  // Window functions of the interface; nothing calls them.
  int wf_retrieve_village(const QString& blkcd);
  int wf_init(const QString& tcode, const QString& tcname, const QString& tyear);
  int wf_save_district();

  // Handlers.
  void cb_save_clicked();
  void cb_addphase_clicked();
  void cb_close_clicked();

 protected:
  void onOpen() override;

 private:
  // Proposes the new district's code and group (the end of the set-up).
  void proposeNextCode();
  // Appends the empty row for a new entry and makes it current.
  void appendNewRow(const QString& column);
  // Writes the grid, then commits; on a refusal rolls back and reports.
  bool saveGrid(const QString& operation, const QString& text);
};

}  // namespace dataload
