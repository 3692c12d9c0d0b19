#pragma once
// The progress of long work on a report (a retrieve, a sort or a filter, a
// save, every page as PDF): the work says how far it has come, and learns
// whether the operator wants it to go on.
//
// A window's long work shows a progress dialog with a Cancel button once
// it has taken half a second; work that ends sooner shows nothing. While
// the dialog is up the application handles its events (the windows repaint,
// the dialog takes its Cancel), and the dialog is modal, so no other work
// can begin on the report meanwhile.

#include <functional>
#include <memory>

#include <QString>

class QWidget;

namespace rt::report {

class Progress {
 public:
  virtual ~Progress() = default;
  // `done` of `total` units (total 0: not known beforehand). False once the
  // operator has cancelled: the work then stops and leaves what it worked
  // on as it was.
  virtual bool advance(long done, long total) = 0;
};

// True when there is no progress to tell, or it says go on.
inline bool goOn(Progress* p, long done, long total) { return !p || p->advance(done, total); }

// What the dialog says: its title and a line such as "%1 of %2 pages
// written" (%1 the units done, %2 the total, both with thousands grouped).
struct Task {
  QString title;
  QString counting;
};

// The progress of `task`, for work started in the window of `parent`: the
// progress dialog, unless a maker is set.
std::unique_ptr<Progress> progressFor(const Task& task, QWidget* parent);

// Makes the progress of every task from now on (a test's operator, who
// cancels at a chosen step); null restores the dialog.
using ProgressMaker = std::function<std::unique_ptr<Progress>(const Task& task)>;
void setProgressMaker(ProgressMaker maker);

// 1,000,000: a count with its thousands grouped.
QString grouped(long n);
// "%1 of %2 pages written" with `done` and `total` filled in.
QString countingText(const Task& task, long done, long total);

}  // namespace rt::report
