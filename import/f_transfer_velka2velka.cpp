// f_transfer_velka2velka: the last stage of a district's import. It
// connects tran_sorcl to the VELKA database itself, and in five blocks has
// each block's view builder make the conversion views, then moves each view
// into the older-format table it is named after, one pipeline per row with
// the year and the district.
#include "import/later_transfers.h"
#include "import/w_transfer.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace dataload {

using velka::Count;
using velka::PipeNames;
using velka::Reset;
using velka::Step;

namespace {

// A row of the step table: the block's view builder (on its first row), the
// view it counts, its pipeline and texts. A row without a count view keeps
// the last count and leaves the three counters as the last pipeline left
// them.
constexpr Step row(const char* builder, const char* view, const char* pipeline,
                   const char* progress, const char* errorLine, const char* message,
                   const char* success) {
  Step s = laterStep(PipeNames::bySource(pipeline), view, Count::DistrictSchools, progress,
                     errorLine, message, success, velka::kDistrictArgument);
  s.before = builder;
  s.reset = view ? Reset::Before : Reset::None;
  return s;
}

// A classes 9 to 12 row completes the rows of the row before it (`first`,
// 1-based): the two write their table as one unit.
constexpr Step completes(int first, Step s) {
  s.twinOf = first;
  return s;
}

const std::vector<Step>& velka2velkaSteps() {
  static const std::vector<Step> steps = {
      // Block 1: enrolment.
      row("f_create_views_enrolment", "Velka_V_EnrBycaste_T2V1", "p_v2v_velka_enrolment",
          "Transferring Enrolment V2V : ", "Enrolment_V2V data - Error",
          "Error in transferring 'Enrolment V2V' data  ", "Enrolment V2V data - "),
      completes(
          1, row(nullptr, "Velka_V_EnrBycaste_T2V2", "p_v2v_velka_enrolment912",
                 "Transferring Enrolment V2V 912 : ", "Enrolment_V2V 912 data - Error",
                 "Error in transferring 'Enrolment V2V 912' data  ", "Enrolment V2V 912 data - ")),
      row(nullptr, "Velka_V_TotEnrolment_T2V2", "p_v2v_velka_totenrolment",
          "Transferring Total Enrolment V2V : ", "Total Enrolment V2V data - Error",
          "Error in transferring 'Total Enrolment V2V' data  ", "Total Enrolment V2V data - "),
      // Block 2: disability. Row 5 counts the view of row 4 again.
      row("f_create_views_cwsn", "Velka_V_Disability_T2V", "p_v2v_velka_Disability",
          "Transferring Disability V2V : ", "Disability_V2V data - Error",
          "Error in transferring 'Disability V2V' data  ", "Disability V2V data - "),
      completes(4, row(nullptr, "Velka_V_Disability_T2V", "p_v2v_velka_Disability912",
                       "Transferring Disability V2V 912 : ", "Disability_V2V 912 data - Error",
                       "Error in transferring 'Disability V2V 912' data  ",
                       "Disability V2V 912 data - ")),
      row(nullptr, "Velka_V_TotDisability_T2V2", "p_v2v_velka_totdisability",
          "Transferring Total Disability V2V : ", "Total Disability V2V data - Error",
          "Error in transferring 'Total Disability V2V' data  ", "Total Disability V2V data - "),
      // Block 3: enrolment by age.
      row("f_create_views_enrolage", "Velka_V_EnrolAge_T2V1", "p_v2v_velka_enrolage",
          "Transferring Enrolment By Age V2V : ", "Enrolment By Age V2V data - Error",
          "Error in transferring 'Enrolment By Age V2V' data  ", "Enrolment By Age V2V data - "),
      completes(7, row(nullptr, nullptr, "p_v2v_velka_enrolage912",
                       "Transferring Enrolment By Age V2V 912 : ",
                       "Enrolment By Age V2V 912 data - Error",
                       "Error in transferring 'Enrolment By Age V2V 912' data  ",
                       "Enrolment By Age V2V 912 data - ")),
      // Block 4: examination results.
      row("f_create_views_examresult", "Velka_V_ExamResult_T2V1", "p_v2v_velka_examresult",
          "Transferring ExamResult V2V : ", "ExamResult V2V data - Error",
          "Error in transferring 'ExamResult V2V' data  ", "ExamResult V2V data - "),
      completes(9, row(nullptr, nullptr, "p_v2v_velka_examresult912",
                       "Transferring ExamResult V2V 912 : ", "ExamResult V2V 912 data - Error",
                       "Error in transferring 'ExamResult V2V 912' data  ",
                       "ExamResult V2V 912 data - ")),
      // Block 5: primary and upper-primary incentives. The error lines of
      // the two 912 rows leave out "V2V".
      row("f_create_views_incentives", "Velka_V_PIncentives_T2V", "p_v2v_velka_pincentives",
          "Transferring Primary Incentives V2V : ", "Primary Incentives V2V data - Error",
          "Error in transferring 'Primary Incentives V2V' data  ",
          "Primary Incentives V2V data - "),
      completes(11, row(nullptr, nullptr, "p_v2v_velka_pincentives912",
                        "Transferring Primary Incentives V2V 912 : ",
                        "Primary Incentives 912 data - Error",
                        "Error in transferring 'Primary Incentives V2V 912' data  ",
                        "Primary Incentives V2V 912 data - ")),
      row(nullptr, "Velka_V_TotPIncentives_T2V2", "p_v2v_velka_totPIncentives",
          "Transferring Total PIncentives V2V : ", "Total PIncentives V2V data - Error",
          "Error in transferring 'Total PIncentives V2V' data  ", "Total PIncentives V2V data - "),
      row(nullptr, "Velka_V_UIncentives_T2V", "p_v2v_velka_UIncentives",
          "Transferring Upper Primary Incentives V2V : ",
          "Upper Primary Incentives V2V data - Error",
          "Error in transferring 'Upper Primary Incentives V2V' data  ",
          "Upper Primary Incentives V2V data - "),
      completes(14, row(nullptr, nullptr, "p_v2v_velka_UIncentives912",
                        "Transferring Upper Primary Incentives V2V 912 : ",
                        "Upper Primary Incentives 912 data - Error",
                        "Error in transferring 'Upper Primary Incentives V2V 912' data  ",
                        "Upper Primary Incentives V2V 912 data - ")),
      row(nullptr, "Velka_V_TotUIncentives_T2V2", "p_v2v_velka_totUIncentives",
          "Transferring Total UIncentives V2V : ", "Total UIncentives V2V data - Error",
          "Error in transferring 'Total UIncentives V2V' data  ", "Total UIncentives V2V data - "),
  };
  return steps;
}

}  // namespace

