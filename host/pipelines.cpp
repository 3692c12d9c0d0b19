#include "host/pipelines.h"

#include <functional>

#include <QRegularExpression>
#include <QStringList>

#include "host/views.h"
#include "runtime/pipeline.h"
#include "shared/schema.h"

namespace host {
namespace {

enum class Scope { District, DistrictYear, KeyYear, List, OwnRow, DerivedDistrictYear, DerivedKeyYear };

using Finish = std::function<int(rt::db::Transaction&, const std::vector<rt::db::Value>&)>;

struct Row {
  QString names;    // the pipeline objects sharing this definition, blank-separated
  QString table;    // destination
  QString columns;  // destination columns, in select-list order
  QString code;     // the code column whose first four characters are the district
  Scope scope;
  QString select;  // the source selection; `?` is the year where the scope has one
  // A condition on a column of the same name in source and destination
  // (the medium slot): the pipeline reads and replaces only those rows.
  QString only = {};
  QString values = {};  // OwnRow, List: the source's values handed to `finish`
  Finish finish = {};   // OwnRow: completes the row in VELKA; List: refuses the list
  QString view = {};  // the conversion view a derived table's rows come from
};

// The source's district code, the owner of every row a pipeline writes.
constexpr const char* kDistrict = "Select DistCd From Tavo2k_District";

// A source table `s` with the district's one row `d` beside each of its
// rows. The table is named first: the other way round SQLite builds an
// index of the whole source table for each copy before it reads it.
const QString kWithDistrict = " s Cross Join Tavo2k_District d";

// The last year of the older data format: the transfer fills the older-
// format school tables of a year up to it from the district's source.
constexpr const char* kLastOlderFormatYear = "2008-09";

// The district's own row. Its name and state come from the source; its first
// year and its education cycle are the state's. InitYear only ever moves
// earlier: to the earliest year the source or VELKA holds data of (the
// source may no longer hold older years whose rows VELKA keeps). A district
// without a cycle yet (a new one) takes the state's cycle of the year.
// `v`: the district code, the source's earliest year (the transfer's year
// when it has none), the transfer's year.
constexpr const char* kDistrictValues =
    "Select d.DistCd, Coalesce((Select Min(m.Ac_Year) From Tavo2k_Master m), ?) "
    "From Tavo2k_District d";

int completeDistrict(rt::db::Transaction& velka, const std::vector<rt::db::Value>& v) {
  const rt::db::Value& code = v[0];
  const rt::db::Value& year = v[2];
  QString kept;
  if (velka.selectInto("Select Min(Ac_Year) From VELKA_KEYVAR Where DistCd = ?", {code}, {kept}) < 0)
    return velka.SQLCode;
  for (const rt::db::Value& earliest : {v[1], rt::db::Value(kept)}) {
    if (earliest.isNull() || earliest.toQString().isEmpty()) continue;
    if (velka.execute("Update VELKA_DISTRICT Set InitYear = ? Where DistCd = ? And "
                      "(InitYear Is Null Or InitYear = '' Or InitYear > ?)",
                      {earliest, code, earliest}) != 0)
      return velka.SQLCode;
  }
  return velka.execute(
      "Update VELKA_DISTRICT Set "
      "PrLimit = (Select c.PrLimit From VELKA_CYCLE c Where c.Ac_Year = ?), "
      "UprLimit = (Select c.UprLimit From VELKA_CYCLE c Where c.Ac_Year = ?) "
      "Where DistCd = ? And PrLimit Is Null And UprLimit Is Null",
      {year, year, code});
}

// A pipeline copying the rows of the source table `from` (of the year, where
// the scope has one): the VELKA code (the district code followed by the
// source's `fromCode`), the year, then each of `cells` into the column of
// the same place in `into`.
Row copy(const char* names, const char* table, const char* code, const char* from,
         const char* fromCode, const QStringList& into, const QStringList& cells,
         Scope scope = Scope::DistrictYear) {
  const bool byYear = scope != Scope::District;
  QStringList select;
  for (const QString& c : cells) select << "s." + c;
  return {names,
          table,
          QString(code) + (byYear ? ", Ac_Year, " : ", ") + into.join(", "),
          code,
          scope,
          QString("Select d.DistCd || s.") + fromCode + (byYear ? ", s.Ac_Year, " : ", ") +
              select.join(", ") + " From " + from + kWithDistrict +
              (byYear ? " Where s.Ac_Year = ?" : "")};
}
Row copy(const char* names, const char* table, const char* code, const char* from,
         const char* fromCode, const QStringList& cells, Scope scope = Scope::DistrictYear) {
  return copy(names, table, code, from, fromCode, cells, cells, scope);
}

// A copy of the rows of one medium slot.
Row slotOf(Row row, int slot) {
  row.only = QString("MedSlot = %1").arg(slot);
  row.select += " And s." + row.only;
  return row;
}

// Sums of source cells, one per destination cell: each term list added up,
// an empty cell counting 0.
QStringList sums(const QList<QStringList>& terms) {
  QStringList out;
  for (const QStringList& cells : terms) {
    QStringList t;
    for (const QString& c : cells) t << "Coalesce(s." + c + ", 0)";
    out << t.join(" + ");
  }
  return out;
}

// A pipeline of aggregates: per school and year the sums of `terms` into
// the cells `into`.
Row totals(const char* names, const char* table, const char* from, const QStringList& into,
           const QList<QStringList>& terms) {
  return {names,
          table,
          "SchCd, Ac_Year, " + into.join(", "),
          "SchCd",
          Scope::DistrictYear,
          "Select d.DistCd || s.SchCode, s.Ac_Year, " + sums(terms).join(", ") + " From " + from +
              kWithDistrict + " Where s.Ac_Year = ?"};
}

// The beneficiaries of each incentive kind and sex of one level, all groups.
QList<QStringList> incentiveTerms(const char* level) {
  using namespace velka::schema;
  const QStringList cells = incentiveCells(level, "");
  QList<QStringList> out;
  for (int i = 0; i < cells.size(); i += 4) out << cells.mid(i, 4);
  return out;
}

// A list that gives a code more than once is refused whole, and the state's
// list kept as it was: which name is the code's cannot be told. `v`: how
// many codes the source gives more than once, the smallest of them (0 for
// none) and how often it is given.
int refuseCodeGivenTwice(rt::db::Transaction& velka, const std::vector<rt::db::Value>& v) {
  if (v[0].toInt() == 0) return 0;
  const long long times = v[2].toInt();
  return velka.record(rt::db::Result::failure(
      "code " + v[1].toText() + " is given " +
      (times == 2 ? std::string("twice") : std::to_string(times) + " times")));
}

// A master code list: every code of the district's list; a code the state
// has keeps its PreDefined flag.
Row masterList(const velka::schema::MasterList& list) {
  using velka::schema::masterListPipeline;
  const QString columns = QString(list.id) + ", Item_Name, Sub_Category, PreDefined";
  // The codes given more than once, each with how often (a row without a
  // code is refused by the list's key).
  const QString repeated = QString("Select %1 As c, Count(*) As n From %2 Where %1 Is Not Null "
                                   "Group By %1 Having Count(*) > 1")
                               .arg(list.id, list.tavo);
  return {masterListPipeline(list, false) + " " + masterListPipeline(list, true),
          list.velka,
          columns,
          list.id,
          Scope::List,
          "Select " + columns + " From " + list.tavo,
          {},
          "Select Count(*), Coalesce(Min(c), 0), Coalesce(Max(Case When c = (Select Min(c) From (" +
              repeated + ") f) Then n End), 0) From (" + repeated + ") d",
          refuseCodeGivenTwice};
}

QStringList numbered(const char* pattern, int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out << QString(pattern).arg(i);
  return out;
}

// A class's enrolment, boys or girls, is the sum of its four groups.
QStringList classTotals(const char* sex) {
  QStringList out;
  for (int c = 1; c <= 8; ++c) {
    QStringList groups;
    for (const char* group : {"G", "C", "T", "O"})
      groups << QString("Coalesce(s.C%1%2%3, 0)").arg(c).arg(group, sex);
    out << groups.join(" + ");
  }
  return out;
}

// A 2009-format table's pipeline: the VELKA table's columns after the
// school and the year, from the source's cells of the same names (only
// `only`, when given, after the row discriminators).
Row yearFormat(const char* names, const char* table, const char* from,
               const QStringList& only = {}, Scope scope = Scope::DistrictYear) {
  const velka::schema::Table* t = velka::schema::find(table);
  QStringList cells = t->columnNames().mid(2);
  if (!only.isEmpty()) {
    QStringList kept;
    for (const QString& c : cells)
      if (t->key.contains(c) || only.contains(c)) kept << c;
    cells = kept;
  }
  return copy(names, table, "SchCd", from, "SchCode", cells, scope);
}

// A derived table's pipeline: the conversion view's rows of the year and the
// district (`?` twice), its cells into the columns of the same names.
Row derived(const char* names, const char* table, const char* view, Scope scope) {
  const ConversionView* v = findConversionView(view);
  const QString cells = v->cells.join(", ");
  Row r{names,
        table,
        "SchCd, Ac_Year, " + cells,
        "SchCd",
        scope,
        "Select SchCd, Ac_Year, " + cells + " From " + v->name +
            " Where Ac_Year = ? And Substr(SchCd, 1, 4) Like Coalesce(?, '%')"};
  r.view = v->name;
  return r;
}

const std::vector<Row>& rows() {
  using namespace velka::schema;
  const QStringList dropout = {"Tot610B", "Tot610G", "Tot1113B", "Tot1113G",
                               "Min610B", "Min610G", "Min1113B", "Min1113G"};
  static const std::vector<Row> all = {
      // Location codes.
      {"P_velka_district P_velka_district_2k6", "VELKA_DISTRICT", "DistCd, DistName, StatName",
       "DistCd", Scope::OwnRow,
       "Select d.DistCd, Upper(d.DistName), Upper(d.StName) From Tavo2k_District d", {},
       kDistrictValues, completeDistrict},
      copy("P_velka_block P_velka_block_2k6", "VELKA_BLOCK", "BlkCd", "Tavo2K_Block", "BlkCd",
           {"BlkName"}, Scope::District),
      copy("P_velka_village P_velka_village_2k6", "VELKA_VILLAGE", "VilCd", "Tavo2K_Village",
           "VilCode", {"VilName", "InitYear"}, Scope::District),
      copy("P_velka_cluster P_velka_cluster_2k6", "VELKA_CLUSTER", "CluCd", "Tavo2K_Cluster",
           "CluCode", {"CluName", "InitYear"}, Scope::District),
      copy("P_velka_school P_velka_school_2k6", "VELKA_SCHOOL", "SchCd", "Tavo2K_School", "SchCode",
           {"SchName"}, Scope::District),
      copy("P_velka_habitation P_velka_habitation_2k6", "VELKA_HABITATION", "HabCd",
           "Tavo2K_Habitation", "HabCode", {"HabName"}, Scope::District),
      copy("P_velka_panchayat P_velka_panchayat_2k6", "VELKA_PANCHAYAT", "PanCd",
           "Tavo2K_Panchayat", "PanCode", {"PanName"}, Scope::District),
      copy("P_velka_city_2k6", "VELKA_City", "CityCd", "Tavo2K_City", "CityCode", {"CityName"},
           Scope::District),
      copy("P_velka_Municipality_2k6", "VELKA_Municipality", "MunCd", "Tavo2K_Municipality",
           "MunCode", {"MunName"}, Scope::District),
      copy("P_velka_Constituency_2k6", "VELKA_Constituency", "ConstCd", "Tavo2K_Constituency",
           "ConstCode", {"ConstName"}, Scope::District),
      copy("p_velka_edublock_2k6", "VELKA_EduBlock", "EduBlkCd", "Tavo2K_EduBlock", "EduBlkCode",
           {"EduBlkName"}, Scope::District),

      // School data of the year. The rows a transfer writes into the key
      // table are still to compile (CheckBit 0).
      {"P_velka_keyvar P_velka_keyvar_2k6 P_velka_keyvar_2k6_db", "VELKA_KEYVAR",
       "SchCd, Ac_Year, DistCd, DistName, BlkCd, VilCd, CluCd, SchName, SchCat, SchMgt, RurUrb, "
       "SchType, CheckBit",
       "SchCd", Scope::DistrictYear,
       "Select d.DistCd || s.SchCode, s.Ac_Year, d.DistCd, Upper(d.DistName), "
       "d.DistCd || Substr(s.SchCode, 1, 2), d.DistCd || Substr(s.SchCode, 1, 5), "
       "d.DistCd || s.CluCode, s.SchName, s.SchCat, s.SchMgt, s.RurUrb, s.SchType, 0 "
       "From Tavo2k_Master" + kWithDistrict + " Where s.Ac_Year = ?"},
      copy("P_velka_master P_velka_master_2k6", "VELKA_MASTER", "SchCd", "Tavo2k_Master", "SchCode",
           {"WorkDays", "EstdYear", "NoInspect", "SchRes_YN", "SchShi_YN", "PPSec_YN", "MedInstr1",
            "MedInstr2", "MedInstr3", "MedInstr4", "TchPos", "ParaPos"},
           {"WorkDays", "EstdYear", "NoInspect", "SchRes_YN", "SchShi_YN", "PPSec_YN", "MedInstr1",
            "MedInstr2", "MedInstr3", "MedInstr4", "TchPosn", "ParaPosn"}),
      copy("P_velka_bldeqp P_velka_bldeqp_2k6", "VELKA_BLDEQP", "SchCd", "Tavo2k_Master", "SchCode",
           {"ClRooms", "ClMajor", "BldStatus", "BndryWall", "Water"},
           {"ClRooms", "ClMajor", "BldStatus", "BoundWall", "Water"}),
      // The district's figure is the sum of its blocks'.
      {"P_velka_population P_velka_population_db", "VELKA_POPULATION",
       "DistCd, Ac_Year, TOT_610B, TOT_610G", "DistCd", Scope::DistrictYear,
       "Select d.DistCd, s.Ac_Year, Sum(s.Tot610B), Sum(s.Tot610G) "
       "From Tavo2K_Population" + kWithDistrict + " Where s.Ac_Year = ? And s.CodeId = 1 "
       "Group By d.DistCd, s.Ac_Year"},
      copy("P_velka_population_2k6 P_velka_population_2k6_db", "VELKA_POPULATION_BVH", "BVHCode",
           "Tavo2K_Population", "BVHCode",
           QStringList{"CodeId"} + populationCounts() + minorityCounts()),
      copy("P_velka_population_All_2k6 P_velka_population_All_2k6_db", "VELKA_POPULATION_All",
           "BVHCode", "Tavo2K_Population", "BVHCode",
           QStringList{"CodeId"} + populationCounts() + minorityCounts()),
      copy("P_velka_teacher P_velka_teacher_2k6 P_velka_teacher_db", "VELKA_TEACHER", "SchCd",
           "Tavo2k_Teacher", "SchCode",
           {"SlNo", "Sex", "Dob", "Caste", "Category", "Qual_Acad", "Qual_Prof", "Cls_Taught",
            "Main_Taught1", "Main_Taught2"},
           {"SlNo", "Sex", "Dob", "Caste", "Category", "QualAcad", "QualProf", "ClsTaught",
            "MainTaught", "MainTaught1"}),
      copy("P_velka_newadd", "VELKA_NEWADD", "SchCd", "Tavo2K_EnrolAge2", "SchCode",
           numbered("C%1_B", 1, 8) + numbered("C%1_G", 1, 8),
           numbered("C%1B", 1, 8) + numbered("C%1G", 1, 8)),
      copy("P_velka_newadd_2k6 P_velka_newadd_2k6_db", "VELKA_NEWADD", "SchCd",
           "Tavo2k_EnrolAge2_2k6", "SchCode", numbered("C%1_B", 9, 12) + numbered("C%1_G", 9, 12),
           numbered("C%1B", 9, 12) + numbered("C%1G", 9, 12), Scope::KeyYear),
      copy("p_velka_dropout_2k6 p_velka_dropout_2k6_db", "VELKA_DROPOUT", "VilCd", "Tavo2k_Dropout",
           "VilCode", dropout),
      copy("p_velka_nvrenrolled_2k6", "VELKA_NVRENROLLED", "VilCd", "Tavo2k_NvrEnrolled", "VilCode",
           dropout),
      {"p_velka_varsettings_2k6", "VELKA_VARSETTINGS", "DistCd, Ac_Year, VarId, VarName", "DistCd",
       Scope::DistrictYear,
       "Select d.DistCd, s.Ac_Year, s.VarId, s.VarName From Tavo2k_Varsettings s, Tavo2k_District "
       "d "
       "Where s.Ac_Year = ?"},
      copy("P_velka_popdropbyage_2k6 P_velka_popdropbyage_2k6_db", "VELKA_PopDropByAge", "BVHCode",
           "Tavo2k_PopDropByAge", "BVHCode", QStringList{"CodeId"} + popDropCells()),

      // The older-format enrolment group; the classes 9 to 12 twins fill the
      // rows of their school and year.
      copy("P_velka_enrolment", "VELKA_ENROLMENT", "SchCd", "Tavo2K_EnrCentXam", "SchCode",
           numbered("C%1_SEC", 1, 8) + enrolmentCells(1, 8, "_"),
           numbered("C%1Sec", 1, 8) + enrolmentCells(1, 8, "")),
      copy("P_velka_enrolment_2k6 P_velka_enrolment_2k6_db", "VELKA_ENROLMENT", "SchCd",
           "Tavo2K_EnrCentXam", "SchCode", numbered("C%1_SEC", 9, 12) + enrolmentCells(9, 12, "_"),
           numbered("C%1Sec", 9, 12) + enrolmentCells(9, 12, ""), Scope::KeyYear),
      {"P_velka_totenrolment P_velka_totenrolment_db", "VELKA_TOTENROLMENT",
       "SchCd, Ac_Year, " + (numbered("C%1_TOTB", 1, 8) + numbered("C%1_TOTG", 1, 8)).join(", "),
       "SchCd", Scope::DistrictYear,
       "Select d.DistCd || s.SchCode, s.Ac_Year, " +
           (classTotals("B") + classTotals("G")).join(", ") +
           " From Tavo2K_EnrCentXam" + kWithDistrict + " Where s.Ac_Year = ?"},
      copy("P_velka_examresult", "VELKA_EXAMRESULT", "SchCd", "Tavo2K_EnrCentXam", "SchCode",
           examCells({5, 8}, "_"), examCells({5, 8}, "")),
      copy("P_velka_examresult_2k6 P_velka_examresult_2k6_db", "VELKA_EXAMRESULT", "SchCd",
           "Tavo2K_EnrCentXam", "SchCode", examCells({10, 12}, "_"), examCells({10, 12}, ""),
           Scope::KeyYear),
      copy("P_velka_pincentives", "VELKA_PINCENTIVES", "SchCd", "Tavo2K_Incentives", "SchCode",
           incentiveCells("", "_"), incentiveCells("P", "")),
      copy("P_velka_pincentives_2k6 P_velka_pincentives_2k6_db", "VELKA_PINCENTIVES", "SchCd",
           "Tavo2K_Incentives", "SchCode", incentiveTotals("", "912", "_"),
           incentiveTotals("P", "912", ""), Scope::KeyYear),
      totals("P_velka_totpincentives P_velka_totpincentives_db", "VELKA_TOTPINCENTIVES",
             "Tavo2K_Incentives", incentiveTotals("", "", "_"), incentiveTerms("P")),
      copy("P_velka_uincentives", "VELKA_UINCENTIVES", "SchCd", "Tavo2K_Incentives", "SchCode",
           incentiveCells("", "_"), incentiveCells("U", "")),
      copy("P_velka_uincentives_2k6", "VELKA_UINCENTIVES", "SchCd", "Tavo2K_Incentives", "SchCode",
           incentiveTotals("", "912", "_"), incentiveTotals("U", "912", ""), Scope::KeyYear),
      totals("P_velka_totuincentives P_velka_totuincentives_db", "VELKA_TOTUINCENTIVES",
             "Tavo2K_Incentives", incentiveTotals("", "", "_"), incentiveTerms("U")),
      copy("P_velka_repeaters", "VELKA_REPEATERS", "SchCd", "Tavo2K_EnrolAge2", "SchCode",
           repeaterCells(1, 8, "_"), repeaterCells(1, 8, "")),
      copy("P_velka_repeaters_2k6 P_velka_repeaters_2k6_db", "VELKA_REPEATERS", "SchCd",
           "Tavo2K_EnrolAge2", "SchCode", repeaterCells(9, 12, "_"), repeaterCells(9, 12, ""),
           Scope::KeyYear),
      copy("P_velka_enrolage", "VELKA_ENROLAGE", "SchCd", "Tavo2K_EnrolAge", "SchCode",
           ageCells(1, 5)),
      copy("P_velka_enrolage_2k6 P_velka_enrolage_2k6_db", "VELKA_ENROLAGE", "SchCd",
           "Tavo2K_EnrolAge", "SchCode", ageCells(9, 12), Scope::KeyYear),
      copy("P_velka_disability", "VELKA_DISABILITY", "SchCd", "Tavo2K_Disability", "SchCode",
           disabilityCells("", "_"), disabilityCells("", "")),
      copy("P_velka_disability_2k6 P_velka_disability_2k6_db", "VELKA_DISABILITY", "SchCd",
           "Tavo2K_Disability", "SchCode", disabilityCells("912", "_"), disabilityCells("912", ""),
           Scope::KeyYear),
      totals("P_velka_totdisability P_velka_totdisability_db", "VELKA_TOTDISABILITY",
             "Tavo2K_Disability", {"TOT_B", "TOT_G"},
             {disabilityCells("", "").filter(QRegularExpression("B$")),
              disabilityCells("", "").filter(QRegularExpression("G$"))}),

      // Village data of the year; a transferred village is still to compile.
      {"P_velka_vilmaster P_velka_vilmaster_db", "VELKA_VILMASTER",
       "VILCD, AC_YEAR, HABITATION, HAB_PR, HAB_UPR, CHECKBIT", "VILCD", Scope::DistrictYear,
       "Select d.DistCd || s.VilCode, s.Ac_Year, s.HABITATION, s.HAB_PR, s.HAB_UPR, 0 "
       "From Tavo2K_VilMaster" + kWithDistrict + " Where s.Ac_Year = ?"},
      copy("P_velka_vilhhld P_velka_vilhhld_Db", "VELKA_VILHHLD", "VILCD", "Tavo2K_VilHhld",
           "VilCode", householdCells()),
      copy("P_velka_vilinst", "VELKA_VILINST", "VILCD", "Tavo2K_VilInst", "VilCode",
           institutionCells()),
      copy("P_velka_vilppf", "VELKA_VILPPF", "VILCD", "Tavo2K_VilPpf", "VilCode",
           QStringList{"SlNo", "FACIL_TYPE"} + facilityCells()),
      copy("P_velka_vilnfe", "VELKA_VILNFE", "VILCD", "Tavo2K_VilNfe", "VilCode",
           QStringList{"SlNo", "NATURE"} + facilityCells()),

      // The 2009-format school tables of the year.
      copy("p_t2v_velka_Master09 p_t2v_velka_Master09_db", "VELKA_MASTER09", "SchCd",
           "Tavo2k_Master", "SchCode", {"SchName", "SchCat", "SchMgt", "RurUrb", "SchType", "WorkDays"}),
      copy("p_t2v_velka_BldEqp09 p_t2v_velka_BldEqp09_db", "VELKA_BLDEQP09", "SchCd",
           "Tavo2k_Master", "SchCode", {"ClRooms", "ClMajor", "BldStatus", "BndryWall", "Water"},
           {"ClRooms", "ClMajor", "BldStatus", "BoundWall", "Water"}),
      yearFormat("p_t2v_velka_MDM p_t2v_velka_MDM_db", "VELKA_MDM", "Tavo2K_MDM"),
      yearFormat("p_t2v_velka_enrolment09 p_t2v_velka_enrolment09_db", "VELKA_ENROLMENT09",
                 "Tavo2K_Enrolment09"),
      yearFormat("p_t2v_velka_enragebycaste p_t2v_velka_enragebycaste_db", "VELKA_ENRAGEBYCASTE",
                 "Tavo2K_EnrAgeByCaste"),
      [] {
        // The general variant: only the rows of all castes together.
        Row r = yearFormat("p_t2v_velka_enragebycaste_gen p_t2v_velka_enragebycaste_gen_db",
                           "VELKA_ENRAGEBYCASTE", "Tavo2K_EnrAgeByCaste");
        r.select += " And s.CasteId = 0";
        return r;
      }(),
      yearFormat("p_t2v_velka_Attendance09 p_t2v_velka_Attendance09_db", "VELKA_ATTENDANCE09",
                 "Tavo2K_Attendance09"),
      yearFormat("p_t2v_velka_Disability09 p_t2v_velka_Disability09_db", "VELKA_DISABILITY09",
                 "Tavo2K_Disability09"),
      yearFormat("p_t2v_velka_Incentives09 p_t2v_velka_Incentives09_db", "VELKA_INCENTIVES09",
                 "Tavo2K_Incentives09"),
      yearFormat("p_t2v_velka_Examination09 p_t2v_velka_Examination09_db", "VELKA_EXAMINATION09",
                 "Tavo2K_Examination09"),
      yearFormat("p_t2v_velka_Repeaters09 p_t2v_velka_Repeaters09_db", "VELKA_REPEATERS09",
                 "Tavo2K_Repeaters"),
      // Classes 1 to 8 write the rows, classes 9 to 12 complete them.
      yearFormat("p_t2v_velka_EnrMedInstr09 p_t2v_velka_EnrMedInstr09_db", "VELKA_ENRMEDINSTR09",
                 "Tavo2K_EnrMedInstr", classCells(1, 8)),
      yearFormat("p_t2v_velka_EnrMedInstr09_912 p_t2v_velka_EnrMedInstr09_912_db",
                 "VELKA_ENRMEDINSTR09", "Tavo2K_EnrMedInstr", classCells(9, 12), Scope::KeyYear),
      yearFormat("p_t2v_velka_SuppVar p_t2v_velka_SuppVar_db", "VELKA_SUPPVAR", "Tavo2K_SuppVar"),
      yearFormat("p_t2v_velka_SuppVarEntry p_t2v_velka_SuppVarEntry_db", "VELKA_SUPPVARENTRY",
                 "Tavo2K_SuppVarEntry"),
      // The entity lists are the district's, of no year: they are kept under
      // the year of the transfer that brought them.
      {"p_t2v_velka_entitytablemaster p_t2v_velka_entitytablemaster_db", "VELKA_ENTITYTABLEMASTER",
       "DistCd, Ac_Year, TableId, TableName", "DistCd", Scope::DistrictYear,
       "Select d.DistCd, Cast(? As Varchar(7)), s.TableId, s.TableName "
       "From Tavo2K_EntityTableMaster" + kWithDistrict},
      {"p_t2v_velka_entitymaster p_t2v_velka_entitymaster_db", "VELKA_ENTITYMASTER",
       "DistCd, Ac_Year, EntityId, TableId, EntityName", "DistCd", Scope::DistrictYear,
       "Select d.DistCd, Cast(? As Varchar(7)), s.EntityId, s.TableId, s.EntityName "
       "From Tavo2K_EntityMaster" + kWithDistrict},
      yearFormat("p_t2v_velka_CWSNFacility p_t2v_velka_CWSNFacility_db", "VELKA_CWSNFACILITY",
                 "Tavo2K_CWSNFacility"),
      yearFormat("p_t2v_velka_RTEINfo p_t2v_velka_RTEINfo_db", "VELKA_RTEINFO", "Tavo2K_RTEInfo"),
      yearFormat("p_t2v_velka_NewAdmGrd1 p_t2v_velka_NewAdmGrd1_db", "VELKA_NEWADMGRD1",
                 "Tavo2K_NewAdmGrd1"),
      yearFormat("p_t2v_velka_TxtBkTleSports p_t2v_velka_TxtBkTleSports_db",
                 "VELKA_TXTBKTLESPORTS", "Tavo2K_TxtBkTleSports"),

      // The older-format tables derived from them inside VELKA. The first
      // writer of a table replaces the district's rows of the year (of an
      // older year only when its view holds any: the older-format source
      // brought them). The classes 9 to 12 twins complete the rows.
      derived("p_v2v_velka_enrolment", "VELKA_ENROLMENT", "Velka_V_EnrBycaste_T2V1",
              Scope::DerivedDistrictYear),
      derived("p_v2v_velka_enrolment912", "VELKA_ENROLMENT", "Velka_V_EnrBycaste_T2V2",
              Scope::DerivedKeyYear),
      derived("p_v2v_velka_totenrolment", "VELKA_TOTENROLMENT", "Velka_V_TotEnrolment_T2V2",
              Scope::DerivedDistrictYear),
      derived("p_v2v_velka_Disability", "VELKA_DISABILITY", "Velka_V_Disability_T2V",
              Scope::DerivedDistrictYear),
      derived("p_v2v_velka_Disability912", "VELKA_DISABILITY", "Velka_V_Disability_T2V2",
              Scope::DerivedKeyYear),
      derived("p_v2v_velka_totdisability", "VELKA_TOTDISABILITY", "Velka_V_TotDisability_T2V2",
              Scope::DerivedDistrictYear),
      derived("p_v2v_velka_enrolage", "VELKA_ENROLAGE", "Velka_V_EnrolAge_T2V1",
              Scope::DerivedDistrictYear),
      derived("p_v2v_velka_enrolage912", "VELKA_ENROLAGE", "Velka_V_EnrolAge_T2V2",
              Scope::DerivedKeyYear),
      derived("p_v2v_velka_examresult", "VELKA_EXAMRESULT", "Velka_V_ExamResult_T2V1",
              Scope::DerivedDistrictYear),
      derived("p_v2v_velka_examresult912", "VELKA_EXAMRESULT", "Velka_V_ExamResult_T2V2",
              Scope::DerivedKeyYear),
      derived("p_v2v_velka_pincentives", "VELKA_PINCENTIVES", "Velka_V_PIncentives_T2V",
              Scope::DerivedDistrictYear),
      derived("p_v2v_velka_pincentives912", "VELKA_PINCENTIVES", "Velka_V_PIncentives_T2V2",
              Scope::DerivedKeyYear),
      derived("p_v2v_velka_totPIncentives", "VELKA_TOTPINCENTIVES", "Velka_V_TotPIncentives_T2V2",
              Scope::DerivedDistrictYear),
      derived("p_v2v_velka_UIncentives", "VELKA_UINCENTIVES", "Velka_V_UIncentives_T2V",
              Scope::DerivedDistrictYear),
      derived("p_v2v_velka_UIncentives912", "VELKA_UINCENTIVES", "Velka_V_UIncentives_T2V2",
              Scope::DerivedKeyYear),
      derived("p_v2v_velka_totUIncentives", "VELKA_TOTUINCENTIVES", "Velka_V_TotUIncentives_T2V2",
              Scope::DerivedDistrictYear),
  };
  return all;
}

// The medium-of-instruction pipelines, one per medium slot and format, and
// the master code lists.
std::vector<Row> moreRows() {
  using namespace velka::schema;
  std::vector<Row> out;
  for (int slot = 1; slot <= 7; ++slot) {
    const QString n = QString::number(slot);
    out.push_back(slotOf(copy(qPrintable("P_velka_enrmedinstr" + n), "VELKA_ENRMEDINSTR", "SchCd",
                              "Tavo2K_EnrMedium", "SchCode",
                              QStringList{"MedSlot", "MedInstr"} + mediumCells(1, 8, "_"),
                              QStringList{"MedSlot", "MedInstr"} + mediumCells(1, 8, "")),
                         slot));
    out.push_back(slotOf(
        copy(qPrintable("P_velka_enrmedinstr" + n + "_2k6 P_velka_enrmedinstr" + n + "_2k6_db"),
             "VELKA_ENRMEDINSTR", "SchCd", "Tavo2K_EnrMedium", "SchCode",
             QStringList{"MedSlot", "MedInstr"} + mediumCells(9, 12, "_"),
             QStringList{"MedSlot", "MedInstr"} + mediumCells(9, 12, ""), Scope::KeyYear),
        slot));
  }
  for (const MasterList& list : masterLists()) out.push_back(masterList(list));
  return out;
}

rt::PipelineDef definition(const Row& row, const QString& name) {
  rt::PipelineDef d;
  d.name = name;
  d.source = row.select;
  d.table = row.table;
  for (const QString& c : row.columns.split(',')) d.columns << c.trimmed();
  if (const auto* t = velka::schema::find(row.table)) d.key = t->key;
  const QString& code = row.code;
  switch (row.scope) {
    case Scope::District:
      d.scope = "Substr(" + code + ", 1, 4) = ?";
      d.scopeValues = kDistrict;
      break;
    case Scope::DistrictYear:
      d.arguments = 1;
      d.scope = "Substr(" + code + ", 1, 4) = ? And Ac_Year = ?";
      d.scopeValues = kDistrict;
      break;
    case Scope::KeyYear:
      d.arguments = 1;
      d.mode = rt::db::WriteMode::Upsert;
      break;
    case Scope::DerivedDistrictYear:
      // The year whose rows are replaced, or a text no year equals (then
      // nothing is deleted): a year after the older format's always, so
      // that a source without the year's rows leaves none; an older year
      // only when the view holds rows of the district, since the older-
      // format routine of the same transfer has written them from the
      // district's own older-format tables.
      d.arguments = 2;
      d.scopeValues = QString("Select Case When y.Ac_Year > '") + kLastOlderFormatYear +
                      "' Or Exists (Select 1 From " + row.view +
                      " v Where v.Ac_Year = y.Ac_Year And Substr(v.SchCd, 1, 4) Like "
                      "Coalesce(y.DistCd, '%')) Then y.Ac_Year Else '-' End "
                      "From (Select Cast(? As Varchar(7)) As Ac_Year, Cast(? As Varchar(4)) As "
                      "DistCd) y";
      d.scope = "Ac_Year = ? And Ac_Year = ? And Substr(" + code + ", 1, 4) Like Coalesce(?, '%')";
      break;
    case Scope::DerivedKeyYear:
      d.arguments = 2;
      d.mode = rt::db::WriteMode::Upsert;
      break;
    case Scope::List:
      // A code list is the state's as much as the district's: codes are
      // added and renamed, never deleted, and the state's PreDefined flag
      // of a code it has stays as it is.
      d.mode = rt::db::WriteMode::Upsert;
      d.insertOnly = QStringList{"PreDefined"};
      d.scopeValues = row.values;
      d.finish = row.finish;
      break;
    case Scope::OwnRow:
      // Updated by key, so that the columns it does not carry stay.
      d.arguments = 1;
      d.mode = rt::db::WriteMode::Upsert;
      d.scopeValues = row.values;
      d.finish = row.finish;
      break;
  }
  if (!row.only.isEmpty() && !d.scope.isEmpty()) d.scope += " And " + row.only;
  return d;
}

}  // namespace

void registerPipelines() {
  const std::vector<Row> more = moreRows();
  for (const std::vector<Row>* table : {&rows(), &more})
    for (const Row& row : *table)
      for (const QString& name : row.names.split(' ', Qt::SkipEmptyParts))
        rt::registerPipeline(definition(row, name));
}

}  // namespace host
