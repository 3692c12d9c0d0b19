#include "host/views.h"

#include <algorithm>

#include <QSet>

#include "runtime/app.h"
#include "shared/globals.h"
#include "shared/messages.h"
#include "shared/schema.h"

namespace host {
namespace {

// The caste groups of the 2009 format (CasteId 1 to 4) are the groups G, C,
// T and O of the older format's cells.
constexpr const char* kGroups[] = {"G", "C", "T", "O"};

// A cell of a view: the sum, over a school's rows of the year that meet
// `when` (key columns and their values; none: every row), of the `columns`
// added up, an empty one counting 0.
struct Cell {
  QString name;
  std::vector<std::pair<QString, int>> when;
  QStringList columns;
};

QString added(const QStringList& columns, const QString& alias) {
  QStringList terms;
  for (const QString& c : columns) terms << "Coalesce(" + alias + c + ", 0)";
  return terms.join(" + ");
}

QString condition(const std::vector<std::pair<QString, int>>& when, const QString& alias) {
  QStringList terms;
  for (const auto& [column, value] : when) terms << alias + column + " = " + QString::number(value);
  return terms.join(" And ");
}

// A view summing `from`'s rows per school and year into `cells`.
//
// Where every cell names one value of each key column past the school and
// the year, a cell sums at most one row: the view can then also look that
// row up (one outer join per set of values, on the key). The schools and
// years are those of any row, as the grouping's are, and a row that is
// missing counts 0, as it adds nothing to a sum.
ConversionView summed(const char* builder, const char* name, const char* from,
                      const std::vector<Cell>& cells) {
  QStringList names, grouped{"SchCd", "Ac_Year"};
  for (const Cell& c : cells) {
    names << c.name;
    const QString sum = added(c.columns, "");
    grouped << "Sum(" + (c.when.empty() ? sum : "Case When " + condition(c.when, "") + " Then " + sum + " Else 0 End") +
                   ") As " + c.name;
  }
  ConversionView view{builder, name, "Select " + grouped.join(", ") + " From " + from + " Group By SchCd, Ac_Year",
                      names, {}};

  const velka::schema::Table* table = velka::schema::find(from);
  QStringList rest = table ? table->key : QStringList{};
  rest.removeAll("SchCd");
  rest.removeAll("Ac_Year");
  rest.sort();
  auto namesOneRow = [&](const Cell& c) {
    QStringList named;
    for (const auto& w : c.when) named << w.first;
    named.sort();
    return !rest.isEmpty() && named == rest;
  };
  if (!std::all_of(cells.begin(), cells.end(), namesOneRow)) return view;
  std::vector<std::vector<std::pair<QString, int>>> sets;
  QStringList looked{"s.SchCd", "s.Ac_Year"};
  for (const Cell& c : cells) {
    auto at = std::find(sets.begin(), sets.end(), c.when);
    if (at == sets.end()) at = sets.insert(sets.end(), c.when);
    looked << added(c.columns, QString("r%1.").arg(at - sets.begin() + 1)) + " As " + c.name;
  }
  QString joins;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const QString alias = QString("r%1").arg(i + 1);
    joins += " Left Join " + QString(from) + " " + alias + " On " + alias + ".SchCd = s.SchCd And " + alias +
             ".Ac_Year = s.Ac_Year And " + condition(sets[i], alias + ".");
  }
  view.lookup = "Select " + looked.join(", ") + " From (Select SchCd, Ac_Year From " + from +
                " Group By SchCd, Ac_Year) s" + joins;
  return view;
}

// Enrolment of classes from..to by caste group and sex, in the older
// format's cells (C1_GB, C1_CB ... C1_OG).
std::vector<Cell> enrolmentByGroup(int from, int to) {
  std::vector<Cell> out;
  for (int c = from; c <= to; ++c)
    for (const char* sex : {"B", "G"})
      for (int k = 0; k < 4; ++k)
        out.push_back({QString("C%1_%2%3").arg(c).arg(kGroups[k], sex), {{"CasteId", k + 1}},
                       {QString("C%1%2").arg(c).arg(sex)}});
  return out;
}

// Enrolment of classes 1 to 8 by sex (C1_TOTB ... C8_TOTB, C1_TOTG ...).
std::vector<Cell> enrolmentTotals() {
  std::vector<Cell> out;
  for (const char* sex : {"B", "G"})
    for (int c = 1; c <= 8; ++c)
      out.push_back({QString("C%1_TOT%2").arg(c).arg(sex), {}, {QString("C%1%2").arg(c).arg(sex)}});
  return out;
}

// Appeared and passed of the terminal classes (C5_APPB ...).
std::vector<Cell> examination(std::initializer_list<int> classes) {
  std::vector<Cell> out;
  const QStringList source = velka::schema::examCells(classes, "");
  const QStringList target = velka::schema::examCells(classes, "_");
  for (int i = 0; i < source.size(); ++i) out.push_back({target[i], {}, {source[i]}});
  return out;
}

// A row's cells of classes from..to of one sex ("B" or "G").
QStringList classes(int from, int to, const char* sex) {
  QStringList cells;
  for (int c = from; c <= to; ++c) cells << QString("C%1%2").arg(c).arg(sex);
  return cells;
}
const char* sexOf(const QString& cell) { return cell.endsWith('B') ? "B" : "G"; }

// Children with a disability by kind (DisabilityId 1 to 6, the kinds of the
// older format's cells in their order) and sex, classes from..to.
std::vector<Cell> disability(const QString& range, int from, int to) {
  std::vector<Cell> out;
  const QStringList names = velka::schema::disabilityCells(range, "_");
  for (int i = 0; i < names.size(); ++i)
    out.push_back({names[i], {{"DisabilityId", i / 2 + 1}}, classes(from, to, sexOf(names[i]))});
  return out;
}

// Pupils of all castes by class, age and sex (C1_6B ...).
std::vector<Cell> byAge(int fromClass, int toClass) {
  std::vector<Cell> out;
  for (const QString& cell : velka::schema::ageCells(fromClass, toClass)) {
    const int sep = cell.indexOf('_');
    const QString c = cell.mid(1, sep - 1), age = cell.mid(sep + 1).chopped(1);
    out.push_back({cell, {{"CasteId", 0}, {"Age", age.toInt()}}, {"C" + c + sexOf(cell)}});
  }
  return out;
}

// Beneficiaries of a level ("Pr" or "Upr") by kind (IncentiveId 1 to 4, the
// kinds of the older format's cells in their order), caste group and sex.
std::vector<Cell> incentives(const QString& level) {
  std::vector<Cell> out;
  const QStringList names = velka::schema::incentiveCells("", "_");
  for (int i = 0; i < names.size(); ++i)
    out.push_back({names[i], {{"IncentiveId", i / 8 + 1}, {"CasteId", i % 4 + 1}}, {level + sexOf(names[i])}});
  return out;
}
// The same by kind and sex only: `range` "912" the level's classes 9 to 12,
// "" the level's beneficiaries of all castes.
std::vector<Cell> incentiveTotals(const QString& level, const QString& range) {
  std::vector<Cell> out;
  const QStringList names = velka::schema::incentiveTotals("", range, "_");
  for (int i = 0; i < names.size(); ++i)
    out.push_back({names[i], {{"IncentiveId", i / 2 + 1}}, {level + range + sexOf(names[i])}});
  return out;
}

}  // namespace

