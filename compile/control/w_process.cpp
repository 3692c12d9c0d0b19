/*
 * Builds a frameless popup with one centred line of blue text, which f_center_screen places once
 * the window opens.
 */
#include "compile/control/w_process.h"

#include "runtime/app.h"

namespace rollup {

w_process::w_process() : rt::Window("w_process", rt::WindowKind::Popup) {
  setWindowFlag(Qt::FramelessWindowHint, true);
  setControlMenu(false);
  setBackground(QColor(192, 192, 192));
  setUnitGeometry(0, 0, 1294, 461);
  st_status = new rt::StaticText(this, "st_status", "The Data processing is in progress.",
                                 rt::Rect{110, 160, 1074, 120}, true);
  st_status->setAlignment(Qt::AlignCenter);
  QPalette p = st_status->palette();
  p.setColor(QPalette::WindowText, QColor(0, 0, 255));
  // The text is disabled below, so blue is set for the Disabled group too; otherwise it would be
  // drawn in the greyed colour.
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 0, 255));
  st_status->setPalette(p);
  st_status->setEnabled(false);
}

void w_process::onOpen() { rt::app().call("f_center_screen", {static_cast<rt::Window*>(this)}); }

}  // namespace rollup
