#include "runtime/report/progress.h"

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPointer>
#include <QProgressDialog>

namespace rt::report {
namespace {

// Work shorter than this shows no dialog; the dialog changes at most this
// often (each change handles the application's events).
constexpr qint64 kShowAfterMs = 500;
constexpr qint64 kUpdateEveryMs = 100;

class DialogProgress : public Progress {
 public:
  DialogProgress(Task task, QWidget* parent) : task_(std::move(task)), parent_(parent) {
    clock_.start();
  }
  ~DialogProgress() override {
    delete dialog_.data();
    if (arrow_) QApplication::restoreOverrideCursor();
  }

  bool advance(long done, long total) override {
    const qint64 now = clock_.elapsed();
    if (now < next_) return !cancelled_;
    next_ = now + kUpdateEveryMs;
    if (!dialog_) {
      dialog_ = new QProgressDialog(parent_ ? parent_->window() : nullptr);
      dialog_->setWindowTitle(task_.title);
      dialog_->setCancelButtonText("Cancel");
      dialog_->setWindowModality(Qt::ApplicationModal);
      dialog_->setAutoClose(false);
      dialog_->setAutoReset(false);
      dialog_->setMinimumDuration(0);
      dialog_->setMinimumWidth(360);
      dialog_->show();
      // Under the hourglass of the work the Cancel button takes the arrow,
      // as a message box does.
      arrow_ = QApplication::overrideCursor() != nullptr;
      if (arrow_) QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    // A total past an int is shown in thousandths.
    const double scale = total > 0 ? 1000.0 / static_cast<double>(total) : 0;
    dialog_->setRange(0, total > 0 ? 1000 : 0);
    if (total > 0) dialog_->setValue(static_cast<int>(std::min<double>(1000, done * scale)));
    dialog_->setLabelText(countingText(task_, done, total));
    QApplication::processEvents();
    cancelled_ = dialog_->wasCanceled();
    return !cancelled_;
  }

 private:
  Task task_;
  QPointer<QWidget> parent_;
  QPointer<QProgressDialog> dialog_;
  QElapsedTimer clock_;
  qint64 next_ = kShowAfterMs;
  bool cancelled_ = false;
  bool arrow_ = false;
};

ProgressMaker& maker() {
  static ProgressMaker m;
  return m;
}

}  // namespace

std::unique_ptr<Progress> progressFor(const Task& task, QWidget* parent) {
  if (maker()) return maker()(task);
  return std::make_unique<DialogProgress>(task, parent);
}

void setProgressMaker(ProgressMaker m) { maker() = std::move(m); }

QString grouped(long n) { return QLocale(QLocale::English).toString(static_cast<qlonglong>(n)); }

QString countingText(const Task& task, long done, long total) {
  QString out = task.counting;
  out.replace("%1", grouped(done));
  out.replace("%2", grouped(total));
  return out;
}

}  // namespace rt::report
