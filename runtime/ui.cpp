#include "runtime/ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextDocument>

namespace rt {
namespace {

// "Text Files (*.TXT),*.TXT,All (*.*),*.*" -> "Text Files (*.TXT);;All (*.*)"
QString qtFilter(const QString& filter) {
  const QStringList parts = filter.split(',');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out << parts[i].trimmed();
  return out.join(";;");
}

// A dialog closed inside a long handler (the confirmation before a transfer)
// leaves its picture on the windows below until the event loop runs again:
// they are painted at once.
void repaintWindows() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->repaint();
}

// A carriage return alone breaks the line in the original's message boxes.
QString displayText(QString text) {
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  return text;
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
    if (defaultButton >= 1 && defaultButton <= static_cast<int>(order.size()))
      box.setDefaultButton(order[defaultButton - 1]);
    // The pointer the script set must not stay an hourglass over a question.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    box.hide();
    repaintWindows();
    if (busy) QApplication::restoreOverrideCursor();
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i] == pressed) return static_cast<int>(i) + 1;
    // Closed through the title bar: the last button (No, Cancel) or OK.
    return static_cast<int>(order.size());
  }

  void setPointer(Pointer p) override {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (p == Pointer::HourGlass) QApplication::setOverrideCursor(Qt::WaitCursor);
  }

  int openFileDialog(const QString& title, QString& path, const QString& extension,
                     const QString& filter) override {
    const QString chosen = QFileDialog::getOpenFileName(nullptr, title, path, qtFilter(filter));
    repaintWindows();
    if (chosen.isEmpty()) return 0;
    path = chosen;
    return 1;
  }

  int saveFileDialog(const QString& title, QString& path, QString& format,
                     const QString& extension, const QString& filter) override {
    QString selected;
    QString chosen =
        QFileDialog::getSaveFileName(nullptr, title, path, qtFilter(filter), &selected);
    repaintWindows();
    if (chosen.isEmpty()) return 0;
    if (!extension.isEmpty() && !chosen.contains('.')) chosen += '.' + extension.toLower();
    path = chosen;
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
    QProgressDialog sending("Printing " + jobName, "Cancel", 0, 0);
    sending.setWindowModality(Qt::ApplicationModal);
    sending.show();
    QApplication::processEvents();
    doc.print(&printer);
    return printer.printerState() == QPrinter::Error ? -1 : 1;
  }

  int run(const QString& commandLine) override {
    QStringList args = QProcess::splitCommand(commandLine);
    if (args.isEmpty()) return -1;
    const QString program = args.takeFirst();
    return QProcess::startDetached(program, args) ? 1 : -1;
  }
};

std::unique_ptr<UiService>& current() {
  static std::unique_ptr<UiService> service;
  return service;
}

}  // namespace

UiService& ui() {
  auto& s = current();
  if (!s) s = std::make_unique<QtUi>();
  return *s;
}

void setUi(std::unique_ptr<UiService> service) { current() = std::move(service); }

int messageBox(const QString& title, const QString& text, Icon icon, Buttons buttons,
               int defaultButton) {
  return ui().messageBox(title, text, icon, buttons, defaultButton);
}

void setPointer(Pointer p) { ui().setPointer(p); }

}  // namespace rt
