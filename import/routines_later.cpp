// The table group this version does not transfer yet. It keeps its place
// in the driver's order and says in the progress list that its tables were
// not transferred, so a run is never reported as complete without them.
#include "import/w_transfer.h"

namespace dataload {

void w_transfer::wf_transfer_masteritems() { notYetTransferred("Master code lists"); }

}  // namespace dataload
