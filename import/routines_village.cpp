// wf_transfer_village: the five village tables of the year, each counted
// before its pipeline, stopping at the first table that fails. They write
// no log-file line; the progress list and the status rows report them.
#include "import/w_transfer.h"

namespace dataload {

using velka::PipeNames;
using velka::Step;

namespace {

const std::vector<Step>& villageSteps() {
  constexpr unsigned kTable = velka::kYearCount | velka::kYearArgument | velka::kNumbered |
                              velka::kVisibleAfter | velka::kStopOnFailure;
  static const std::vector<Step> steps = {
      {.names = PipeNames::bySource("P_velka_vilmaster", "P_velka_vilmaster_db"),
       .count = "Tavo2K_VilMaster",
       .progress = "Transferring village master : ",
       .check = "VELKA_VILMASTER",
       .message = "Error in transferring 'VILLAGE MASTER' data",
       .errorLine = "Village Master data - Error",
       .listLabel = "Village Master data - ",
       .flags = kTable},
      {.names = PipeNames::bySource("P_velka_vilhhld", "P_velka_vilhhld_Db"),
       .count = "Tavo2K_VilHhld",
       .progress = "Transferring population(household survey) : ",
       .check = "VELKA_VILHHLD",
       .message = "Error in transferring 'HOUSEHOLD SURVEY' data",
       .errorLine = "Village Household data - Error",
       .listLabel = "Village Household data - ",
       .flags = kTable},
      {.names = PipeNames::bySource("P_velka_vilinst"),
       .count = "Tavo2K_VilInst",
       .progress = "Transferring educational institutions : ",
       .check = "VELKA_VILINST",
       .message = "Error in transferring 'EDUCATIONAL INSTITUTIONS' data",
       .errorLine = "Village Institute data - Error",
       .listLabel = "Village Institute data - ",
       .flags = kTable},
      // The pre-primary facilities show only in their status row; their
      // figures are not in the combined line that follows.
      {.names = PipeNames::bySource("P_velka_vilppf"),
       .count = "Tavo2K_VilPpf",
       .progress = "Transferring pre-primary education : ",
       .check = "VELKA_VILPPF",
       .message = "Error in transferring 'PRE-PRIMARY EDUCATION' data",
       .flags = kTable},
      {.names = PipeNames::bySource("P_velka_vilnfe"),
       .count = "Tavo2K_VilNfe",
       .progress = "Transferring NFE profile : ",
       .check = "VELKA_VILNFE",
       .message = "Error in transferring 'NFE/AS/EGS' data",
       .listLabel = "Village NFE/PPF data - ",
       .flags = kTable},
  };
  return steps;
}

}  // namespace

int w_transfer::wf_transfer_village() {
  lb_1->addItem("\tVillage data");
  velka::StepWindow w = stepWindow();
  long long tot_rows = 0;
  return velka::runSteps(w, villageSteps(), tot_rows).stopped ? -1 : 0;
}

long w_transfer::wf_planned_village() { return velka::plannedStarts(stepWindow(), villageSteps()); }

}  // namespace dataload
