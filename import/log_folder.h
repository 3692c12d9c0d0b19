#pragma once
// Where the transfer log files live: the settings' LogFolder, or the
// program's own data folder when none is set. The log file is written
// there, and the dialogs that pick a log file or save a transfer's refused
// rows open there.

#include <QString>

namespace dataload {

// The folder (not created here).
QString logFolder();

}  // namespace dataload
