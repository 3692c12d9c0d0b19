#pragma once
// w_transfer, "Transfer data from TAVO to TAVO@S / VELKA2010": the modal
// window from which one district's data of one academic year is moved from
// the source (tran_sorcl) into the VELKA database (tran_orcl).
//
// Its controls and instance variables are the working state of everything
// that runs inside it: the set-up (w_transfer_setup.cpp), the driver and the
// log file (w_transfer_driver.cpp), the status and log rows and the
// population table (w_transfer_rows.cpp), the commands
// (w_transfer_commands.cpp) and the table-group routines (routines_*.cpp).

#include <set>

#include <QElapsedTimer>

#include "runtime/controls.h"
#include "runtime/datawindow.h"
#include "runtime/window.h"
#include "shared/pipeline_step.h"

namespace dataload {

class w_transfer : public rt::Window {
  Q_OBJECT
 public:
  w_transfer();

  // Controls, in creation order.
  rt::CheckBox* cbx_shutdown;
  rt::CheckBox* cbx_attendance;
  rt::CheckBox* cbx_enragebycaste;
  rt::CommandButton* cb_xportdw;
  rt::StaticText* st_6a;
  rt::CheckBox* cbx_vardef;
  rt::CheckBox* cbx_supvarpage;
  rt::CommandButton* cb_transferpopul;
  rt::CheckBox* cbx_populall;
  rt::StaticText* st_2;
  rt::StaticText* st_logfile;
  rt::CheckBox* cbx_sup;
  rt::CommandButton* cb_viewlog;
  rt::CheckBox* cbx_import;
  rt::StaticText* st_12;
  rt::DropDownListBox* ddlb_dcf;
  rt::StaticText* st_11;
  rt::SingleLineEdit* sle_cntstr;
  rt::DropDownListBox* ddlb_yr;
  rt::StaticText* st_10;
  rt::StaticText* st_3;
  rt::StaticText* st_9;
  rt::StaticText* st_8;
  rt::StaticText* st_7;
  rt::StaticText* st_6;
  rt::StaticText* st_5;
  rt::StaticText* st_1;
  rt::ListBox* lb_yr;
  rt::StaticText* st_date;
  rt::StaticText* st_existyear;
  rt::StaticText* st_totrows;
  rt::SingleLineEdit* sle_date;
  rt::SingleLineEdit* sle_distcd;
  rt::SingleLineEdit* sle_dist;
  rt::StaticText* st_dest;
  rt::StaticText* st_src;
  rt::SingleLineEdit* sle_dest;
  rt::SingleLineEdit* sle_src;
  rt::DataWindow* dw_error;
  rt::ListBox* lb_msg;
  rt::StaticText* st_time;
  rt::StaticText* st_error;
  rt::StaticText* st_written;
  rt::StaticText* st_read;
  rt::CommandButton* cb_create;
  rt::StaticText* st_mess;
  rt::CommandButton* cb_close;
  rt::RectangleShape* r_1;
  rt::RectangleShape* r_2;
  rt::GroupBox* gb_1;
  rt::ListBox* lb_1;
  rt::Picture* p_1;

  // Instance variables.
  QString t_year;
  int ilfilenum = 0;
  QString isfilename;
  QString title_text;

  // User events and window functions, in the order the window declares them.
  void ue_postopen();
  void wf_pipeerror(int err_val, const QString& err_object);
  int wf_transfer_codes();
  int wf_transfer_school();
  int wf_transfer_village();
  void wf_check(const QString& atbl_name, int astatus, long long arows);
  void wf_transferlog(int aentity, int astatus);
  // The number of master code lists that failed (0: every list arrived).
  int wf_transfer_masteritems();
  void wf_create_tables_new();
  int wf_transfer_school_1();
  // The pipelines a run starts when every start succeeds (its total,
  // totpipe), with the codes or without them; and those of each group.
  long wf_planned_pipelines(bool codes);
  long wf_planned_codes();
  long wf_planned_school();
  long wf_planned_school_1();
  long wf_planned_village();

  // Raised or called by name by the host (w_transfer_events.cpp).
  // ue_transfer: the second driver (codes, school and village data, the
  //   process status rows of the year); it refuses to run without the
  //   year, the district's VELKA code and the date of transfer, and with a
  //   source that does not hold exactly that district.
  // ue_connect: makes tran_sorcl the source login guser: the connection
  //   the source-user window left when there is one, else a new one
  //   without a password (which the server may refuse: none is kept).
  void ue_transfer();
  void ue_connect();
  // Puts the district's code (found in VELKA_DISTLIST by the source's
  // district name) in front of the VELKA block and village codes that equal
  // a district-relative code of the source, and sets it in VELKA_DISTRICT;
  // commits. 0 done; 1 nothing changed (no district name or code, a source
  // cursor that does not open, or a refused update, after a message).
  int wf_update_codes();
  // 1 when a source table of the year chosen in ddlb_yr holds a row its
  // ChkBit flags (0 in the master table, 1 in the others), 0 when none
  // does, -1 when a count of a table the source has fails.
  int wf_checkcompiled();

  // The texts of the pipeline start codes (empty for a code without one).
  static QString pipeErrorText(int code);
  // The log file's path for a district name and the day of the run; the
  // name is one file-name component inside the log folder whatever it holds.
  static QString logFileName(const QString& district, const QDate& day);

  // The window's parts as the pipeline steps report into them.
  velka::StepWindow stepWindow();
  // The school routine's population table at block, village and habitation
  // level, which the population command runs on its own as well.
  static const velka::Step& populationAllStep();

  // Handlers (public so that the routines and tests reach them by name).
  void cb_create_clicked();
  void cb_close_clicked();
  void cb_xportdw_clicked();
  void cb_viewlog_clicked();
  void cb_transferpopul_clicked();
  void ddlb_dcf_selectionchanged(int index);
  void ddlb_yr_selectionchanged(int index);

 protected:
  void onOpen() override;
  void onClose() override;

 private:
  // The outcome of the run in progress: which tables failed.
  struct RunOutcome {
    std::set<QString> failedChecks;  // status rows that must stay failed
    int failedTables = 0;
    bool groupIncomplete = false;    // the group in progress lost a table
    QStringList notReached;          // later transfers that could not run
    bool complete() const { return failedTables == 0 && notReached.isEmpty(); }
  };
  void noteFailure(const QString& table);
  void showElapsed(const QElapsedTimer& clock);
  // Takes the profile of tran_sorcl as the district's source.
  void rememberSource();
  // Reconnects the district's source when tran_sorcl no longer reaches it.
  bool ensureSource();
  // Whether the source holds exactly one district, the one matched in VELKA
  // (sle_distcd); otherwise says why (nothing may be written then).
  bool sourceIsTheDistrict();
  void closeLog();

  RunOutcome run_;
  // The source's profile as the district match connected it, and where it
  // led, so that a later run reconnects the source rather than read
  // whatever tran_sorcl holds by then.
  struct SourceProfile {
    QString dbms, server, logId, logPass, userId, database, dbParm, identity;
  } source_;
};

}  // namespace dataload
