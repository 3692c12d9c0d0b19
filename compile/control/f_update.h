#pragma once
// f_update(tac_year): the clean-up before a school compilation. In the
// installation's state (codes beginning with gstatcd) it trims and
// upper-cases the district, state and school names of the location tables
// and of the year's key rows, and repairs block and village codes of the key
// table (every year) shorter than their full length from the school code.
// Each of its eight updates is committed on its own; none is tested, as the
// compilation goes on whatever they did.

#include <QString>

namespace rollup {

void f_update(const QString& tac_year);

}  // namespace rollup