const std::vector<ConversionView>& conversionViews() {
  static const std::vector<ConversionView> all = {
      summed("f_create_views_enrolment", "Velka_V_EnrBycaste_T2V1", "VELKA_ENROLMENT09",
             enrolmentByGroup(1, 8)),
      summed("f_create_views_enrolment", "Velka_V_EnrBycaste_T2V2", "VELKA_ENROLMENT09",
             enrolmentByGroup(9, 12)),
      summed("f_create_views_enrolment", "Velka_V_TotEnrolment_T2V2", "VELKA_ENROLMENT09",
             enrolmentTotals()),
      summed("f_create_views_cwsn", "Velka_V_Disability_T2V", "VELKA_DISABILITY09",
             disability("", 1, 8)),
      summed("f_create_views_cwsn", "Velka_V_Disability_T2V2", "VELKA_DISABILITY09",
             disability("912", 9, 12)),
      summed("f_create_views_cwsn", "Velka_V_TotDisability_T2V2", "VELKA_DISABILITY09",
             {{"TOT_B", {}, classes(1, 12, "B")}, {"TOT_G", {}, classes(1, 12, "G")}}),
      summed("f_create_views_enrolage", "Velka_V_EnrolAge_T2V1", "VELKA_ENRAGEBYCASTE",
             byAge(1, 5)),
      summed("f_create_views_enrolage", "Velka_V_EnrolAge_T2V2", "VELKA_ENRAGEBYCASTE",
             byAge(9, 12)),
      summed("f_create_views_examresult", "Velka_V_ExamResult_T2V1", "VELKA_EXAMINATION09",
             examination({5, 8})),
      summed("f_create_views_examresult", "Velka_V_ExamResult_T2V2", "VELKA_EXAMINATION09",
             examination({10, 12})),
      summed("f_create_views_incentives", "Velka_V_PIncentives_T2V", "VELKA_INCENTIVES09",
             incentives("Pr")),
      summed("f_create_views_incentives", "Velka_V_PIncentives_T2V2", "VELKA_INCENTIVES09",
             incentiveTotals("Pr", "912")),
      summed("f_create_views_incentives", "Velka_V_TotPIncentives_T2V2", "VELKA_INCENTIVES09",
             incentiveTotals("Pr", "")),
      summed("f_create_views_incentives", "Velka_V_UIncentives_T2V", "VELKA_INCENTIVES09",
             incentives("Upr")),
      summed("f_create_views_incentives", "Velka_V_UIncentives_T2V2", "VELKA_INCENTIVES09",
             incentiveTotals("Upr", "912")),
      summed("f_create_views_incentives", "Velka_V_TotUIncentives_T2V2", "VELKA_INCENTIVES09",
             incentiveTotals("Upr", "")),
  };
  return all;
}

