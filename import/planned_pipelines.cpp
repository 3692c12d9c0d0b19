// The pipelines a transfer run starts when every start succeeds, group by
// group in the driver's order: the codes (only for the newest year), the
// school data, the older-format tables (up to 2008-09), the master code
// lists (imported lists of the newer format), the village data and the two
// later transfers. The progress texts count the run's starts out of it.
#include "import/later_transfers.h"
#include "import/w_transfer.h"
#include "shared/globals.h"
#include "shared/schema.h"

namespace dataload {

long w_transfer::wf_planned_pipelines(bool codes) {
  long n = (codes ? wf_planned_codes() : 0) + wf_planned_school() + wf_planned_school_1() +
           wf_planned_village() + plannedSchool09(*this) + plannedVelka2velka(*this);
  if (cbx_import->isChecked() && velka::g().newdcf) n += static_cast<long>(velka::schema::masterLists().size());
  return n;
}

}  // namespace dataload
