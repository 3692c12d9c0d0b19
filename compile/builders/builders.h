#pragma once
// The aggregate builders of the school and village reports, each a row of
// the frame (frame.h), registered by name as global functions of the
// library with the academic year as their one argument:
//   school run, in its order: f_ts_sch_enr, f_ts_state_aggr, f_ts_bed,
//     f_ts_sch_cat, f_ts_sch_wrk, f_ts_sch_mgt_rururb, f_sy_sch_tch,
//     f_sy_sch_clrooms, f_ts_tchprof_byage, f_ts_enrbymgt,
//     f_sy_selindicator, f_ts_sch_enr_last;
//   village run: f_vil_summary, f_vil_summary1, f_vil_summary2;
//   f_ts_sch_enrnew (returns 1) and f_enr_med (does nothing), which no run
//   calls.
// The old whole-state base-row builder is not part of the library: it
// deleted the rows of every report of the year.

#include <vector>

#include "compile/builders/frame.h"

namespace rollup::builders {

// Every builder, in the order above.
const std::vector<BuilderDef>& all();
// Registers each of them by name.
void registerAll();

// The builders of each family (one file each).
std::vector<BuilderDef> baseRowBuilders();        // f_ts_sch_enr and its unused siblings
std::vector<BuilderDef> enrolmentBuilders();      // f_ts_sch_enr_last
std::vector<BuilderDef> workReportBuilders();     // reports 7, 8, 9 of the work table
std::vector<BuilderDef> distributionBuilders();   // class rooms, teachers
std::vector<BuilderDef> indicatorBuilders();      // selected indicators
std::vector<BuilderDef> blockAggregateBuilders(); // state aggregates, basic data, by management
std::vector<BuilderDef> teacherAgeBuilders();     // teacher profile by age, f_enr_med
std::vector<BuilderDef> villageBuilders();        // village summary

}  // namespace rollup::builders
