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

namespace dataload {

namespace {

struct MasterList {
  const char* tblnm;      // pipeline object; "_Db" appended for an export file
  const char* tblnmdesc;  // its name in the progress text and the lines
};

const std::vector<MasterList>& masterLists() {
  static const std::vector<MasterList> lists = {
      {"p_velka_schcat_2k6", "School Categories"},
      {"p_velka_schmgt_2k6", "School Mgt."},
      {"p_velka_medinstr_2k6", "Medium of Instr."},
      {"p_velka_resitype_2k6", "Resident Type Data"},
      {"p_velka_bldstatus_2k6", "Building Status"},
      {"p_velka_bndrywall_2k6", "Boundary Wall"},
      {"p_velka_water_2k6", "Water Sources"},
      {"p_velka_tchcat_2k6", "Teachers Categories"},
      {"p_velka_tchcaste_2k6", "Teachers Caste"},
      {"p_velka_tchpqual_2k6", "Professional Qualification"},
      {"p_velka_tchaqual_2k6", "Academic Qualification"},
      {"p_velka_tchclstaught_2k6", "Classes Taught"},
      {"p_velka_tchsubtaught_2k6", "Subjects Taught"},
  };
  return lists;
}

}  // namespace

int w_transfer::wf_transfer_masteritems() {
  const velka::Globals& G = velka::g();
  const auto& lists = masterLists();
  rt::Pipe i_pipe;
  const velka::StepWindow window = stepWindow();
  const auto& log = window.log;
  int failed = 0;

  st_time->setText("0");
  for (size_t loop_cntr = 1; loop_cntr <= lists.size(); ++loop_cntr) {
    const QString d = lists[loop_cntr - 1].tblnmdesc;
    const QString p = lists[loop_cntr - 1].tblnm;
    // pipecounter advances after each start: the progress text shows the
    // number this start gets, which its list line shows too.
    st_mess->setText("Exporting " + d + " " + QString::number(loop_cntr) + " of " +
                     QString::number(lists.size()) + " : " + QString::number(G.pipecounter + 1) +
                     "/" + QString::number(G.totpipe));
    const bool exportFile = G.gi_sourcedb.has_value() && *G.gi_sourcedb == 0;
    i_pipe.dataobject = exportFile ? p + "_Db" : p;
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
