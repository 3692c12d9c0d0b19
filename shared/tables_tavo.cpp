// The TAVO tables of a district source. Codes here are district-relative:
// the school code is seven characters (block 2, village 3, school 2).
#include "shared/schema.h"

namespace velka::schema {

void addTavoTables(std::vector<Table>& out) {
  const Db T = Db::Tavo;

  // The source's own district; one row. DistCd holds the VELKA district code
  // once the district match has written it. (The education cycle is the
  // state's: a source has none.)
  out.push_back({"Tavo2k_District", T,
                 {text("DistCd", 4), text("DistName", 35), text("StName", 35)},
                 {}});

  // Location codes, district-relative: a block is two characters, a village
  // the block and three more, a cluster or panchayat the block and two more,
  // a school or habitation the village and two more.
  out.push_back({"Tavo2K_Block", T, {text("BlkCd", 2, true), text("BlkName", 35)}, {"BlkCd"}});
  out.push_back({"Tavo2K_Village", T,
                 {text("VilCode", 5, true), text("VilName", 35), text("InitYear", 7)},
                 {"VilCode"}});
  out.push_back({"Tavo2K_Cluster", T,
                 {text("CluCode", 4, true), text("CluName", 35), text("InitYear", 7)},
                 {"CluCode"}});
  out.push_back({"Tavo2K_School", T, {text("SchCode", 7, true), text("SchName", 35)}, {"SchCode"}});
  out.push_back({"Tavo2K_Habitation", T, {text("HabCode", 7, true), text("HabName", 35)},
                 {"HabCode"}});
  out.push_back({"Tavo2K_Panchayat", T, {text("PanCode", 4, true), text("PanName", 35)},
                 {"PanCode"}});
  out.push_back({"Tavo2K_City", T, {text("CityCode", 3, true), text("CityName", 35)}, {"CityCode"}});
  out.push_back({"Tavo2K_Municipality", T, {text("MunCode", 3, true), text("MunName", 35)},
                 {"MunCode"}});
  out.push_back({"Tavo2K_Constituency", T, {text("ConstCode", 3, true), text("ConstName", 35)},
                 {"ConstCode"}});
  out.push_back({"Tavo2K_EduBlock", T, {text("EduBlkCode", 2, true), text("EduBlkName", 35)},
                 {"EduBlkCode"}});

  // The school master of a year: the school's key variables, master data
  // and building and equipment, one row per school and year.
  out.push_back({"Tavo2k_Master", T,
                 {text("SchCode", 7, true), text("Ac_Year", 7, true), text("SchName", 35),
                  text("CluCode", 4), integer("SchCat"), integer("SchMgt"), integer("RurUrb"),
                  integer("SchType"), integer("WorkDays"), integer("EstdYear"),
                  integer("NoInspect"), integer("SchRes_YN"), integer("SchShi_YN"),
                  integer("PPSec_YN"), integer("MedInstr1"), integer("MedInstr2"),
                  integer("MedInstr3"), integer("MedInstr4"), integer("TchPosn"),
                  integer("ParaPosn"), integer("ClRooms"), integer("ClMajor"),
                  integer("BldStatus"), integer("BoundWall"), integer("Water"),
                  integer("ChkBit", "0")},
                 {"SchCode", "Ac_Year"}});

  // Teachers, in the column types of sources that predate the schema
  // upgrade of the district match (it widens SlNo and the codes and adds
  // WorkingSince).
  out.push_back({"Tavo2k_Teacher", T,
                 {text("SchCode", 7, true), text("Ac_Year", 7, true), numeric("SlNo", 2),
                  numeric("SchMgt", 1), numeric("SchCat", 1), integer("Sex"), timestamp("Dob"),
                  numeric("Caste", 1), numeric("Category", 1), numeric("QualAcad", 1),
                  numeric("QualProf", 1), numeric("ClsTaught", 1), numeric("MainTaught", 1),
                  numeric("MathUpto", 1), numeric("EngUpto", 1), numeric("MainTaught1", 1),
                  integer("ChkBit", "0")},
                 {"SchCode", "Ac_Year", "SlNo"}});

  // New admissions of classes 1 to 12, boys and girls; the upgrade adds the
  // caste-wise cells.
  out.push_back({"Tavo2k_EnrolAge2_2k6", T,
                 std::vector<Column>{text("SchCode", 7, true), text("Ac_Year", 7, true)} +
                     cells("C%1B", 1, 12, numeric("", 3, "0")) +
                     cells("C%1G", 1, 12, numeric("", 3, "0")) +
                     std::vector<Column>{integer("ChkBit", "0")},
                 {"SchCode", "Ac_Year"}});

  // Dropout and never-enrolled children of a village; the upgrade adds the
  // minority counts.
  for (const char* name : {"Tavo2k_Dropout", "Tavo2k_NvrEnrolled"}) {
    out.push_back({name, T,
                   {text("VilCode", 5, true), text("Ac_Year", 7, true), numeric("Tot610b", 6),
                    numeric("Tot610g", 6), numeric("Tot1113b", 6), numeric("Tot1113g", 6)},
                   {"VilCode", "Ac_Year"}});
  }

  // New admissions and transfer cases of classes 1 to 8, boys and girls,
  // then the repeaters of classes 1 to 8 and of classes 9 to 12.
  out.push_back({"Tavo2K_EnrolAge2",
                 T,
                 std::vector<Column>{text("SchCode", 7, true), text("Ac_Year", 7, true)} +
                     cells("C%1B", 1, 8, integer("")) + cells("C%1G", 1, 8, integer("")) +
                     std::vector<Column>{integer("ChkBit", "0")} +
                     namedCells(repeaterCells(1, 8, "") + repeaterCells(9, 12, ""), integer("")),
                 {"SchCode", "Ac_Year"}});

  // Population of a block (CodeId 1, the two-character block code), a
  // village (2, five characters) or a habitation (3, seven characters) in a
  // year; a block's counts are those of its villages, a village's those of
  // its habitations.
  {
    std::vector<Column> cols{text("BVHCode", 7, true), text("Ac_Year", 7, true),
                             numeric("CodeId", 1)};
    for (const QString& c : populationCounts() + minorityCounts()) cols.push_back(integer(c));
    out.push_back({"Tavo2K_Population", T, cols, {"BVHCode", "Ac_Year", "CodeId"}});
  }
  // Population and dropouts of the two age bands at the same three levels.
  out.push_back({"Tavo2k_PopDropByAge",
                 T,
                 std::vector<Column>{text("BVHCode", 7, true), text("Ac_Year", 7, true),
                                     numeric("CodeId", 1)} +
                     namedCells(popDropCells(), integer("")),
                 {"BVHCode", "Ac_Year", "CodeId"}});
  // The supplementary variables the district defined for a year.
  out.push_back({"Tavo2k_Varsettings",
                 T,
                 {text("Ac_Year", 7, true), integer("VarId"), text("VarName", 50)},
                 {"Ac_Year", "VarId"}});

  // Enrolment, sections and examination results of a school in a year. The
  // enrolment cells are C, the class, the group letter (G, C, T or O) and B
  // or G; classes 9 to 12 are those of the newer data format.
  out.push_back({"Tavo2K_EnrCentXam",
                 T,
                 std::vector<Column>{text("SchCode", 7, true), text("Ac_Year", 7, true)} +
                     namedCells(enrolmentCells(1, 12, ""), integer("")) +
                     cells("C%1Sec", 1, 12, integer("")) +
                     namedCells(examCells({5, 8, 10, 12}, ""), integer("")) +
                     std::vector<Column>{integer("ChkBit", "0")},
                 {"SchCode", "Ac_Year"}});

  // Village data of a year (the village code is district-relative, five
  // characters). Facilities and centres are one row each, numbered within
  // the village.
  out.push_back({"Tavo2K_VilMaster",
                 T,
                 {text("VilCode", 5, true), text("Ac_Year", 7, true), integer("HABITATION"),
                  integer("HAB_PR"), integer("HAB_UPR")},
                 {"VilCode", "Ac_Year"}});
  out.push_back({"Tavo2K_VilHhld",
                 T,
                 std::vector<Column>{text("VilCode", 5, true), text("Ac_Year", 7, true)} +
                     namedCells(householdCells(), integer("")),
                 {"VilCode", "Ac_Year"}});
  out.push_back({"Tavo2K_VilInst",
                 T,
                 std::vector<Column>{text("VilCode", 5, true), text("Ac_Year", 7, true)} +
                     namedCells(institutionCells(), integer("")),
                 {"VilCode", "Ac_Year"}});
  for (const auto& [name, type] :
       {std::pair{"Tavo2K_VilPpf", "FACIL_TYPE"}, {"Tavo2K_VilNfe", "NATURE"}})
    out.push_back({name,
                   T,
                   std::vector<Column>{text("VilCode", 5, true), text("Ac_Year", 7, true),
                                       integer("SlNo"), integer(type)} +
                       namedCells(facilityCells(), integer("")),
                   {"VilCode", "Ac_Year", "SlNo"}});

  // The older-format school tables of a year, one row per school and year
  // (per medium slot for the medium of instruction); the cells of classes
  // 9 to 12 are those of the newer data format.
  const std::vector<Column> school{text("SchCode", 7, true), text("Ac_Year", 7, true)};
  const std::vector<Column> chkBit{integer("ChkBit", "0")};
  out.push_back({"Tavo2K_Incentives",
                 T,
                 school +
                     namedCells(incentiveCells("P", "") + incentiveCells("U", "") +
                                    incentiveTotals("P", "912", "") + incentiveTotals("U", "912", ""),
                                integer("")) +
                     chkBit,
                 {"SchCode", "Ac_Year"}});
  out.push_back({"Tavo2K_EnrolAge",
                 T,
                 school + namedCells(ageCells(1, 5) + ageCells(9, 12), integer("")) + chkBit,
                 {"SchCode", "Ac_Year"}});
  out.push_back({"Tavo2K_EnrMedium",
                 T,
                 school + std::vector<Column>{Column{"MedSlot", Type::Numeric, 1, true, {}},
                                              integer("MedInstr")} +
                     namedCells(mediumCells(1, 12, ""), integer("")) + chkBit,
                 {"SchCode", "Ac_Year", "MedSlot"}});
  out.push_back({"Tavo2K_Disability",
                 T,
                 school + namedCells(disabilityCells("", "") + disabilityCells("912", ""), integer("")) +
                     chkBit,
                 {"SchCode", "Ac_Year"}});

  // The district's master code lists, in the layout of the state's.
  for (const MasterList& list : masterLists())
    out.push_back({list.tavo, T, masterListColumns(list.id), {list.id}});
}

}  // namespace velka::schema
