#include "runtime/report/paint.h"

#include <cmath>

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "runtime/report/export.h"

namespace rt::report {

void paintPage(QPainter& painter, const Page& page, QPointF origin, double scale) {
  painter.save();
  painter.setPen(QPen(Qt::black, std::max(1.0, scale * 0.8)));
  for (const Element& e : page.elements) {
    const QRectF r(origin.x() + e.x * scale, origin.y() + e.y * scale, e.w * scale, e.h * scale);
    if (e.kind == Element::Kind::Line) {
      painter.drawLine(r.topLeft(), r.bottomRight());
      continue;
    }
    if (e.text.isEmpty()) continue;
    QFont f(e.font.family);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(e.font.points * scale * 100.0 / 72.0))));
    f.setBold(e.font.bold);
    f.setItalic(e.font.italic);
    painter.setFont(f);
    Qt::Alignment a = Qt::AlignVCenter;
    a |= e.align == Align::Right ? Qt::AlignRight : e.align == Align::Center ? Qt::AlignHCenter
                                                                             : Qt::AlignLeft;
    painter.drawText(r, a | Qt::TextSingleLine, e.text);
  }
  painter.restore();
}

void PagesJob::paint(int index, QPainter& painter, double dotsPerInch) {
  paintPage(painter, model_.page(index), {0, 0}, dotsPerInch / 100.0);
}

int savePdf(const PageModel& model, const QString& path, const QString& title) {
  // Written beside the target and moved over it only when complete.
  const QString part = path + ".part";
  {
    QPdfWriter pdf(part);
    pdf.setTitle(title);
    pdf.setCreator("VELKA");
    pdf.setResolution(1200);
    pdf.setPageSize(QPageSize(QSizeF(model.pageWidth() / 100.0, model.pageHeight() / 100.0),
                              QPageSize::Inch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf)) {
      QFile::remove(part);
      return -1;
    }
    PagesJob job(model);
    for (int i = 0; i < model.pageCount(); ++i) {
      if (i > 0) pdf.newPage();
      job.paint(i, painter, pdf.resolution());
    }
    if (!painter.end()) {
      QFile::remove(part);
      return -1;
    }
  }
  return replaceFile(part, path) ? 1 : -1;
}

}  // namespace rt::report
