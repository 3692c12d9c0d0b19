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

}  // namespace host
