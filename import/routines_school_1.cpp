// wf_transfer_school_1: the older-format school tables of a year up to
// "2008-09", 32 stages in four year blocks that each test the year afresh.
// Counts carry from one stage, and one block, to the next; no failure ends
// the routine, which always returns 0.
#include "import/w_transfer.h"

namespace dataload {

using velka::Gate;
using velka::PipeNames;
using velka::Record;
using velka::Reset;
using velka::ShowCount;
using velka::Step;

namespace {

// The stages pass the year and write their lines without a pipeline number.
constexpr unsigned kStage = velka::kYearArgument | velka::kVisibleAfter;
// An incentive stage's failure keeps the incentive summary line out.
constexpr unsigned kIncentive = kStage | velka::kGroupFailure;

// One year block: its stages, run by one call of runSteps, so that `after`
// counts within the block.
using YearBlock = std::vector<Step>;

// The medium-of-instruction chains record their status row under one name:
// the first stage's failure, the last stage's success, and (so that the row
// never says a chain arrived whole when it did not) the failure of any
// stage between them.
constexpr const char* kMedium = "VELKA_ENRMEDINSTR";

// Block A: stages 2 to 8 report the count of stage 1, whatever table they
// copy; 3, 5, 8 and 11 complete the rows of 1, 4, 6 and 9 with classes 9 to
// 12 and report under their status rows; the incentive stages 6 to 10 decide
// the incentive summary line. Blocks B and C: repeaters and age grades, each
// with its own count. Block D: the two medium-of-instruction chains, which
// report the disability count, and the disability stages.
// A classes 9 to 12 stage writes its table with the stage it completes as
// one unit (twinOf: it starts right after that one and is recorded in its
// own place). The medium-of-instruction chains are not paired slot by slot:
// each chain runs through on its own, and its status row says whether it
// arrived whole.
const std::vector<YearBlock>& yearBlocks() {
  // Built on the first call and kept until the program ends, so the transfer and the planning
  // count read the same list. `after` and `twinOf` hold positions counted from 1 within a block:
  // in the second block `.twinOf = 1` is P_velka_repeaters, in the last one `.after = 15` is
  // P_velka_disability (7 + 7 + 1). A stage put in or taken out ahead of such a target moves it,
  // and the numbers that point to it must then be changed as well. The summary entry takes up a
  // position too, which makes P_velka_uincentives_2k6 the twelfth entry of its block.
  static const std::vector<YearBlock> blocks = {
      {{.names = PipeNames::bySource("P_velka_enrolment"),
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
        .flags = kStage},
       {.names = PipeNames::bySource("P_velka_pincentives"),
        .progress = "Transferring primary incentives : ",
        .check = "VELKA_PINCENTIVES",
        .message = "Error in transferring 'PRIMARY INCENTIVES' data  ",
        .logLabel = "Primary Incentives data - ",
        .listLabel = "Primary Incentives data - ",
        .flags = kIncentive | velka::kLinesFirst},
       {.names = PipeNames::bySource("P_velka_totpincentives", "P_velka_totpincentives_db"),
        .progress = "Transferring total primary incentives (Aggregates) : ",
        .check = "VELKA_TOTPINCENTIVES",
        .message = "Error in transferring 'PRIMARY INCENTIVES AGGREGATES' data  ",
        .errorLine = "Incentives data - Error",
        .logLabel = "Primary Incentives (Aggregate) data - ",
        .listLabel = "Pr. Incentives (Aggregate) data - ",
        .after = 6,
        .flags = kIncentive},
       {.names = {.fmt = "P_velka_pincentives_2k6", .fmtDb = "P_velka_pincentives_2k6_db"},
        .gate = Gate::NewFormat,
        .progress = "Transferring primary incentives for Class 9 - 12 : ",
        .check = "VELKA_PINCENTIVES",
        .message = "Error in transferring 'PRIMARY INCENTIVES' (9 - 12) data  ",
        .logLabel = "Primary Incentives (9 - 12) data - ",
        .listLabel = "Pr. Incentives (9-12) data - ",
        .twinOf = 6,
        .flags = kIncentive,
        .reset = Reset::BeforeAndAfterSuccess},
       {.names = PipeNames::bySource("P_velka_uincentives"),
        .count = "Tavo2K_Incentives",
        .progress = "Transferring upper primary incentives : ",
        .check = "VELKA_UINCENTIVES",
        .message = "Error in transferring 'UPPER PRIMARY INCENTIVES' data  ",
        .logLabel = "Upper Primary Incentives data - ",
        .listLabel = "Up. Pr. Incentives data - ",
        .flags = kIncentive | velka::kYearCount | velka::kLinesFirst},
       {.names = PipeNames::bySource("P_velka_totuincentives", "P_velka_totuincentives_db"),
        .progress = "Transferring total upper primary incentives : ",
        .check = "VELKA_TOTUINCENTIVES",
        .message = "Error in transferring 'UPPER PRIMARY INCENTIVES AGGREGATES' data  ",
        .logLabel = "Upper Primary Incentives (Aggregate) data - ",
        .listLabel = "Up. Pr. Incentives (Aggreate) data - ",
        .after = 9,
        .flags = kIncentive},
       {.listLabel = "Incentives data - ", .flags = velka::kSummary},
       {.names = PipeNames::bySource("P_velka_uincentives_2k6"),
        .gate = Gate::NewFormat,
        .progress = "Transferring upper primary incentives Classes 9 - 12 : ",
        .check = "VELKA_UINCENTIVES",
        .message = "Error in transferring 'UPPER PRIMARY INCENTIVES' (9 - 12) data  ",
        .logLabel = "Upper Primary Incentives (9 - 12) data - ",
        .listLabel = "Up. Pr. Incentives (9 - 12) data - ",
        .twinOf = 9,
        .flags = kIncentive,
        .reset = Reset::None}},

      {{.names = PipeNames::bySource("P_velka_repeaters"),
        .count = "Tavo2K_EnrolAge2",
        .progress = "Transferring repeaters and re-admission : ",
        .check = "VELKA_REPEATERS",
        .message = "Error in transferring 'REPEATERS' data  ",
        .errorLine = "Repeaters data - Error",
        .logLabel = "Repeaters data - ",
        .listLabel = "Repeaters data - ",
        .flags = kStage | velka::kYearCount},
       {.names = {.fmt = "P_velka_repeaters_2k6", .fmtDb = "P_velka_repeaters_2k6_db"},
        .gate = Gate::NewFormat,
        .progress = "Transferring repeaters and re-admission for Classes 9 - 12 : ",
        .check = "VELKA_REPEATERS",
        .message = "Error in transferring 'REPEATERS' (9 - 12) data  ",
        .errorLine = "Repeaters data - Error",
        .logLabel = "Repeaters (9 - 12) data - ",
        .listLabel = "Repeaters (9 - 12) data - ",
        .twinOf = 1,
        .flags = kStage,
        .reset = Reset::None}},

      {{.names = PipeNames::bySource("P_velka_enrolage"),
        .count = "Tavo2K_EnrolAge",
        .progress = "Transferring enrolment by age grade : ",
        .check = "VELKA_ENROLAGE",
        .message = "Error in transferring 'ENROLMENT BY AGE' data  ",
        .errorLine = "Enrolment by age data - Error",
        .logLabel = "Enrolment by Age data - ",
        .listLabel = "Enrolment by age data - ",
        .flags = kStage | velka::kYearCount},
       {.names = {.fmt = "P_velka_enrolage_2k6", .fmtDb = "P_velka_enrolage_2k6_db"},
        .gate = Gate::NewFormat,
        .progress = "Transferring enrolment by age grade (Classes 9 - 12) : ",
        .check = "VELKA_ENROLAGE",
        .message = "Error in transferring 'ENROLMENT BY AGE (9-12)' data  ",
        .errorLine = "Enrolment by age data - Error",
        .logLabel = "Enrolment by Age (9 - 12) data - ",
        .listLabel = "Enrolment by age (9 - 12) data - ",
        .twinOf = 1,
        .flags = kStage,
        .reset = Reset::None}},

      {// Classes 1 to 8, a chain of seven.
       {.names = PipeNames::bySource("P_velka_enrmedinstr1"),
        .count = "Tavo2K_Disability",
        .progress = "Transferring enrolment by medium of instruction 1 : ",
        .check = kMedium,
        .message = "Error in transferring 'ENROLMENT BY MEDIUM 1' data  ",
        .logLabel = "Mediuim of Instr. data 1 - ",
        .listLabel = "Medium of Instr. data 1 - ",
        .flags = kStage | velka::kYearCount,
        .show = ShowCount::BeforeCount,
        .record = Record::FailureOnly},
       {.names = PipeNames::bySource("P_velka_enrmedinstr2"),
        .progress = "Transferring enrolment by medium of instruction 2 : ",
        .check = kMedium,
        .message = "Error in transferring 'ENROLMENT BY MEDIUM 2' data  ",
        .logLabel = "Mediuim of Instr. data 2 - ",
        .listLabel = "Medium of Instr. data 2 - ",
        .after = 1,
        .flags = kStage,
        .reset = Reset::AfterNaming,
        .record = Record::FailureOnly},
       {.names = PipeNames::bySource("P_velka_enrmedinstr3"),
        .progress = "Transferring enrolment by medium of instruction 3 : ",
        .check = kMedium,
        .message = "Error in transferring 'ENROLMENT BY MEDIUM 3' data  ",
        .logLabel = "Mediuim of Instr. data 3 - ",
        .listLabel = "Medium of Instr. data 3 - ",
        .after = 2,
        .flags = kStage,
        .reset = Reset::AfterNaming,
        .record = Record::FailureOnly},
       {.names = PipeNames::bySource("P_velka_enrmedinstr4"),
        .progress = "Transferring enrolment by medium of instruction 4 : ",
        .check = kMedium,
        .message = "Error in transferring 'ENROLMENT BY MEDIUM 4' data  ",
        .logLabel = "Mediuim of Instr. data 4 - ",
        .listLabel = "Medium of Instr. data 4 - ",
        .after = 3,
        .flags = kStage,
        .reset = Reset::AfterNaming,
        .record = Record::FailureOnly},
       {.names = PipeNames::bySource("P_velka_enrmedinstr5"),
        .progress = "Transferring enrolment by other medium of instruction : ",
        .check = kMedium,
        .message = "Error in transferring 'ENROLMENT BY OTHER MEDIUM' data  ",
        .logLabel = "Mediuim of Instr. data 5 - ",
        .listLabel = "Medium of Instr. data 5 - ",
        .after = 4,
        .flags = kStage,
        .reset = Reset::AfterNaming,
        .record = Record::FailureOnly},
       {.names = PipeNames::bySource("P_velka_enrmedinstr6"),
        .progress = "Transferring enrolment by other medium of instruction : ",
        .check = kMedium,
        .message = "Error in transferring 'ENROLMENT BY OTHER MEDIUM' data  ",
        .logLabel = "Mediuim of Instr. data 6 - ",
        .listLabel = "Medium of Instr. data 6 - ",
        .after = 5,
        .flags = kStage,
        .reset = Reset::AfterNaming,
        .record = Record::FailureOnly},
       {.names = PipeNames::bySource("P_velka_enrmedinstr7"),
        .progress = "Transferring enrolment by other medium of instruction : ",
        .check = kMedium,
        .message = "Error in transferring 'ENROLMENT BY OTHER MEDIUM' data  ",
        .errorLine = "Medium of instr. data - Error",
        .logLabel = "Mediuim of Instr. data 7 - ",
        .listLabel = "Medium of Instr. data 7 - ",
        .after = 6,
        .flags = kStage,
        .reset = Reset::AfterNaming},
       // Classes 9 to 12, a chain of seven of the newer format, with a count
       // of its own (of the same table).
       {.names = {.fmt = "P_velka_enrmedinstr1_2k6", .fmtDb = "P_velka_enrmedinstr1_2k6_db"},
        .gate = Gate::NewFormat,
        .count = "Tavo2K_Disability",
        .progress = "Transferring enrolment by medium of instruction 1 (9 - 12) : ",
        .check = kMedium,
        .message = "Error in transferring 'ENROLMENT BY MEDIUM 1' (9 - 12)",
        .logLabel = "Medium of Instr. 1 (9 - 12)- ",
        .listLabel = "Medium of Instr. 1 (9 - 12)- ",
        .flags = kStage | velka::kYearCount,
        .show = ShowCount::BeforeCount,
        .record = Record::FailureOnly},
       {.names = {.fmt = "P_velka_enrmedinstr2_2k6", .fmtDb = "P_velka_enrmedinstr2_2k6_db"},
        .gate = Gate::NewFormat,
        .progress = "Transferring enrolment by medium of instruction 2 (9 - 12) : ",
        .check = kMedium,
        .message = "Error in transferring 'ENROLMENT BY MEDIUM 2' (9 - 12) ",
        .logLabel = "Medium of Instr. 2 (9 - 12)- ",
        .listLabel = "Medium of Instr. 2 (9 - 12) - ",
        .after = 8,
        .flags = kStage,
        .reset = Reset::AfterNaming,
        .record = Record::FailureOnly},
       {.names = {.fmt = "P_velka_enrmedinstr3_2k6", .fmtDb = "P_velka_enrmedinstr3_2k6_db"},
        .gate = Gate::NewFormat,
        .progress = "Transferring enrolment by medium of instruction 3 (9 - 12) : ",
        .check = kMedium,
        .message = "Error in transferring 'ENROLMENT BY MEDIUM 3' (9 - 12) ",
        .logLabel = "Medium of Instr. 3 (9 - 12)- ",
        .listLabel = "Medium of Instr. 3 (9 - 12) - ",
        .after = 9,
        .flags = kStage,
        .reset = Reset::AfterNaming,
        .record = Record::FailureOnly},
       {.names = {.fmt = "P_velka_enrmedinstr4_2k6", .fmtDb = "P_velka_enrmedinstr4_2k6_db"},
        .gate = Gate::NewFormat,
        .progress = "Transferring enrolment by medium of instruction 4 (9 - 12) : ",
        .check = kMedium,
        .message = "Error in transferring 'ENROLMENT BY MEDIUM 4' (9 - 12) ",
        .logLabel = "Medium of Instr. 4 (9 - 12)- ",
        .listLabel = "Medium of Instr. 4 (9 - 12) - ",
        .after = 10,
        .flags = kStage,
        .reset = Reset::AfterNaming,
        .record = Record::FailureOnly},
       {.names = {.fmt = "P_velka_enrmedinstr5_2k6", .fmtDb = "P_velka_enrmedinstr5_2k6_db"},
        .gate = Gate::NewFormat,
        .progress = "Transferring enrolment by other medium of instruction 5 (9 - 12) : ",
        .check = kMedium,
        .message = "Error in transferring 'ENROLMENT BY OTHER MEDIUM 5' (9 - 12) ",
        .logLabel = "Medium of Instr. 5 (9 - 12)- ",
        .listLabel = "Medium of Instr. 5 (9 - 12) - ",
        .after = 11,
        .flags = kStage,
        .reset = Reset::AfterNaming,
        .record = Record::FailureOnly},
       {.names = {.fmt = "P_velka_enrmedinstr6_2k6", .fmtDb = "P_velka_enrmedinstr6_2k6_db"},
        .gate = Gate::NewFormat,
        .progress = "Transferring enrolment by other medium of instruction 6 (9 - 12) : ",
        .check = kMedium,
        .message = "Error in transferring 'ENROLMENT BY OTHER MEDIUM 6' (9 - 12) ",
        .logLabel = "Medium of Instr. 6 (9 - 12)- ",
        .listLabel = "Medium of Instr. 6 (9 - 12) - ",
        .after = 12,
        .flags = kStage,
        .reset = Reset::AfterNaming,
        .record = Record::FailureOnly},
       {.names = {.fmt = "P_velka_enrmedinstr7_2k6", .fmtDb = "P_velka_enrmedinstr7_2k6_db"},
        .gate = Gate::NewFormat,
        .progress = "Transferring enrolment by other medium of instruction 7 (9 - 12) : ",
        .check = kMedium,
        .message = "Error in transferring 'ENROLMENT BY OTHER MEDIUM 7' (9 - 12) ",
        .errorLine = "Medium of instr. 7 (9 - 12) - Error",
        .logLabel = "Medium of Instr. 7 (9 - 12)- ",
        .listLabel = "Medium of Instr. 7 (9 - 12) - ",
        .after = 13,
        .flags = kStage,
        .reset = Reset::AfterNaming},
       // Children with disabilities.
       {.names = PipeNames::bySource("P_velka_disability"),
        .progress = "Transferring children with disabilities : ",
        .check = "VELKA_DISABILITY",
        .message = "Error in transferring 'DISABILITY' data  ",
        .errorLine = "Children with disability data - Error",
        .logLabel = "Children with Disability - ",
        .listLabel = "Children with Disability - ",
        .flags = kStage | velka::kLinesFirst},
       {.names = PipeNames::bySource("P_velka_totdisability", "P_velka_totdisability_db"),
        .progress = "Transferring total children with disabilities : ",
        .check = "VELKA_TOTDISABILITY",
        .message = "Error in transferring 'DISABILITY AGGREGATES' data  ",
        .errorLine = "Children with disability data - Error",
        .logLabel = "Children with Disability (Aggregate) - ",
        .listLabel = "Children with disability data (Aggregate) - ",
        .after = 15,
        .flags = kStage,
        .reset = Reset::AfterNaming},
       {.names = {.fmt = "P_velka_disability_2k6", .fmtDb = "P_velka_disability_2k6_db"},
        .gate = Gate::NewFormat,
        .progress = "Transferring children with disabilities (9 - 12) : ",
        .check = "VELKA_DISABILITY",
        .message = "Error in transferring 'DISABILITY' data  ",
        .errorLine = "Children with disability (9 - 12) - Error",
        .logLabel = "Children with Disability (9 - 12) - ",
        .listLabel = "Disability (9 - 12) data - ",
        .twinOf = 15,
        .flags = kStage,
        .reset = Reset::None}},
  };
  // The blocks hold 12, 2, 2 and 17 entries, 33 together; one is the summary entry, which names no
  // pipeline, and that leaves the 32 stages. Six entries name a `.count`, and the same six carry
  // kYearCount, so keep the two together when a count is added or moved. Handing out a reference
  // works because a function-local static outlives the calls that use it. It is const, so neither
  // of the two routines below can alter the list for the other.
  return blocks;
}

// The year blocks' test: years compare as text; no year runs no block.
bool olderFormatYear(const QString& year) { return !year.isEmpty() && year <= QString("2008-09"); }

}  // namespace

// Takes the blocks in list order and leaves the work inside a block to runSteps; what this routine
// adds is the year test and the two things that outlive a block, the window and the running count.
// For the year "2007-08" it makes four runSteps calls, one per block. For "2009-10", or with no
// year set, it makes none and no stage starts. The result is 0 in both cases, so a caller cannot
// tell a skipped year from a transferred one by it.
int w_transfer::wf_transfer_school_1() {
  // One StepWindow serves the whole routine, so the four runSteps calls work on the same object.
  // It is fetched ahead of the year test, which means that stepWindow() is called even for a year
  // that runs no block. The planning count below does it differently and asks for a new one at
  // each block.
  velka::StepWindow w = stepWindow();
  // Declared outside the loop on purpose: inside it, a block would begin with 0 instead of the
  // count that the block before left behind. The first entry of each block names a count table
  // (Tavo2K_EnrCentXam, Tavo2K_EnrolAge2, Tavo2K_EnrolAge and Tavo2K_Disability, in that order),
  // so the carried figure is what a block finds before its own count is made. Entries without a
  // `.count` depend on this variable for the figure they report, which is why a counting entry
  // must stay ahead of those that share its count.
  long long tot_rows = 0;
  // One runSteps call per block keeps the positions of the blocks apart. Joined into one list, the
  // `.twinOf = 1` of P_velka_repeaters_2k6 and that of P_velka_enrolage_2k6 would both point at
  // P_velka_enrolment, and the classes 9 to 12 rows would be paired with the wrong table. The loop
  // variable is a const reference because a plain value would copy a whole vector of steps at each
  // turn.
  for (const YearBlock& block : yearBlocks()) {
    // The test compares characters, not numbers, so it needs the year in the "2008-09" layout.
    // "2007-08" passes, as 7 comes before 8 in the fourth place; "2008-09" passes because the
    // limit itself is included; "2009-10" is skipped. A different spelling can change the outcome:
    // "2008-9" sorts after the limit, since 9 comes after 0 in the sixth place, and so does
    // "2008-09" with a trailing blank, since the longer text is the greater one. A skipped block
    // leaves tot_rows as it was.
    if (!olderFormatYear(t_year)) continue;
    // The result of runSteps is dropped here, whereas the village routine reads its `stopped`
    // member to return -1. That fits the table above, in which no entry carries kStopOnFailure. If
    // a stage were given that flag, the loop would still go on to the next block, so a stop meant
    // for the whole routine would also need a test of `stopped` at this point.
    velka::runSteps(w, block, tot_rows);
  }
  // A constant and not a sign of success: a failure in a stage has to be read from the status rows
  // and the lines that the stages write. A caller that tests for a negative value, as the village
  // routine's -1 allows, will not see one from here.
  return 0;
}

// Adds up what plannedStarts gives for each block of the same list that the transfer walks, under
// the same year test. Sharing both is what keeps the plan in step with the run: a stage added to
// the list, or a new limit in olderFormatYear, reaches the two routines at once. It passes no
// running count, and it starts no stage by way of runSteps.
long w_transfer::wf_planned_school_1() {
  // Begins at 0 so that a year outside the older format needs no branch of its own: the loop is
  // passed over and 0 is returned as it stands.
  long n = 0;
  // One test before the loop gives the same outcome as the test per block in the transfer, as long
  // as t_year does not change between the planning and the end of the run. If it did change, the
  // transfer could leave out blocks that were counted here. The `if` has no braces and governs the
  // whole `for`, so a statement added below the loop would run for a later year as well.
  if (olderFormatYear(t_year))
    for (const YearBlock& block : yearBlocks()) n += velka::plannedStarts(stepWindow(), block);
  // For an empty year, or one after "2008-09", this is 0, which is an ordinary answer and not an
  // error value. Otherwise it is the sum over the four blocks, so a caller gets one figure and
  // cannot see the share of a single block.
  return n;
}

}  // namespace dataload
