#pragma once
// w_varqryrepo, "Database Information - <query>": one stored information
// query of VELKA_DBINFO as a grid. Opened with the query's id as the
// numeric open parameter (its whole part). The stored text must be one
// SELECT: it is run only as the inner query of "SELECT * FROM (...)", which
// no second statement and no data-changing statement survives on either
// engine, and whatever the statement did is rolled back, never committed.
//
// After a retrieve the window shows "Total Records :- n" and the time it
// took, and enables its menu m_resultdbinfo's output and rows items; a
// failed retrieve shows the database's reason instead of a count. The right
// mouse button over the grid pops up the menu's rows list (sort, filter).

#include "runtime/controls.h"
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

  int passed_value = 0;

  void ue_view_report() override;
  void ue_filter_count();
  // Pops up the rows list of the window's menu at `pos` (in dw_1).
  void popupRows(const QPoint& pos);

 protected:
  void onOpen() override;
  bool eventFilter(QObject* watched, QEvent* e) override;
};

// The title word of stored query `id` ("" for an id without one).
QString queryTitle(int id);

}  // namespace schemaview
