/*
 * Builds the catalogue of master lists once and answers lookups in it. The rows are written
 * without table names; on the first call withTables asks the schema for both sides' tables by each
 * row's key column and moves the rows into their public form. Later calls return the same static
 * vector, so the pointers that masterList hands out stay valid while the program runs. A key the
 * schema does not know ends the program during that first call.
 */
#include "shared/master_catalogue.h"

#include "shared/schema.h"

namespace velka {
namespace {

// A list's use in one code column that goes back to 9 ("not recorded").
CodeUse one(const char* table, const char* school, const char* column) {
  return {table, school, {{column, 9}}};
}
// The school column goes with the side: SchCd in the VELKA tables, SchCode in the Tavo2k ones.
CodeUse keyvar(const char* column) { return one("VELKA_KEYVAR", "SchCd", column); }
CodeUse bldeqp(const char* column) { return one("VELKA_BLDEQP", "SchCd", column); }
CodeUse teacher(const char* column) { return one("VELKA_TEACHER", "SchCd", column); }
CodeUse tavoMaster(const char* column) { return one("Tavo2k_Master", "SchCode", column); }
CodeUse tavoTeacher(const char* column) { return one("Tavo2k_Teacher", "SchCode", column); }

// A school's four media: the first falls back to 99 ("not given"), the
// others to 98 ("not applicable").
CodeUse media(const char* table, const char* school) {
  return {table,
          school,
          {{"MedInstr1", 99}, {"MedInstr2", 98}, {"MedInstr3", 98},
           {"MedInstr4", 98}}};
}

// masterCatalogue copies these two vectors, so it must not be called while another file's statics
// are being initialised, when they may not be built yet.
const std::vector<int> kNine = {9};
const std::vector<int> kNotApplicable = {98, 99};

// A list as the catalogue writes it: everything but its two tables, which
// the schema names by the list's key column.
struct SideRow {
  const char* object;
  // Left as {} for Residential School (14), which leaves the use's table null.
  CodeUse use;
};
// Filled by position in masterCatalogue. reserved and skipped have the same type, so swapping them
// still compiles: row 14 reserves 98 and 99 but skips 9, which therefore still counts when the
// highest code is sought.
struct Row {
  int itemCode;
  const char* ddlbText;
  const char* title;
  const char* key;
  std::vector<int> reserved;
  std::vector<int> skipped;
  // Medium of Instruction sets 97, which keeps proposals below its reserved 98 and 99.
  int highestCode;
  SideRow velka;
  SideRow tavo;
};

const schema::MasterList& tablesOf(const char* key) {
  for (const schema::MasterList& list : schema::masterLists())
    if (qstrcmp(list.id, key) == 0) return list;
  // qFatal does not return, so no value is needed after it and no list goes on without its tables.
  qFatal("no master list table has the key column %s", key);
}

// Takes the rows by value because it empties them: the code vectors and uses are moved out, while
// the texts are only pointers to string literals.
std::vector<MasterListDef> withTables(std::vector<Row> rows) {
  std::vector<MasterListDef> out;
  out.reserve(rows.size());
  for (Row& r : rows) {
    const schema::MasterList& tables = tablesOf(r.key);
    out.push_back({r.itemCode, r.ddlbText, r.title, r.key, std::move(r.reserved),
                   std::move(r.skipped), r.highestCode,
                   {tables.velka, r.velka.object, std::move(r.velka.use)},
                   {tables.tavo, r.tavo.object, std::move(r.tavo.use)}});
  }
  return out;
}

}  // namespace

const std::vector<MasterListDef>& masterCatalogue() {
  // Built by the first caller, and only once even if several threads arrive together. Each side
  // names its own columns, as they can differ: Boundary Wall is BndryWall in VELKA_BLDEQP but
  // BoundWall in Tavo2k_Master.
  static const std::vector<MasterListDef> all = withTables({
      {11, "11 - School Category", " [ School Category ]", "SchCat_Id", kNine, {}, 0,
       {"Dw_SchCat_Velka", keyvar("SchCat")}, {"Dw_SchCat", tavoMaster("SchCat")}},
      {12, "12 - School Management", " [ School Management ]", "SchMgt_Id", kNine, {}, 0,
       {"Dw_SchMgt_Velka", keyvar("SchMgt")}, {"Dw_SchMgt", tavoMaster("SchMgt")}},
      {13, "13 - Medium of Instruction", " [ Medium of Instruction ]", "MedInstr_Id",
       kNotApplicable, {}, 97,
       {"Dw_MedInstr_Velka", media("VELKA_MASTER", "SchCd")},
       {"Dw_MedInstr", media("Tavo2k_Master", "SchCode")}},
      {14, "14 - Residential School", " [ Type of Residential School ]", "ResiType_Id",
       kNotApplicable, kNine, 0, {"Dw_ResiType_Velka", {}}, {"Dw_ResiType", {}}},
      {21, "21 - Building Status", " [ Building Status ]", "BldStatus_Id", kNine, {}, 0,
       {"Dw_BldStatus_Velka", bldeqp("BldStatus")}, {"dw_bldstatus", tavoMaster("BldStatus")}},
      {22, "22 - Boundary Wall", " [ Boundary Wall ]", "BndryWall_Id", kNine, {}, 0,
       {"Dw_BndryWall_Velka", bldeqp("BndryWall")}, {"dw_bndrywall", tavoMaster("BoundWall")}},
      {23, "23 - Source to Drinking Water", " [ Drinking Water Facility ]", "Water_Id", kNine, {},
       0, {"Dw_Water_Velka", bldeqp("Water")}, {"dw_water", tavoMaster("Water")}},
      {31, "31 - Teachers Caste", " [ Teachers Caste ]", "TchCaste_Id", kNine, {}, 0,
       {"Dw_TchCaste_Velka", teacher("Caste")}, {"dw_tchcaste", tavoTeacher("Caste")}},
      {32, "32 - Teachers Category", " [ Teachers Category ]", "TchCat_Id", kNine, {}, 0,
       {"Dw_TchCat_Velka", teacher("Category")}, {"dw_tchcat", tavoTeacher("Category")}},
      {331, "331 - Academic Qualification", " [ Teachers Academic Qualification ]", "TchAQual_Id",
       kNine, {}, 0, {"Dw_TchAQual_Velka", teacher("Qual_Acad")},
       {"dw_tchaqual", tavoTeacher("QualAcad")}},
      {332, "332 - Professional Qualification", " [ Teachers Professional Qualification ]",
       "TchPQual_Id", kNine, {}, 0,
       {"Dw_TchPQual_Velka", teacher("Qual_Prof")}, {"dw_tchpqual", tavoTeacher("QualProf")}},
      {34, "34 - Classes Taught", " [ Classes Taught ]", "TchClsTaught_Id", kNine, {}, 0,
       {"Dw_TchClsTaught_Velka", teacher("Cls_Taught")},
       {"Dw_tchclstaught", tavoTeacher("ClsTaught")}},
      // A teacher's second main subject is a use of the code as much as the
      // first.
      {35, "35 - Subjects Taught", " [ Subjects Taught ]", "TchSubTaught_Id", kNine, {}, 0,
       {"Dw_TchSubTaught_Velka",
        {"VELKA_TEACHER", "SchCd", {{"Main_Taught1", 9}, {"Main_Taught2", 9}}}},
       {"Dw_tchsubtaught", tavoTeacher("MainTaught")}},
  });
  return all;
}

// Matches the whole number: 331 finds Academic Qualification, while 33 gives null.
const MasterListDef* masterList(int itemCode) {
  for (const MasterListDef& l : masterCatalogue())
    if (l.itemCode == itemCode) return &l;
  return nullptr;
}

// The result is a part of the list passed in, so that list must outlive it.
const MasterSide& sideOf(const MasterListDef& list, MasterSideKind side) {
  return side == MasterSideKind::Velka ? list.velka : list.tavo;
}

}  // namespace velka
