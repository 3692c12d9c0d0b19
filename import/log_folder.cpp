/*
 * Reads the setting on each call and keeps no copy; the fallback is a "logs" subfolder of Qt's
 * per-user data location.
 */
#include "import/log_folder.h"

#include <QStandardPaths>

#include "runtime/settings.h"

namespace dataload {

QString logFolder() {
  const QString folder = rt::settings::path("LogFolder");
  if (!folder.isEmpty()) return folder;
  return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/logs";
}

}  // namespace dataload
