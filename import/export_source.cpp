/*
 * Holds the connection profile of the district's export file and checks that the file exists
 * before a connection. Setting and recognising the profile both go through exportParm(), so the
 * two cannot drift apart.
 */
#include "import/export_source.h"

#include <QFileInfo>

#include "runtime/db/odbc/data_source.h"
#include "runtime/db/transaction.h"

namespace dataload {

namespace {

const char* const kDataSource = "TavoXprt";

QString exportParm() { return QString("Connectstring='DSN=") + kDataSource + "'"; }

}  // namespace

void setExportProfile(rt::db::Transaction& t) {
  t.DBMS = "ODBC";
  t.Database = "\\Tavo2001\\TavoXprt\\TavoXprt.Db";
  t.DBParm = exportParm();
}

QString missingExportFile(const rt::db::Transaction& t) {
  if (t.DBMS.compare("ODBC", Qt::CaseInsensitive) != 0 ||
      t.DBParm.compare(exportParm(), Qt::CaseInsensitive) != 0)
    return {};
  const auto dsn = rt::db::odbc::dataSource(kDataSource);
  // An unknown data source, or one that is not a file database, has no file to look for and is not
  // reported here.
  if (!dsn || !dsn->fileDatabase) return {};
  const QString file = QString::fromStdString(dsn->database);
  if (QFileInfo(file).isFile()) return {};
  return "the district's export file \"" + file + "\" named by the data source " + kDataSource +
         " does not exist.";
}

}  // namespace dataload
