// wf_transfer_school_1: the older-format school tables of a year up to
// "2008-09", in four year blocks that each test the year afresh. Counts
// carry from one stage, and one block, to the next; no failure ends the
// routine, which always returns 0.
#include "import/w_transfer.h"

namespace dataload {

using velka::Gate;
using velka::PipeNames;
using velka::Reset;
using velka::ShowCount;
using velka::Step;

namespace {

// The stages pass the year and write their lines without a pipeline number.
constexpr unsigned kStage = velka::kYearArgument | velka::kVisibleAfter;

struct YearBlock {
  std::vector<Step> stages;
  // Stages of the block this version does not transfer yet: announced in
  // the progress list, so that the run is not reported complete.
  const char* later = nullptr;
};

// Stages 2 to 5 report the count of stage 1, whatever table they copy; 3
// and 5 complete the rows of 1 and 4 with classes 9 to 12 and report under
// their status rows. Each such pair writes its table as one unit (3 starts
// right after 1, before 2, and is recorded in its own place).
const std::vector<YearBlock>& yearBlocks() {
  static const std::vector<YearBlock> blocks = {
      {.stages = {{.names = PipeNames::bySource("P_velka_enrolment"),
                   .count = "Tavo2K_EnrCentXam",
                   .progress = "Transferring enrolment : ",
                   .check = "VELKA_ENROLMENT",
                   .message = "Error in transferring 'ENROLMENT' data  ",
                   .logLabel = "Enrolment data - ",
                   .listLabel = "Enrolment data - ",
                   .flags = kStage | velka::kYearCount},
                  {.names = PipeNames::bySource("P_velka_totenrolment", "P_velka_totenrolment_db"),
                   .progress = "Transferring enrolment (Aggregates) : ",
                   .check = "VELKA_TOTENROLMENT",
                   .message = "Error in transferring 'ENROLMENT AGGREGATES' data  ",
                   .errorLine = "Enrolment data - Error",
                   .logLabel = "Enrolment data (Aggregates) - ",
                   .listLabel = "Enrolment data (Aggregates) - ",
                   .after = 1,
                   .flags = kStage | velka::kProgressFirst,
                   .show = ShowCount::Always},
                  {.names = {.fmt = "P_velka_enrolment_2k6", .fmtDb = "P_velka_enrolment_2k6_db"},
                   .gate = Gate::NewFormat,
                   .progress = "Transferring enrolment (Class 9 - 12) : ",
                   .check = "VELKA_ENROLMENT",
                   .message = "Error in transferring 'ENROLMENT (9 - 12)' data  ",
                   .logLabel = "Enrolment data (Class 9-12) - ",
                   .listLabel = "Enrolment data (Class 9 - 12)- ",
                   .twinOf = 1,
                   .flags = kStage,
                   .show = ShowCount::AfterCheck,
                   .reset = Reset::None},
                  {.names = PipeNames::bySource("P_velka_examresult"),
                   .progress = "Transferring examination results : ",
                   .check = "VELKA_EXAMRESULT",
                   .message = "Error in transferring 'EXAM RESULT' data  ",
                   .errorLine = "Examination result data - Error",
                   .logLabel = "Examination Result data - ",
                   .listLabel = "Examination result data - ",
                   .flags = kStage},
                  {.names = {.fmt = "P_velka_examresult_2k6", .fmtDb = "P_velka_examresult_2k6_db"},
                   .gate = Gate::NewFormat,
                   .progress = "Transferring examination results (Class 9 To 12) : ",
                   .check = "VELKA_EXAMRESULT",
                   .message = "Error in transferring 'EXAM RESULT' (9 - 12) data  ",
                   .errorLine = "Examination result data - Error",
                   .logLabel = "Exam Result data (Class 9 - 12) - ",
                   .listLabel = "Exam result data (Class 9 - 12) - ",
                   .twinOf = 4,
                   .flags = kStage}},
       .later = "Incentives"},
      {.stages = {}, .later = "Repeaters"},
      {.stages = {}, .later = "Enrolment by age"},
      // Its two chains of seven record one status row each; a stage in the
      // middle of a chain that fails must record it too (the chain's status
      // name with Record::FailureOnly), or the row would not say so.
      {.stages = {}, .later = "Enrolment by medium of instruction and disability"},
  };
  return blocks;
}

// The year blocks' test: years compare as text; no year runs no block.
bool olderFormatYear(const QString& year) { return !year.isEmpty() && year <= QString("2008-09"); }

}  // namespace

int w_transfer::wf_transfer_school_1() {
  velka::StepWindow w = stepWindow();
  long long tot_rows = 0;
  for (const YearBlock& block : yearBlocks()) {
    if (!olderFormatYear(t_year)) continue;
    velka::runSteps(w, block.stages, tot_rows);
    if (block.later) notYetTransferred(block.later);
  }
  return 0;
}

}  // namespace dataload
