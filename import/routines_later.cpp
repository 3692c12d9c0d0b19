// The table group this version does not transfer yet. It keeps its place
// in the driver's order and says in the progress list that its tables were
// not transferred, so a run is never reported as complete without them.
// (The two later transfer functions, f_transfer_school09 and
// f_transfer_velka2velka, are called by name; until a library registers
// them the call says that they are not available.)
#include "import/w_transfer.h"

namespace dataload {

void w_transfer::wf_transfer_masteritems() { notYetTransferred("Master code lists"); }

}  // namespace dataload
