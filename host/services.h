#pragma once
// The host's services that the libraries reach by name:
//   f_insert_distlist_tavotbl   inserts the state's districts (code, name)
//                               into the source's VELKA_DISTLIST through
//                               tran_sorcl, reading them through tran_orcl
//   f_insert_distlist1_tavotbl  copies each district's group into it and
//                               commits tran_sorcl
//   f_insert_process(distcd, year, activity, user, date, status, message)
//                               records one process entry in VELKA_PROCESSLOG
//                               (date "DD-Mon-YYYY"; status 0 success, 1 failure)
//   f_delete_report(distcd, year), f_delete_village(distcd, year),
//   f_delete_district_transfer(distcd, year)
//                               delete the district's rows of the year from
//                               the report tables, the village tables and the
//                               school-data tables, and commit (deletions.cpp)
// All report a failure in a message box and return 0 on success, -1 on
// failure (callers need not look).
// registerServices() also registers the pipeline objects and the view
// builders (views.h), and numbers the pipelines of a run (pipecounter
// advances after every start).

#include <QString>

namespace host {

void registerServices();

int f_insert_distlist_tavotbl();
int f_insert_distlist1_tavotbl();
int f_insert_process(const QString& distcd, const QString& year, const QString& activity,
                     const QString& user, const QString& date, int status, const QString& text);
int f_delete_report(const QString& distcd, const QString& year);
int f_delete_village(const QString& distcd, const QString& year);
int f_delete_district_transfer(const QString& distcd, const QString& year);
// Registers the three deletion functions (called by registerServices).
void registerDeletions();
// f_importstatus(year): the import-status rows of the year for the
// connected source's district, built from its transfer status rows
// (f_importstatus.cpp). Registered by registerServices.
int f_importstatus(const QString& year);
void registerImportStatus();

}  // namespace host
