#pragma once
// w_missreport, "Data status": the status report selector. The operator
// chooses the database (VELKA, or the district's TAVO source), a report and
// a year (or every year for the transfer log) and presses Show, which opens
// w_report with the report number and the year:
//   TAVO:  incomplete records 1, import status 2 (after the rebuild)
//   VELKA: incomplete records 3, transfer status 4, transfer log of all
//          years 5 or of the year 6, districts having data 9.
//
// Opening signs on to a district source through w_user. The TAVO option is
// enabled only when that dialog left tran_sorcl connected as the chosen
// user; the selector keeps that connection as its own (a cancel connects
// nothing), its TAVO reports read it even when another district has signed
// on elsewhere since, and it lets go of it when it closes, however it is
// closed (the connection ends unless an open report still shows its data).
//
// The import-status rebuild replaces the year's VELKA_IMPORTSTATUS rows in
// one unit of work on tran_orcl: the delete and f_importstatus's rows are
// committed together when f_importstatus succeeded, and rolled back
// otherwise, so a failed rebuild leaves the year's rows as they were.

#include <memory>

#include <QButtonGroup>

#include "runtime/controls.h"
#include "runtime/db/transaction.h"
#include "runtime/window.h"

namespace statusview {

class w_missreport : public rt::Window {
  Q_OBJECT
 public:
  w_missreport();

  rt::RadioButton* rb_list;
  rt::RadioButton* rb_tlog;
  rt::StaticText* st_mess;
  rt::GroupBox* gb_3;
  rt::GroupBox* gb_4;
  rt::GroupBox* gb_1;
  rt::GroupBox* gb_5;
  rt::StaticText* st_2;
  rt::StaticText* st_1a;
  rt::CommandButton* cb_close;
  rt::CommandButton* cb_show;
  rt::RadioButton* rb_velka;
  rt::RadioButton* rb_tavo;
  rt::RadioButton* rb_incomplete;
  rt::RadioButton* rb_status;
  rt::DropDownListBox* ddlb_yr;
  rt::CheckBox* cbx_allyr;
  rt::Picture* p_1;

  void ue_postopen();
  // The database option: loads its years (VELKA or the source's).
  void chooseDatabase(bool tavo);
  void cb_show_clicked();
  // The import-status rebuild of `year`; opens report 2 when it succeeded.
  void rebuildImportStatus(const QString& year);
  void cb_close_clicked();

 protected:
  void onOpen() override;
  void onClose() override;

 private:
  void openReport(int number, const QString& year);
  // Loads the years into ddlb_yr; false after a message.
  bool loadYears(bool tavo, bool quietWhenEmpty);
  void yearState();

  QButtonGroup* databases_;
  QButtonGroup* reports_;
  // The source connection the sign-on of this window made.
  std::shared_ptr<rt::db::Transaction> source_;
};

}  // namespace statusview
