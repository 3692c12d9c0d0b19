/*
 * Builds the main menu, whose entries open windows by name through the application object. The
 * constructor also publishes the frame as rt::app().frame, and the destructor withdraws it.
 */
#include "host/w_frame.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>

#include "runtime/app.h"
#include "runtime/window.h"
#include "shared/master_catalogue.h"

namespace host {

w_frame::w_frame() {
  setObjectName("w_frame");
  setWindowTitle("TAVO@S / VELKA2010");
  resize(1000, 700);

  QMenu* file = menuBar()->addMenu("&File");
  // Closing the windows, rather than quitting outright, lets each one refuse its close event and
  // keep the application running.
  file->addAction("E&xit", qApp, &QApplication::closeAllWindows);

  QMenu* data = menuBar()->addMenu("&Data");
  addEntry(data, "&Transfer data from TAVO...", "w_map");
  addEntry(data, "&Add district...", "w_add_district");
  addEntry(data, "TAVO &master items...", "w_user", 2);

  QMenu* compile = menuBar()->addMenu("&Compile");
  // The number 0: a number left in the message object by another window
  // must not make the compilation start by itself.
  addEntry(compile, "&Compile reports...", "w_compile", 0);
  addEntry(compile, "&Re-compilation...", "w_recomp");
  addEntry(compile, "&Education cycle...", "w_cycle");

  QMenu* masters = menuBar()->addMenu("&Masters");
  for (const velka::MasterListDef& list : velka::masterCatalogue()) {
    QAction* a = addEntry(masters, list.ddlbText, "w_masteritems", list.itemCode);
    // These entries share one window, so addEntry names them all alike; the item code makes each
    // name distinct, for example m_w_masteritems_7 for code 7.
    a->setObjectName("m_w_masteritems_" + QString::number(list.itemCode));
  }

  QMenu* reports = menuBar()->addMenu("&Reports");
  addEntry(reports, "&Compilation status...", "w_reporter", 100);
  addEntry(reports, "&Data status...", "w_missreport");
  addEntry(reports, "Database &information...", "w_dbinfo");

  QMenu* admin = menuBar()->addMenu("&Administrator");
  addEntry(admin, "&Sign on...", "w_password");

  rt::app().frame = this;
}

w_frame::~w_frame() {
  // Cleared only while it still points here, so a frame that has since taken its place stays
  // registered.
  if (rt::app().frame == this) rt::app().frame = nullptr;
}

QAction* w_frame::addEntry(QMenu* menu, const QString& text, const QString& window, double number) {
  QAction* a = menu->addAction(text);
  a->setObjectName("m_" + window);
  // Tested once, as the menu is built: a window registered later leaves its entry disabled.
  a->setEnabled(rt::app().hasWindow(window));
  connect(a, &QAction::triggered, this, [window, number] {
    // A window already open on another list is switched to the one the
    // entry names, not only brought to the front.
    rt::Window* open = number >= 0 ? rt::app().window(window) : nullptr;
    // Only an open window that offers wf_chooselist is switched in place; otherwise the number
    // goes through open(). A negative number means none, while 0 is passed on like any other.
    if (open && open->hasFunction("wf_chooselist")) {
      open->callFunction("wf_chooselist", {static_cast<long long>(number)});
      open->raise();
      open->activateWindow();
    } else if (number >= 0) {
      rt::app().open(window, number);
    } else {
      rt::app().open(window);
    }
  });
  return a;
}

}  // namespace host
