/*
 * Builds the status report as one value: the query and its columns, then fonts and a column grid,
 * then the header, group, detail and footer bands laid out on that grid. The bands and the group
 * refer to columns by the names given in d.columns, so a renamed column has to be changed in all
 * of these places.
 */
#include "compile/viewer/dw_main_compilation.h"

namespace rollup {

using namespace rt::report;

Definition dw_main_compilation() {
  Definition d;
  d.name = "dw_main_compilation";
  // Ordering by process first keeps the rows of one process together for the group below; within
  // it the years ascend.
  d.sql =
      "SELECT Process_Id, Ac_Year, Process_Date, Data_Modified FROM VELKA_R_PROCESS "
      "ORDER BY Process_Id, Ac_Year";
  // The value pairs turn codes into text: a process_id of 2 is shown as "Village report
  // compilation", a data_modified of 0 as "No".
  d.columns = {
      {"process_id", ColumnType::Integer, {},
       {{"1", "School report compilation"}, {"2", "Village report compilation"}}, "Process name"},
      {"ac_year", ColumnType::Text, {}, {}, "Academic year"},
      {"process_date", ColumnType::DateTime, "[shortdate] [time]", {}, "Date of processing"},
      {"data_modified", ColumnType::Integer, {}, {{"1", "Yes"}, {"0", "No"}},
       "Data modified after compilation"},
  };

  Font title;
  title.points = 10;
  title.bold = true;
  Font bold;
  bold.bold = true;
  // Columns: process name, academic year, date of processing, data modified.
  const int x[] = {0, 260, 390, 600};
  // Each width leaves a gap of 10 before the next column: the first ends at 250 and the second
  // starts at 260. The last ends at 600 + 127 = 727, level with printed_t in the footer (527 +
  // 200).
  const int w[] = {250, 120, 200, 127};
  // The title and the rules follow the page's margins through this width; the grid above is fixed
  // and does not.
  const int width = d.page.width - d.page.left - d.page.right;

  d.header.height = 104;
  d.header.items = {
      textItem("title_t", "T A V O @ S - D a t a  c o m p i l a t i o n   s t a t u s",
               {0, 0, width, 22}, title, Align::Center),
      textItem("ason_t", "As on:", {0, 30, 60, 16}),
      computedItem("today_t", "today()", "dd-mmmm-yyyy hh:mm:ss AM/PM", {60, 30, 320, 16}),
      lineItem({0, 52, width, 0}),
      lineItem({0, 54, width, 0}),
      textItem("process_t", "Process", {x[0], 58, w[0], 16}, bold),
      textItem("name_t", "name", {x[0], 74, w[0], 16}, bold),
      textItem("academic_t", "Academic", {x[1], 58, w[1], 16}, bold),
      textItem("year_t", "year", {x[1], 74, w[1], 16}, bold),
      textItem("date_t", "Date of ", {x[2], 58, w[2], 16}, bold),
      textItem("processing_t", "processing", {x[2], 74, w[2], 16}, bold),
      textItem("modified_t", "Data modified", {x[3], 58, w[3], 16}, bold),
      textItem("after_t", "after compilation", {x[3], 74, w[3], 16}, bold),
      lineItem({0, 96, width, 0}),
  };

  Group byProcess;
  byProcess.by = {"process_id"};
  byProcess.header.height = 24;
  // The process name is printed here once per group, which is why the detail band leaves the first
  // column empty.
  byProcess.header.items = {columnItem("process_id", {x[0], 4, w[0], 16}, bold)};
  d.groups = {byProcess};

  d.detail.height = 18;
  d.detail.items = {
      columnItem("ac_year", {x[1], 1, w[1], 16}),
      columnItem("process_date", {x[2], 1, w[2], 16}),
      columnItem("data_modified", {x[3], 1, w[3], 16}),
  };

  d.footer.height = 30;
  d.footer.items = {
      lineItem({0, 2, width, 0}),
      textItem("ver_t", "Vekmandel", {0, 8, 240, 16}),
      computedItem("page_t", "'Page ' + page() + ' of ' + pageCount()", {}, {250, 8, 160, 16}, {},
                   Align::Center),
      textItem("code_t", "[COMP-STAT]", {420, 8, 100, 16}),
      computedItem("printed_t", "today()", "dd, mmmm yyyy hh:mm AM/PM", {527, 8, 200, 16}, {},
                   Align::Right),
  };
  return d;
}

}  // namespace rollup
