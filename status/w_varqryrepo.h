#pragma once
// w_varqryrepo, "Database Information - <query>": one stored information
// query of VELKA_DBINFO as a grid. Opened with the query's id as the
// numeric open parameter (its whole part). The stored text must be one
// SELECT: it is run only as the inner query of "SELECT * FROM (...)", which
// no second statement and no data-changing statement survives on either
// engine.
//
// What the stored query does is never kept. It runs on a session of its own
// (the VELKA login of tran_orcl, opened for it and closed after it), in a
// read-only transaction (Transaction::beginReadOnly) that is rolled back:
// a write anywhere inside it, a function it calls that deletes rows
// included, is refused with the engine's reason; a setting it makes goes
// with the rollback, a lock it takes with the session. The shared VELKA
// session is only read from (the stored text) and keeps its state.
//
// The query is described from its prepared statement and run once. While
// it runs the window goes on painting: the Cancel button shows, with the
// seconds so far, and Cancel or Escape stops it (the engine's own cancel);
// a stopped query says so and shows no rows. Closing the window stops it
// too, and the window closes once it has stopped.
//
// After a retrieve the window shows "Total Records :- n" and the time it
// took, and enables its menu m_resultdbinfo's output and rows items; a
// failed retrieve shows the database's reason instead of a count. The right
// mouse button over the grid pops up the menu's rows list (sort, filter).

#include <memory>

#include "runtime/controls.h"
#include "runtime/db/transaction.h"
#include "shared/report_viewer.h"

namespace schemaview {

class w_varqryrepo : public velka::ReportViewer {
  Q_OBJECT
 public:
  w_varqryrepo();

  rt::CommandButton* cb_1;
  rt::DropDownListBox* ddlb_1;
  rt::StaticText* st_3;
  rt::StaticText* st_1;
  // Shown while the stored query runs; stops it.
  rt::CommandButton* cb_cancel;

  int passed_value = 0;

  void ue_view_report() override;
  void ue_filter_count();
  // Pops up the rows list of the window's menu at `pos` (in dw_1).
  void popupRows(const QPoint& pos);
  // Whether the stored query is running now.
  bool isRunning() const { return running_; }

 protected:
  void onOpen() override;
  void onClose() override;
  bool onCloseQuery() override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // Asks the running query to stop.
  void stop();
  // Rolls back and closes the query's session (the object stays for dw_1).
  void endSession();

  std::unique_ptr<rt::db::Transaction> session_;
  bool running_ = false;
  bool stopped_ = false;
  bool closeWhenStopped_ = false;
};

// The title word of stored query `id` ("" for an id without one).
QString queryTitle(int id);

}  // namespace schemaview
