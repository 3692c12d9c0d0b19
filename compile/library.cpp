/*
 * Makes the library's two functions, window, menu and report reachable by name through the
 * application, so registerLibrary() has to run before a caller looks one of them up.
 */
#include "compile/library.h"

#include "compile/builders/builders.h"
#include "compile/control/f_update.h"
#include "compile/f_center_screen.h"
#include "compile/viewer/dw_main_compilation.h"
#include "compile/viewer/m_report_sel.h"
#include "compile/viewer/w_reporter.h"
#include "runtime/app.h"

namespace rollup {

void registerLibrary() {
  rt::app().registerFunction("f_center_screen", [](const std::vector<rt::Arg>& args) -> rt::Arg {
    f_center_screen(rt::argWindow(args, 0));
    return {};
  });
  rt::app().registerFunction("f_update", [](const std::vector<rt::Arg>& args) -> rt::Arg {
    f_update(rt::argText(args, 0));
    return {};
  });
  builders::registerAll();
  rt::app().registerWindow("w_reporter", [] { return new w_reporter; });
  rt::app().registerMenu("m_report_sel", [](rt::Window* parent) { return m_report_sel(parent); });
  // The definition carries its own name, the one w_reporter passes to setDataObject().
  rt::report::registerDefinition(dw_main_compilation());
}

}  // namespace rollup