int f_transfer_velka2velka(w_transfer& w, const QString& t_year, const QString& tdistcd) {
  auto& g = velka::g();
  // tran_sorcl serves VELKA for these steps. The district's source is kept
  // aside, still connected, and given back afterwards however the steps
  // end: its password is not kept, so it could not be connected again.
  struct KeepSource {
    std::unique_ptr<rt::db::Transaction> district = std::move(velka::g().tran_sorcl);
    ~KeepSource() {
      velka::dropSourceTransaction();
      velka::g().tran_sorcl = std::move(district);
    }
  } keep;
  w.st_mess->setText("Connecting to source database...");
  rt::db::Transaction& sorcl = velka::newSourceTransaction();
  velka::setServerLogin(sorcl, g.usr_name, g.usr_pass);
  if (sorcl.connect() != 0) {
    velka::message("Connect to oracle", "Error in oracle connection : " + sorcl.SQLErrText);
    w.st_mess->setText("Failed to connect to oracle");
    rt::setPointer(rt::Pointer::Arrow);
    return -1;
  }
  rt::setPointer(rt::Pointer::HourGlass);

  return runLaterSteps(w, velka2velkaSteps(), t_year, tdistcd);
}

long plannedVelka2velka(w_transfer& w) { return velka::plannedStarts(w.stepWindow(), velka2velkaSteps()); }

}  // namespace dataload
