/*
 * Asks for one academic year through the Message object's StringParm, which carries the offered
 * years in and the answer out. onOpen empties the field after reading it, and only OK puts a year
 * back before closing.
 */
#include "masters/w_detach_year.h"

#include "runtime/app.h"

namespace mastercodes {

w_detach_year::w_detach_year() : rt::Window("w_detach_year", rt::WindowKind::Response) {
  setTitle("Detach year");
  setUnitGeometry(800, 600, 1300, 560);
  st_1 = new rt::StaticText(this, "st_1", "Academic year of the schools to detach :",
                            rt::Rect{60, 60, 1150, 70});
  ddlb_year = new rt::DropDownListBox(this, "ddlb_year", rt::Rect{60, 150, 600, 400});
  cb_ok = new rt::CommandButton(this, "cb_ok", "&OK", rt::Rect{560, 330, 300, 100}, true);
  cb_cancel = new rt::CommandButton(this, "cb_cancel", "&Cancel", rt::Rect{900, 330, 300, 100});
  setTabStops({ddlb_year, cb_ok, cb_cancel});
  cb_ok->onClicked([this] {
    rt::app().message().StringParm = ddlb_year->text();
    closeWindow();
  });
  cb_cancel->onClicked([this] {
    rt::app().message().StringParm.clear();
    closeWindow();
  });
}

void w_detach_year::onOpen() {
  rt::app().call("f_center_screen", {static_cast<rt::Window*>(this)});
  const QStringList years = rt::app().message().StringParm.split('\n', Qt::SkipEmptyParts);
  // Emptied before the operator can act, so closing the window without OK or Cancel also leaves no
  // year, not the list offered.
  rt::app().message().StringParm.clear();
  for (const QString& y : years) ddlb_year->addItem(y);
  // The latest year is the likeliest choice.
  ddlb_year->selectItem(ddlb_year->totalItems());
  ddlb_year->setFocus();
}

}  // namespace mastercodes
