#pragma once
// A small report for the tests of the report layer: schools per district
// and year, grouped by district (shown through a code table), with group
// sums and counts, a summary total, and page numbers in the footer. Its
// page holds the header, five bands of 10 and the footer, so the fixture's
// rows break where a test can tell.

#include <QStringList>

#include "runtime/report/definition.h"
#include "runtime/report/page_model.h"
#include "runtime/report/progress.h"
#include "runtime/report/rows.h"

namespace rt::report::test {

inline Definition schoolsReport() {
  Definition d;
  d.name = "dw_test_schools";
  d.sql = "SELECT dist, year, schools, stamp FROM schools ORDER BY dist, year";
  d.columns = {
      {"dist", ColumnType::Text, {}, {{"01", "North"}, {"02", "South"}}, "District"},
      {"year", ColumnType::Text, {}, {}, "Year"},
      {"schools", ColumnType::Integer, "#,##0", {}, "Schools"},
      {"stamp", ColumnType::DateTime, "dd-mmm-yyyy", {}, "Stamped"},
  };
  d.page = {400, 110, 10, 10, 10, 10};
  d.header.height = 20;
  d.header.items = {textItem("title_t", "Schools", {0, 0, 100, 10}),
                    computedItem("today_t", "today()", "dd/mm/yyyy", {100, 0, 100, 10})};
  Group g;
  g.by = {"dist"};
  g.header.height = 10;
  g.header.items = {columnItem("dist", {0, 0, 100, 10})};
  g.trailer.height = 10;
  g.trailer.items = {computedItem("total_t", "'Total ' + sum(schools)", {}, {0, 0, 100, 10}),
                     computedItem("years_t", "count(year) + ' years'", {}, {100, 0, 100, 10})};
  d.groups = {g};
  d.detail.height = 10;
  d.detail.items = {columnItem("year", {0, 0, 100, 10}), columnItem("schools", {100, 0, 100, 10}),
                    columnItem("stamp", {200, 0, 100, 10})};
  d.summary.height = 10;
  d.summary.items = {computedItem("grand_t", "'All ' + sum(schools)", {}, {0, 0, 100, 10})};
  d.footer.height = 20;
  d.footer.items = {computedItem("page_t", "'Page ' + page() + ' of ' + pageCount()", {},
                                 {0, 0, 200, 10})};
  return d;
}

inline Row row(const QString& dist, const QString& year, double schools, const QString& stamp) {
  return {Datum::text(dist), Datum::text(year), Datum::number(schools),
          Datum::dateTime(parseDateTime(stamp))};
}

// Three years of North (1,200 + 30 + 5 schools) and two of South.
inline std::vector<Row> schoolsRows() {
  return {row("01", "2007-08", 1200, "2008-03-01 10:00:00"),
          row("01", "2008-09", 30, "2009-03-01 10:00:00"),
          row("01", "2009-10", 5, "2010-03-01 10:00:00"),
          row("02", "2008-09", 12, "2009-04-02 11:30:00"),
          row("02", "2009-10", 8, "2010-04-02 11:30:00")};
}

// The texts of a page's elements, in the order laid out (lines left out).
inline QStringList texts(const Page& p) {
  QStringList out;
  for (const Element& e : p.elements)
    if (e.kind == Element::Kind::Text) out << e.text;
  return out;
}

// An operator who cancels long work at its `at`-th step.
class CancelAt : public Progress {
 public:
  explicit CancelAt(long at) : at_(at) {}
  bool advance(long, long) override { return ++steps < at_; }
  long steps = 0;

 private:
  long at_;
};

// While in scope, every task of a window is cancelled at its `at`-th step.
struct CancelEveryTaskAt {
  explicit CancelEveryTaskAt(long at) {
    setProgressMaker([at](const Task&) { return std::make_unique<CancelAt>(at); });
  }
  ~CancelEveryTaskAt() { setProgressMaker({}); }
};

}  // namespace rt::report::test