const ConversionView* findConversionView(const QString& name) {
  for (const ConversionView& v : conversionViews())
    if (v.name.compare(name, Qt::CaseInsensitive) == 0) return &v;
  return nullptr;
}

int createViews(const QString& builder) {
  auto& g = velka::g();
  if (!g.tran_orcl) return -1;
  rt::db::Transaction& orcl = *g.tran_orcl;
  for (const ConversionView& v : conversionViews()) {
    if (builder.compare(v.builder, Qt::CaseInsensitive) != 0) continue;
    if (velka::schema::exists(orcl, v.name)) continue;
    if (orcl.execute("Create View " + v.name + " As " + v.textFor(orcl.engine())) != 0) {
      const QString why = orcl.SQLErrText;
      // Another run may have created it in the meantime.
      if (velka::schema::exists(orcl, v.name)) continue;
      velka::message("Create views", "Error in creating the view " + v.name + " : " + why);
      return -1;
    }
    if (orcl.commit() != 0) {
      velka::message("Create views",
                     "Error in creating the view " + v.name + " : " + orcl.SQLErrText);
      return -1;
    }
  }
  return 0;
}

void registerViewBuilders() {
  QSet<QString> registered;
  for (const ConversionView& v : conversionViews()) {
    const QString name = v.builder;
    if (registered.contains(name)) continue;
    registered.insert(name);
    rt::app().registerFunction(name, [name](const std::vector<rt::Arg>&) -> rt::Arg {
      return static_cast<long long>(createViews(name));
    });
  }
}

}  // namespace host
