/*
 * Builds the menu from a flat table in which an item names its parent, with the scripts as
 * lambdas. The scripts look the report up through report() at the click instead of keeping a
 * pointer, so a window closed in the meantime yields null and not a dangling pointer. The onShow
 * handler sets which items are enabled, while the check marks change when a script runs.
 */
#include "compile/viewer/m_report_sel.h"

#include "runtime/app.h"
#include "runtime/report/report_datawindow.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace rollup {
namespace {

// The items that need a report. Printer set-up, exit and help are left out and so stay enabled
// without one.
const char* const kReportItems[] = {"m_print", "m_printpreview", "m_zoom", "m_25%",
                                    "m_50%",   "m_normal",       "m_300%", "m_export"};
// The members of the zoom group. A new zoom item belongs here as well as in kReportItems, or its
// mark would stay on when another zoom is chosen.
const char* const kZoomItems[] = {"m_25%", "m_50%", "m_normal", "m_300%"};

// dw_1 of the open w_report, or null.
rt::ReportDataWindow* report() {
  rt::Window* w = rt::app().window("w_report");
  return w ? w->control<rt::ReportDataWindow>("dw_1") : nullptr;
}

void status(rt::Menu& m, const QString& text) {
  if (m.parentWindow()) m.parentWindow()->setMicroHelp(text);
}

std::function<void(rt::Menu&)> zoomTo(const char* item, int percent) {
  // The lambda outlives this call and holds only the pointer to the name, so callers have to pass
  // a string that lasts, as the literals below do.
  return [item, percent](rt::Menu& m) {
    rt::ReportDataWindow* dw = report();
    if (!dw) return;
    dw->modify("DataWindow.Print.Preview.Zoom = " + QString::number(percent));
    // Compares the text, not the pointers. Choosing m_50% sets its mark and clears the other
    // three.
    for (const char* z : kZoomItems) m.setChecked(z, QString(z) == item);
  };
}

}  // namespace

rt::Menu* m_report_sel(rt::Window* parent) {
  const std::vector<rt::MenuItemDef> items = {
      {"m_output", "", "&Output", "", 0, {}},
      {"m_print", "m_output", "&Print...\tCtrl+P", "Prints the Result...", 336,
       [](rt::Menu& m) {
         rt::ReportDataWindow* dw = report();
         if (!dw) return;
         status(m, "Preparing for Printing...");
         rt::setPointer(rt::Pointer::HourGlass);
         dw->print();
         rt::setPointer(rt::Pointer::Arrow);
         status(m, "Ready");
       }},
      {"m_printpreview", "m_output", "Print Pre&view\tAlt+V", "Print Preview mode On/Off...", 598,
       [](rt::Menu& m) {
         rt::ReportDataWindow* dw = report();
         if (!dw) return;
         // The mark is the script's only record of the preview state. Code that switches the
         // preview by another way has to set the mark too, or the next click asks for the state
         // already in force.
         const bool on = m.isChecked("m_printpreview");
         dw->modify(on ? "DataWindow.Print.Preview = No" : "DataWindow.Print.Preview = Yes");
         m.setChecked("m_printpreview", !on);
       }},
      {"m_zoom", "m_output", "&Zoom", "", 0, {}},
      {"m_25%", "m_zoom", "&25%", "Preview output 25% Zoom mode...", 0, zoomTo("m_25%", 25)},
      {"m_50%", "m_zoom", "&50%", "Preview output 50% Zoom mode...", 0, zoomTo("m_50%", 50)},
      {"m_-1", "m_zoom", "-", "", 0, {}},
      {"m_normal", "m_zoom", "&Normal", "Preview output 100% Zoom mode...", 0,
       zoomTo("m_normal", 100)},
      {"m_300%", "m_zoom", "&300%", "Preview output 300% Zoom mode...", 0, zoomTo("m_300%", 300)},
      {"m_-", "m_output", "-", "", 0, {}},
      {"m_setup", "m_output", "Printer &Setup...", "Provides facility to Setup Printer...", 0,
       [](rt::Menu&) { rt::ui().printerSetup(); }},
      {"m_export", "m_output", "&Export...",
       "Exports the Result to different Softwares/Packages...", 0,
       [](rt::Menu&) {
         if (rt::ReportDataWindow* dw = report()) dw->saveAs();
       }},
      {"m_-2", "m_output", "-", "", 0, {}},
      {"m_exit", "m_output", "E&xit\tAlt+X", "\"Returns to Previous Screen...", 600,
       [](rt::Menu& m) {
         if (m.parentWindow()) m.parentWindow()->closeWindow();
       }},
      {"m_help", "", "&Help", "", 0, {}},
      {"m_index", "m_help", "&Index...\tF1", "", 112, {}},
      {"m_-3", "m_help", "-", "", 0, {}},
      {"m_about", "m_help", "&About", "", 0, {}},
  };
  auto* menu = new rt::Menu("m_report_sel", items, parent);
  menu->onShow([](rt::Menu& m) {
    // Uses the same lookup as the scripts. Their own null tests are still needed, as the report
    // can go away after this has run.
    const bool open = report() != nullptr;
    for (const char* item : kReportItems) m.setEnabled(item, open);
  });
  menu->refresh();
  return menu;
}

}  // namespace rollup
