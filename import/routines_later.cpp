// The table groups this version does not transfer yet. They keep their
// place in the driver's order, and each says in the progress list that its
// tables were not transferred, so a run is never reported as complete
// without them. (The two later transfer functions, f_transfer_school09 and
// f_transfer_velka2velka, are called by name; until a library registers
// them the call says that they are not available.)
#include "import/w_transfer.h"

namespace dataload {

int w_transfer::wf_transfer_school() {
  notYetTransferred("School data");
  return 0;
}

int w_transfer::wf_transfer_school_1() {
  notYetTransferred("Older-format school data");
  return 0;
}

void w_transfer::wf_transfer_masteritems() { notYetTransferred("Master code lists"); }

int w_transfer::wf_transfer_village() {
  notYetTransferred("Village data");
  return 0;
}

}  // namespace dataload
