/*
 * Loads a log file into a text control as plain text and prints what that control holds. Opening
 * posts ue_postopen, which settles the path, either from the text parameter or from a file dialog,
 * and stores it in isfilename. The title, the print question and the print job all take the name
 * from there.
 */
#include "import/w_viewlog.h"

#include <QFile>
#include <QTextDocument>

#include "import/log_folder.h"
#include "runtime/app.h"
#include "runtime/ui.h"

namespace dataload {

namespace {

// The Print button has a band of its own above the text, so that it covers
// none of it. The text takes the rest of the window, with the margins it
// always had (37 left, 38 right, 42 below).
constexpr int kLeft = 37, kBandTop = 9, kButtonHeight = 61, kTextTop = 85;

// The 75 is the left and right margin together, 37 + 38. A window of 2529 by 1545 gives a text
// 2454 wide and 1545 - 42 - 85 = 1418 high.
rt::Rect textArea(int windowWidth, int windowHeight) {
  return {kLeft, kTextTop, windowWidth - 75, windowHeight - 42 - kTextTop};
}

}  // namespace

w_viewlog::w_viewlog() : rt::Window("w_viewlog", rt::WindowKind::Popup) {
  setTitle("View Log File");
  setControlMenu(true);
  setBackground(QColor(192, 220, 192));
  setUnitGeometry(2135, 5, 2529, 1545);
  cb_1 = new rt::CommandButton(this, "cb_1", "&Print", rt::Rect{kLeft, kBandTop, 170, kButtonHeight});
  QFont arial("Arial");
  arial.setPointSize(8);
  cb_1->setFont(arial);
  rte_1 = new QTextEdit(this);
  rte_1->setObjectName("rte_1");
  rt::place(rte_1, textArea(2529, 1545));
  rte_1->setAcceptRichText(false);
  rte_1->setLineWrapMode(QTextEdit::NoWrap);
  rte_1->setStyleSheet("background-color: white;");
  setTabStops({rte_1, cb_1});

  declareEvent("ue_postopen", [this] { ue_postopen(); });
  cb_1->onClicked([this] { cb_1_clicked(); });
}

void w_viewlog::onOpen() { postEvent("ue_postopen"); }

void w_viewlog::ue_postopen() {
  isfilename = rt::app().message().StringParm.trimmed();
  bool load = !isfilename.isEmpty();
  if (!load) {
    // path goes in as the folder to start from and comes back as the chosen file. Any result other
    // than 1 loads nothing and leaves isfilename empty.
    QString path = logFolder();
    if (rt::ui().openFileDialog("Select Log File", path, "TXT", "Text Files (*.TXT),*.TXT") == 1) {
      isfilename = path;
      load = true;
    }
  }
  if (load) {
    QFile f(isfilename);
    rte_1->clear();
    // The bytes are read in the system's local encoding. If the file cannot be opened the text
    // stays empty, while the title still names it.
    if (f.open(QIODevice::ReadOnly)) rte_1->setPlainText(QString::fromLocal8Bit(f.readAll()));
  }
  setTitle("View Log File " + isfilename);
}

// Only the text follows the window's size; the button keeps its place in the band.
void w_viewlog::onResize(int unitWidth, int unitHeight) {
  rt::place(rte_1, textArea(unitWidth, unitHeight));
}

void w_viewlog::cb_1_clicked() {
  if (rt::messageBox("Print Log", "Are you sure to print " + isfilename, rt::Icon::Question,
                     rt::Buttons::YesNo, 2) != 1)
    return;
  rte_1->document()->setMetaInformation(QTextDocument::DocumentTitle, isfilename);
  // Prints the control's document as it stands; the file is not read again.
  rt::ui().printDocument(*rte_1->document(), isfilename);
}

}  // namespace dataload
