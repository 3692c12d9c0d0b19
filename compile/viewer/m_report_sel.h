#pragma once
// m_report_sel: an output menu for a report window: print, preview on and
// off, a zoom group of four (at most one check mark, the last zoom chosen),
// printer set-up, export of the rows, exit, and a help menu without scripts.
//
// Print, preview, zoom and export act on dw_1 of the open window w_report,
// which they reach by name; while no w_report is open those items are
// disabled and a click on them does nothing. Exit closes the window the
// menu is attached to; the status-line texts go to that window too.

#include "runtime/menu.h"

namespace rollup {

// Builds the menu for `parent` (registered with the application by name).
rt::Menu* m_report_sel(rt::Window* parent);

}  // namespace rollup
