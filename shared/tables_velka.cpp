// The VELKA tables of the state database.
#include "shared/schema.h"

namespace velka::schema {

void addVelkaTables(std::vector<Table>& out) {
  const Db V = Db::Velka;

  out.push_back({"VELKA_STATLIST", V, {text("StatCd", 2, true), text("StatName", 35)}, {"StatCd"}});

  // The state's district list: code = state code + serial 01..99; Phase is
  // the district's group, 0 or null for none yet.
  out.push_back({"VELKA_DISTLIST", V,
                 {text("DistCd", 4, true), text("DistName", 35, true), numeric("Phase", 1)},
                 {"DistCd"}});

  out.push_back({"VELKA_DISTPHASE", V, {numeric("Phase", 1), text("description", 50)}, {"Phase"}});

  // The date of transfer: a table of one row whose Current_Date is the
  // server's date.
  out.push_back({"VELKA_DATE", V, {fixed("Dummy", 1)}, {}});

  // Per-table transfer status, one row per district, year and table name.
  out.push_back({"VELKA_CHECK", V,
                 {text("DistCd", 4, true), text("Ac_Year", 7, true), text("User_Name", 35),
                  text("Tbl_Name", 41, true), integer("Tavo_Rows"), integer("Rows_Written"),
                  timestamp("Pdate"), integer("Status")},
                 {"DistCd", "Ac_Year", "Tbl_Name"}});
  // The transfer log, one row per run of a table group, numbered by Turn.
  out.push_back({"VELKA_TRANSFERLOG", V,
                 {text("DistCd", 4, true), text("Ac_Year", 7, true), integer("Entity"),
                  integer("Turn"), text("User_Name", 35), timestamp("Pdate"), integer("Status"),
                  text("Remark", 50)},
                 {"DistCd", "Ac_Year", "Entity", "Turn"}});
  // The process records of transfers and deletions.
  out.push_back({"VELKA_PROCESSLOG", V,
                 {integer("Seq"), text("DistCd", 4), text("Ac_Year", 7), text("Activity", 20),
                  text("User_Name", 35), timestamp("Pdate"), integer("Status"),
                  text("Message", 60)},
                 {"Seq"}});

  // Location codes: a VELKA code is the district code followed by the
  // unit's TAVO code; every code occurs once, whichever district brought it.
  out.push_back({"VELKA_DISTRICT", V,
                 {text("DistCd", 4, true), text("DistName", 35), text("StatName", 35),
                  text("InitYear", 7), integer("PrLimit"), integer("UprLimit")},
                 {"DistCd"}});
  out.push_back({"VELKA_BLOCK", V, {text("BlkCd", 6, true), text("BlkName", 35)}, {"BlkCd"}});
  out.push_back({"VELKA_VILLAGE", V,
                 {text("VilCd", 9, true), text("VilName", 35), text("InitYear", 7)},
                 {"VilCd"}});
  out.push_back({"VELKA_CLUSTER", V,
                 {text("CluCd", 12, true), text("CluName", 35), text("InitYear", 7)},
                 {"CluCd"}});
  out.push_back({"VELKA_SCHOOL", V, {text("SchCd", 11, true), text("SchName", 35)}, {"SchCd"}});
  out.push_back({"VELKA_HABITATION", V, {text("HabCd", 11, true), text("HabName", 35)}, {"HabCd"}});
  out.push_back({"VELKA_PANCHAYAT", V, {text("PanCd", 8, true), text("PanName", 35)}, {"PanCd"}});
  out.push_back({"VELKA_City", V, {text("CityCd", 7, true), text("CityName", 35)}, {"CityCd"}});
  out.push_back({"VELKA_Municipality", V, {text("MunCd", 7, true), text("MunName", 35)},
                 {"MunCd"}});
  out.push_back({"VELKA_Constituency", V, {text("ConstCd", 7, true), text("ConstName", 35)},
                 {"ConstCd"}});
  out.push_back({"VELKA_EduBlock", V, {text("EduBlkCd", 6, true), text("EduBlkName", 35)},
                 {"EduBlkCd"}});

  // School data of a year, one row per school and year.
  out.push_back({"VELKA_KEYVAR", V,
                 {text("SchCd", 11, true), text("Ac_Year", 7, true), text("DistCd", 4),
                  text("DistName", 35), text("BlkCd", 6), text("VilCd", 9), text("CluCd", 12),
                  text("SchName", 35), integer("SchCat"), integer("SchMgt"), integer("RurUrb"),
                  integer("SchType"), integer("CheckBit", "0")},
                 {"SchCd", "Ac_Year"}});
  out.push_back({"VELKA_MASTER", V,
                 {text("SchCd", 11, true), text("Ac_Year", 7, true), integer("WorkDays"),
                  integer("EstdYear"), integer("NoInspect"), integer("SchRes_YN"),
                  integer("SchShi_YN"), integer("PPSec_YN"), integer("MedInstr1"),
                  integer("MedInstr2"), integer("MedInstr3"), integer("MedInstr4"),
                  integer("TchPos"), integer("ParaPos")},
                 {"SchCd", "Ac_Year"}});
}

}  // namespace velka::schema
