#include "status/w_varqryrepo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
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
  // Wide enough for a count that says why there is none; the hidden
  // cb_1 and ddlb_1 beside it are never shown.
  st_1 = new rt::StaticText(this, "st_1", "Total Records :- ", Rect{28, 1601, 1620, 73});
  cb_cancel = new rt::CommandButton(this, "cb_cancel", "&Cancel", Rect{1669, 1597, 400, 89});
  cb_cancel->hide();
  rt::place(dw_1, Rect{33, 157, 2858, 1417});
  for (QWidget* w : std::initializer_list<QWidget*>{cb_1, ddlb_1, st_3, st_1, cb_cancel, dw_1}) {
    below(w);
    w->raise();
  }
  saveTitle_ = "Save Report in PSR format";
  saveFilter_ = "Result (*.PSR),*.PSR";
  dw_1->viewport()->installEventFilter(this);
  cb_1->onClicked([this] { triggerEvent("Ue_Group_By"); });
  cb_cancel->onClicked([this] { stop(); });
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
  const QString collecting = "Collecting Database Information for User '" + g.usr_name + "'";
  setMicroHelp(collecting);
  QElapsedTimer clock;
  clock.start();
  // A query that shows no rows: why, and the count line.
  auto noRows = [&](const QString& text, const QString& count) {
    velka::message(title, text);
    st_1->setText("Total Records :- none (" + count + ")");
    setMicroHelp("Ready");
    rt::setPointer(rt::Pointer::Arrow);
  };
  auto failed = [&](const QString& why) {
    noRows("The stored query could not be run : " + why, "the query failed");
  };

  // The stored text as one query: a second statement, or one that changes
  // data, is not a query that can stand inside FROM (...).
  QString statement = cmdline.trimmed();
  while (statement.endsWith(';')) statement.chop(1);
  const QString gdwselstatmt = "SELECT * FROM (" + statement + ") q";

  // A session of its own, read only: nothing the query does outlives it,
  // and the shared session is never lent to it.
  session_ = std::make_unique<rt::db::Transaction>();
  session_->setProfile(*t);
  if (session_->connect() != 0 || session_->beginReadOnly() != 0) {
    const QString why = session_->SQLErrText;
    endSession();
    failed(why);
    return;
  }
  std::vector<rt::db::ColumnInfo> described;
  if (session_->describe(gdwselstatmt, described) != 0) {
    const QString error1 = session_->SQLErrText;
    endSession();
    velka::message(title, "SyntaxFromSQL caused these errors : " + error1);
    rt::setPointer(rt::Pointer::Arrow);
    return;
  }
  std::vector<rt::report::ColumnDef> columns;
  for (const rt::db::ColumnInfo& d : described) {
    rt::report::ColumnDef c;
    c.name = QString::fromStdString(d.name).toLower();
    if (d.kind == rt::db::Value::Kind::Int) c.type = rt::report::ColumnType::Integer;
    if (d.kind == rt::db::Value::Kind::Real) c.type = rt::report::ColumnType::Number;
    // An expression of an engine that cannot type it beforehand is typed by
    // the values it gives, as the same column is on an engine that can.
    c.typedByValues = !d.known;
    columns.push_back(c);
  }
  rt::report::Definition grid = rt::report::tabular("dw_varqryrepo", columns);
  grid.sql = gdwselstatmt;
  rt::report::registerDefinition(grid);
  if (dw_1->setDataObject("dw_varqryrepo") != 1) {
    endSession();
    velka::message(title + " ", "Error in selection : " + dw_1->lastError());
    rt::setPointer(rt::Pointer::Arrow);
    return;
  }
  dw_1->setTransObject(session_.get());

  // The one run: the window keeps painting and takes Cancel and Escape
  // while the engine works (the hook is called on this thread, between the
  // engine's steps; the query's session is no one else's).
  running_ = true;
  stopped_ = false;
  cb_cancel->setEnabled(true);
  cb_cancel->show();
  setMicroHelp("Running the stored query: Cancel or Escape stops it");
  session_->setWaiting([this, &clock] {
    st_3->setText("Time Elapsed :- " + QString::number(clock.elapsed() / 1000) + " Sec. (running)");
    QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
  });
  const long nbrrows = dw_1->retrieve();
  const QString failure = nbrrows < 0 ? session_->SQLErrText : QString();
  running_ = false;
  cb_cancel->hide();
  endSession();
  dw_1->setTransObject(nullptr);
  setMicroHelp(collecting);
  st_3->setText("Time Elapsed :- ");
  if (closeWhenStopped_) {
    closeWindow();
    return;
  }
  if (isClosing()) return;
  // A query that ended before the stop reached it shows its rows.
  if (stopped_ && nbrrows < 0) {
    noRows("The stored query was stopped before it ended: no rows are shown",
           "the query was stopped");
    return;
  }
  if (nbrrows == 0) {
    velka::message(title, "No information available for database");
    rt::setPointer(rt::Pointer::Arrow);
    return;
  }
  if (nbrrows < 0) {
    failed(failure);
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

void w_varqryrepo::endSession() {
  if (!session_ || !session_->isConnected()) return;
  session_->setWaiting({});
  // Nothing was written; the rollback also ends every setting made inside.
  session_->endReadOnly();
  session_->disconnect();
}

void w_varqryrepo::stop() {
  if (!running_ || stopped_) return;
  stopped_ = true;
  cb_cancel->setEnabled(false);
  setMicroHelp("Stopping the stored query");
  session_->cancel();
}

void w_varqryrepo::onClose() {
  // A close that does not ask (the application's reset): the query must
  // not go on for a window that has gone.
  stop();
}

bool w_varqryrepo::onCloseQuery() {
  if (!running_) return true;
  closeWhenStopped_ = true;
  stop();
  return false;
}

void w_varqryrepo::keyPressEvent(QKeyEvent* e) {
  if (running_ && e->key() == Qt::Key_Escape) {
    cb_cancel->press();
    e->accept();
    return;
  }
  velka::ReportViewer::keyPressEvent(e);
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
