/*
 * Copies the state's district list into the source database, records processes in
 * VELKA_PROCESSLOG, and registers these and the host's other functions under the names by which
 * they are called. The two district functions share one unit of work on tran_sorcl: the first
 * leaves its inserts uncommitted, the second adds the groups and commits, so they must run in that
 * order. The process record uses tran_orcl and commits by itself. All three return -1 without a
 * message when a transaction they need has not been created.
 */
#include "host/services.h"

#include "host/m_master_items.h"
#include "host/m_result.h"
#include "host/pipelines.h"
#include "host/views.h"
#include "runtime/app.h"
#include "runtime/pipeline.h"
#include "shared/dates.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace host {

using rt::db::Cursor;
using rt::db::Transaction;

int f_insert_distlist_tavotbl() {
  auto& g = velka::g();
  if (!g.tran_orcl || !g.tran_sorcl) return -1;
  Transaction& orcl = *g.tran_orcl;
  Transaction& sorcl = *g.tran_sorcl;
  Cursor districts(orcl, "Select DistCd, DistName From VELKA_DISTLIST");
  if (districts.open() != 0) {
    velka::message("Fill district list",
                   "Error in reading the VELKA district list : " + orcl.SQLErrText);
    return -1;
  }
  QString code, name;
  while (districts.fetch({code, name}) == 0) {
    // One failed insert gives up the whole list: the rollback removes the rows already inserted,
    // along with any other uncommitted work on tran_sorcl.
    if (sorcl.execute("Insert Into Velka_DistList (DistCd, Distname) Values (?, ?)", {code, name}) !=
        0) {
      velka::message("Fill district list",
                     "Error in filling the source district list : " + sorcl.SQLErrText);
      districts.close();
      sorcl.rollback();
      return -1;
    }
  }
  // The loop ends on any non-zero fetch, at the end of the rows as well as on a read error; a
  // negative SQLCode marks the error. It is kept in a variable before the rollback and the close.
  const bool failed = orcl.SQLCode < 0;
  if (failed) {
    velka::message("Fill district list",
                   "Error in reading the VELKA district list : " + orcl.SQLErrText);
    sorcl.rollback();
  }
  districts.close();
  return failed ? -1 : 0;
}

int f_insert_distlist1_tavotbl() {
  auto& g = velka::g();
  if (!g.tran_orcl || !g.tran_sorcl) return -1;
  Transaction& orcl = *g.tran_orcl;
  Transaction& sorcl = *g.tran_sorcl;
  Cursor phases(orcl, "Select DistCd, Phase From VELKA_DISTLIST Where Phase Is Not Null");
  if (phases.open() != 0) {
    velka::message("Fill district list",
                   "Error in reading the VELKA district groups : " + orcl.SQLErrText);
    return -1;
  }
  QString code;
  long phase = 0;
  while (phases.fetch({code, phase}) == 0) {
    if (sorcl.execute("Update Velka_DistList Set Phase = ? Where DistCd = ?", {phase, code}) != 0) {
      velka::message("Fill district list",
                     "Error in filling the source district groups : " + sorcl.SQLErrText);
      phases.close();
      // This also undoes the inserts of f_insert_distlist_tavotbl when they are still uncommitted,
      // so no list without groups is left behind.
      sorcl.rollback();
      return -1;
    }
  }
  phases.close();
  if (sorcl.commit() != 0) {
    velka::message("Fill district list",
                   "Error in saving the source district list : " + sorcl.SQLErrText);
    return -1;
  }
  return 0;
}

int f_insert_process(const QString& distcd, const QString& year, const QString& activity,
                     const QString& user, const QString& date, int status, const QString& text) {
  auto& g = velka::g();
  if (!g.tran_orcl) return -1;
  Transaction& orcl = *g.tran_orcl;
  long long seq = 0;
  // The entry is numbered one past the highest: in an empty table Max is null, Coalesce makes it 0
  // and the first Seq is 1; after a highest of 41 it is 42.
  int rc = orcl.selectInto("Select Coalesce(Max(Seq), 0) + 1 From VELKA_PROCESSLOG", {}, {seq});
  if (rc == 0)
    rc = orcl.execute(
        "Insert Into VELKA_PROCESSLOG (Seq, DistCd, Ac_Year, Activity, User_Name, Pdate, Status, "
        "Message) Values (?, ?, ?, ?, ?, ?, ?, ?)",
        {seq, distcd, year, activity, user,
         velka::dates::toDatabase(velka::dates::fromDdMonYyyy(date)), status, text});
  // rc keeps the first failure and skips the steps after it, so the commit runs only when both the
  // number and the insert succeeded.
  if (rc == 0) rc = orcl.commit();
  if (rc != 0) {
    // Copied first because the rollback may replace SQLErrText.
    const QString why = orcl.SQLErrText;
    orcl.rollback();
    velka::message("Process record", "Error in recording the process : " + why);
    return -1;
  }
  return 0;
}

void registerServices() {
  // Arguments are taken by position in the order of the function's signature, from 0 for the
  // district code to 6 for the message text.
  rt::app().registerFunction("f_insert_process", [](const std::vector<rt::Arg>& a) -> rt::Arg {
    return static_cast<long long>(f_insert_process(rt::argText(a, 0), rt::argText(a, 1),
                                                   rt::argText(a, 2), rt::argText(a, 3),
                                                   rt::argText(a, 4), int(rt::argInt(a, 5)),
                                                   rt::argText(a, 6)));
  });
  registerPipelines();
  registerViewBuilders();
  registerDeletions();
  registerImportStatus();
  registerMenus();
  registerMasterItems();
  // The host numbers the pipelines of a transfer run.
  rt::Pipe::setAfterStart([](const rt::Pipe&) { ++velka::g().pipecounter; });
  rt::app().registerFunction("f_insert_distlist_tavotbl",
                             [](const std::vector<rt::Arg>&) -> rt::Arg {
                               return static_cast<long long>(f_insert_distlist_tavotbl());
                             });
  rt::app().registerFunction("f_insert_distlist1_tavotbl",
                             [](const std::vector<rt::Arg>&) -> rt::Arg {
                               return static_cast<long long>(f_insert_distlist1_tavotbl());
                             });
}

}  // namespace host
