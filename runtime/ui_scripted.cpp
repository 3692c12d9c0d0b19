/*
 * Plays the operator for a test: calls that would show something append to public record lists,
 * and dialogs take their results from queues the test fills beforehand. Queues are consumed from
 * the front, so their entries must follow the order in which the dialogs open. File dialogs share
 * nextFile(), the sort and filter dialogs share answer(), and response windows are driven by a
 * script looked up when the window announces itself.
 */
#include "runtime/ui_scripted.h"

#include "runtime/window.h"

namespace rt {
namespace {
int buttonCount(Buttons b) {
  switch (b) {
    case Buttons::OK: return 1;
    case Buttons::OKCancel:
    case Buttons::YesNo:
    case Buttons::RetryCancel: return 2;
    case Buttons::YesNoCancel:
    case Buttons::AbortRetryIgnore: return 3;
  }
  // A value outside the cases above counts as OK alone, so its box takes no answer.
  return 1;
}
}  // namespace

void ScriptedUi::onOpen(const QString& className, std::function<void(Window&)> script) {
  scripts_[className.toLower()] = std::move(script);
}

QStringList ScriptedUi::texts() const {
  QStringList out;
  for (const Box& b : boxes) out << b.text;
  return out;
}

QStringList ScriptedUi::titles() const {
  QStringList out;
  for (const Box& b : boxes) out << b.title;
  return out;
}

ScriptedUi::Box ScriptedUi::last() const {
  return boxes.empty() ? Box{} : boxes.back();
}

int ScriptedUi::messageBox(const QString& title, const QString& text, Icon icon, Buttons buttons,
                           int defaultButton) {
  Box b{title, text, icon, buttons, defaultButton, 1, true};
  // A single button keeps the answer 1 and leaves the queue alone: with answers {2}, an OK box
  // followed by a YesNo box returns 1, then 2.
  if (buttonCount(buttons) > 1) {
    if (answers.empty()) {
      b.answer = defaultButton;
      b.scripted = false;
    } else {
      b.answer = answers.front();
      answers.pop_front();
    }
  }
  boxes.push_back(b);
  return b.answer;
}

void ScriptedUi::setPointer(Pointer p) { pointers.push_back(p); }

int ScriptedUi::nextFile(const QString& title, QString& path) {
  // Recorded before the queue is looked at, so a cancelled dialog still leaves its title and
  // proposed path.
  dialogs << title;
  dialogPaths << path;
  if (files.empty()) return 0;
  const QString next = files.front();
  files.pop_front();
  // The empty entry is already popped, so it cancels this dialog alone, and path keeps the
  // proposal.
  if (next.isEmpty()) return 0;
  path = next;
  return 1;
}

int ScriptedUi::openFileDialog(const QString& title, QString& path, const QString&,
                               const QString&) {
  return nextFile(title, path);
}

int ScriptedUi::saveFileDialog(const QString& title, QString& path, QString& format,
                               const QString& extension, const QString& filter) {
  const int rc = nextFile(title, path);
  if (rc != 1) return rc;
  // The dialog opens on the first file type of its filter.
  format = saveFormat.isEmpty() ? filter.section(',', 0, 0).trimmed() : saveFormat;
  // The format must be settled first because the extension depends on it.
  path = withSaveExtension(path, format, extension, filter);
  return rc;
}

int ScriptedUi::printDocument(QTextDocument&, const QString& jobName) {
  printed << jobName;
  return 1;
}

int ScriptedUi::printPages(PrintJob& job, const QString& jobName) {
  printed << jobName;
  printedPages.push_back(job.pageCount());
  return 1;
}

int ScriptedUi::printerSetup() {
  ++printerSetups;
  return 1;
}

namespace {
int answer(std::deque<std::optional<QString>>& script, QString& value) {
  if (script.empty()) return 0;
  const std::optional<QString> next = script.front();
  script.pop_front();
  // A nullopt is used up but leaves value unchanged; an empty string counts as accepted and clears
  // it.
  if (!next) return 0;
  value = *next;
  return 1;
}
}  // namespace

int ScriptedUi::sortDialog(const QStringList&, QString& order) {
  sortDialogs << order;
  return answer(sorts, order);
}

int ScriptedUi::filterDialog(const QStringList&, QString& expression) {
  filterDialogs << expression;
  return answer(filters, expression);
}

int ScriptedUi::run(const QString& commandLine) {
  commands << commandLine;
  return runResult;
}

void ScriptedUi::responseWindowOpened(Window& w) {
  auto it = scripts_.find(w.className().toLower());
  if (it != scripts_.end()) {
    // Copied because the script may call onOpen() for the same class and replace the stored
    // function while it runs.
    auto script = it->second;
    script(w);
  }
  if (!w.isClosing()) {
    leftOpen << w.className();
    w.closeWindow();
  }
}

ScriptedUi& useScriptedUi() {
  auto ui = std::make_unique<ScriptedUi>();
  // Taken before the move, which leaves ui null while the object stays at its address.
  ScriptedUi& ref = *ui;
  setUi(std::move(ui));
  return ref;
}

}  // namespace rt
