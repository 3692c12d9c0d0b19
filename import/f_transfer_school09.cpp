// f_transfer_school09: the school tables of the 2009 data format, twenty
// steps in a fixed order after the transfer window's own table groups. Each
// step counts its source, starts its pipeline with the year and reports
// into the transfer window; a table that fails is announced and the next
// one follows. Three steps run only when their check box is ticked, and the
// enrolment by age has a caste-wise and a general variant.
#include "import/later_transfers.h"
#include "import/w_transfer.h"

namespace dataload {

using velka::Count;
using velka::PipeNames;
using velka::Step;

namespace {

// A table's step: its label makes every text, its names the export file's
// pipeline (`_db`) and the server source's. Every start passes the year,
// every count but two is of the year.
#define SCHOOL09(label, name, count, form)                                                       \
  laterStep(PipeNames::bySource(name, name "_db"), count, form, "Transferring " label " : ",     \
            label " data - Error", "Error in transferring '" label "' data  ", label " data - ", \
            velka::kYearArgument | velka::kYearCount)

const std::vector<Step>& school09Steps() {
  static const std::vector<Step> steps = [] {
    Step byCaste = SCHOOL09("Enrolment By Age", "p_t2v_velka_enragebycaste", "Tavo2K_EnrAgeByCaste",
                            Count::SchoolRows);
    byCaste.box = "cbx_enragebycaste";
    Step general = SCHOOL09("Enrolment By Age", "p_t2v_velka_enragebycaste_gen",
                            "Tavo2K_EnrAgeByCaste", Count::GeneralRows);
    general.box = "cbx_enragebycaste";
    general.flags |= velka::kBoxUnticked;
    Step attendance = SCHOOL09("Attendance09", "p_t2v_velka_Attendance09", "Tavo2K_Attendance09",
                               Count::SchoolRows);
    attendance.box = "cbx_attendance";
    Step suppVar = SCHOOL09("SuppVar", "p_t2v_velka_SuppVar", "Tavo2K_SuppVar", Count::SchoolRows);
    suppVar.box = "cbx_vardef";
    Step suppVarEntry = SCHOOL09("SuppVarEntry", "p_t2v_velka_SuppVarEntry", "Tavo2K_SuppVarEntry",
                                 Count::SchoolRows);
    suppVarEntry.box = "cbx_supvarpage";
    // The entity lists are counted whole, whatever the year.
    Step tableMaster = SCHOOL09("Entry Table Master", "p_t2v_velka_entitytablemaster",
                                "Tavo2K_EntityTableMaster", Count::Rows);
    Step entityMaster =
        SCHOOL09("Entry Master", "p_t2v_velka_entitymaster", "Tavo2K_EntityMaster", Count::Rows);
    tableMaster.flags &= ~velka::kYearCount;
    entityMaster.flags &= ~velka::kYearCount;
    // Classes 9 to 12 complete the rows of classes 1 to 8 (step 12): the
    // table is written as one unit.
    Step media912 = SCHOOL09("EnrMedInstr09_912", "p_t2v_velka_EnrMedInstr09_912",
                             "Tavo2K_EnrMedInstr", Count::SchoolRows);
    media912.twinOf = 12;
    return std::vector<Step>{
        SCHOOL09("Master09", "p_t2v_velka_Master09", "Tavo2k_Master", Count::Schools),
        // Counts the master again: its rows are the year's schools.
        SCHOOL09("BldEqp09", "p_t2v_velka_BldEqp09", "Tavo2k_Master", Count::Schools),
        SCHOOL09("MDM", "p_t2v_velka_MDM", "Tavo2K_MDM", Count::Schools),
        SCHOOL09("Enrolment09", "p_t2v_velka_enrolment09", "Tavo2K_Enrolment09", Count::Schools),
        byCaste,
        general,
        attendance,
        SCHOOL09("Disability09", "p_t2v_velka_Disability09", "Tavo2K_Disability09",
                 Count::SchoolRows),
        SCHOOL09("Incentives09", "p_t2v_velka_Incentives09", "Tavo2K_Incentives09",
                 Count::SchoolRows),
        SCHOOL09("Examination09", "p_t2v_velka_Examination09", "Tavo2K_Examination09",
                 Count::SchoolRows),
        SCHOOL09("Repeaters09", "p_t2v_velka_Repeaters09", "Tavo2K_Repeaters", Count::SchoolRows),
        SCHOOL09("EnrMedInstr09", "p_t2v_velka_EnrMedInstr09", "Tavo2K_EnrMedInstr",
                 Count::SchoolRows),
        media912,
        suppVar,
        suppVarEntry,
        tableMaster,
        entityMaster,
        SCHOOL09("CWSNFacility", "p_t2v_velka_CWSNFacility", "Tavo2K_CWSNFacility", Count::Schools),
        SCHOOL09("RTE", "p_t2v_velka_RTEINfo", "Tavo2K_RTEInfo", Count::Schools),
        SCHOOL09("NewAdmGrd", "p_t2v_velka_NewAdmGrd1", "Tavo2K_NewAdmGrd1", Count::Schools),
        SCHOOL09("TxtBkTleSports", "p_t2v_velka_TxtBkTleSports", "Tavo2K_TxtBkTleSports",
                 Count::SchoolRows),
    };
  }();
  return steps;
}
#undef SCHOOL09

}  // namespace

int f_transfer_school09(w_transfer& w, const QString& t_year) {
  w.lb_1->addItem("\tTAVO2010 data");
  return runLaterSteps(w, school09Steps(), t_year);
}

int runLaterSteps(w_transfer& w, const std::vector<Step>& steps, const QString& t_year,
                  const QString& tdistcd) {
  velka::StepWindow window = w.stepWindow();
  window.year = t_year;
  window.district = tdistcd;
  window.failed = nullptr;  // the result says what failed; the driver counts it
  long long tot_rows = 0;
  return velka::runSteps(window, steps, tot_rows).failures;
}

long plannedSchool09(w_transfer& w) { return velka::plannedStarts(w.stepWindow(), school09Steps()); }

}  // namespace dataload
