#pragma once
// w_report, "T A V O 2 0 0 1 - R e p o r t s": the status report viewer,
// built on the report viewer template. Its opener passes the report number
// as the numeric open parameter and the year as the text one
// (rt::Message::StringParm), both read as the window opens; it reads no
// other window. ue_view_report shows the number's layout in print preview
// at 100 %:
//   1 dw_rpt_miss_tavorecords, through the district's source connection
//     (tran_sorcl as the window opens, kept while it is open); 2
//     dw_rpt_import_status (the district's name read through that source); 3 dw_rpt_miss_records; 4 dw_rpt_transfer_status or, when
//     the operator does not ask for the details, ..._pomrel; 5
//     dw_rpt_transferlog (every year); 6 dw_rpt_transferlogbyyr;
//     9 dw_distlist_havingdata. Any other number leaves the sheet empty.
// A retrieve that fails says why in a message box; an empty report is
// shown without one. Its report file is saved under "Save Report in PSR
// format".

#include <memory>

#include "runtime/db/transaction.h"
#include "shared/report_viewer.h"

namespace statusview {

class w_report : public velka::ReportViewer {
  Q_OBJECT
 public:
  w_report();
  ~w_report() override;
  void ue_view_report() override;

  const QString& year() const { return year_; }

 protected:
  void onOpen() override;
  void onClose() override;

 private:
  QString year_;
  // The district's source of reports 1 and 2.
  std::shared_ptr<rt::db::Transaction> source_;
};

}  // namespace statusview
