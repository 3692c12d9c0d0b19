// The VELKA host application: loads the libraries, connects the VELKA
// database, signs the administrator on and shows the frame window. "--open <window>" opens a window by
// name once the frame is up; "--number <n>" gives it that numeric open
// parameter (--open w_reporter --number 100: the compilation status; 0
// without it).
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include "access/signon_library.h"
#include "compile/library.h"
#include "host/services.h"
#include "host/startup.h"
#include "host/w_frame.h"
#include "import/library.h"
#include "masters/mastercodes_library.h"
#include "runtime/app.h"
#include "status/schemaview_library.h"
#include "status/statusview_library.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("velka");

  QCommandLineParser cli;
  cli.setApplicationDescription("TAVO@S / VELKA2010: state education statistics");
  cli.addHelpOption();
  QCommandLineOption openOption("open", "Open the window <name> at start.", "name");
  cli.addOption(openOption);
  QCommandLineOption numberOption("number", "Open the window with the numeric parameter <n>.", "n");
  cli.addOption(numberOption);
  cli.process(qapp);

  dataload::registerLibrary();
  rollup::registerLibrary();
  mastercodes::registerLibrary();
  statusview::registerLibrary();
  schemaview::registerLibrary();
  signon::registerLibrary();
  host::registerServices();

  if (host::startup() != 0) return 1;
  if (!host::signOn()) {
    host::shutdown();
    return 0;
  }

  host::w_frame frame;
  frame.show();
  if (cli.isSet(openOption)) {
    const QString name = cli.value(openOption);
    // Without --number the window opens with 0, as the menu opens it: the
    // sign-on leaves its own result (1) in the message object, which would
    // make the compilation window start a run by itself.
    const double number = cli.isSet(numberOption) ? cli.value(numberOption).toDouble() : 0.0;
    QTimer::singleShot(0, &frame, [name, number] { rt::app().open(name, number); });
  }
  const int rc = qapp.exec();
  host::shutdown();
  return rc;
}
