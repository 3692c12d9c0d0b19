/*
 * Registers the report layouts and then the two windows, since w_report picks its layouts by name.
 */
#include "status/statusview_library.h"

#include "runtime/app.h"
#include "status/layouts.h"
#include "status/w_missreport.h"
#include "status/w_report.h"

namespace statusview {

void registerLibrary() {
  registerLayouts();
  rt::app().registerWindow("w_missreport", [] { return new w_missreport; });
  rt::app().registerWindow("w_report", [] { return new w_report; });
}

}  // namespace statusview
