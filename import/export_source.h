#pragma once
// The district's export file as a source: reached through the ODBC data
// source TavoXprt. The district match connects it, and the transfer window
// connects it again after a run has left tran_sorcl elsewhere; both give it
// the same profile and make the same check first.

#include <QString>

namespace rt::db {
class Transaction;
}

namespace dataload {

// Gives `t` the export's connection profile.
void setExportProfile(rt::db::Transaction& t);

// Why `t` must not be connected: its profile is the export's and the file
// the data source names does not exist (the driver would create an empty
// one, which then lacks every table). Empty when it may be connected.
QString missingExportFile(const rt::db::Transaction& t);

}  // namespace dataload
