// wf_transfer_codes: the district's location-code tables, one pipeline per
// table, stopping at the first table that fails.
#include "import/w_transfer.h"
#include "shared/globals.h"

namespace dataload {

using velka::Gate;
using velka::Reset;
using velka::Step;

namespace {

// District and block share one line: the district has no line of its own.
const std::vector<Step>& codeSteps() {
  // Shared by the rows from block onwards. The district row sets kStopOnFailure itself and leaves
  // out kNumbered, as it has no line to number, so every row of the table stops the run when it
  // fails.
  constexpr unsigned kLine = velka::kNumbered | velka::kStopOnFailure;
  // Built once, on the first call, and read by both the run and the planned count, so a row added
  // here changes both. The first seven rows name a pipeline for either data format. The last four
  // have only the newer format's name and therefore need Gate::NewFormat: the older format plans
  // seven starts, the newer one eleven.
  static const std::vector<Step> steps = {
      {.names = {.plain = "P_velka_district", .fmt = "P_velka_district_2k6"},
       .count = "Tavo2K_District",
       .progress = "Transferring district code : ",
       .check = "VELKA_DISTRICT",
       .message = "Error in transferring 'DISTRICT' code",
       // The year gives a new district the state's education cycle.
       .flags = velka::kStopOnFailure | velka::kYearArgument,
       .reset = Reset::None},
      {.names = {.plain = "P_velka_block", .fmt = "P_velka_block_2k6"},
       .count = "Tavo2K_Block",
       .progress = "Transferring block codes : ",
       .check = "VELKA_BLOCK",
       .message = "Error in transferring 'BLOCK' codes ",
       .logLabel = "District/Block codes - ",
       .listLabel = "District/Block codes - ",
       .flags = kLine | velka::kVisibleAfter},
      {.names = {.plain = "P_velka_village", .fmt = "P_velka_village_2k6"},
       .count = "Tavo2K_Village",
       .progress = "Transferring village codes : ",
       .check = "VELKA_VILLAGE",
       .message = "Error in transferring 'VILLAGE' codes ",
       .errorLine = "Village codes - Error",
       .logLabel = "Village codes - ",
       .listLabel = "Village codes - ",
       .flags = kLine},
      {.names = {.plain = "P_velka_cluster", .fmt = "P_velka_cluster_2k6"},
       .count = "Tavo2K_Cluster",
       .progress = "Transferring cluster codes : ",
       .check = "VELKA_CLUSTER",
       .message = "Error in transferring 'CLUSTER' codes ",
       .errorLine = "Cluster codes - Error",
       .logLabel = "Cluster codes - ",
       .listLabel = "Cluster codes - ",
       .flags = kLine},
      {.names = {.plain = "P_velka_school", .fmt = "P_velka_school_2k6"},
       .count = "Tavo2K_School",
       .progress = "Transferring school codes : ",
       .check = "VELKA_SCHOOL",
       .message = "Error in transferring 'SCHOOL' codes ",
       .errorLine = "School codes - Error",
       .logLabel = "School codes - ",
       .listLabel = "School codes - ",
       .flags = kLine},
      {.names = {.plain = "P_velka_habitation", .fmt = "P_velka_habitation_2k6"},
       .count = "Tavo2K_Habitation",
       .progress = "Transferring habitation codes : ",
       .check = "VELKA_HABITATION",
       .message = "Error in transferring 'HABITATION' codes ",
       .errorLine = "Habitation codes - Error",
       .logLabel = "Habitation codes - ",
       .listLabel = "Habitation codes - ",
       .flags = kLine},
      {.names = {.plain = "P_velka_panchayat", .fmt = "P_velka_panchayat_2k6"},
       .count = "Tavo2K_Panchayat",
       .progress = "Transferring panchayat codes : ",
       .check = "VELKA_PANCHAYAT",
       .message = "Error in transferring 'PANCHAYAT' codes ",
       .errorLine = "Panchayat codes - Error",
       .logLabel = "Panchayat codes - ",
       .listLabel = "Panchayat codes - ",
       .flags = kLine},
      {.names = {.fmt = "P_velka_city_2k6"},
       .gate = Gate::NewFormat,
       .count = "Tavo2K_City",
       .progress = "Transferring City codes : ",
       .check = "VELKA_City",
       .message = "Error in transferring 'City' codes ",
       .errorLine = "City codes - Error",
       .logLabel = "City codes - ",
       .listLabel = "City codes - ",
       .flags = kLine},
      {.names = {.fmt = "P_velka_Municipality_2k6"},
       .gate = Gate::NewFormat,
       .count = "Tavo2K_Municipality",
       .progress = "Transferring Municipality codes : ",
       .check = "VELKA_Municipality",
       .message = "Error in transferring 'Municipality' codes ",
       .errorLine = "Municipality codes - Error",
       .logLabel = "Municipality codes - ",
       .listLabel = "Municipality codes - ",
       .flags = kLine},
      {.names = {.fmt = "P_velka_Constituency_2k6"},
       .gate = Gate::NewFormat,
       .count = "Tavo2K_Constituency",
       .progress = "Transferring Constituency codes : ",
       .check = "VELKA_Constituency",
       .message = "Error in transferring 'Constituency' codes ",
       .errorLine = "Constituency codes - Error",
       .logLabel = "Constituency codes - ",
       .listLabel = "Constituency codes - ",
       .flags = kLine},
      {.names = {.fmt = "p_velka_edublock_2k6"},
       .gate = Gate::NewFormat,
       .count = "Tavo2K_EduBlock",
       .progress = "Transferring Educational Blocks codes : ",
       .check = "VELKA_EduBlock",
       .message = "Error in transferring 'Educational Blocks' codes ",
       .errorLine = "Educational Blocks codes - Error",
       .logLabel = "Educational Blocks codes - ",
       .listLabel = "Educational Blocks codes - ",
       .flags = kLine},
  };
  return steps;
}

}  // namespace

// Returns 0 when the table was walked to its end and -1 when a failed step stopped it. The result
// does not tell which table failed; that is left to the texts of the step. Compare
// wf_transfer_school, which carries on after a failure and returns 0.
int w_transfer::wf_transfer_codes() {
  // The delete takes every status row of the year and district, those of the school tables too, so
  // it has to come before any step that writes one. The commit is tried only if the delete
  // succeeded. A failure of either adds a line to the list and the transfer still goes on; rows of
  // an earlier run may then remain beside the new ones.
  rt::db::Transaction& orcl = *velka::g().tran_orcl;
  // The status rows of this district and year describe this run only.
  if (orcl.execute("Delete From VELKA_CHECK Where Ac_Year = ? And DistCd = ?",
                   {t_year, sle_distcd->text()}) != 0 ||
      orcl.commit() != 0)
    lb_1->addItem("Earlier status rows not removed : " + orcl.SQLErrText);
  // Group heading in the progress list, indented by a tab like the one for the school data. A
  // failed delete is listed above it.
  lb_1->addItem("\tCodes");
  // Shown before the first start because the district row does not carry kVisibleAfter: if that
  // row fails, the run ends there, and no later row would bring up its refused rows.
  dw_error->setVisible(true);
  velka::StepWindow w = stepWindow();
  // Zero is enough as a start value, since each row here names its own table to count. The school
  // data needs a count beforehand because its first three rows name none.
  long long tot_rows = 0;
  return velka::runSteps(w, codeSteps(), tot_rows).stopped ? -1 : 0;
}

// Counts from the same rows and window state as the run, so the total shown in the progress texts
// fits the starts made. It assumes that nothing fails: if the village table, third in the list,
// stops an older-format run, three of the seven planned starts were made.
long w_transfer::wf_planned_codes() { return velka::plannedStarts(stepWindow(), codeSteps()); }

}  // namespace dataload
