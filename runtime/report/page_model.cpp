/*
 * Lays a report out in two steps. The constructor parses the computed fields, walks the rows once
 * to find where groups begin and end, and has place() stack the bands down the pages through the
 * running y_ and pageNo_. page() later takes one page's slice of placed_ and has addBand()
 * evaluate the items. The page header and footer are not in placed_: page() adds them itself, so
 * the constructor only reserves their height.
 */
#include "runtime/report/page_model.h"

#include <algorithm>
#include <climits>

#include "runtime/report/format.h"

namespace rt::report {

PageModel::PageModel(const Definition& definition, const Rows& rows, LayoutOptions options)
    : def_(definition), rows_(&rows), options_(std::move(options)) {
  if (!options_.now.isValid()) options_.now = QDateTime::currentDateTime();
  const QStringList names = def_.columnNames();
  // Must be given bands of def_, not of the definition passed in: the keys are item addresses, and
  // addBand() looks them up while walking def_.
  auto parseBand = [&](const Band& b) {
    for (const Item& i : b.items)
      if (i.kind == Item::Kind::Computed) computed_[&i] = Expression::parse(i.text, names);
  };
  parseBand(def_.header);
  parseBand(def_.detail);
  parseBand(def_.summary);
  parseBand(def_.footer);
  for (const Group& g : def_.groups) {
    parseBand(g.header);
    parseBand(g.trailer);
  }

  const PageSetup& p = def_.page;
  bodyTop_ = p.top + def_.header.height;
  bodyBottom_ = options_.continuous ? INT_MAX : p.height - p.bottom - def_.footer.height;
  y_ = bodyTop_;
  pageStart_.push_back(0);

  // The columns of each group level, and of the levels outside it: a change
  // in an outer group begins every inner one too.
  const int levels = static_cast<int>(def_.groups.size());
  std::vector<std::vector<int>> keys(levels);
  for (int l = 0; l < levels; ++l) {
    if (l > 0) keys[l] = keys[l - 1];
    for (const QString& c : def_.groups[l].by)
      if (const int i = def_.column(c); i >= 0) keys[l].push_back(i);
  }
  const int n = rows.count();
  // The outermost level whose group begins at row i (levels when none).
  auto breakLevel = [&](int i) {
    if (i == 0) return 0;
    if (i >= n) return 0;
    // Outer levels are tried first, so the answer is the outermost break; the caller then begins
    // that level and all inside it.
    for (int l = 0; l < levels; ++l)
      for (int c : keys[l])
        if (!(rows.at(i)[c] == rows.at(i - 1)[c])) return l;
    return levels;
  };
  std::vector<int> groupFirst(levels, 0);
  for (int i = 0; i < n; ++i) {
    const int b = breakLevel(i);
    for (int l = b; l < levels; ++l) {
      groupFirst[l] = i;
      // The group's last row: the row before the next break at this level.
      int last = i;
      while (last + 1 < n && breakLevel(last + 1) > l) ++last;
      // The scan ahead lets a group header show sums over rows not yet placed: with keys A, A, B
      // the header at row 0 gets rows 0 to 1.
      place(BandKind::GroupHeader, l, i, i, last);
    }
    place(BandKind::Detail, 0, i, i, i);
    const int next = i + 1 < n ? breakLevel(i + 1) : 0;
    // Trailers close from the innermost level outwards, mirroring the headers. With two levels and
    // a change in the outer one, next is 0 and levels 1 and 0 close; after the last row everything
    // closes.
    for (int l = levels - 1; l >= next; --l) place(BandKind::GroupTrailer, l, i, groupFirst[l], i);
  }
  // Without rows this passes row -1 and the range 0 to -1, which aggregates take as empty.
  place(BandKind::Summary, 0, n > 0 ? n - 1 : -1, 0, n - 1);
  pageCount_ = pageNo_ + 1;
  pageHeight_ = options_.continuous ? y_ + p.bottom : p.height;
}

void PageModel::place(BandKind kind, int level, int row, int first, int last) {
  const int h = band(kind, level).height;
  if (h <= 0) return;
  // A band is never split. With the body from 100 to 1000 and y_ at 950, a band of 60 moves to the
  // next page. One taller than the body stays on a page that is still empty, since moving it would
  // only leave a blank page behind.
  if (y_ + h > bodyBottom_ && y_ > bodyTop_) {
    ++pageNo_;
    // Taken before the push below, so it is the index of the band about to be stored.
    pageStart_.push_back(static_cast<int>(placed_.size()));
    y_ = bodyTop_;
  }
  placed_.push_back({kind, static_cast<int16_t>(level), row, first, last, y_, pageNo_});
  // Bands of a page follow each other without gap or overlap; the binary search in page() depends
  // on this order.
  y_ += h;
}

const Band& PageModel::band(BandKind kind, int level) const {
  switch (kind) {
    case BandKind::Header: return def_.header;
    case BandKind::GroupHeader: return def_.groups[level].header;
    case BandKind::Detail: return def_.detail;
    case BandKind::GroupTrailer: return def_.groups[level].trailer;
    case BandKind::Summary: return def_.summary;
    case BandKind::Footer: return def_.footer;
  }
  return def_.detail;
}

void PageModel::addBand(Page& out, const Band& b, int top, int row, int first, int last,
                     int page) const {
  Scope scope;
  scope.row = row >= 0 && row < rows_->count() ? &rows_->at(row) : nullptr;
  scope.rowAt = [this](int i) -> const Row& { return rows_->at(i); };
  scope.first = first;
  scope.last = last;
  scope.page = page + 1;
  scope.pageCount = pageCount_;
  scope.now = options_.now;
  for (const Item& i : b.items) {
    if (!i.visible) continue;
    Element e;
    e.name = i.name;
    e.x = def_.page.left + i.x;
    e.y = top + i.y;
    e.w = i.w;
    e.h = i.h;
    e.font = i.font;
    e.align = i.align;
    switch (i.kind) {
      case Item::Kind::Line: e.kind = Element::Kind::Line; break;
      case Item::Kind::Text: e.text = i.text; break;
      case Item::Kind::Column: {
        const int c = def_.column(i.text);
        if (c >= 0 && scope.row) e.text = displayText(def_.columns[c], (*scope.row)[c]);
        break;
      }
      case Item::Kind::Computed: {
        auto it = computed_.find(&i);
        if (it != computed_.end()) e.text = formatDatum(it->second.evaluate(scope), i.format);
        break;
      }
    }
    out.elements.push_back(std::move(e));
  }
}

Page PageModel::page(int index) const { return page(index, INT_MIN, INT_MAX); }

Page PageModel::page(int index, int top, int bottom) const {
  Page out;
  out.number = index + 1;
  if (index < 0 || index >= pageCount_) return out;
  const int n = rows_->count();
  const size_t from = pageStart_[index];
  const size_t to = index + 1 < static_cast<int>(pageStart_.size()) ? pageStart_[index + 1]
                                                                     : placed_.size();
  // The row that header and footer columns show: that of the page's first band, else row 0, or -1
  // when there are no rows. Their sums still run over the whole report.
  const int firstRow = from < to && placed_[from].row >= 0 ? placed_[from].row : (n > 0 ? 0 : -1);
  if (def_.header.height > 0 && def_.page.top < bottom && bodyTop_ > top)
    addBand(out, def_.header, def_.page.top, firstRow, 0, n - 1, index);
  // The first band that reaches below `top`.
  auto begin = std::partition_point(placed_.begin() + from, placed_.begin() + to,
                                    [&](const Placed& p) {
                                      return p.y + band(p.kind, p.level).height <= top;
                                    });
  for (auto it = begin; it != placed_.begin() + to && it->y < bottom; ++it)
    addBand(out, band(it->kind, it->level), it->y, it->row, it->first, it->last, index);
  if (!options_.continuous && def_.footer.height > 0) {
    const int y = def_.page.height - def_.page.bottom - def_.footer.height;
    if (y < bottom && y + def_.footer.height > top)
      addBand(out, def_.footer, y, firstRow, 0, n - 1, index);
  }
  return out;
}

}  // namespace rt::report
