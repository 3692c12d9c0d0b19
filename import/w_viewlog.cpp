#include "import/w_viewlog.h"

#include <QFile>
#include <QTextDocument>

#include "runtime/app.h"
#include "runtime/ui.h"

namespace dataload {

w_viewlog::w_viewlog() : rt::Window("w_viewlog", rt::WindowKind::Popup) {
  setTitle("View Log File");
  setControlMenu(true);
  setBackground(QColor(192, 220, 192));
  setUnitGeometry(2135, 5, 2529, 1545);
  cb_1 = new rt::CommandButton(this, "cb_1", "&Print", rt::Rect{42, 233, 170, 61});
  QFont arial("Arial");
  arial.setPointSize(8);
  cb_1->setFont(arial);
  rte_1 = new QTextEdit(this);
  rte_1->setObjectName("rte_1");
  rt::place(rte_1, rt::Rect{37, 33, 2419, 1349});
  rte_1->setAcceptRichText(false);
  rte_1->setLineWrapMode(QTextEdit::NoWrap);
  rte_1->setStyleSheet("background-color: white;");
  // The print button lies over the document's upper left corner.
  cb_1->raise();
  setTabStops({rte_1, cb_1});

  declareEvent("ue_postopen", [this] { ue_postopen(); });
  cb_1->onClicked([this] { cb_1_clicked(); });
}

void w_viewlog::onOpen() { postEvent("ue_postopen"); }

void w_viewlog::ue_postopen() {
  isfilename = rt::app().message().StringParm.trimmed();
  bool load = !isfilename.isEmpty();
  if (!load) {
    QString path;
    if (rt::ui().openFileDialog("Select Log File", path, "TXT", "Text Files (*.TXT),*.TXT") == 1) {
      isfilename = path;
      load = true;
    }
  }
  if (load) {
    QFile f(isfilename);
    rte_1->clear();
    if (f.open(QIODevice::ReadOnly)) rte_1->setPlainText(QString::fromLocal8Bit(f.readAll()));
  }
  setTitle("View Log File " + isfilename);
}

void w_viewlog::onResize(int unitWidth, int unitHeight) {
  const rt::Rect r = rt::unitGeometry(rte_1);
  rt::place(rte_1, rt::Rect{r.x, r.y, unitWidth - 75, unitHeight - 75});
}

void w_viewlog::cb_1_clicked() {
  if (rt::messageBox("Print Log", "Are you sure to print " + isfilename, rt::Icon::Question,
                     rt::Buttons::YesNo, 2) != 1)
    return;
  rte_1->document()->setMetaInformation(QTextDocument::DocumentTitle, isfilename);
  rt::ui().printDocument(*rte_1->document(), isfilename);
}

}  // namespace dataload
