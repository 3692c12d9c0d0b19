#pragma once
// dw_main_compilation: the compilation status report. Every row of the
// process status table, grouped by process (shown through its code table),
// each year's compilation date and whether the data changed since.
//
// Items reached by name: ver_t (the credit text of the footer), today_t
// (the time in the header).

#include "runtime/report/definition.h"

namespace rollup {

rt::report::Definition dw_main_compilation();

}  // namespace rollup
