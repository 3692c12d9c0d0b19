// The report layer from definition to pages: group breaks, code tables,
// display formats, computed fields (sums and counts per group, page() of
// pageCount()), page breaks, sort and filter; and the expression language
// with what it says of an expression that does not parse.
#include <gtest/gtest.h>

#include "runtime/report/expression.h"
#include "runtime/report/format.h"
#include "runtime/report/page_model.h"
#include "tests/runtime/report_fixture.h"
#include "tests/support/qt_print.h"

namespace rt::report::test {
namespace {

// A fixed clock stands in for the current time, because today() is part of what the pages and
// expressions show. The header prints it as 06/05/2010 and the Today expression as 2010-05-06
// 14:07:09, so a change here has to be carried into both.
const QDateTime kNow(QDate(2010, 5, 6), QTime(14, 7, 9));

struct LayoutCase {
  const char* name;
  bool withRows;
  // A sort names a column and then A for ascending or D for descending, as in "year D".
  const char* sort;
  const char* filter;
  bool continuous;
  // One list for each expected page, holding its header, band and footer texts in the order
  // texts() returns them. The number of lists is also the expected page count.
  std::vector<QStringList> pages;
};

class ReportLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ReportLayout, LaysOutThePagesExpected) {
  const LayoutCase& c = GetParam();
  const Definition d = schoolsReport();
  Rows rows(d.columns);
  // Without this call the report has no rows. It still makes one page, with a sum of 0 in its
  // summary and no group bands.
  if (c.withRows) rows.setRows(schoolsRows());
  // setSort and setFilter return the reason for a refusal, or an empty text when they accept. A
  // refusal ends the test here, before rows in the wrong order reach the layout.
  ASSERT_EQ(rows.setSort(c.sort), "");
  rows.sort();
  ASSERT_EQ(rows.setFilter(c.filter), "");
  rows.filter();
  // Built last, so that the groups, sums and page breaks come from the rows already sorted and
  // filtered.
  const PageModel m(d, rows, {c.continuous, kNow});
  // This must stop the test rather than just record a failure: the loop below indexes c.pages by
  // the model's page count and would read past its end if the model had more pages.
  ASSERT_EQ(m.pageCount(), static_cast<int>(c.pages.size()));
  for (int p = 0; p < m.pageCount(); ++p) EXPECT_EQ(texts(m.page(p)), c.pages[p]) << "page " << p + 1;
}

// Group header, three details of three texts each, then the trailer: five bands. The detail shows
// 1,200 through its column's format, while the trailer joins the bare sum to a text and so has no
// comma in 1235.
const QStringList kNorth = {"North",   "2007-08", "1,200",      "01-Mar-2008", "2008-09",
                            "30",      "01-Mar-2009", "2009-10", "5",          "01-Mar-2010",
                            "Total 1235", "3 years"};
// Four bands, which leaves room for the one-band summary on the same page.
const QStringList kSouth = {"South",       "2008-09", "12",          "02-Apr-2009", "2009-10",
                            "8",           "02-Apr-2010", "Total 20", "2 years"};
const QStringList kHeader = {"Schools", "06/05/2010"};

// GoogleTest takes the test names from the case names, so these must be unique and without spaces
// or punctuation. In SortedAcrossGroups the rows left are 5, 8 and 12: North's three bands,
// South's header and the 8 fill page one, and the 12 opens page two without South's header being
// repeated.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportLayout,
    ::testing::Values(
        // The North group fills the first page's five bands exactly; South
        // and the summary go to the second.
        LayoutCase{"GroupsBreakPages", true, "", "", false,
                   {kHeader + kNorth + QStringList{"Page 1 of 2"},
                    kHeader + kSouth + QStringList{"All 1255", "Page 2 of 2"}}},
        LayoutCase{"NoRowsIsOnePage", false, "", "", false,
                   {kHeader + QStringList{"All 0", "Page 1 of 1"}}},
        LayoutCase{"FilteredAndSorted", true, "year D", "dist = '02'", false,
                   {kHeader + QStringList{"South", "2009-10", "8", "02-Apr-2010", "2008-09", "12",
                                          "02-Apr-2009", "Total 20", "2 years", "All 20",
                                          "Page 1 of 1"}}},
        // A sort across the groups begins a group at every change.
        LayoutCase{"SortedAcrossGroups", true, "schools A", "schools < 13", false,
                   {kHeader + QStringList{"North", "2009-10", "5", "01-Mar-2010", "Total 5",
                                          "1 years", "South", "2009-10", "8", "02-Apr-2010",
                                          "Page 1 of 2"},
                    kHeader + QStringList{"2008-09", "12", "02-Apr-2009", "Total 20", "2 years",
                                          "All 25", "Page 2 of 2"}}},
        // The screen: one long page, the header once and no footer.
        LayoutCase{"ContinuousScreen", true, "", "", true,
                   {kHeader + kNorth + kSouth + QStringList{"All 1255"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportLayout, BuildsOnlyThePageAskedFor) {
  const Definition d = schoolsReport();
  Rows rows(d.columns);
  std::vector<Row> many;
  // The counter serves as both year and schools, so each detail can be told by its number and the
  // total is the sum of 0 to 99,999.
  for (int i = 0; i < 100000; ++i)
    many.push_back(row(i < 50000 ? "01" : "02", QString::number(i), i, "2010-01-01"));
  rows.setRows(std::move(many));
  const PageModel m(d, rows, {false, kNow});
  // Five bands a page: 100,000 details, two headers, two trailers, a summary.
  EXPECT_EQ(m.pageCount(), 20001);
  // page() takes an index from 0, while the footer counts from 1.
  const QStringList last = texts(m.page(m.pageCount() - 1));
  EXPECT_EQ(last.back(), "Page 20001 of 20001");
  // The total is beyond 32 bits and must be shown in full, without an exponent.
  EXPECT_TRUE(last.contains("All 4999950000"));
  // Index 10000 holds bands 50,000 to 50,004 counted from 0: the last North detail, North's
  // trailer, South's header and two South details.
  EXPECT_TRUE(texts(m.page(10000)).contains("South"));
  // A part of a page: only the bands that cross it.
  EXPECT_EQ(texts(m.page(0, 40, 50)), QStringList({"0", "0", "01-Jan-2010"}));
}

struct ExprCase {
  const char* name;
  // A QString and not a literal, since the deep cases are put together by repetition.
  QString text;
  const char* result;  // the value as text, or the error
  bool ok;
};

class ReportExpression : public ::testing::TestWithParam<ExprCase> {};

TEST_P(ReportExpression, EvaluatesOrSaysWhyNot) {
  const ExprCase& c = GetParam();
  // The names stand in the same order as the values of the row below.
  const Expression e = Expression::parse(c.text, {"dist", "year", "schools", "stamp"});
  ASSERT_EQ(e.ok(), c.ok) << e.error().toStdString();
  const Row r = row("01", "2008-09", 30, "2009-03-01 10:00:00");
  Scope s;
  // The scope holds a pointer, so the row must outlive the evaluation.
  s.row = &r;
  s.page = 2;
  s.pageCount = 7;
  s.now = kNow;
  // Only an expression that parsed is evaluated; for the others the parser's message is compared.
  EXPECT_EQ(c.ok ? e.evaluate(s).toText() : e.error(), c.result);
}

QString repeated(const char* part, int times) { return QString(part).repeated(times); }
// Nested far past what the stack holds, were it not refused.
const QString kDeepParentheses = repeated("(", 10000) + "1" + repeated(")", 10000);
// Each "not " is four characters and one level, so the 256th, at 255 * 4 + 1 = 1021, is the one
// refused.
const QString kManyNots = repeated("not ", 100000) + "true";
// Nothing is nested in the text, yet each further term counts as a level. The 257th plus, at 3 +
// 256 * 4 = 1027, is refused.
const QString kLongSum = "1" + repeated(" + 1", 100000);

// Positions count characters from 1, and a text that ends too soon is reported one past its end:
// "schools >" has 9 characters and fails at 10. An unclosed text is reported where its quote
// opens. Levels add up across kinds: "sum(" uses one, so the parentheses inside it are refused one
// sooner, and in "-(" both characters count.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportExpression,
    ::testing::Values(
        ExprCase{"Arithmetic", "1 + 2 * 3 - (4 / 2)", "5", true},
        ExprCase{"JoinsTextAndNumbers", "'Page ' + page() + ' of ' + pageCount()", "Page 2 of 7",
                 true},
        ExprCase{"ColumnsWithoutRegardToCase", "SCHOOLS * 2", "60", true},
        ExprCase{"AndOrNot", "not (schools > 40) and (dist = '02' or year >= '2008-09')", "true",
                 true},
        ExprCase{"DateAgainstText", "stamp < '2009-03-02'", "true", true},
        ExprCase{"NullComparesFalse", "schools = null", "false", true},
        ExprCase{"DivisionByZeroIsNull", "schools / 0", "", true},
        ExprCase{"DoubledQuote", "'it''s'", "it's", true},
        ExprCase{"Today", "today()", "2010-05-06 14:07:09", true},
        ExprCase{"MissingOperand", "schools >", "expected a value but the expression ends at position 10",
                 false},
        ExprCase{"UnclosedParenthesis", "(schools = 1",
                 "expected ) but found end of the expression at position 13", false},
        ExprCase{"UnknownColumn", "schcd = '01'", "unknown column 'schcd' at position 1", false},
        ExprCase{"UnclosedText", "dist = '01", "text begun with ' is not closed at position 8",
                 false},
        ExprCase{"TrailingWord", "dist = '01' year", "unexpected 'year' at position 13", false},
        ExprCase{"UnknownFunction", "max(schools)", "unknown function 'max' at position 1", false},
        ExprCase{"StrayCharacter", "schools ? 1", "unexpected character '?' at position 9", false},
        ExprCase{"DeepButAllowed", repeated("(", 255) + "7" + repeated(")", 255), "7", true},
        ExprCase{"TooDeepParentheses", kDeepParentheses,
                 "the expression nests deeper than 256 levels at position 257", false},
        ExprCase{"TooManyNots", kManyNots,
                 "the expression nests deeper than 256 levels at position 1021", false},
        ExprCase{"TooLongASum", kLongSum,
                 "the expression nests deeper than 256 levels at position 1027", false},
        ExprCase{"TooManyMinuses", repeated("-", 100000) + "1",
                 "the expression nests deeper than 256 levels at position 256", false},
        ExprCase{"TooDeepInsideAnAggregate", "sum(" + kDeepParentheses + ")",
                 "the expression nests deeper than 256 levels at position 260", false},
        ExprCase{"TooDeepMinusesAndParentheses", repeated("-(", 10000) + "1" + repeated(")", 10000),
                 "the expression nests deeper than 256 levels at position 257", false},
        ExprCase{"TooLongAChainOfComparisons", "1" + repeated(" = 1", 100000),
                 "unexpected '=' at position 7", false},
        ExprCase{"AggregateInsideAnAggregate", "sum(count(sum(schools)))",
                 "the aggregate 'count' cannot stand inside another at position 5", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct FormatCase {
  const char* name;
  Datum value;
  const char* format;
  const char* shown;
};

class ReportFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ReportFormat, ShowsTheValueAsTheFormatSays) {
  EXPECT_EQ(formatDatum(GetParam().value, GetParam().format), GetParam().shown);
}

// An hour past noon tells 21 from 09 PM, the one-digit parts show the padding, and month 3 differs
// from minute 5, so a mix-up of the two meanings of mm would show.
const Datum kEvening = Datum::dateTime(QDateTime(QDate(2009, 3, 4), QTime(21, 5, 7)));

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportFormat,
    ::testing::Values(
        FormatCase{"ShortDateAndTime", kEvening, "[shortdate] [time]", "04/03/2009 21:05:07"},
        FormatCase{"LongWithAmPm", kEvening, "dd-mmmm-yyyy hh:mm:ss AM/PM",
                   "04-March-2009 09:05:07 PM"},
        FormatCase{"FooterForm", kEvening, "dd, mmmm yyyy hh:mm AM/PM", "04, March 2009 09:05 PM"},
        FormatCase{"NoonIsTwelve", Datum::dateTime(QDateTime(QDate(2009, 3, 4), QTime(12, 0))),
                   "h:mm AM/PM", "12:00 PM"},
        FormatCase{"Grouped", Datum::number(1234567.891), "#,##0.00", "1,234,567.89"},
        FormatCase{"NegativeWhole", Datum::number(-1234), "#,##0", "-1,234"},
        FormatCase{"NullIsEmpty", Datum(), "#,##0", ""},
        FormatCase{"General", Datum::number(2.5), "[general]", "2.5"}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused sort or filter returns its reason and leaves the rows usable, so the test goes on with
// the same object after each refusal.
TEST(ReportRows, RefusesASortItCannotUseAndKeepsTheOneInForce) {
  Rows rows(schoolsReport().columns);
  rows.setRows(schoolsRows());
  ASSERT_EQ(rows.setSort("schools D"), "");
  EXPECT_EQ(rows.setSort("schools X"), "the order of schools is A or D, not 'X'");
  EXPECT_EQ(rows.setSort("size A"), "unknown column 'size'");
  EXPECT_EQ(rows.setSort("#9"), "there is no column #9");
  // Applies "schools D", the last sort accepted, which puts the largest value first.
  rows.sort();
  EXPECT_EQ(rows.at(0)[2].toNumber(), 1200);
  // The filter passes on the expression parser's own message.
  EXPECT_EQ(rows.setFilter("schools >"), "expected a value but the expression ends at position 10");
  ASSERT_EQ(rows.setFilter("schools < 100"), "");
  rows.filter();
  // Of the five rows 30, 5, 12 and 8 pass. The 1,200 is set aside and counted by filteredCount(),
  // not dropped, which is how it can come back below.
  EXPECT_EQ(rows.count(), 4);
  EXPECT_EQ(rows.filteredCount(), 1);
  // An empty filter shows every row again.
  ASSERT_EQ(rows.setFilter(""), "");
  // The count is read only after filter(), the call that applies the condition set.
  rows.filter();
  EXPECT_EQ(rows.count(), 5);
}

}  // namespace
}  // namespace rt::report::test
