#pragma once
// The page model: a definition laid out against its rows. It knows no
// device: positions are in hundredths of an inch on the page, texts are
// final (codes resolved, formats applied, page numbers filled in). Screen,
// printer and PDF draw it (paint.h); no renderer changes it.
//
// Laying out is in two steps. The constructor places every band on its page
// (a pass over the rows that computes no text), which gives the page count;
// page() then builds the elements of one page only, so a preview of a long
// report costs what the pages it shows cost.
//
// The model keeps a pointer to the rows: they must outlive it and stay as
// they were (lay out again after a retrieve, sort or filter).

#include <cstdint>
#include <map>
#include <vector>

#include <QDateTime>

#include "runtime/report/definition.h"
#include "runtime/report/expression.h"
#include "runtime/report/rows.h"

namespace rt::report {

struct Element {
  enum class Kind { Text, Line };
  Kind kind = Kind::Text;
  QString name;  // the item's name, if it has one
  int x = 0, y = 0, w = 0, h = 0;
  QString text;
  Font font;
  Align align = Align::Left;
};

struct Page {
  int number = 1;  // 1-based
  std::vector<Element> elements;
};

struct LayoutOptions {
  // One page as long as the report, with the header once at the top and no
  // footer: the screen when it is not previewing pages.
  bool continuous = false;
  QDateTime now;  // today(); the current time when invalid
};

class PageModel {
 public:
  PageModel() = default;
  PageModel(const Definition& definition, const Rows& rows, LayoutOptions options = {});
  // Computed fields are kept by the address of their item: a copy would
  // point into the original, a move keeps them.
  PageModel(const PageModel&) = delete;
  PageModel& operator=(const PageModel&) = delete;
  PageModel(PageModel&&) = default;
  PageModel& operator=(PageModel&&) = default;

  // At least 1: a report without rows has one page with its header, summary
  // and footer.
  int pageCount() const { return pageCount_; }
  int pageWidth() const { return def_.page.width; }
  int pageHeight() const { return pageHeight_; }
  const Definition& definition() const { return def_; }

  // The elements of page `index` (0-based); an empty page outside the range.
  Page page(int index) const;
  // The elements of page `index` that cross the band [top, bottom) (for a
  // screen that shows part of a long continuous page).
  Page page(int index, int top, int bottom) const;

 private:
  enum class BandKind : uint8_t { Header, GroupHeader, Detail, GroupTrailer, Summary, Footer };
  struct Placed {
    BandKind kind;
    int16_t level;  // group level for group bands
    int row;        // the row the band shows (-1: none)
    int first, last;  // the rows its sums and counts run over
    int y;
    int page;
  };

  const Band& band(BandKind kind, int level) const;
  void place(BandKind kind, int level, int row, int first, int last);
  void addBand(Page& out, const Band& b, int top, int row, int first, int last, int page) const;

  Definition def_;
  const Rows* rows_ = nullptr;
  LayoutOptions options_;
  std::vector<Placed> placed_;
  std::vector<int> pageStart_;  // index into placed_ of each page's first band
  std::map<const Item*, Expression> computed_;
  int pageCount_ = 1;
  int pageHeight_ = 0;
  int bodyTop_ = 0, bodyBottom_ = 0;
  int y_ = 0, pageNo_ = 0;
};

}  // namespace rt::report
