#pragma once
// w_viewlog: shows one transfer log file and prints it on request. Opened
// with the file's path as text parameter; with an empty path the operator
// picks the file in the log folder. Not modal. The Print button has a band
// of its own above the text.

#include <QTextEdit>

#include "runtime/controls.h"
#include "runtime/window.h"

namespace dataload {

class w_viewlog : public rt::Window {
  Q_OBJECT
 public:
  w_viewlog();

  rt::CommandButton* cb_1;
  QTextEdit* rte_1;

  QString isfilename;

  void ue_postopen();
  void cb_1_clicked();

 protected:
  void onOpen() override;
  void onResize(int unitWidth, int unitHeight) override;
};

}  // namespace dataload
