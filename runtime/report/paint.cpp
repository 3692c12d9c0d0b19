/*
 * Draws laid-out pages with QPainter and saves a whole model as a PDF. savePdf() opens a writer on
 * a temporary file and runs a PagesJob over the pages, which turns the resolution into a scale and
 * calls paintPage() for each. Fonts are shared within one paintPage() call only, because their
 * pixel size depends on its scale.
 */
#include "runtime/report/paint.h"

#include <cmath>

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "runtime/report/export.h"

namespace rt::report {

namespace {

// The fonts of one page, one object per distinct font: a font made afresh
// for every cell costs its lookup each time, and the PDF writer keeps what
// it learns of each.
class Fonts {
 public:
  explicit Fonts(double scale) : scale_(scale) {}
  // The reference holds until a font not seen before is added, as the vector may then move its
  // elements.
  const QFont& operator()(const Font& font) {
    for (const auto& [key, made] : fonts_)
      if (key.family == font.family && key.points == font.points && key.bold == font.bold &&
          key.italic == font.italic)
        return made;
    QFont f(font.family);
    // scale * 100 is the dots per inch and a point is 1/72 inch: 10 points at scale 12 give 167
    // pixels. Qt does not accept a pixel size of 0, hence the minimum.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.points * scale_ * 100.0 / 72.0))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    fonts_.emplace_back(font, f);
    return fonts_.back().second;
  }

 private:
  double scale_;
  std::vector<std::pair<Font, QFont>> fonts_;
};

}  // namespace

void paintPage(QPainter& painter, const Page& page, QPointF origin, double scale) {
  painter.save();
  painter.setPen(QPen(Qt::black, std::max(1.0, scale * 0.8)));
  Fonts fonts(scale);
  const QFont* current = nullptr;
  for (const Element& e : page.elements) {
    const QRectF r(origin.x() + e.x * scale, origin.y() + e.y * scale, e.w * scale, e.h * scale);
    if (e.kind == Element::Kind::Line) {
      // Runs corner to corner, so a height of 0 gives a horizontal line and a width of 0 a
      // vertical one.
      painter.drawLine(r.topLeft(), r.bottomRight());
      continue;
    }
    if (e.text.isEmpty()) continue;
    const QFont& f = fonts(e.font);
    if (&f != current) painter.setFont(f);
    current = &f;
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

int savePdf(const PageModel& model, const QString& path, const QString& title,
            Progress* progress) {
  // Written beside the target and moved over it only when complete.
  const QString part = path + ".part";
  {
    QPdfWriter pdf(part);
    pdf.setTitle(title);
    pdf.setCreator("VELKA");
    pdf.setResolution(1200);
    pdf.setPageSize(QPageSize(QSizeF(model.pageWidth() / 100.0, model.pageHeight() / 100.0),
                              QPageSize::Inch));
    // The model's positions already include the page margins.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf)) {
      QFile::remove(part);
      return -1;
    }
    PagesJob job(model);
    const int n = model.pageCount();
    bool cancelled = false;
    for (int i = 0; i < n; ++i) {
      if (!goOn(progress, i, n)) {
        cancelled = true;
        break;
      }
      // Beginning the painter opened the first page, so only later ones need this.
      if (i > 0) pdf.newPage();
      job.paint(i, painter, pdf.resolution());
    }
    // end() comes first so that the painter is finished on a cancel too, before the partial file
    // is removed.
    if (!painter.end() || cancelled) {
      QFile::remove(part);
      return cancelled ? 0 : -1;
    }
  }
  // Stands outside the block so that the writer is destroyed before its file is moved.
  return replaceFile(part, path) ? 1 : -1;
}

}  // namespace rt::report
