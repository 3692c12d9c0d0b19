#pragma once
// The status report layouts, registered by name for the report windows:
//   dw_rpt_miss_tavorecords       incomplete schools of a district's TAVO
//                                 source (retrieved through the source's
//                                 own connection), argument: the year
//   dw_rpt_miss_records           incomplete schools of VELKA, the year
//   dw_rpt_miss_teacher           VELKA schools without teacher rows, the year
//   dw_rpt_transfer_status        every transferred table per district, the
//                                 year ("" for all)
//   dw_rpt_transfer_status_pomrel one line per district and transfer time
//   dw_rpt_transferlog            the transfer log of all years
//   dw_rpt_transferlogbyyr        the transfer log of the year
//   dw_rpt_import_status          the import status of the year; arguments:
//                                 the source's district name, the year
//   dw_distlist_havingdata        districts with school data, the year
//
// Each layout is one row of a table (layouts.cpp) laid out by one
// procedure: a title, header labels, column headings in a grid, groups with
// their counts, the detail, a summary and the footer with the report code.
// A layout that shows the year it was asked for has a text item `year`,
// which the report window sets to the year it retrieved; the import status
// shows the year of its first row instead (none when it has no rows).

namespace statusview {

void registerLayouts();

}  // namespace statusview
