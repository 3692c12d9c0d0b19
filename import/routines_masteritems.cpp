// wf_transfer_masteritems: the thirteen master code lists of the newer data
// format, one pipeline each, walked in a loop over the list table. A list
// takes no year and no count and writes no status row; its outcome goes to
// the progress list (success, and the reason of a failure), lb_msg (failure
// and summary) and the log file (success, summary, the reason of a failure
// and the rows it refused), as for the other routines' tables. A failed list
// never stops the loop; the routine returns how many failed.
#include "import/w_transfer.h"

#include "runtime/pipeline.h"
#include "shared/globals.h"
#include "shared/schema.h"

namespace dataload {

namespace {

// Each list's name in the progress text and the lines, in the order of
// velka::schema::masterLists().
constexpr const char* kDescriptions[] = {
    "School Categories",
    "School Mgt.",
    "Medium of Instr.",
    "Resident Type Data",
    "Building Status",
    "Boundary Wall",
    "Water Sources",
    "Teachers Categories",
    "Teachers Caste",
    "Professional Qualification",
    "Academic Qualification",
    "Classes Taught",
    "Subjects Taught",
};

}  // namespace

int w_transfer::wf_transfer_masteritems() {
  const velka::Globals& G = velka::g();
  const auto& lists = velka::schema::masterLists();
  Q_ASSERT(lists.size() == std::size(kDescriptions));
  rt::Pipe i_pipe;
  const velka::StepWindow window = stepWindow();
  const auto& log = window.log;
  int failed = 0;

  st_time->setText("0");
  for (size_t loop_cntr = 1; loop_cntr <= lists.size(); ++loop_cntr) {
    const velka::schema::MasterList& list = lists[loop_cntr - 1];
    const QString d = kDescriptions[loop_cntr - 1];
    // pipecounter advances after each start: the progress text shows the
    // number this start gets, which its list line shows too.
    st_mess->setText("Exporting " + d + " " + QString::number(loop_cntr) + " of " +
                     QString::number(lists.size()) + " : " + QString::number(G.pipecounter + 1) +
                     "/" + QString::number(G.totpipe));
    const QByteArray server = velka::schema::masterListPipeline(list, false).toUtf8();
    const QByteArray file = velka::schema::masterListPipeline(list, true).toUtf8();
    i_pipe.dataobject =
        velka::pipelineName(velka::PipeNames::bySource(server.constData(), file.constData()));
    const long number = G.pipecounter + 1;
    const int istart = i_pipe.start(*G.tran_sorcl, *G.tran_orcl, dw_error);
    const QString r = st_read->text();
    if (istart != 1) {
      ++failed;
      lb_msg->addItem("Error in Transfering " + d);
      velka::reportFailure(window, "Error in Transfering " + d, velka::failureOf(i_pipe), number);
    } else {
      const QString w = st_written->text().trimmed();
      log(d + " - " + w + " / " + r + " rows");
      lb_1->addItem(QString::number(G.pipecounter) + " : " + d + " - " + w + " / " + r + " rows");
    }
    const QString summary = d + "\tRead : " + r + "\tWritten : " + st_written->text();
    log(summary);
    lb_msg->addItem(summary);
  }
  return failed;
}

}  // namespace dataload
