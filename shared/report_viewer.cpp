/*
 * Lays out a report window and routes its named events to one report control. The constructor
 * stacks menu, client area and status line from top to bottom, then declares the events. Opening
 * the window posts the event that reaches the subclass's ue_view_report, and the sort, filter,
 * save and print handlers then act on dw_1.
 */
#include "shared/report_viewer.h"

#include <QMdiSubWindow>

#include "runtime/app.h"
#include "runtime/ui.h"

namespace velka {

ReportViewer::ReportViewer(const QString& className, const QString& menuName)
    : rt::Window(className, rt::WindowKind::MdiFrame) {
  setTitle("View reports");
  setBackground(QColor(192, 192, 192));
  setUnitGeometry(1, 1, 3575, 2185);
  if (!menuName.isEmpty()) menu_ = rt::app().createMenu(menuName, this);
  // Stays 0 when menu_ is null, so the client area then starts at the window's top edge.
  const int top = menuHeight();
  if (menu_) menu_->setGeometry(0, 0, width(), top);

  statusLine = new QStatusBar(this);
  statusLine->setObjectName("statusLine");
  statusLine->setSizeGripEnabled(false);
  const int lineHeight = statusLine->sizeHint().height();
  statusLine->setGeometry(0, height() - lineHeight, width(), lineHeight);
  setStatusLine(statusLine);

  mdi_1 = new QMdiArea(this);
  mdi_1->setObjectName("mdi_1");
  mdi_1->setBackground(QColor(192, 192, 192));
  // With a height of 600, a menu of 20 and a status line of 22, this starts at 20 and is 558 high.
  mdi_1->setGeometry(0, top, width(), height() - top - lineHeight);

  // The control lies on the client area, below the menu.
  dw_1 = new rt::ReportDataWindow(this, "dw_1", rt::Rect{51, 141, 3338, 1749});
  // The rectangle above is in window units, so the menu's pixel height is added only once the
  // control has its position.
  dw_1->move(dw_1->x(), dw_1->y() + top);
  // mdi_1 covers the same area and would hide the control if it were above it.
  dw_1->raise();

  declareEvent("ue_show_report", [] {});
  declareEvent("ue_sort", [this] { ue_sort(); });
  declareEvent("ue_filter", [this] { ue_filter(); });
  declareEvent("ue_postopen", [] {});
  declareEvent("ue_view_report", [this] { ue_view_report(); });
  declareEvent("ue_saveas", [this] { ue_saveas(); });
  declareEvent("ue_print", [this] { ue_print(); });
  declareEvent("ue_preview", [this] { ue_preview(); });
  declareEvent("ue_savereport", [this] { ue_savereport(); });
  declareEvent("ue_printall", [] {});
}

void ReportViewer::onOpen() {
  // The message object belongs to the application, so its number is copied before other calls run.
  openParameter_ = rt::app().message().DoubleParm;
  rt::app().call("f_center_screen", {static_cast<rt::Window*>(this)});
  postEvent("Ue_View_Report");
}

void ReportViewer::ue_sort() {
  dw_1->setSort(std::nullopt);
  dw_1->sort();
}

void ReportViewer::ue_filter() {
  dw_1->setFilter(std::nullopt);
  dw_1->filter();
}

void ReportViewer::ue_saveas() { dw_1->saveAs(); }

void ReportViewer::ue_print() { dw_1->print(); }

void ReportViewer::ue_preview() {
  // Without a menu this is false, and preview is switched off.
  const bool on = menu_ && menu_->isChecked("m_printpreview");
  dw_1->modify(on ? "DataWindow.Print.Preview = Yes" : "DataWindow.Print.Preview = No");
}

void ReportViewer::ue_savereport() {
  QString docname;
  QString named;
  const int value = rt::ui().saveFileDialog(saveTitle_, docname, named, "PSR", saveFilter_);
  // Any result but 1 ends here without a message.
  if (value != 1) return;
  // A save that fails is said, rather than left for the operator to find;
  // one the operator cancelled is not.
  if (dw_1->saveAs(docname, rt::report::FileFormat::Report, true) == -1)
    rt::messageBox(saveTitle_, dw_1->lastError(), rt::Icon::StopSign);
}

void ReportViewer::wf_closesheet() {
  if (QMdiSubWindow* sheet = mdi_1->activeSubWindow()) sheet->close();
}

}  // namespace velka
