#pragma once
// The two transfers the transfer window's driver calls by name after its own
// table groups, and which report into that window:
//   f_transfer_school09(t_year)
//       the 2009-format school tables of the year, from tran_sorcl (the
//       district's source) to tran_orcl;
//   f_transfer_velka2velka(t_year, tdistcd)
//       the older-format tables derived inside VELKA from the 2009-format
//       ones: tran_sorcl is given a new connection to the VELKA database
//       (the source's connection is disconnected and freed first), and each
//       block's view builder runs before the block's pipelines.
// Each returns the number of its steps that failed (0: everything was
// transferred); f_transfer_velka2velka returns -1 when it could not connect
// (after a message box; nothing ran). Called by name without an open
// transfer window they show a message and return no result.

#include <QString>
#include <vector>

#include "shared/pipeline_step.h"

namespace dataload {

class w_transfer;

int f_transfer_school09(w_transfer& w, const QString& t_year);
int f_transfer_velka2velka(w_transfer& w, const QString& t_year, const QString& tdistcd);
// The pipelines each of them starts when every start succeeds.
long plannedSchool09(w_transfer& w);
long plannedVelka2velka(w_transfer& w);

// What the two share: a step whose lines carry the pipeline number, with
// dw_error made visible after every start ...
constexpr velka::Step laterStep(velka::PipeNames names, const char* count, velka::Count form,
                                const char* progress, const char* errorLine, const char* message,
                                const char* success, unsigned flags) {
  return {.names = names,
          .count = count,
          .form = form,
          .progress = progress,
          .message = message,
          .errorLine = errorLine,
          .logLabel = success,
          .listLabel = success,
          .flags = flags | velka::kNumbered | velka::kVisibleAfter};
}
// ... and the run of a table of them in the window, for the year and the
// district; returns the number of steps that failed.
int runLaterSteps(w_transfer& w, const std::vector<velka::Step>& steps, const QString& t_year,
                  const QString& tdistcd = {});

void registerLaterTransfers();

}  // namespace dataload
