#pragma once
// The user-interface service: every message box, pointer change, file
// dialog, print job and external command goes through it, so that a test can
// replace the real dialogs with a script (ui_scripted.h) and no test ever
// blocks on a dialog.

#include <memory>

#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;
class QTextDocument;

namespace rt {

class Window;

enum class Icon { Information, StopSign, Exclamation, Question, None };
// Button sets of a message box. Buttons are numbered from 1 in the order
// named: OK = 1; Yes = 1, No = 2; Yes = 1, No = 2, Cancel = 3; ...
enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Pointer { Arrow, HourGlass };

// Pages to print (a laid-out report).
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual int pageCount() const = 0;
  virtual QSizeF pageSizeInches() const = 0;
  // Draws page `index` (0-based) with the page's top-left corner at the
  // painter's origin, on a device of `dotsPerInch`.
  virtual void paint(int index, QPainter& painter, double dotsPerInch) = 0;
};

class UiService {
 public:
  virtual ~UiService() = default;

  // Shows a modal message box and returns the number of the button pressed.
  // `defaultButton` is the number of the button Enter presses.
  virtual int messageBox(const QString& title, const QString& text, Icon icon, Buttons buttons,
                         int defaultButton) = 0;
  virtual void setPointer(Pointer p) = 0;

  // File dialogs. `path` carries the proposed path in and the chosen one out.
  // `filter` lists "Description (*.EXT),*.EXT" pairs separated by commas, as
  // the original dialogs took them. Returns 1 when a file was chosen, 0 when
  // cancelled, -1 on error (path unchanged unless 1).
  virtual int openFileDialog(const QString& title, QString& path, const QString& extension,
                             const QString& filter) = 0;
  // `format` carries out the description of the filter chosen; a file name
  // typed without an extension comes out with that type's (withSaveExtension).
  virtual int saveFileDialog(const QString& title, QString& path, QString& format,
                             const QString& extension, const QString& filter) = 0;

  // Prints `doc` under the print-queue name `jobName`, showing the print
  // dialog (and a cancel dialog while sending). 1 printed, 0 cancelled,
  // -1 failed.
  virtual int printDocument(QTextDocument& doc, const QString& jobName) = 0;

  // Prints the pages of `job`, showing the print dialog (the operator picks
  // the printer, a PDF file, the pages) and a cancel dialog while sending.
  // 1 printed, 0 cancelled, -1 failed.
  virtual int printPages(PrintJob& job, const QString& jobName) = 0;
  // The printer set-up dialog; what the operator sets there is used by the
  // prints that follow. 1 set, 0 cancelled.
  virtual int printerSetup() = 0;

  // The sort dialog over `columns`. `order` carries the sort in force in
  // ("name A, other D") and the chosen one out. 1 chosen, 0 cancelled
  // (order unchanged).
  virtual int sortDialog(const QStringList& columns, QString& order) = 0;
  // The filter dialog: `expression` carries the filter in force in and the
  // one written out. 1 chosen, 0 cancelled (expression unchanged).
  virtual int filterDialog(const QStringList& columns, QString& expression) = 0;

  // Starts an external command line without waiting for it. 1 started,
  // -1 could not be started.
  virtual int run(const QString& commandLine) = 0;

  // Called once a response window is open and the events it posted while
  // opening have run (including any response window they opened, which is
  // announced and closed first), inside its modal loop.
  virtual void responseWindowOpened(Window& w) {}
};

// The service in use. The Qt implementation unless replaced.
UiService& ui();
// Replaces the service (tests install the scripted one). Null restores the
// Qt implementation.
void setUi(std::unique_ptr<UiService> service);

// What a save dialog hands back for the file name `path`: a name without an
// extension (no dot in the file's own name; a folder's dot does not count)
// gets the extension of the file type chosen, `format` being one of the
// descriptions of `filter`; when that type names no single extension, the
// default `extension`. A name with an extension is left as typed.
QString withSaveExtension(const QString& path, const QString& format, const QString& extension,
                          const QString& filter);

// Short forms.
int messageBox(const QString& title, const QString& text, Icon icon = Icon::Information,
               Buttons buttons = Buttons::OK, int defaultButton = 1);
void setPointer(Pointer p);

// Shows the arrow pointer again however the scope ends (a handler that
// shows the hourglass and may end at any of its steps).
struct ArrowAtEnd {
  ArrowAtEnd() = default;
  ArrowAtEnd(const ArrowAtEnd&) = delete;
  ArrowAtEnd& operator=(const ArrowAtEnd&) = delete;
  ~ArrowAtEnd() { setPointer(Pointer::Arrow); }
};

}  // namespace rt
