#pragma once
// Drawing the page model: the one painter of pages, which the screen, the
// printer and the PDF file all use.

#include <QPointF>
#include <QString>

#include "runtime/report/page_model.h"
#include "runtime/report/progress.h"
#include "runtime/ui.h"

class QPainter;

namespace rt::report {

// Draws `page` with its top-left corner at `origin` (device pixels), at
// `scale` device pixels per hundredth of an inch.
void paintPage(QPainter& painter, const Page& page, QPointF origin, double scale);

// Writes every page of `model` into the PDF file `path` (title `title`).
// 1 written; 0 cancelled through `progress` (one unit a page); -1 when the
// file cannot be written (unless written, a file of that name that was
// there before is left as it was).
int savePdf(const PageModel& model, const QString& path, const QString& title,
            Progress* progress = nullptr);

// The pages of a model as a print job of the UI service.
class PagesJob : public PrintJob {
 public:
  explicit PagesJob(const PageModel& model) : model_(model) {}
  int pageCount() const override { return model_.pageCount(); }
  QSizeF pageSizeInches() const override {
    return {model_.pageWidth() / 100.0, model_.pageHeight() / 100.0};
  }
  void paint(int index, QPainter& painter, double dotsPerInch) override;

 private:
  const PageModel& model_;
};

}  // namespace rt::report
