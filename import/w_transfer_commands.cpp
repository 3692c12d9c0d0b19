// The transfer window's commands: Close, Export Errors, View Log.
#include "import/log_folder.h"
#include "import/w_transfer.h"

#include "runtime/app.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace dataload {

void w_transfer::cb_close_clicked() {
  if (velka::question("Transfer data", "Are you sure to exit ?", 2) != 1) return;
  velka::disconnectSource();
  closeWindow();
}

void w_transfer::cb_xportdw_clicked() {
  // A file of headings alone would look like an export of refused rows.
  if (dw_error->rowCount() == 0) {
    velka::message("Export errors", "No rows were refused: there is nothing to export.");
    return;
  }
  dw_error->saveAs(logFolder());
}

void w_transfer::cb_viewlog_clicked() { rt::app().open("w_viewlog", isfilename); }

}  // namespace dataload
