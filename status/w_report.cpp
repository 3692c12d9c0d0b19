/*
 * Shows one status report in print preview. As the window opens, onOpen takes the year and, for
 * reports 1 and 2, a share of the district's connection out of the global state, which a later
 * opening or sign-on may change. ue_view_report then turns the number into a layout, a connection
 * and arguments, and retrieves. onClose and the destructor detach dw_1 before the connection is
 * let go.
 */
#include "status/w_report.h"

#include "runtime/app.h"
#include "runtime/settings.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/text.h"

namespace statusview {

w_report::w_report() : velka::ReportViewer("w_report") {
  setTitle("T A V O 2 0 0 1 - R e p o r t s");
  setControlMenu(false);
  setBackground(QColor(255, 255, 255));
  setUnitGeometry(1, 1, 2926, 1917);
  rt::place(dw_1, rt::Rect{51, 137, 2807, 1497});
  // The unit rectangle leaves the menu out, so the sheet is moved down by its height.
  dw_1->move(dw_1->x(), dw_1->y() + menuHeight());
  auto* p_1 = new rt::Picture(this, "p_1", rt::settings::path("Bitmap"), rt::Rect{0, 1105, 2986, 665});
  p_1->lower();
  // Lowered last, mdi_1 ends up beneath the picture.
  mdi_1->lower();
  saveTitle_ = "Save Report in PSR format";
  saveFilter_ = "Result (*.PSR),*.PSR";
}

w_report::~w_report() {
  // dw_1 goes after this window's share of the source.
  dw_1->setTransObject(nullptr);
}

void w_report::onOpen() {
  year_ = velka::trimBlanks(rt::app().message().StringParm);
  // The district's reports read the source current as they open, for as
  // long as they are open.
  const int number = static_cast<int>(rt::app().message().DoubleParm);
  if (number == 1 || number == 2) source_ = velka::g().tran_sorcl;
  postEvent("Ue_PostOpen");
  velka::ReportViewer::onOpen();
}

void w_report::onClose() {
  // dw_1 was given a bare pointer, so it lets go before the reset, which may end the connection.
  dw_1->setTransObject(nullptr);
  source_.reset();
}

void w_report::ue_view_report() {
  auto& g = velka::g();
  rt::setPointer(rt::Pointer::HourGlass);
  const int number = static_cast<int>(openParameter());
  setMicroHelp("Retrieving data for Report " + QString::number(openParameter()));
  dw_1->setRedraw(false);

  rt::db::Transaction* tran = g.tran_orcl.get();
  QString layout;
  std::vector<rt::db::Value> args = {year_};
  switch (number) {
    case 1:
      // The district's own tables, read where they are.
      layout = "dw_rpt_miss_tavorecords";
      tran = source_.get();
      break;
    // The import status rows come through tran_orcl; the source supplies just the district's name,
    // which stays empty when there is no connection. The arguments go in the order district, year.
    case 2: {
      layout = "dw_rpt_import_status";
      QString district;
      if (source_ && source_->isConnected())
        source_->selectInto("Select DistName From Tavo2k_District", {}, {district});
      args = {district, year_};
      break;
    }
    case 3: layout = "dw_rpt_miss_records"; break;
    case 4:
      layout = rt::messageBox("Reports", "Do you want to view detailed Transfer status ?",
                              rt::Icon::Question, rt::Buttons::YesNo, 2) == 1
                   ? "dw_rpt_transfer_status"
                   : "dw_rpt_transfer_status_pomrel";
      break;
    case 5:
      layout = "dw_rpt_transferlog";
      args.clear();
      break;
    case 6: layout = "dw_rpt_transferlogbyyr"; break;
    case 9: layout = "dw_distlist_havingdata"; break;
    default: break;
  }
  if (!layout.isEmpty()) {
    dw_1->setDataObject(layout);
    dw_1->setTransObject(tran);
    // Works on a copy because replace changes the string in place. Quotes are doubled to stay
    // inside the literal: 2001'02 becomes 2001''02.
    QString year = year_;
    dw_1->modify("year.Text='" + year.replace('\'', "''") + "'");
    rows = dw_1->retrieve(args);
    if (rows < 0) {
      const QString reason = tran && !tran->SQLErrText.isEmpty() ? tran->SQLErrText
                             : !tran ? QString("The district's source is not connected.")
                                     : dw_1->lastError();
      rt::messageBox("Reports", "The report could not be read:\r\r" + reason,
                     rt::Icon::StopSign);
    }
  }
  dw_1->setRedraw(true);
  dw_1->modify("DataWindow.Print.Preview = Yes");
  dw_1->modify("DataWindow.Print.Preview.Zoom = 100");
  if (menu()) menu()->setChecked("m_printpreview", true);
  setMicroHelp("Ready");
  rt::setPointer(rt::Pointer::Arrow);
}

}  // namespace statusview
