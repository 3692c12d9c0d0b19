/*
 * Turns a table of report layouts into Definition objects and hands each to registerDefinition.
 * registerLayouts() takes the table from layouts(), and build() converts one Layout at a time: it
 * copies the SQL, columns and sort, names the arguments, then places the header, groups, detail,
 * summary and footer in coordinates. The headings drive the horizontal geometry: edges() turns
 * their widths into column edges that the heading row, group headers and detail rows all share, so
 * changing one width moves the whole grid. No SQL runs here.
 */
#include "status/layouts.h"

#include <vector>

#include "runtime/report/definition.h"
#include "shared/schema.h"

namespace statusview {

using namespace rt::report;

namespace {

// How a layout's page ends.
enum class Footer {
  None,
  Standard,  // date and time, the credit text, the report code
  Paged,     // date and time, the short credit, the page number, the report code
};

// A column shown under heading number `slot`.
struct Cell {
  const char* column;
  // Counts headings from 0 and must stay below their number, because gridBand() reads the edges at
  // slot and slot + 1 without a check.
  int slot;
};

// A label of the header and what follows it: a column (the first row of
// the page), "=year" (the year retrieved) or "=today" (the time).
struct Label {
  const char* text;
  const char* value;
};

// One grouping level; a layout lists its levels from the outer to the inner one. `by` may hold
// columns that belong together, such as a district's code and name, so that both can stand in the
// group's header row.
struct GroupRow {
  QStringList by;
  std::vector<Cell> header;
  // The trailer's "Total" and this expression; none when null.
  const char* total = nullptr;
};

struct Heading {
  const char* text;  // "first\nsecond" stands on two lines
  int width;
};

// The lists of schools and of transfers are wider than a portrait page:
// they print across an A4 page.
enum class Paper { Portrait, Landscape };

// The table in layouts() fills this aggregate by position, so a new field in the middle shifts
// every entry after it; one added at the end with a default leaves the entries valid. The char
// pointers are kept as they are and must point to text that outlives the Layout, as string
// literals do.
struct Layout {
  const char* name;
  const char* title;  // "first\nsecond" on two lines
  const char* code;
  Footer footer;
  Paper paper;
  QString sql;
  // Must equal the number of question marks in `sql`; build() declares this many arguments. It is
  // 0 for the full transfer log, 2 for the import status and 1 for the rest, whose mark comes from
  // kYear.
  int arguments;  // all text
  // Names from `columns`, each with A (ascending) or D (descending); null leaves the definition's
  // sort empty. In a layout with groups it starts with the outer group's column, so that a group's
  // rows stand together.
  const char* sort;
  // Stands in the order of the select list. Many names do not occur in the SQL
  // (velka_district_distname is Lower(d.DistName) in one report), so add or move a column at the
  // same position in both.
  std::vector<ColumnDef> columns;
  std::vector<Label> labels;
  // The widths add up to 1069 in each landscape layout and to at most 727 in the portrait ones.
  // Widen one column by narrowing another, or the grid outgrows the width it has now.
  std::vector<Heading> headings;
  std::vector<GroupRow> groups;
  std::vector<Cell> detail;
  // Null means no summary band. When it is set, `summary` must be set too, since build() tests the
  // label alone.
  const char* summaryLabel = nullptr;
  const char* summary = nullptr;
  const char* titleFamily = "MS Sans Serif";
};

const char* const kCredit = "TAVO@S - the state's school data office";
const char* const kShortCredit = "TAVO@S";

// These vectors are built during static initialisation, and layouts() copies them. Call
// registerLayouts() after that phase, not from another file's static initialiser, where they might
// still be unbuilt.
const std::vector<Code> kStatus = {{"0", "Success"}, {"1", "Failure"}};
const std::vector<Code> kEntity = {{"1", "Codes"}, {"2", "School data"}, {"3", "Village data"}};

ColumnDef text(const char* name, const char* heading) {
  return {name, ColumnType::Text, {}, {}, heading};
}
// `codes` pairs a stored number with the words for it, so a status of 0 has "Success". Left out,
// the column has no such pairs.
ColumnDef number(const char* name, const char* heading, std::vector<Code> codes = {}) {
  return {name, ColumnType::Integer, {}, std::move(codes), heading};
}
ColumnDef when(const char* name, const char* heading, const char* format) {
  return {name, ColumnType::DateTime, format, {}, heading};
}

// "Coalesce(C1GB, 0) + ..." over the 64 enrolment cells of classes 1 to 8.
QString enrolmentSum() {
  // Coalesce lets an empty cell count as 0, so a school whose cells are all empty sums to 0 and is
  // listed as incomplete. Without it a single empty cell would make the sum null, and the "= 0"
  // test would not pick the row.
  QStringList terms;
  for (const QString& c : velka::schema::enrolmentCells(1, 8, ""))
    terms << "Coalesce(" + c + ", 0)";
  return terms.join(" + ");
}

// "C1_TOTG + C1_TOTB + ..." of VELKA's class totals: an empty total leaves
// the sum empty.
QString classTotals() {
  // Unlike enrolmentSum(), no Coalesce here: with one null total the sum is null, "= 0" is not
  // true, and this test does not list the school.
  QStringList terms;
  // arg(c) fills both %1 marks, so 3 gives "C3_TOTG + C3_TOTB". The joined terms need no brackets
  // before " = 0", as + binds tighter than = in SQL.
  for (int c = 1; c <= 8; ++c) terms << QString("C%1_TOTG + C%1_TOTB").arg(c);
  return terms.join(" + ");
}

// The year argument as a one-row table `a` (column TYear), so a statement
// names it once however often it compares with it.
const char* const kYear = "(SELECT CAST(? AS VARCHAR(7)) AS TYear) a";

// Shared by both lists of incomplete records, so their two statements must select district, block,
// school code and school name in this order.
std::vector<ColumnDef> incompleteColumns() {
  return {text("velka_keyvar_distname", "District name"),
          text("velka_block_blkname", "Block name"), text("velka_keyvar_schcd", "School code"),
          text("velka_keyvar_schname", "School name")};
}

// Builds the pieces that several reports share, then the table itself. Changing a shared piece
// changes each report that uses it: the incomplete* values serve two reports, checkJoin two, and
// the log helpers two.
std::vector<Layout> layouts() {
  // The edges of these columns are 0, 260, 560, 680 and 1069; the slots 0 to 3 used below refer to
  // this order.
  const std::vector<Heading> incompleteHeadings = {
      {"District name", 260}, {"Block name", 300}, {"School code", 120}, {"School name", 389}};
  // The levels step to the right: the district stands in slot 0 on its own row, the block in slot
  // 1 on the next, and the schools fill slots 2 and 3 below. Only the block level has a total.
  const std::vector<GroupRow> incompleteGroups = {
      {{"velka_keyvar_distname"}, {{"velka_keyvar_distname", 0}}},
      {{"velka_block_blkname"}, {{"velka_block_blkname", 1}}, "count(velka_keyvar_schcd)"}};
  const std::vector<Cell> incompleteDetail = {{"velka_keyvar_schcd", 2},
                                              {"velka_keyvar_schname", 3}};
  const std::vector<Label> yearLabel = {{"Academic year", "=year"}};
  // The block trailer counts the block's schools: the rows come sorted, so
  // that each block is one group whatever order the engine returns them in.
  const char* const kIncompleteSort =
      "velka_keyvar_distname A, velka_block_blkname A, velka_keyvar_schcd A";

  // An empty or null year becomes the pattern '%', which matches any non-null Ac_Year; a given
  // year such as 2003-04 is its own pattern. The year is compared twice and used once more, yet
  // kYear needs just one question mark. The text starts with a space because it is appended
  // directly to a select list.
  const QString checkJoin = QString(" FROM ") + kYear +
                            ", VELKA_CHECK c, VELKA_DISTRICT d WHERE d.DistCd = c.DistCd AND "
                            "c.Ac_Year LIKE (CASE WHEN Coalesce(a.TYear, '') = '' THEN '%' "
                            "ELSE a.TYear END)";
  // Must keep the order of logColumnDefs(true). The log by year writes out its own select list,
  // the same one without l.Ac_Year, to go with logColumnDefs(false).
  const QString logColumns =
      "l.DistCd, d.DistName, l.Ac_Year, l.Entity, l.User_Name, l.Turn, l.Pdate, l.Status, "
      "l.Remark";
  // `year` adds the year column in third place. The full log needs it for its outer group; the log
  // by year shows the year as a label instead.
  auto logColumnDefs = [](bool year) {
    std::vector<ColumnDef> c = {text("distcd", "District code"),
                                text("velka_district_distname", "District name")};
    if (year) c.push_back(text("ac_year", "Academic year"));
    c.push_back(number("entity", "Entity", kEntity));
    c.push_back(text("user_name", "User name"));
    c.push_back(number("turn", "Turn"));
    c.push_back(when("pdate", "Date", "dd/mm/yy"));
    c.push_back(number("status", "Status", kStatus));
    c.push_back(text("remark", "Remark"));
    return c;
  };
  // `first` is the slot of the entity, and the other five cells follow it. The full log passes 3,
  // after year, code and name, and fills slots 3 to 8 of nine headings; the log by year passes 2
  // and fills 2 to 7 of eight.
  auto logDetail = [](int first) {
    return std::vector<Cell>{{"entity", first},     {"user_name", first + 1},
                             {"turn", first + 2},   {"pdate", first + 3},
                             {"status", first + 4}, {"remark", first + 5}};
  };

  // Each entry follows the field order of Layout; {} stands for no labels or no groups, and
  // trailing fields left out keep their defaults. An entry's slots, headings, columns and select
  // list depend on one another, so edit them together. Where a cell is absent from `detail`, as
  // the district in the transfer status, a group header or a label shows it.
  return {
      {"dw_rpt_miss_tavorecords", "Incomplete records \n(TAVO database)", "[ TAVOINCOMPREC ]",
       Footer::Standard, Paper::Landscape,
       QString("SELECT Tavo2k_District.DistName, Tavo2k_Block.BlkName, m.SchCode AS SchCd, "
               "m.SchName FROM ") +
           kYear +
           ", Tavo2k_Master m, Tavo2k_Block, Tavo2k_District WHERE m.Ac_Year = a.TYear AND "
           "Tavo2k_Block.BlkCd = Substr(m.SchCode, 1, 2) AND m.SchCode IN (SELECT SchCode FROM "
           "Tavo2k_Master WHERE Ac_Year = a.TYear AND (SchMgt = 9 OR SchCat = 9 OR RurUrb = 9 "
           "OR ClRooms = 0 OR Coalesce(TchPosn, 0) + Coalesce(ParaPosn, 0) = 0) UNION SELECT "
           "SchCode FROM Tavo2k_EnrCentXam WHERE Ac_Year = a.TYear AND " +
           enrolmentSum() + " = 0)",
       1, kIncompleteSort, incompleteColumns(), yearLabel, incompleteHeadings, incompleteGroups,
       incompleteDetail},
      {"dw_rpt_miss_records", "Incomplete records \n(TAVO@S database)", "[VELKAINCOMPREC ]",
       Footer::Standard, Paper::Landscape,
       QString("SELECT k.DistName, b.BlkName, k.SchCd, k.SchName FROM ") + kYear +
           ", VELKA_KEYVAR k, VELKA_BLOCK b WHERE k.Ac_Year = a.TYear AND b.BlkCd = k.BlkCd "
           "AND k.SchCd IN (SELECT SchCd FROM VELKA_KEYVAR WHERE Ac_Year = a.TYear AND (SchMgt "
           "= 9 OR SchCat = 9 OR RurUrb = 9) UNION SELECT SchCd FROM VELKA_BLDEQP WHERE Ac_Year "
           "= a.TYear AND ClRooms = 0 UNION SELECT SchCd FROM VELKA_MASTER WHERE Ac_Year = "
           "a.TYear AND Coalesce(TchPos, 0) + Coalesce(ParaPos, 0) = 0 UNION SELECT SchCd FROM "
           "VELKA_TOTENROLMENT WHERE Ac_Year = a.TYear AND " +
           classTotals() + " = 0)",
       1, kIncompleteSort, incompleteColumns(), yearLabel, incompleteHeadings, incompleteGroups,
       incompleteDetail},
      {"dw_rpt_miss_teacher", "Missing records : Teachers", "", Footer::None, Paper::Portrait,
       QString("SELECT k.SchCd, Lower(k.SchName), Lower(b.BlkName), Lower(k.DistName) FROM ") +
           kYear +
           ", VELKA_KEYVAR k, VELKA_BLOCK b WHERE k.Ac_Year = a.TYear AND b.BlkCd = k.BlkCd AND "
           "k.SchCd IN (SELECT SchCd FROM VELKA_MASTER WHERE Ac_Year = a.TYear EXCEPT SELECT "
           "SchCd FROM VELKA_TEACHER WHERE Ac_Year = a.TYear)",
       1, nullptr,
       {text("schcd", "School code"), text("schname", "School name"),
        text("blkname", "Block name"), text("distname", "District name")},
       {},
       {{"School code", 110}, {"School name", 227}, {"Block name", 225}, {"District name", 165}},
       {},
       {{"schcd", 0}, {"schname", 1}, {"blkname", 2}, {"distname", 3}}},
      {"dw_rpt_transfer_status", "Data transfer status", "[ TRNSSTAT ]", Footer::Standard,
       Paper::Landscape,
       "SELECT c.DistCd, c.Ac_Year, NullIf(Lower(c.User_Name), ''), Substr(Upper(c.Tbl_Name), "
       "7, 35), c.Tavo_Rows, c.Rows_Written, c.Pdate, c.Status, Lower(d.DistName)" +
           checkJoin,
       1, "distcd A, ac_year D",
       {text("distcd", "District code"), text("ac_year", "Academic year"),
        text("user_name", "User name"), text("tbl_name", "Table name"),
        number("tavo_rows", "Rows read"), number("rows_written", "Rows written"),
        when("pdate", "Date", "dd/mm/yy"), number("status", "Status", kStatus),
        text("velka_district_distname", "District name")},
       {{"Academic year", "ac_year"}},
       {{"District\n code", 60},
        {"District name", 250},
        {"User name", 190},
        {"Table name", 210},
        {"Rows\n read", 80},
        {"Rows\nwritten", 80},
        {"Date\n[dd/mm/yy]", 100},
        {"Status", 99}},
       {{{"distcd", "velka_district_distname"},
         {{"distcd", 0}, {"velka_district_distname", 1}},
         "count(user_name)"}},
       {{"user_name", 2},
        {"tbl_name", 3},
        {"tavo_rows", 4},
        {"rows_written", 5},
        {"pdate", 6},
        {"status", 7}}},
      {"dw_rpt_transfer_status_pomrel", "Data transfer status", "[ TRNSSTAT ]", Footer::Paged,
       Paper::Portrait,
       "SELECT DISTINCT c.DistCd, c.Ac_Year, c.Pdate, Upper(d.DistName)" + checkJoin, 1,
       "distcd A, ac_year D",
       {text("distcd", "District code"), text("ac_year", "Academic year"),
        when("velka_check_pdate", "Date of transfer", "dd-mmmm-yyyy"),
        text("velka_district_distname", "District name")},
       {{"Academic year", "ac_year"}},
       {{"District\n code", 90}, {"District name", 300}, {"Date of transfer", 200}},
       {},
       {{"distcd", 0}, {"velka_district_distname", 1}, {"velka_check_pdate", 2}},
       // Districts, however many transfer times each has.
       "Total Districts:", "countDistinct(distcd)"},
      {"dw_rpt_transferlog", "Transfer Log", "[ TRNSLOG]", Footer::Standard, Paper::Landscape,
       "SELECT " + logColumns +
           " FROM VELKA_TRANSFERLOG l, VELKA_DISTRICT d WHERE d.DistCd = l.DistCd ORDER BY "
           "l.Ac_Year DESC",
       0,
       // The year groups newest first; within a year by district, turn and entity.
       "ac_year D, distcd A, velka_district_distname A, turn A, entity A", logColumnDefs(true),
       {},
       {{"Academic\nYear", 75},
        {"District\ncode", 60},
        {"District name", 230},
        {"Entity", 95},
        {"User name", 140},
        {"Turn", 60},
        {"Date\n[dd/mm/yy]", 85},
        {"Status", 70},
        {"Remark", 254}},
       {{{"ac_year"}, {{"ac_year", 0}}},
        {{"distcd", "velka_district_distname"}, {{"distcd", 1}, {"velka_district_distname", 2}}}},
       logDetail(3)},
      {"dw_rpt_transferlogbyyr", "Transfer Log", "", Footer::None, Paper::Landscape,
       "SELECT l.DistCd, d.DistName, l.Entity, l.User_Name, l.Turn, l.Pdate, l.Status, l.Remark "
       "FROM " +
           QString(kYear) +
           ", VELKA_TRANSFERLOG l, VELKA_DISTRICT d WHERE l.Ac_Year = a.TYear AND d.DistCd = "
           "l.DistCd",
       1, "distcd A, velka_district_distname A, turn A, entity A", logColumnDefs(false),
       yearLabel,
       {{"District\ncode", 60},
        {"District name", 240},
        {"Entity", 100},
        {"User name", 165},
        {"Turn", 60},
        {"Date\n[dd/mm/yy]", 90},
        {"Status", 75},
        {"Remark", 279}},
       {{{"distcd", "velka_district_distname"}, {{"distcd", 0}, {"velka_district_distname", 1}}}},
       logDetail(2)},
      {"dw_rpt_import_status", "Data import status", "[ TAVOIMPSTAT ]", Footer::Standard,
       Paper::Portrait,
       // The district's name comes from its source, through the source's
       // connection: the window passes it as the first argument.
       "SELECT i.Ac_Year, i.Tbl_Name, i.Rows_Written, i.Rows_Absent, "
       "CAST(? AS VARCHAR(35)) FROM VELKA_IMPORTSTATUS i WHERE i.Ac_Year = ?",
       2, nullptr,
       {text("ac_year", "Academic year"), text("tbl_name", "Table name"),
        number("rows_written", "Rows imported"), number("rows_absent", "Rows absent"),
        text("tavo2k_district_distname", "District name")},
       {{"District name", "tavo2k_district_distname"}, {"Academic Year", "ac_year"}},
       {{"Table name", 327}, {"Rows imported", 200}, {"Rows absent", 200}},
       {},
       {{"tbl_name", 0}, {"rows_written", 1}, {"rows_absent", 2}},
       "Total", "count(tbl_name)"},
      {"dw_distlist_havingdata", "List of districts having data", "[ DISTLIST ]", Footer::Paged,
       Paper::Portrait,
       QString("SELECT DISTINCT Substr(k.SchCd, 1, 4) AS Dist_Code, d.DistName, d.StatName "
               "FROM ") +
           kYear +
           ", VELKA_KEYVAR k, VELKA_DISTRICT d WHERE k.Ac_Year = a.TYear AND d.DistCd = "
           "Substr(k.SchCd, 1, 4)",
       1, "cdist_code A",
       {text("cdist_code", "District code"), text("velka_district_distname", "District name"),
        text("velka_district_statname", "State name")},
       {{"As on", "=today"}, {"State name", "velka_district_statname"}, {"Academic year", "=year"}},
       {{"District code", 150}, {"District name", 400}},
       {},
       {{"cdist_code", 0}, {"velka_district_distname", 1}},
       "Total districts covered:", "count(cdist_code)", "Arial"},
  };
}

// The size stays at Font's default; build() sets one for the title alone.
Font bold() {
  Font f;
  f.family = "MS Sans Serif";
  f.bold = true;
  return f;
}
Font plain() {
  Font f;
  f.family = "MS Sans Serif";
  return f;
}

// The left edges of the headings' columns.
std::vector<int> edges(const std::vector<Heading>& headings) {
  // Returns one edge more than there are headings, the last being the total width: widths 90, 300
  // and 200 give 0, 90, 390, 590. The extra edge lets slot + 1 work for the last column and lets
  // x.back() serve as the grid's right end.
  std::vector<int> x;
  int at = 0;
  for (const Heading& h : headings) {
    x.push_back(at);
    at += h.width;
  }
  x.push_back(at);
  return x;
}

// The cells of a band under their headings, with the grid's rules.
Band gridBand(const std::vector<Cell>& cells, const std::vector<int>& x, int height,
              const Font& font) {
  Band b;
  b.height = height;
  // Each cell keeps 3 units clear of the rules on both sides: with edges 260 and 560 it starts at
  // 263 and is 294 wide. Cells end at 17 from the top, so `height` must be at least 18 to keep the
  // bottom rule below them.
  for (const Cell& c : cells)
    b.items.push_back(columnItem(c.column, {x[c.slot] + 3, 1, x[c.slot + 1] - x[c.slot] - 6, 16},
                                 font));
  // Every edge gets a vertical rule, also where the band has no cell, so the lines run on unbroken
  // through group headers and detail rows.
  for (int edge : x) b.items.push_back(lineItem({edge, 0, 0, height}));
  b.items.push_back(lineItem({0, height - 1, x.back(), 0}));
  return b;
}

// Works down the page with `y` for the header; the other bands have their own coordinates starting
// at 0. The column edges in `x` and the printable `width` must be known before any band is laid
// out.
Definition build(const Layout& l) {
  Definition d;
  d.name = l.name;
  d.sql = l.sql;
  // The last argument is the year and an earlier one is TArg, in the order of the question marks.
  // The import status thus gets TArg for the district name, then TYear; a layout with one argument
  // gets TYear alone.
  for (int i = 0; i < l.arguments; ++i) d.arguments.push_back({i == l.arguments - 1 ? "TYear" : "TArg"});
  d.columns = l.columns;
  d.sort = l.sort ? l.sort : "";
  // Has to come before `width` is computed, or the title and footer would be laid out for the
  // upright page. The margins are not swapped.
  if (l.paper == Paper::Landscape) std::swap(d.page.width, d.page.height);
  const std::vector<int> x = edges(l.headings);
  const int width = d.page.width - d.page.left - d.page.right;

  Font title;
  title.family = l.titleFamily;
  title.points = 12;
  title.bold = true;
  const QStringList titleLines = QString(l.title).split('\n');
  int y = 0;
  // Each line becomes an item of its own, title1_t and title2_t, and moves everything below it
  // down by 22.
  for (int i = 0; i < titleLines.size(); ++i, y += 22)
    d.header.items.push_back(textItem(QString("title%1_t").arg(i + 1), titleLines[i],
                                      {0, y, width, 20}, title, Align::Center));
  y += 4;
  for (const Label& label : l.labels) {
    const QString value = label.value;
    // Gives the label's item name: "Academic year" becomes academic_year_t.
    const QString stem = QString(label.text).toLower().replace(' ', '_');
    d.header.items.push_back(textItem(stem + "_t", label.text, {0, y, 110, 16}, bold()));
    // The "year" item is created with empty text, and its name is the handle for filling it in.
    // Any value other than the two special ones is taken as a column name and must occur in
    // `columns`.
    if (value == "=year")
      d.header.items.push_back(textItem("year", "", {115, y, 200, 16}, plain()));
    else if (value == "=today")
      d.header.items.push_back(
          computedItem("ason", "today()", "dd, mmmm yyyy hh:mm AM/PM", {115, y, 300, 16}, plain()));
    else
      d.header.items.push_back(columnItem(value, {115, y, 300, 16}, plain()));
    y += 18;
  }
  y += 4;
  // Two title lines and one label put this at 70: 2 * 22 + 4 + 18 + 4. The heading row then ends
  // at 106 and the header is 107 high.
  const int headingTop = y;
  d.header.items.push_back(lineItem({0, headingTop, x.back(), 0}));
  for (size_t i = 0; i < l.headings.size(); ++i) {
    // The row is 36 high and lines are 16 apart from an offset of 2, so two lines end at 34; a
    // third would run over the bottom rule.
    const QStringList lines = QString(l.headings[i].text).split('\n');
    for (int j = 0; j < lines.size(); ++j)
      d.header.items.push_back(textItem(QString("h%1_%2_t").arg(i + 1).arg(j + 1), lines[j],
                                        {x[i] + 3, headingTop + 2 + 16 * j, x[i + 1] - x[i] - 6, 16},
                                        bold()));
  }
  const int headingBottom = headingTop + 36;
  for (int edge : x) d.header.items.push_back(lineItem({edge, headingTop, 0, 36}));
  d.header.items.push_back(lineItem({0, headingBottom, x.back(), 0}));
  d.header.height = headingBottom + 1;

  for (const GroupRow& g : l.groups) {
    Group group;
    group.by = g.by;
    group.header = gridBand(g.header, x, 20, bold());
    // The value starts in the last column, whose left edge is the second to last entry of `x`:
    // with edges 0, 260, 560, 680, 1069 it stands at 683. This needs at least one heading.
    if (g.total) {
      group.trailer.height = 22;
      group.trailer.items = {
          textItem("total_t", "Total", {x[0] + 3, 3, 80, 16}, bold()),
          computedItem("total", g.total, {}, {x[x.size() - 2] + 3, 3, 60, 16}, bold()),
          lineItem({0, 21, x.back(), 0}),
      };
    }
    d.groups.push_back(group);
  }
  d.detail = gridBand(l.detail, x, 18, plain());

  // The value stands at a fixed 190, not at a column edge, so a label must fit the 180 units
  // before it.
  if (l.summaryLabel) {
    d.summary.height = 26;
    d.summary.items = {
        textItem("summary_t", l.summaryLabel, {x[0] + 3, 6, 180, 16}, bold()),
        computedItem("total", l.summary, {}, {190, 6, 80, 16}, bold()),
    };
  }

  Font footer;
  // With Footer::None the footer band stays untouched and the report code is not printed.
  if (l.footer != Footer::None) {
    d.footer.height = 30;
    d.footer.items = {
        lineItem({0, 2, width, 0}),
        computedItem("printed_t", "today()", "dd, mmmm yyyy hh:mm AM/PM", {0, 8, 220, 16}, footer),
        textItem("ver_t", l.footer == Footer::Standard ? kCredit : kShortCredit,
                 {230, 8, 270, 16}, footer, Align::Center),
        textItem("code_t", l.code, {width - 120, 8, 120, 16}, footer, Align::Right),
    };
    // The page number takes 500 to 600, right after the credit, while the code starts at width -
    // 120. The two stay apart when the printable width is at least 720, which matters before
    // giving a narrower page this footer.
    if (l.footer == Footer::Paged)
      d.footer.items.push_back(computedItem("page_t", "'Page ' + page() + ' of ' + pageCount()",
                                            {}, {500, 8, 100, 16}, footer, Align::Center));
  }
  return d;
}

}  // namespace

// Registers the layouts in table order. The table is a temporary that lives until the loop ends,
// so each `l` stays valid while build() reads it.
void registerLayouts() {
  for (const Layout& l : layouts()) registerDefinition(build(l));
}

}  // namespace statusview
