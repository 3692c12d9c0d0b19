#pragma once
// w_reporter: the report viewer of the compilation status. Opened by the
// host with the number 100; any other number, no rows, or a retrieve that
// fails is told in a message box and closes the window again (a failed
// retrieve shows the database's reason, not the no-rows text).

#include "shared/report_viewer.h"

namespace rollup {

class w_reporter : public velka::ReportViewer {
  Q_OBJECT
 public:
  w_reporter();
  void ue_view_report() override;
};

// The message of a report without rows.
extern const char* const kNoRowsText;

}  // namespace rollup
