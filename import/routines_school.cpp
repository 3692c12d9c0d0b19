// wf_transfer_school: the school data of the year (key variables, master,
// building and equipment, population, teachers, admissions and, in the
// newer data format, the tables that format adds), one pipeline per table.
// A table that fails is recorded and reported and the next one follows; the
// failures reach the run's outcome through the step window.
#include "import/w_transfer.h"

namespace dataload {

using velka::Gate;
using velka::PipeNames;
using velka::Reset;
using velka::Step;

namespace {

// Every table passes the year and reports under its pipeline number.
constexpr unsigned kTable = velka::kYearArgument | velka::kNumbered | velka::kVisibleAfter;
constexpr unsigned kCounted = kTable | velka::kYearCount;

// Tables 5 and 12 show the same texts and differ in their pipelines: 12
// fills the population table the window creates, when its box is ticked.
constexpr Step populationByLevel(PipeNames names) {
  return {.names = names,
          .gate = Gate::NewFormat,
          .progress = "Transferring (Block/Village/Habitation Level) population : ",
          .check = "VELKA_POPULATION",
          .message = "Error in transferring 'POPULATION' data  ",
          .errorLine = "Population data (B/V/H Level)- Error",
          .logLabel = "Population data (B/V/H Level) - ",
          .listLabel = "Population data (B/V/H Level)- ",
          .flags = kTable};
}

// Tables 12 and 13 have no count statement of their own; each counts its
// own source table, so that its lines and status row give its own rows.
const Step kPopulationAll = [] {
  Step s = populationByLevel(
      {.fmt = "P_velka_population_All_2k6", .fmtDb = "P_velka_population_All_2k6_db"});
  s.box = "cbx_populall";
  s.count = "Tavo2K_Population";
  s.flags = kCounted | velka::kCreateTablesFirst;
  return s;
}();

// Tables 1 to 3 report the prologue's count of the year's school master.
// Table 8 completes the rows of table 7 with classes 9 to 12: the two write
// VELKA_NEWADD as one unit.
const std::vector<Step>& schoolSteps() {
  static const std::vector<Step> steps = {
      {.names = {.plain = "P_velka_keyvar",
                 .fmt = "P_velka_keyvar_2k6",
                 .fmtDb = "P_velka_keyvar_2k6_db"},
       .progress = "Transferring key variables : ",
       .check = "VELKA_KEYVAR",
       .message = "Error in transferring 'KEY VARIABLES' data  ",
       .errorLine = "Keyvar data - Error",
       .logLabel = "Keyvar data - ",
       .listLabel = "Keyvar data - ",
       .flags = kTable | velka::kErrorUnnumbered},
      {.names = {.plain = "P_velka_master", .fmt = "P_velka_master_2k6"},
       .progress = "Transferring school master data : ",
       .check = "VELKA_MASTER",
       .message = "Error in transferring 'MASTER' data  ",
       .errorLine = "Master data - Error",
       .logLabel = "Master data - ",
       .listLabel = "Master data - ",
       .flags = kTable},
      {.names = {.plain = "P_velka_bldeqp", .fmt = "P_velka_bldeqp_2k6"},
       .progress = "Transferring building/equipment : ",
       .check = "VELKA_BLDEQP",
       .message = "Error in transferring 'BUILDING' data  ",
       .errorLine = "Building data - Error",
       .logLabel = "Building data - ",
       .listLabel = "Building data - ",
       .flags = kTable},
      {.names = PipeNames::bySource("P_velka_population", "P_velka_population_db"),
       .count = "Tavo2K_Population",
       .progress = "Transferring district population : ",
       .check = "VELKA_POPULATION",
       .message = "Error in transferring 'POPULATION' data  ",
       .errorLine = "Population data - Error",
       .logLabel = "Population data - ",
       .listLabel = "Population data - ",
       .flags = kCounted},
      populationByLevel({.fmt = "P_velka_population_2k6", .fmtDb = "P_velka_population_2k6_db"}),
      {.names = {.plain = "P_velka_teacher",
                 .fmt = "P_velka_teacher_2k6",
                 .fmtDb = "P_velka_teacher_db"},
       .count = "Tavo2K_Teacher",
       .progress = "Transferring teachers : ",
       .check = "VELKA_TEACHER",
       .message = "Error in transferring 'TEACHERS' data  ",
       .errorLine = "Teachers data - Error",
       .logLabel = "Teachers data - ",
       .listLabel = "Teachers data - ",
       .flags = kCounted},
      {.names = PipeNames::bySource("P_velka_newadd"),
       .count = "Tavo2K_EnrolAge2",
       .progress = "Transferring new admissions and transfer cases : ",
       .check = "VELKA_NEWADD",
       .message = "Error in transferring 'NEW ADMISSION' data  ",
       .errorLine = "New Admission data - Error",
       .logLabel = "New Admission data - ",
       .listLabel = "New Admission data - ",
       .flags = kCounted},
      {.names = {.fmt = "P_velka_newadd_2k6", .fmtDb = "P_velka_newadd_2k6_db"},
       .gate = Gate::NewFormat,
       .progress = "Transferring new admissions and transfer cases (Classes 9 -12) : ",
       .check = "VELKA_NEWADD",
       .message = "Error in transferring 'NEW ADMISSION' data  ",
       .errorLine = "New Admission data - Error",
       .logLabel = "New Admission (9 - 12) data - ",
       .listLabel = "New Admission (9 - 12) data - ",
       .twinOf = 7,
       .flags = kTable,
       .reset = Reset::None},
      {.names = {.fmt = "p_velka_dropout_2k6", .fmtDb = "p_velka_dropout_2k6_db"},
       .gate = Gate::NewFormat,
       .count = "Tavo2k_DropOut",
       .progress = "Transferring Dropout children info. : ",
       .message = "Error in transferring 'Dropout' data  ",
       .errorLine = "Dropout  - Error",
       .logLabel = "Dropout Data - ",
       .listLabel = "Dropout data - ",
       .flags = kCounted},
      {.names = {.fmt = "p_velka_nvrenrolled_2k6"},
       .gate = Gate::NewFormat,
       .count = "Tavo2k_NvrEnrolled",
       .progress = "Transferring Never Enrolled children info. : ",
       .message = "Error in transferring 'Never Enrolled' data  ",
       .errorLine = "Never Enrolled - Error",
       .logLabel = "Never Enrolled Data - ",
       .listLabel = "Never Enrolled data - ",
       .flags = kCounted},
      {.names = {.fmt = "p_velka_varsettings_2k6"},
       .gate = Gate::NewFormat,
       .box = "cbx_sup",
       .count = "Tavo2k_Varsettings",
       .progress = "Transferring Supplementary Variables : ",
       .message = "Error in transferring 'Supplementary Variables' data  ",
       .errorLine = "Supplementary Variables - Error",
       .logLabel = "Supplementary Variables - ",
       .listLabel = "Supplementary Variables data - ",
       .flags = kCounted},
      kPopulationAll,
      {.names = {.fmt = "P_velka_popdropbyage_2k6", .fmtDb = "P_velka_popdropbyage_2k6_db"},
       .gate = Gate::NewFormat,
       .count = "Tavo2k_PopDropByAge",
       .progress = "Transferring (Block/Village/Habitation Level) population/dropout by Age : ",
       .check = "VELKA_PopDropByAge",
       .errorLine = "PopDropByAge data (B/V/H Level)- Error",
       .logLabel = "PopDropByAge data (B/V/H Level) - ",
       .listLabel = "PopDropByAge data (B/V/H Level)- ",
       .flags = kCounted | velka::kCreateTablesFirst},
  };
  return steps;
}

}  // namespace

const Step& w_transfer::populationAllStep() { return kPopulationAll; }

int w_transfer::wf_transfer_school() {
  velka::StepWindow w = stepWindow();
  long long tot_rows = 0;
  velka::countRows(w, "Tavo2K_Master", true, tot_rows);
  st_totrows->setText(QString::number(tot_rows));
  lb_1->addItem("\tSchool data");
  velka::runSteps(w, schoolSteps(), tot_rows);
  return 0;
}

long w_transfer::wf_planned_school() { return velka::plannedStarts(stepWindow(), schoolSteps()); }

}  // namespace dataload
