#pragma once
// The enrolment-class view velk_vclsenrfil: for every school of a district
// that still holds a key row to compile (CheckBit 0) in the school's year,
// marked compiled itself or not, and that has an enrolment row of the same
// year, its classification (9 where missing) and its enrolment, boys and
// girls together, per class (c1tot .. c8tot) and per group of classes
// (c15tot, c68tot, c14tot, c57tot, c18tot, c17tot), a missing value counting
// 0 in every total.
//
// The view covers every year; its readers choose theirs with a bound
// "Ac_Year = ?", so no year is ever written into a statement text. A school
// compilation run re-creates it before its builders; the last builder
// (f_ts_sch_enr_last) reads it and drops it.

#include <QString>

#include "runtime/db/transaction.h"

namespace rollup {

extern const QString kEnrolmentView;  // "velk_vclsenrfil"

// Drops the view (a missing view is no error: its outcome is not tested)
// and creates it again. Returns the SQL code of the creation; a failure
// leaves no view, and the builder that reads it reports that.
int recreateEnrolmentView(rt::db::Transaction& t);
// Drops the view; the SQL code of the drop.
int dropEnrolmentView(rt::db::Transaction& t);

}  // namespace rollup
