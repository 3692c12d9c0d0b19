#pragma once
// The report viewer template: a frame window with a status line (its
// microhelp), its own client area mdi_1, the host's menu m_result and one
// report DataWindow control dw_1. The report windows of the libraries are
// built on it; each names its report in its own ue_view_report, which the
// open event posts after centring the window.
//
// User events, in this order: ue_show_report (nothing), ue_sort and
// ue_filter (the runtime's sort or filter dialog, then apply what is in
// force, also after a cancel), ue_postopen (nothing), ue_view_report (the
// window's report), ue_saveas (the save-as dialog with every format),
// ue_print (the print dialog), ue_preview (the preview follows the check
// mark of m_result's m_printpreview), ue_savereport (the report file, .PSR),
// ue_printall (nothing).
//
// The numeric open parameter of the opening is kept in openParameter().

#include <QMdiArea>
#include <QStatusBar>

#include "runtime/menu.h"
#include "runtime/report/report_datawindow.h"
#include "runtime/window.h"

namespace velka {

class ReportViewer : public rt::Window {
  Q_OBJECT
 public:
  // `menuName` is the registered menu the window carries ("m_result"; a
  // window of the same kind may name its own, or none).
  explicit ReportViewer(const QString& className, const QString& menuName = "m_result");

  QMdiArea* mdi_1;
  rt::ReportDataWindow* dw_1;
  QStatusBar* statusLine;

  // The row count of the last retrieve of dw_1; 0 when the window is new.
  long rows = 0;

  // The window's menu; null when no menu of its name is registered.
  rt::Menu* menu() const { return menu_; }
  double openParameter() const { return openParameter_; }

  void ue_sort();
  void ue_filter();
  virtual void ue_view_report() = 0;
  void ue_saveas();
  void ue_print();
  void ue_preview();
  void ue_savereport();

  // Closes the active sheet of mdi_1; nothing when there is none.
  void wf_closesheet();
  void wf_newsheet() {}
  void wf_schverfycrd_blk(const QString& tblkcd, const QString& tyear) {}
  int wf_mgt_loop() { return 0; }

 protected:
  void onOpen() override;
  // The height the menu asks for at the window's present width (a menu bar
  // wraps its items on a narrow window); 0 without a menu. Controls placed
  // in window units move down by it to sit on the client area.
  int menuHeight() const { return menu_ ? menu_->sizeHint().height() : 0; }
  // The texts of ue_savereport's dialog.
  QString saveTitle_ = "R e p o r t s - Saving report ";
  QString saveFilter_ = "Report (*.PSR),*.PSR";

 private:
  rt::Menu* menu_ = nullptr;
  double openParameter_ = 0;
};

}  // namespace velka
