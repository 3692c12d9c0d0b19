/*
 * Runs the status report on ue_view_report: it takes the number the window was opened with,
 * retrieves through the VELKA transaction, and then either shows the rows in preview or gives the
 * reason and closes. The text in failure is what tells a failed retrieve from an empty one.
 */
#include "compile/viewer/w_reporter.h"

#include "runtime/ui.h"
#include "shared/globals.h"

namespace rollup {

const char* const kNoRowsText =
    "No Rows Retrieved. Possible reasons are :\r\r1. Invalid Arguments "
    "[Year/Category/Management].\r\r2. Data not compiled for selected year.\r\r3. This report is "
    "not available for \"All\" options.";

namespace {
const char* const kTitle = " V e k m a n d e l ";
}

w_reporter::w_reporter() : velka::ReportViewer("w_reporter") {}

void w_reporter::ue_view_report() {
  rt::setPointer(rt::Pointer::HourGlass);
  const double case19 = openParameter();
  setMicroHelp("Retrieving data for Report " + QString::number(case19));
  QString failure;
  // The number arrives as a double; the exact comparison works because a double holds 100 exactly.
  if (case19 == 100) {
    dw_1->setDataObject("dw_main_compilation");
    dw_1->setTransObject(velka::g().tran_orcl.get());
    rows = dw_1->retrieve();
    if (rows < 0) {
      const auto* t = velka::g().tran_orcl.get();
      // The transaction's text comes first; the control's own error serves when there is no
      // transaction or it has no text.
      failure = t && !t->SQLErrText.isEmpty() ? t->SQLErrText : dw_1->lastError();
    }
  }
  if (rows > 0) {
    dw_1->setRedraw(true);
    const QString mytext = "Powered by ORVIN ";
    dw_1->modify("ver_t.Width=420 ver_t.Text='" + mytext + "'");
    dw_1->modify("DataWindow.Print.Preview = Yes");
    dw_1->modify("DataWindow.Print.Preview.Zoom = 90");
    // The preview was switched on without the menu, so the mark is set here to match.
    if (menu()) menu()->setChecked("m_printpreview", true);
    setMicroHelp("Ready");
    rt::setPointer(rt::Pointer::Arrow);
    return;
  }
  if (failure.isEmpty())
    rt::messageBox(kTitle, kNoRowsText);
  else
    rt::messageBox(kTitle, "The compilation status could not be read:\r\r" + failure,
                   rt::Icon::StopSign);
  setMicroHelp("Ready");
  rt::setPointer(rt::Pointer::Arrow);
  closeWindow();
}

}  // namespace rollup
