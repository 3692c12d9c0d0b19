/*
 * Builds two report menus from one item table: m_result() takes outputItems() as it is, while
 * m_resultdbinfo() renames, moves and drops entries of it. Scripts find their target through the
 * menu's parent window at the click, and either raise one of its user events or act on its control
 * dw_1. inStep() takes the marks from the report itself, so a preview or zoom changed elsewhere is
 * shown correctly at the next opening.
 */
#include "host/m_result.h"

#include "runtime/app.h"
#include "runtime/menu.h"
#include "runtime/report/report_datawindow.h"
#include "runtime/ui.h"
#include "runtime/window.h"

namespace host {
namespace {

struct Zoom {
  const char* item;
  int percent;
};
// This table drives the zoom items, their scripts and their marks, so a row added here is enough
// for a new percentage.
const Zoom kZooms[] = {{"m_zoom25", 25}, {"m_zoom50", 50}, {"m_zoom90", 90},
                       {"m_zoom100", 100}, {"m_zoom300", 300}};

// Null when the menu has no parent window, so callers test the result before using it.
rt::ReportDataWindow* report(rt::Menu& m) {
  return m.parentWindow() ? m.parentWindow()->control<rt::ReportDataWindow>("dw_1") : nullptr;
}

std::function<void(rt::Menu&)> trigger(const char* event) {
  return [event](rt::Menu& m) {
    if (m.parentWindow()) m.parentWindow()->triggerEvent(event);
  };
}

std::function<void(rt::Menu&)> zoomTo(int percent) {
  return [percent](rt::Menu& m) {
    // No mark is set here; inStep() derives it from the zoom the report then has.
    if (rt::ReportDataWindow* dw = report(m))
      dw->modify("DataWindow.Print.Preview.Zoom = " + QString::number(percent));
    m.refresh();
  };
}

// Marks and states from the report as it is.
void inStep(rt::Menu& m) {
  rt::ReportDataWindow* dw = report(m);
  // False when there is no report. The tests of preview in the loop therefore also keep dw from
  // being dereferenced when it is null.
  const bool preview = dw && dw->isPreview();
  m.setChecked("m_printpreview", preview);
  for (const Zoom& z : kZooms) {
    // At most one item matches: a previewed report at 90 marks m_zoom90, and one at 75 marks none.
    m.setChecked(z.item, preview && dw->zoom() == z.percent);
    m.setEnabled(z.item, preview);
  }
}

// The output items both report menus carry.
std::vector<rt::MenuItemDef> outputItems() {
  std::vector<rt::MenuItemDef> items = {
      {"m_output", "", "&Output", "", 0, {}},
      {"m_print", "m_output", "&Print...\tCtrl+P", "Prints the report...", 336,
       [](rt::Menu& m) {
         if (!m.parentWindow()) return;
         m.parentWindow()->setMicroHelp("Preparing for Printing...");
         m.parentWindow()->triggerEvent("ue_print");
         m.parentWindow()->setMicroHelp("Ready");
       }},
      {"m_printpreview", "m_output", "Print Pre&view\tAlt+V", "Print Preview mode On/Off...", 598,
       [](rt::Menu& m) {
         // The preview follows the mark: the window's ue_preview reads it.
         m.setChecked("m_printpreview", !m.isChecked("m_printpreview"));
         if (m.parentWindow()) m.parentWindow()->triggerEvent("ue_preview");
       }},
      {"m_zoom", "m_output", "&Zoom", "", 0, {}},
  };
  // Generated between the two fixed parts so that the zoom items directly follow m_zoom. In the
  // label only %1 is replaced, the last % being plain text: 25 gives "&25%".
  for (const Zoom& z : kZooms)
    items.push_back({z.item, "m_zoom", QString("&%1%").arg(z.percent),
                     QString("Preview output %1% Zoom mode...").arg(z.percent), 0,
                     zoomTo(z.percent)});
  const std::vector<rt::MenuItemDef> rest = {
      {"m_-1", "m_output", "-", "", 0, {}},
      {"m_sort", "m_output", "&Sort...", "Sorts the rows of the report...", 0, trigger("ue_sort")},
      {"m_filter", "m_output", "&Filter...", "Shows only the rows that meet a condition...", 0,
       trigger("ue_filter")},
      {"m_-2", "m_output", "-", "", 0, {}},
      {"m_saveas", "m_output", "Save &As...", "Saves the report in a file of a chosen type...", 0,
       trigger("ue_saveas")},
      {"m_savereport", "m_output", "Save as &Report File...",
       "Saves the report and its rows in a report file (.PSR)...", 0, trigger("ue_savereport")},
      {"m_openreport", "m_output", "&Open Report File...",
       "Shows a report saved in a report file (.PSR)...", 0,
       [](rt::Menu& m) {
         if (rt::ReportDataWindow* dw = report(m)) dw->openReportFile();
       }},
      {"m_-3", "m_output", "-", "", 0, {}},
      {"m_setup", "m_output", "Printer Se&tup...", "Sets up the printer...", 0,
       [](rt::Menu&) { rt::ui().printerSetup(); }},
      {"m_-4", "m_output", "-", "", 0, {}},
      {"m_close", "m_output", "&Close\tAlt+X", "Returns to the previous screen...", 600,
       [](rt::Menu& m) {
         if (m.parentWindow()) m.parentWindow()->closeWindow();
       }},
  };
  items.insert(items.end(), rest.begin(), rest.end());
  return items;
}

}  // namespace

rt::Menu* m_result(rt::Window* parent) {
  auto* menu = new rt::Menu("m_result", outputItems(), parent);
  menu->onShow(inStep);
  menu->refresh();
  return menu;
}

rt::Menu* m_resultdbinfo(rt::Window* parent) {
  std::vector<rt::MenuItemDef> items;
  // Collected apart and appended at the end, with the m_rows entry first so that it stands ahead
  // of the items naming it as parent.
  std::vector<rt::MenuItemDef> rows = {{"m_rows", "", "&Rows", "", 0, {}}};
  // The loop variable is a copy, so the entry can be changed freely before it is stored.
  for (rt::MenuItemDef item : outputItems()) {
    // Only the name changes; label, parent and script stay. The item now called m_export still
    // triggers ue_saveas.
    if (item.name == "m_openreport") item.name = "m_loadreport";
    if (item.name == "m_saveas") item.name = "m_export";
    if (item.name == "m_sort" || item.name == "m_filter") {
      item.parent = "m_rows";
      rows.push_back(item);
    } else if (item.name != "m_-2") {
      // m_-2 is dropped because sort and filter were all that stood between it and m_-1; without
      // them the two "-" entries would be neighbours.
      items.push_back(item);
    }
  }
  items.insert(items.end(), rows.begin(), rows.end());
  auto* menu = new rt::Menu("m_resultdbinfo", items, parent);
  // inStep() enables or disables only the zoom percentages, so the items disabled below stay that
  // way through later openings until the window enables them. Sort and filter are not listed there
  // because they sit under m_rows.
  menu->onShow(inStep);
  menu->refresh();
  // Offered once the window has rows.
  for (const char* item : {"m_print", "m_printpreview", "m_zoom", "m_savereport", "m_loadreport",
                           "m_export", "m_rows"})
    menu->setEnabled(item, false);
  return menu;
}

void registerMenus() {
  rt::app().registerMenu("m_result", [](rt::Window* parent) { return m_result(parent); });
  rt::app().registerMenu("m_resultdbinfo",
                         [](rt::Window* parent) { return m_resultdbinfo(parent); });
}

}  // namespace host
