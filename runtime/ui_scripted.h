#pragma once
// A user-interface service for tests: it shows nothing, records every message
// box, pointer change, file dialog, print job and command, and answers from a
// script.
//
// Answers: each message box with more than one button takes the next answer
// of `answers`; when none is left, its default button is pressed (and the
// box is marked unscripted, so a test can tell). Boxes with OK alone take no
// answer. File dialogs take the next entry of `files` (an empty entry is a
// cancel; none left is a cancel).
//
// Windows: when a response window opens, the script registered for its
// class name (without regard to case) runs inside the window's modal loop.
// A window the script leaves open is closed by the service, and the fact is
// recorded in `leftOpen`, so a test never hangs on a modal window.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "runtime/ui.h"

namespace rt {

class ScriptedUi : public UiService {
 public:
  struct Box {
    QString title;
    QString text;
    Icon icon;
    Buttons buttons;
    int defaultButton;
    int answer;
    bool scripted;
  };

  std::vector<Box> boxes;
  std::deque<int> answers;
  std::vector<Pointer> pointers;
  std::deque<QString> files;
  // The file type chosen in a save dialog (one of its filter's
  // descriptions); empty leaves the first. The file name then gets that
  // type's extension when it has none, as in the real dialog.
  QString saveFormat;
  QStringList dialogs;  // titles of the file dialogs shown
  QStringList dialogPaths;  // the path each of them was proposed (its folder)
  QStringList printed;  // job names
  std::vector<int> printedPages;  // page counts of printPages jobs
  int printerSetups = 0;
  // Answers of the sort and filter dialogs, in order; nullopt (or none
  // left) is a cancel.
  std::deque<std::optional<QString>> sorts, filters;
  QStringList sortDialogs, filterDialogs;  // what each dialog was opened with
  QStringList commands;
  QStringList leftOpen;
  int runResult = 1;

  // Runs `script` when the response window `className` opens.
  void onOpen(const QString& className, std::function<void(Window&)> script);

  // Texts of the boxes shown so far, in order.
  QStringList texts() const;
  QStringList titles() const;
  // The last box, or a box with empty texts when none was shown.
  Box last() const;

  int messageBox(const QString& title, const QString& text, Icon icon, Buttons buttons,
                 int defaultButton) override;
  void setPointer(Pointer p) override;
  int openFileDialog(const QString& title, QString& path, const QString& extension,
                     const QString& filter) override;
  int saveFileDialog(const QString& title, QString& path, QString& format,
                     const QString& extension, const QString& filter) override;
  int printDocument(QTextDocument& doc, const QString& jobName) override;
  int printPages(PrintJob& job, const QString& jobName) override;
  int printerSetup() override;
  int sortDialog(const QStringList& columns, QString& order) override;
  int filterDialog(const QStringList& columns, QString& expression) override;
  int run(const QString& commandLine) override;
  void responseWindowOpened(Window& w) override;

 private:
  // The next scripted file for a dialog titled `title`: 1 with `path` set,
  // 0 for a cancel.
  int nextFile(const QString& title, QString& path);
  std::map<QString, std::function<void(Window&)>> scripts_;
};

// Installs a fresh scripted service and returns it (owned by the runtime
// until the next setUi()).
ScriptedUi& useScriptedUi();

}  // namespace rt
