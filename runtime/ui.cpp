/*
 * Carries out the dialogs, print jobs and external commands of UiService with Qt widgets, and
 * holds the one service in use, to which the free messageBox() and setPointer() pass their calls.
 * The dialogs run modally and write to the caller's `path`, `format`, sort order or expression
 * only once accepted, so a cancelled call leaves them as they were. The message and file dialogs
 * also repaint the windows below before they return. printerSetup() and printPages() work on the
 * same printer object.
 */
#include "runtime/ui.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>

namespace rt {
namespace {

// "Text Files (*.TXT),*.TXT,All (*.*),*.*" -> "Text Files (*.TXT);;All (*.*)"
QString qtFilter(const QString& filter) {
  // The parts go in twos, description then pattern, and Qt reads the pattern from the parentheses
  // of the description. A description must therefore hold no comma of its own, which would shift
  // the pairs after it; a last part without a partner is dropped.
  const QStringList parts = filter.split(',');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i].trimmed();
  return out.join(";;");
}

// A dialog closed inside a long handler (the confirmation before a transfer)
// leaves its picture on the windows below until the event loop runs again:
// they are painted at once.
void repaintWindows() {
  // The window system must have taken the dialog away first: painting
  // before that leaves the area it uncovers as the dialog left it.
  QGuiApplication::sync();
  // repaint() draws within the call, where update() would only queue the painting for the event
  // loop.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->repaint();
}

// A carriage return alone breaks the line in the original's message boxes.
QString displayText(QString text) {
  // The pairs go first: replaced one by one, "\r\n" would end as two line feeds.
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  return text;
}

// One printer for the session: what the set-up dialog chose holds for the
// prints that follow.
QPrinter& sessionPrinter() {
  // Built on the first call, not at program start, because a QPrinter needs the application object
  // to exist.
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

class QtUi : public UiService {
 public:
  int messageBox(const QString& title, const QString& text, Icon icon, Buttons buttons,
                 int defaultButton) override {
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(displayText(text));
    switch (icon) {
      case Icon::Information: box.setIcon(QMessageBox::Information); break;
      case Icon::StopSign: box.setIcon(QMessageBox::Critical); break;
      case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
      case Icon::Question: box.setIcon(QMessageBox::Question); break;
      case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    // The place in `order` is the number the caller gets, whatever order Qt lays the buttons out
    // in: for YesNoCancel, Cancel is at index 2 and returns 3. It must keep the order of the names
    // in Buttons.
    std::vector<QMessageBox::StandardButton> order;
    switch (buttons) {
      case Buttons::OK: order = {QMessageBox::Ok}; break;
      case Buttons::OKCancel: order = {QMessageBox::Ok, QMessageBox::Cancel}; break;
      case Buttons::YesNo: order = {QMessageBox::Yes, QMessageBox::No}; break;
      case Buttons::YesNoCancel:
        order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        break;
      case Buttons::RetryCancel: order = {QMessageBox::Retry, QMessageBox::Cancel}; break;
      case Buttons::AbortRetryIgnore:
        order = {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
        break;
    }
    for (auto b : order) box.addButton(b);
    // A number outside the set, such as 0, or 3 for YesNo, names no button, and the choice of a
    // default is left to Qt.
    if (defaultButton >= 1 && defaultButton <= static_cast<int>(order.size()))
      box.setDefaultButton(order[defaultButton - 1]);
    // The pointer the script set must not stay an hourglass over a question.
    const bool busy = QApplication::overrideCursor() != nullptr;
    // Override cursors form a stack: the arrow is laid over the hourglass, and the restore after
    // the box brings the hourglass back. Each push needs its one restore.
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    // The box lives on until the return and is still a top-level widget; hidden, it is passed over
    // by repaintWindows().
    box.hide();
    repaintWindows();
    if (busy) QApplication::restoreOverrideCursor();
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == pressed) return static_cast<int>(i) + 1;
    // Closed through the title bar: the last button (No, Cancel) or OK.
    return static_cast<int>(order.size());
  }

  // Emptying the whole stack first means that two HourGlass calls in a row are undone by a single
  // Arrow.
  void setPointer(Pointer p) override {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (p == Pointer::HourGlass) QApplication::setOverrideCursor(Qt::WaitCursor);
  }

  int openFileDialog(const QString& title, QString& path, const QString& extension,
                     const QString& filter) override {
    const QString chosen = QFileDialog::getOpenFileName(nullptr, title, path, qtFilter(filter));
    repaintWindows();
    // Qt returns an empty name when the dialog is cancelled.
    if (chosen.isEmpty()) return 0;
    path = chosen;
    return 1;
  }

  int saveFileDialog(const QString& title, QString& path, QString& format,
                     const QString& extension, const QString& filter) override {
    // Qt puts the description of the chosen filter here, such as "Text Files (*.TXT)", which
    // withSaveExtension() then looks up in `filter`.
    QString selected;
    QString chosen =
        QFileDialog::getSaveFileName(nullptr, title, path, qtFilter(filter), &selected);
    repaintWindows();
    if (chosen.isEmpty()) return 0;
    path = withSaveExtension(chosen, selected, extension, filter);
    format = selected;
    return 1;
  }

  int printDocument(QTextDocument& doc, const QString& jobName) override {
    QPrinter printer;
    printer.setDocName(jobName);
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted) return 0;
    // A range of 0 to 0 shows a busy bar without a percentage, as doc.print() reports no progress.
    QProgressDialog sending("Printing " + jobName, "Cancel", 0, 0);
    sending.setWindowModality(Qt::ApplicationModal);
    sending.show();
    // Lets the dialog appear before doc.print(), which holds this thread until it returns.
    QApplication::processEvents();
    doc.print(&printer);
    return printer.printerState() == QPrinter::Error ? -1 : 1;
  }

  int printPages(PrintJob& job, const QString& jobName) override {
    QPrinter& printer = sessionPrinter();
    printer.setDocName(jobName);
    // Puts the painter's origin at the corner of the paper instead of the margins, as
    // PrintJob::paint() expects.
    printer.setFullPage(true);
    const QSizeF size = job.pageSizeInches();
    printer.setPageSize(QPageSize(size, QPageSize::Inch));
    printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
    QPrintDialog dialog(&printer);
    dialog.setMinMax(1, job.pageCount());
    if (dialog.exec() != QDialog::Accepted) return 0;
    int from = 1, to = job.pageCount();
    // Pages count from 1 here, and a first page of 0 means that no range was set. For a job of 5
    // pages, a range of 3 to 99 prints 3 to 5.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
      from = printer.fromPage();
      to = std::min(printer.toPage(), job.pageCount());
    }
    // Starting one below the first page lets the bar count finished pages: for pages 3 to 5 it
    // runs from 2 to 5, and stands at a third after page 3.
    QProgressDialog sending("Printing " + jobName, "Cancel", from - 1, to);
    sending.setWindowModality(Qt::ApplicationModal);
    sending.show();
    QPainter painter;
    if (!painter.begin(&printer)) return -1;
    for (int p = from; p <= to; ++p) {
      // begin() has already opened the first page, so a new one is started only between pages;
      // otherwise a blank sheet would come first.
      if (p > from) printer.newPage();
      job.paint(p - 1, painter, printer.resolution());
      sending.setValue(p);
      // The click on Cancel arrives only while events are processed, so a cancel takes hold
      // between pages, never within one.
      QApplication::processEvents();
      if (sending.wasCanceled()) {
        printer.abort();
        return 0;
      }
    }
    // Ending the painter finishes the job, so the state read next takes in that last step too.
    painter.end();
    return printer.printerState() == QPrinter::Error ? -1 : 1;
  }

  int printerSetup() override {
    QPageSetupDialog dialog(&sessionPrinter());
    dialog.setWindowTitle("Printer Setup");
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
  }

  int sortDialog(const QStringList& columns, QString& sortOrder) override {
    QDialog dialog;
    dialog.setWindowTitle("Specify Sort Columns");
    auto* form = new QFormLayout(&dialog);
    const QStringList current = sortOrder.split(',', Qt::SkipEmptyParts);
    // One line per column, between 1 and 4: two columns give two lines, six give four, and none
    // still gives a line that offers "(none)".
    const int keys = std::min<int>(4, std::max<int>(1, static_cast<int>(columns.size())));
    std::vector<std::pair<QComboBox*, QComboBox*>> rows;
    for (int k = 0; k < keys; ++k) {
      auto* column = new QComboBox;
      column->addItem("(none)");
      column->addItems(columns);
      auto* order = new QComboBox;
      order->addItems({"Ascending", "Descending"});
      if (k < current.size()) {
        const QStringList words = current[k].simplified().split(' ');
        // indexOf() gives -1 for a name not in the list, which selects entry 0, "(none)"; the
        // second column gives 1 and selects entry 2.
        const int i = static_cast<int>(columns.indexOf(words.value(0)));
        column->setCurrentIndex(i + 1);
        if (words.value(1).compare("D", Qt::CaseInsensitive) == 0) order->setCurrentIndex(1);
      }
      auto* line = new QWidget;
      auto* h = new QHBoxLayout(line);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(column, 1);
      h->addWidget(order);
      // addRow() hands the line, with both boxes in it, to the dialog, which deletes them when it
      // goes; the pointers in `rows` hold only until then.
      form->addRow(k == 0 ? "Sort by" : "Then by", line);
      rows.push_back({column, order});
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return 0;
    QStringList chosen;
    // Lines left at "(none)" are skipped and the rest close up: name, (none), other descending
    // gives "name A, other D", the form Rows::setSort() reads. With every line at "(none)" the
    // result is an empty order, still returned as chosen, which clears the sort.
    for (const auto& [column, order] : rows)
      if (column->currentIndex() > 0)
        chosen << column->currentText() + (order->currentIndex() == 1 ? " D" : " A");
    sortOrder = chosen.join(", ");
    return 1;
  }

  int filterDialog(const QStringList& columns, QString& expression) override {
    QDialog dialog;
    dialog.setWindowTitle("Specify Filter");
    auto* form = new QVBoxLayout(&dialog);
    form->addWidget(new QLabel("Rows shown are those for which the expression is true, e.g.\n"
                               "ac_year >= '2008-09' and not (data_modified = 1)"));
    auto* edit = new QPlainTextEdit(expression);
    form->addWidget(edit);
    form->addWidget(new QLabel("Columns (double-click to insert):"));
    auto* list = new QListWidget;
    list->addItems(columns);
    list->setMaximumHeight(120);
    // The name goes in at the cursor, replacing only the text selected there.
    QObject::connect(list, &QListWidget::itemDoubleClicked, edit,
                     [edit](QListWidgetItem* i) { edit->insertPlainText(i->text()); });
    form->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return 0;
    // The text is not parsed here; Rows::setFilter() does that, and takes an empty one as keeping
    // every row.
    expression = edit->toPlainText().trimmed();
    return 1;
  }

  int run(const QString& commandLine) override {
    // Double quotes keep a part with spaces together, so "my tool" x in that form gives the
    // program my tool and the argument x. No shell is involved: wildcards, pipes and variables
    // reach the program as plain text.
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty()) return -1;
    const QString program = args.takeFirst();
    // The program runs on by itself, so 1 says that it started, not how it ended.
    return QProcess::startDetached(program, args) ? 1 : -1;
  }
};

std::unique_ptr<UiService>& current() {
  static std::unique_ptr<UiService> service;
  return service;
}

}  // namespace

