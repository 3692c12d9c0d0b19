#include "shared/master_catalogue.h"

namespace velka {
namespace {

// A list's use in one code column that goes back to 9 ("not recorded").
CodeUse one(const char* table, const char* school, const char* column) {
  return {table, school, {{column, 9}}};
}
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

const std::vector<int> kNine = {9};
const std::vector<int> kNotApplicable = {98, 99};

}  // namespace

const std::vector<MasterListDef>& masterCatalogue() {
  static const std::vector<MasterListDef> all = {
      {11, "11 - School Category", " [ School Category ]", "SchCat_Id", kNine, {}, 0,
       {"VELKA_SCHCAT", "Dw_SchCat_Velka", keyvar("SchCat")},
       {"Tavo2k_SchCat", "Dw_SchCat", tavoMaster("SchCat")}},
      {12, "12 - School Management", " [ School Management ]", "SchMgt_Id", kNine, {}, 0,
       {"VELKA_SCHMGT", "Dw_SchMgt_Velka", keyvar("SchMgt")},
       {"Tavo2k_SchMgt", "Dw_SchMgt", tavoMaster("SchMgt")}},
      {13, "13 - Medium of Instruction", " [ Medium of Instruction ]", "MedInstr_Id",
       kNotApplicable, {}, 97,
       {"VELKA_MEDINSTR", "Dw_MedInstr_Velka", media("VELKA_MASTER", "SchCd")},
       {"Tavo2k_MedInstr", "Dw_MedInstr", media("Tavo2k_Master", "SchCode")}},
      {14, "14 - Residential School", " [ Type of Residential School ]", "ResiType_Id",
       kNotApplicable, kNine, 0,
       {"VELKA_RESITYPE", "Dw_ResiType_Velka", {}},
       {"Tavo2k_ResiType", "Dw_ResiType", {}}},
      {21, "21 - Building Status", " [ Building Status ]", "BldStatus_Id", kNine, {}, 0,
       {"VELKA_BLDSTATUS", "Dw_BldStatus_Velka", bldeqp("BldStatus")},
       {"Tavo2k_BldStatus", "dw_bldstatus", tavoMaster("BldStatus")}},
      {22, "22 - Boundary Wall", " [ Boundary Wall ]", "BndryWall_Id", kNine, {}, 0,
       {"VELKA_BNDRYWALL", "Dw_BndryWall_Velka", bldeqp("BndryWall")},
       {"Tavo2k_Bndrywall", "dw_bndrywall", tavoMaster("BoundWall")}},
      {23, "23 - Source to Drinking Water", " [ Drinking Water Facility ]", "Water_Id", kNine, {},
       0, {"VELKA_WATER", "Dw_Water_Velka", bldeqp("Water")},
       {"Tavo2k_Water", "dw_water", tavoMaster("Water")}},
      {31, "31 - Teachers Caste", " [ Teachers Caste ]", "TchCaste_Id", kNine, {}, 0,
       {"VELKA_TCHCASTE", "Dw_TchCaste_Velka", teacher("Caste")},
       {"Tavo2k_TchCaste", "dw_tchcaste", tavoTeacher("Caste")}},
      {32, "32 - Teachers Category", " [ Teachers Category ]", "TchCat_Id", kNine, {}, 0,
       {"VELKA_TCHCAT", "Dw_TchCat_Velka", teacher("Category")},
       {"Tavo2k_TchCat", "dw_tchcat", tavoTeacher("Category")}},
      {331, "331 - Academic Qualification", " [ Teachers Academic Qualification ]", "TchAQual_Id",
       kNine, {}, 0, {"VELKA_TCHAQUAL", "Dw_TchAQual_Velka", teacher("Qual_Acad")},
       {"Tavo2k_TchAQual", "dw_tchaqual", tavoTeacher("QualAcad")}},
      {332, "332 - Professional Qualification", " [ Teachers Professional Qualification ]",
       "TchPQual_Id", kNine, {}, 0,
       {"VELKA_TCHPQUAL", "Dw_TchPQual_Velka", teacher("Qual_Prof")},
       {"Tavo2k_TchPQual", "dw_tchpqual", tavoTeacher("QualProf")}},
      {34, "34 - Classes Taught", " [ Classes Taught ]", "TchClsTaught_Id", kNine, {}, 0,
       {"VELKA_TCHCLSTAUGHT", "Dw_TchClsTaught_Velka", teacher("Cls_Taught")},
       {"Tavo2k_TchClsTaught", "Dw_tchclstaught", tavoTeacher("ClsTaught")}},
      // A teacher's second main subject is a use of the code as much as the
      // first.
      {35, "35 - Subjects Taught", " [ Subjects Taught ]", "TchSubTaught_Id", kNine, {}, 0,
       {"VELKA_TCHSUBTAUGHT", "Dw_TchSubTaught_Velka",
        {"VELKA_TEACHER", "SchCd", {{"Main_Taught1", 9}, {"Main_Taught2", 9}}}},
       {"Tavo2k_TchSubTaught", "Dw_tchsubtaught", tavoTeacher("MainTaught")}},
  };
  return all;
}

const MasterListDef* masterList(int itemCode) {
  for (const MasterListDef& l : masterCatalogue())
    if (l.itemCode == itemCode) return &l;
  return nullptr;
}

const MasterSide& sideOf(const MasterListDef& list, MasterSideKind side) {
  return side == MasterSideKind::Velka ? list.velka : list.tavo;
}

}  // namespace velka
