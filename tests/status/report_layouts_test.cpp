// Every report definition the application registers, laid out with the
// widest values its columns get: no item lies outside its band or the
// page's width, and every text is whole in its box, measured with the
// report's own font at the printer's and at the screen's resolution.
#include <cmath>
#include <map>

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include "compile/library.h"
#include "runtime/report/definition.h"
#include "runtime/report/page_model.h"
#include "runtime/report/rows.h"
#include "status/statusview_library.h"

namespace velka::test {
namespace {

using namespace rt::report;

// Device pixels per hundredth of an inch: a PDF at 1200 dpi, a screen at
// 96 dpi and at 120 dpi (where the rounded pixel sizes run widest).
const double kScales[] = {12.0, 0.96, 1.2};

// The font as the painter sets it at `scale`.
QFontMetricsF metrics(const Font& f, double scale) {
  QFont q(f.family);
  q.setPixelSize(std::max(1, static_cast<int>(std::lround(f.points * scale * 100.0 / 72.0))));
  q.setBold(f.bold);
  q.setItalic(f.italic);
  return QFontMetricsF(q);
}

// What is wrong with `text` in a box of w by h: "" when it fits.
QString misfit(const QString& text, const Font& f, int w, int h) {
  for (double s : kScales) {
    const QFontMetricsF m = metrics(f, s);
    const double width = m.horizontalAdvance(text) / s, height = m.height() / s;
    if (width > w || height > h)
      return QString("'%1' needs %2 x %3 in %4 x %5").arg(text).arg(width, 0, 'f', 1).arg(height, 0, 'f', 1).arg(w).arg(h);
  }
  return "";
}

struct NamedBand {
  QString name;
  const Band* band;
};

std::vector<NamedBand> bands(const Definition& d) {
  std::vector<NamedBand> out = {{"header", &d.header}, {"detail", &d.detail},
                                {"summary", &d.summary}, {"footer", &d.footer}};
  for (size_t g = 0; g < d.groups.size(); ++g) {
    out.push_back({QString("group %1 header").arg(g + 1), &d.groups[g].header});
    out.push_back({QString("group %1 trailer").arg(g + 1), &d.groups[g].trailer});
  }
  return out;
}

// The items outside their band or the page, the fixed texts and code
// texts that do not fit their boxes, and (laid out with `row`) every shown
// text that does not fit its box.
QStringList faults(const Definition& d, const Row& row) {
  QStringList out;
  const int width = d.page.width - d.page.left - d.page.right;
  for (const NamedBand& b : bands(d)) {
    for (const Item& i : b.band->items) {
      const QString what = b.name + " " + (i.name.isEmpty() ? QString("line") : i.name);
      if (i.x < 0 || i.y < 0 || i.x + i.w > width || i.y + i.h > b.band->height)
        out << QString("%1 at %2,%3 %4x%5 outside its band of %6 x %7")
                   .arg(what).arg(i.x).arg(i.y).arg(i.w).arg(i.h).arg(width).arg(b.band->height);
      if (i.kind == Item::Kind::Text)
        if (const QString m = misfit(i.text, i.font, i.w, i.h); !m.isEmpty()) out << what + ": " + m;
      if (i.kind == Item::Kind::Column)
        if (const int c = d.column(i.text); c >= 0)
          for (const Code& code : d.columns[c].codes)
            if (const QString m = misfit(code.display, i.font, i.w, i.h); !m.isEmpty())
              out << what + ": " + m;
    }
  }
  Rows rows(d.columns);
  rows.setRows({row});
  // A late date of the longest month, so that dates are as wide as they get.
  const PageModel model(d, rows, {false, QDateTime(QDate(2028, 9, 28), QTime(23, 59, 59))});
  for (int p = 0; p < model.pageCount(); ++p)
    for (const Element& e : model.page(p).elements) {
      if (e.kind == Element::Kind::Line || e.text.isEmpty()) continue;
      if (const QString m = misfit(e.text, e.font, e.w, e.h); !m.isEmpty())
        out << QString("page %1 %2: %3").arg(p + 1).arg(e.name, m);
      if (e.x + e.w > d.page.width - d.page.right)
        out << QString("page %1 %2 ends past the page's margin").arg(p + 1).arg(e.name);
    }
  return out;
}

struct LayoutFitCase {
  const char* name;
  // The widest values of the text columns, as the system writes them (a
  // column not named gets its type's widest: 9,999,999 or a date).
  std::map<QString, QString> values;
};

// Names as long as real ones run: district names, block and school names
// at the full 35 characters of their columns, the longest table name and
// the longest remark a transfer writes.
const QString kDistrict = "SOUTH TWENTY FOUR PARGANAS";
const QString kBlock = "KHAIRAGARH-CHHUIKHADAN-GANDAI BLOCK";
const QString kSchool = "GOVT. GIRLS HIGHER SECONDARY SCHOOL";
const QString kTable = "ENTITYTABLEMASTER";
const QString kUser = "velka_eastvale_clerk";
const QString kRemark = "Transfer terminated due to transfer error";

const std::vector<LayoutFitCase> kLayouts = {
    {"dw_distlist_havingdata",
     {{"cdist_code", "2301"},
      {"velka_district_distname", kDistrict},
      {"velka_district_statname", "ANDAMAN AND NICOBAR ISLANDS"}}},
    {"dw_main_compilation", {{"ac_year", "2010-11"}}},
    {"dw_rpt_import_status",
     {{"ac_year", "2010-11"}, {"tbl_name", kTable}, {"tavo2k_district_distname", kDistrict}}},
    {"dw_rpt_miss_records",
     {{"velka_keyvar_distname", kDistrict},
      {"velka_block_blkname", kBlock},
      {"velka_keyvar_schcd", "23010100001"},
      {"velka_keyvar_schname", kSchool}}},
    {"dw_rpt_miss_tavorecords",
     {{"velka_keyvar_distname", kDistrict},
      {"velka_block_blkname", kBlock},
      {"velka_keyvar_schcd", "0100001"},
      {"velka_keyvar_schname", kSchool}}},
    {"dw_rpt_miss_teacher",
     {{"schcd", "23010100001"},
      {"schname", kSchool.toLower()},
      {"blkname", kBlock.toLower()},
      {"distname", kDistrict.toLower()}}},
    {"dw_rpt_transfer_status",
     {{"distcd", "2301"},
      {"ac_year", "2010-11"},
      {"user_name", kUser},
      {"tbl_name", kTable},
      {"velka_district_distname", kDistrict.toLower()}}},
    {"dw_rpt_transfer_status_pomrel",
     {{"distcd", "2301"}, {"ac_year", "2010-11"}, {"velka_district_distname", kDistrict}}},
    {"dw_rpt_transferlog",
     {{"distcd", "2301"},
      {"velka_district_distname", kDistrict},
      {"ac_year", "2010-11"},
      {"user_name", kUser},
      {"remark", kRemark}}},
    {"dw_rpt_transferlogbyyr",
     {{"distcd", "2301"},
      {"velka_district_distname", kDistrict},
      {"user_name", kUser},
      {"remark", kRemark}}},
};

void PrintTo(const LayoutFitCase& c, std::ostream* os) { *os << c.name; }

class ReportLayoutsFit : public ::testing::TestWithParam<LayoutFitCase> {
 protected:
  static void SetUpTestSuite() {
    rollup::registerLibrary();
    statusview::registerLibrary();
  }
};

TEST_P(ReportLayoutsFit, EveryItemInsideItsBandAndEveryTextWhole) {
  const LayoutFitCase& c = GetParam();
  const std::optional<Definition> d = findDefinition(c.name);
  ASSERT_TRUE(d) << c.name;
  Row row;
  for (const ColumnDef& col : d->columns) {
    auto it = c.values.find(col.name);
    if (it != c.values.end()) {
      row.push_back(Datum::text(it->second));
    } else {
      ASSERT_NE(col.type, ColumnType::Text) << "no value for " << col.name.toStdString();
      row.push_back(col.type == ColumnType::DateTime
                        ? Datum::dateTime(QDateTime(QDate(2028, 9, 28), QTime(23, 59, 59)))
                        : Datum::number(9999999));
    }
  }
  const QStringList found = faults(*d, row);
  EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
}

TEST_F(ReportLayoutsFit, TheCasesNameEveryRegisteredDefinition) {
  QStringList named;
  for (const LayoutFitCase& c : kLayouts) named << c.name;
  EXPECT_EQ(definitionNames(), named);
}

INSTANTIATE_TEST_SUITE_P(Definitions, ReportLayoutsFit, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velka::test
