#include "status/w_varqryrepo.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>

#include "runtime/app.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace schemaview {

using rt::Rect;

QString queryTitle(int id) {
  static const char* const kTitles[] = {"Users",
                                        "User Roles",
                                        "User Tables",
                                        "User Columns",
                                        "Data Files",
                                        "DBA Roles",
                                        "Views",
                                        "User Previlages",
                                        "TableSpace Name",
                                        "Rollback Segments",
                                        "User System Previlages",
                                        "DBA System Previlages",
                                        "DBA Parameters"};
  return id >= 1 && id <= 13 ? kTitles[id - 1] : "";
}

namespace {
const char* const kMenuItems[] = {"m_print",      "m_printpreview", "m_zoom", "m_savereport",
                                  "m_loadreport", "m_export",       "m_rows"};
}

w_varqryrepo::w_varqryrepo() : velka::ReportViewer("w_varqryrepo", "m_resultdbinfo") {
  setTitle("Database Information");
  setBackground(QColor(192, 192, 192));
  setUnitGeometry(1, 1, 2926, 1921);
  const int top = menuHeight();
  auto below = [top](QWidget* w) { w->move(w->x(), w->y() + top); };
  cb_1 = new rt::CommandButton(this, "cb_1", "&Group By", Rect{631, 1605, 289, 85});
  cb_1->hide();
  ddlb_1 = new rt::DropDownListBox(this, "ddlb_1", Rect{924, 1605, 695, 653});
  ddlb_1->hide();
  st_3 = new rt::StaticText(this, "st_3", "Time Elapsed :- ", Rect{2122, 1601, 773, 73});
  st_1 = new rt::StaticText(this, "st_1", "Total Records :- ", Rect{28, 1601, 581, 73});
  rt::place(dw_1, Rect{33, 157, 2858, 1417});
  for (QWidget* w : std::initializer_list<QWidget*>{cb_1, ddlb_1, st_3, st_1, dw_1}) {
    below(w);
    w->raise();
  }
  saveTitle_ = "Save Report in PSR format";
  saveFilter_ = "Result (*.PSR),*.PSR";
  dw_1->viewport()->installEventFilter(this);
  cb_1->onClicked([this] { triggerEvent("Ue_Group_By"); });
  declareEvent("ue_filter", [this] {
    ue_filter();
    ue_filter_count();
  });
}

void w_varqryrepo::onOpen() {
  passed_value = static_cast<int>(rt::app().message().DoubleParm);
  setTitle(title() + " - " + queryTitle(passed_value));
  velka::ReportViewer::onOpen();
}

void w_varqryrepo::ue_view_report() {
  auto& g = velka::g();
  rt::db::Transaction* t = g.tran_orcl.get();
  const QString title = "Database information";
  QString cmdline;
  if (!t || t->selectInto("Select Db_CmdLine From Velka_DbInfo Where DbInfo_Id = ?",
                          {passed_value}, {cmdline}) != 0) {
    const QString reason = !t ? QString("not connected")
                           : t->SQLCode == 100
                               ? QString("no stored query has the id %1").arg(passed_value)
                               : t->SQLErrText;
    velka::message(title, "Error in selecting command line : " + reason);
    return;
  }
  rt::setPointer(rt::Pointer::HourGlass);
  setMicroHelp("Collecting Database Information for User '" + g.usr_name + "'");
  QElapsedTimer clock;
  clock.start();

  // The stored text as one query: a second statement, or one that changes
  // data, is not a query that can stand inside FROM (...).
  QString statement = cmdline.trimmed();
  while (statement.endsWith(';')) statement.chop(1);
  const QString gdwselstatmt = "SELECT * FROM (" + statement + ") q";
  std::vector<rt::report::ColumnDef> columns;
  {
    std::unique_ptr<rt::db::Query> q = t->query(gdwselstatmt);
    std::vector<rt::db::Value> first;
    if (!q || q->next(first) < 0) {
      const QString error1 = q ? QString::fromStdString(q->error().text) : t->SQLErrText;
      q.reset();
      t->rollback();
      velka::message(title, "SyntaxFromSQL caused these errors : " + error1);
      rt::setPointer(rt::Pointer::Arrow);
      return;
    }
    for (int i = 0; i < q->columnCount(); ++i) {
      rt::report::ColumnDef c;
      c.name = QString::fromStdString(q->columnName(i)).toLower();
      if (i < static_cast<int>(first.size())) {
        if (first[i].kind() == rt::db::Value::Kind::Int) c.type = rt::report::ColumnType::Integer;
        if (first[i].kind() == rt::db::Value::Kind::Real) c.type = rt::report::ColumnType::Number;
      }
      columns.push_back(c);
    }
  }
  rt::report::Definition grid = rt::report::tabular("dw_varqryrepo", columns);
  grid.sql = gdwselstatmt;
  rt::report::registerDefinition(grid);
  if (dw_1->setDataObject("dw_varqryrepo") != 1) {
    t->rollback();
    velka::message(title + " ", "Error in selection : " + dw_1->lastError());
    rt::setPointer(rt::Pointer::Arrow);
    return;
  }
  dw_1->setTransObject(t);
  const long nbrrows = dw_1->retrieve();
  const QString failure = nbrrows < 0 ? t->SQLErrText : QString();
  // A stored query reads; nothing it might have done is kept.
  t->rollback();
  if (nbrrows == 0) {
    velka::message(title, "No information available for database");
    rt::setPointer(rt::Pointer::Arrow);
    return;
  }
  if (nbrrows < 0) {
    velka::message(title, "The stored query could not be run : " + failure);
    st_1->setText("Total Records :- none (the query failed)");
    setMicroHelp("Ready");
    rt::setPointer(rt::Pointer::Arrow);
    return;
  }
  rows = nbrrows;
  if (menu())
    for (const char* item : kMenuItems) menu()->setEnabled(item, true);
  st_1->setText("Total Records :- " + QString::number(nbrrows));
  st_3->setText("Time Elapsed :- " + QString::number(clock.elapsed() / 1000.0) + " Sec.");
  setMicroHelp("Ready");
  rt::setPointer(rt::Pointer::Arrow);
}

void w_varqryrepo::ue_filter_count() {
  st_1->setText("Total Records :- " + QString::number(dw_1->rowCount()));
}

void w_varqryrepo::popupRows(const QPoint& pos) {
  if (!menu()) return;
  QAction* rowsItem = menu()->item("m_rows");
  if (rowsItem && rowsItem->menu() && rowsItem->isEnabled())
    rowsItem->menu()->popup(dw_1->mapToGlobal(pos));
}

bool w_varqryrepo::eventFilter(QObject* watched, QEvent* e) {
  if (watched == dw_1->viewport() && e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::RightButton) {
      popupRows(m->position().toPoint());
      return true;
    }
  }
  return velka::ReportViewer::eventFilter(watched, e);
}

}  // namespace schemaview