// The reference holds until the next setUi(), which destroys the service it refers to; fetch it
// anew for each use.
UiService& ui() {
  auto& s = current();
  if (!s) s = std::make_unique<QtUi>();
  return *s;
}

// For "list" saved as "Text Files (*.TXT)", the pattern "*.TXT" leaves "TXT" and the result is
// "list.txt".
QString withSaveExtension(const QString& path, const QString& format, const QString& extension,
                          const QString& filter) {
  if (QFileInfo(path).fileName().contains('.')) return path;
  QString ext = extension;
  const QStringList parts = filter.split(',');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].trimmed().compare(format.trimmed(), Qt::CaseInsensitive) != 0) continue;
    // "*.XLSX" names one extension; "*.*" or a list of patterns does not.
    const QString pattern = parts[i + 1].trimmed();
    // Cutting the "*." from "*.*" leaves "*", and from "*.TXT;*.CSV" leaves "TXT;*.CSV"; the test
    // below refuses both, and `ext` stays the default.
    const QString named = pattern.mid(2);
    if (pattern.startsWith("*.") && !named.isEmpty() && !named.contains(QRegularExpression("[*?;. ]")))
      ext = named;
    break;
  }
  // Without an extension nothing is added, not even the dot.
  return ext.isEmpty() ? path : path + '.' + ext.toLower();
}

void setUi(std::unique_ptr<UiService> service) { current() = std::move(service); }

int messageBox(const QString& title, const QString& text, Icon icon, Buttons buttons,
               int defaultButton) {
  return ui().messageBox(title, text, icon, buttons, defaultButton);
}

void setPointer(Pointer p) { ui().setPointer(p); }

}  // namespace rt
