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
  // The TAVO import status of one year at a time, one row per table.
  out.push_back({"VELKA_IMPORTSTATUS", V,
                 {text("Ac_Year", 7, true), text("Tbl_Name", 35, true), integer("Rows_Written"),
                  integer("Rows_Absent")},
                 {"Ac_Year", "Tbl_Name"}});
  // Administrator sign-on: one row per user level, the level's password as
  // a salted hash string (shared/password.h).
  out.push_back({"VELKA_AUTH", V, {integer("ALEVEL"), text("Passwd", 255)}, {"ALEVEL"}});
  // Stored information queries: each one SELECT, run as a grid report.
  out.push_back({"VELKA_DBINFO", V,
                 {integer("DbInfo_Id"), text("Db_Desc", 100), text("Db_CmdLine", 4000)},
                 {"DbInfo_Id"}});
  // The process records of transfers and deletions.
  out.push_back({"VELKA_PROCESSLOG", V,
                 {integer("Seq"), text("DistCd", 4), text("Ac_Year", 7), text("Activity", 20),
                  text("User_Name", 35), timestamp("Pdate"), integer("Status"),
                  text("Message", 60)},
                 {"Seq"}});

  // Compilation status, one row per process (1 school reports, 2 village
  // reports) and year: when it was last compiled, and whether the data
  // changed since (1) or not (0).
  out.push_back({"VELKA_R_PROCESS", V,
                 {integer("Process_Id"), text("Ac_Year", 7, true), timestamp("Process_Date"),
                  integer("Data_Modified")},
                 {"Process_Id", "Ac_Year"}});

  // The state's education cycle of each year: the last class of the
  // primary stage (4 or 5) and of the elementary stage (7 or 8). Rows are
  // made outside the system; the table holds one state.
  out.push_back({"VELKA_CYCLE", V,
                 {text("Ac_Year", 7, true), text("StatCd", 2), text("StatName", 35),
                  integer("PrLimit"), integer("UprLimit")},
                 {"Ac_Year"}});

  // Location codes: a VELKA code is the district code followed by the
  // unit's TAVO code; every code occurs once, whichever district brought it.
  // A district's InitYear and its cycle (PrLimit, UprLimit) are the
  // state's: a transfer only ever moves InitYear earlier, and gives a new
  // district the state's cycle of the year.
  out.push_back({"VELKA_DISTRICT", V,
                 {code("DistCd", 4, true), text("DistName", 35), text("StatName", 35),
                  text("InitYear", 7), integer("PrLimit"), integer("UprLimit")},
                 {"DistCd"}});
  out.push_back({"VELKA_BLOCK", V, {text("BlkCd", 6, true), text("BlkName", 35)}, {"BlkCd"}});
  out.push_back({"VELKA_VILLAGE", V,
                 {text("VilCd", 9, true), text("VilName", 35), text("InitYear", 7)},
                 {"VilCd"}});
  out.push_back({"VELKA_CLUSTER", V,
                 {text("CluCd", 12, true), text("CluName", 35), text("InitYear", 7)},
                 {"CluCd"}});
  out.push_back({"VELKA_SCHOOL", V, {code("SchCd", 11, true), text("SchName", 35)}, {"SchCd"}});
  out.push_back({"VELKA_HABITATION", V, {text("HabCd", 11, true), text("HabName", 35)}, {"HabCd"}});
  out.push_back({"VELKA_PANCHAYAT", V, {text("PanCd", 8, true), text("PanName", 35)}, {"PanCd"}});
  out.push_back({"VELKA_City", V, {text("CityCd", 7, true), text("CityName", 35)}, {"CityCd"}});
  out.push_back({"VELKA_Municipality", V, {text("MunCd", 7, true), text("MunName", 35)},
                 {"MunCd"}});
  out.push_back({"VELKA_Constituency", V, {text("ConstCd", 7, true), text("ConstName", 35)},
                 {"ConstCd"}});
  out.push_back({"VELKA_EduBlock", V, {text("EduBlkCd", 6, true), text("EduBlkName", 35)},
                 {"EduBlkCd"}});

  // School data of a year, one row per school and year. Its block and
  // village codes may be shorter: the clean-up before a compilation
  // repairs them from the school code.
  out.push_back({"VELKA_KEYVAR", V,
                 {code("SchCd", 11, true), text("Ac_Year", 7, true), code("DistCd", 4, false),
                  text("DistName", 35), text("BlkCd", 6), text("VilCd", 9), text("CluCd", 12),
                  text("SchName", 35), integer("SchCat"), integer("SchMgt"), integer("RurUrb"),
                  integer("SchType"), integer("CheckBit", "0")},
                 {"SchCd", "Ac_Year"}});
  out.push_back({"VELKA_MASTER", V,
                 {code("SchCd", 11, true), text("Ac_Year", 7, true), integer("WorkDays"),
                  integer("EstdYear"), integer("NoInspect"), integer("SchRes_YN"),
                  integer("SchShi_YN"), integer("PPSec_YN"), integer("MedInstr1"),
                  integer("MedInstr2"), integer("MedInstr3"), integer("MedInstr4"),
                  integer("TchPos"), integer("ParaPos")},
                 {"SchCd", "Ac_Year"}});
  out.push_back({"VELKA_BLDEQP",
                 V,
                 {code("SchCd", 11, true), text("Ac_Year", 7, true), integer("ClRooms"),
                  integer("ClMajor"), integer("BldStatus"), integer("BndryWall"), integer("Water")},
                 {"SchCd", "Ac_Year"}});
  out.push_back({"VELKA_TEACHER",
                 V,
                 {code("SchCd", 11, true), text("Ac_Year", 7, true), numeric("SlNo", 3),
                  integer("Sex"), timestamp("Dob"), integer("Caste"), integer("Category"),
                  integer("Qual_Acad"), integer("Qual_Prof"), integer("Cls_Taught"),
                  integer("Main_Taught1"), integer("Main_Taught2")},
                 {"SchCd", "Ac_Year", "SlNo"}});
  // The district's population aged 6 to 10 in a year.
  out.push_back({"VELKA_POPULATION",
                 V,
                 {code("DistCd", 4, true), text("Ac_Year", 7, true), integer("TOT_610B"),
                  integer("TOT_610G")},
                 {"DistCd", "Ac_Year"}});
  // Population by block, village and habitation code (CodeId 1, 2, 3), in
  // the layout of VELKA_POPULATION_All, which the transfer window creates.
  {
    std::vector<Column> cols{text("BVHCode", 11, true), text("Ac_Year", 7, true),
                             numeric("CodeId", 1)};
    for (const QString& c : populationCounts() + minorityCounts())
      cols.push_back(numeric(c, 9, "0"));
    out.push_back({"VELKA_POPULATION_BVH", V, cols, {"BVHCode", "Ac_Year", "CodeId"}});
  }
  out.push_back({"VELKA_PopDropByAge",
                 V,
                 std::vector<Column>{text("BVHCode", 11, true), text("Ac_Year", 7, true),
                                     numeric("CodeId", 1)} +
                     namedCells(popDropCells(), integer("")),
                 {"BVHCode", "Ac_Year", "CodeId"}});
  // New admissions by class and sex; classes 9 to 12 complete the row that
  // classes 1 to 8 wrote.
  out.push_back({"VELKA_NEWADD",
                 V,
                 std::vector<Column>{code("SchCd", 11, true), text("Ac_Year", 7, true)} +
                     cells("C%1_B", 1, 12, integer("")) + cells("C%1_G", 1, 12, integer("")),
                 {"SchCd", "Ac_Year"}});
  // Dropout and never-enrolled children of a village.
  for (const char* name : {"VELKA_DROPOUT", "VELKA_NVRENROLLED"})
    out.push_back(
        {name,
         V,
         {code("VilCd", 9, true), text("Ac_Year", 7, true), integer("Tot610B"), integer("Tot610G"),
          integer("Tot1113B"), integer("Tot1113G"), integer("Min610B"), integer("Min610G"),
          integer("Min1113B"), integer("Min1113G")},
         {"VilCd", "Ac_Year"}});
  out.push_back(
      {"VELKA_VARSETTINGS",
       V,
       {code("DistCd", 4, true), text("Ac_Year", 7, true), integer("VarId"), text("VarName", 50)},
       {"DistCd", "Ac_Year", "VarId"}});

  // The older-format enrolment group, one row per school and year; the
  // classes 9 to 12 of the newer data format complete the row.
  const std::vector<Column> school{code("SchCd", 11, true), text("Ac_Year", 7, true)};
  out.push_back({"VELKA_ENROLMENT",
                 V,
                 school + cells("C%1_SEC", 1, 12, integer("")) +
                     namedCells(enrolmentCells(1, 12, "_"), integer("")),
                 {"SchCd", "Ac_Year"}});
  out.push_back(
      {"VELKA_TOTENROLMENT",
       V,
       school + cells("C%1_TOTB", 1, 8, integer("")) + cells("C%1_TOTG", 1, 8, integer("")),
       {"SchCd", "Ac_Year"}});
  out.push_back({"VELKA_EXAMRESULT",
                 V,
                 school + namedCells(examCells({5, 8, 10, 12}, "_"), integer("")),
                 {"SchCd", "Ac_Year"}});
  // Pupils by class and age; classes 9 to 12 complete the row.
  out.push_back({"VELKA_ENROLAGE",
                 V,
                 school + namedCells(ageCells(1, 5) + ageCells(9, 12), integer("")),
                 {"SchCd", "Ac_Year"}});
  out.push_back({"VELKA_REPEATERS",
                 V,
                 school + namedCells(repeaterCells(1, 8, "_") + repeaterCells(9, 12, "_"),
                                     integer("")),
                 {"SchCd", "Ac_Year"}});
  // Incentives of the primary and the upper-primary level: beneficiaries
  // by kind, group and sex, then by kind and sex in classes 9 to 12; the
  // aggregates are the school's beneficiaries by kind and sex.
  for (const char* name : {"VELKA_PINCENTIVES", "VELKA_UINCENTIVES"})
    out.push_back({name,
                   V,
                   school + namedCells(incentiveCells("", "_") + incentiveTotals("", "912", "_"),
                                       integer("")),
                   {"SchCd", "Ac_Year"}});
  for (const char* name : {"VELKA_TOTPINCENTIVES", "VELKA_TOTUINCENTIVES"})
    out.push_back({name,
                   V,
                   school + namedCells(incentiveTotals("", "", "_"), integer("")),
                   {"SchCd", "Ac_Year"}});
  // Enrolment by medium of instruction: one row per school, year and
  // medium slot (1 to 4 the school's media MedInstr1 to MedInstr4, 5 to 7
  // the others), with the medium's code; classes 9 to 12 complete the row.
  out.push_back({"VELKA_ENRMEDINSTR",
                 V,
                 school + std::vector<Column>{Column{"MedSlot", Type::Numeric, 1, true, {}}, integer("MedInstr")} +
                     namedCells(mediumCells(1, 8, "_") + mediumCells(9, 12, "_"), integer("")),
                 {"SchCd", "Ac_Year", "MedSlot"}});
  // Children with disabilities by kind and sex, classes 1 to 8 and 9 to
  // 12; the aggregates are the school's boys and girls with a disability.
  out.push_back({"VELKA_DISABILITY",
                 V,
                 school + namedCells(disabilityCells("", "_") + disabilityCells("912", "_"),
                                     integer("")),
                 {"SchCd", "Ac_Year"}});
  out.push_back({"VELKA_TOTDISABILITY",
                 V,
                 school + std::vector<Column>{integer("TOT_B"), integer("TOT_G")},
                 {"SchCd", "Ac_Year"}});

  // Village data of a year; the village master is the parent of the other
  // four, and its CHECKBIT 0 marks a village still to compile.
  const std::vector<Column> village{code("VILCD", 9, true), text("AC_YEAR", 7, true)};
  out.push_back({"VELKA_VILMASTER",
                 V,
                 village + std::vector<Column>{integer("HABITATION"), integer("HAB_PR"),
                                               integer("HAB_UPR"), integer("CHECKBIT", "0")},
                 {"VILCD", "AC_YEAR"}});
  out.push_back({"VELKA_VILHHLD",
                 V,
                 village + namedCells(householdCells(), integer("")),
                 {"VILCD", "AC_YEAR"}});
  out.push_back({"VELKA_VILINST",
                 V,
                 village + namedCells(institutionCells(), integer("")),
                 {"VILCD", "AC_YEAR"}});
  for (const auto& [name, type] :
       {std::pair{"VELKA_VILPPF", "FACIL_TYPE"}, {"VELKA_VILNFE", "NATURE"}})
    out.push_back({name,
                   V,
                   village + std::vector<Column>{integer("SlNo"), integer(type)} +
                       namedCells(facilityCells(), integer("")),
                   {"VILCD", "AC_YEAR", "SlNo"}});

  // Report tables the compilation builds. Counts start at 0: the builders
  // add to them, and a count no statement writes reads 0, never null.
  const Column count = integer("", "0");
  // Block work table: reports 6 (schools by enrolment, the base rows), 7, 8
  // and 9, one row per block, year, report, management, category and area.
  out.push_back({"VELKA_R_SCH_ENR_WRK", V,
                 std::vector<Column>{text("AC_YEAR", 7, true), text("BLKCD", 6, true),
                                     text("BLKNAME", 35), text("DISTNAME", 35), integer("REPID")} +
                     cells("DAY%1", 1, 8, count) +
                     std::vector<Column>{integer("RUR"), integer("MGT"), integer("CAT"),
                                         integer("CHECKBIT", "0")},
                 {"BLKCD", "AC_YEAR", "REPID", "MGT", "CAT", "RUR"},
                 // Every row is counted into, then marked compiled.
                 50});
  // District distributions: schools by class rooms (1) and by teachers (2).
  out.push_back({"VELKA_R_SCH_CAT_MGT_RUR", V,
                 std::vector<Column>{text("AC_YEAR", 7, true), text("DISTCD", 4, true),
                                     text("DISTNAME", 35), integer("REPID"), integer("SEQID")} +
                     cells("DAY%1", 1, 8, count) +
                     std::vector<Column>{integer("RUR"), integer("MGT"), integer("CAT")},
                 {"DISTCD", "AC_YEAR", "REPID", "MGT", "RUR", "SEQID"}});
  out.push_back({"VELKA_R_SELINDICATOR", V,
                 std::vector<Column>{text("DISTCD", 4, true), text("Ac_Year", 7, true),
                                     integer("Cat"), integer("mgt"), integer("rururb")} +
                     namedCells({"TotSch", "TOTWDAYS", "TotClass", "CLSMAJREP", "SchL10Yr",
                                 "SchNInspect", "TotTch", "Sch1Tch", "TOTPOP", "TotEnr", "TotENR15",
                                 "TotSEC", "TotEnr_age610", "TotRepPri", "TotRepUPri"},
                                count),
                 {"DISTCD", "Ac_Year", "Cat", "mgt", "rururb"}});
  {
    QStringList counts{"crc", "village", "rurschool", "urbschool", "nr_rururb", "govtschool",
                       "pvtschool", "nr_mgt", "resischool", "shftschool", "ppsch", "pr_schools",
                       "upr_schools", "pr_students", "upr_students", "pr_teachers", "upr_teachers",
                       "pr_sections", "upr_sections", "nr_tch"};
    for (int m = 1; m <= 6; ++m) counts << QString("mgt%1_enrb").arg(m) << QString("mgt%1_enrg").arg(m);
    out.push_back({"VELKA_R_STAGG", V,
                   std::vector<Column>{text("BLKCD", 6, true), text("Ac_Year", 7, true),
                                       text("BLKNAME", 35), text("distname", 35), integer("brc")} +
                       namedCells(counts, count),
                   {"BLKCD", "Ac_Year"}});
  }
  {
    QStringList counts;
    for (const char* sex : {"M", "F"})
      for (int c : {1, 2, 3, 4, 5, 9}) counts << QString("Cat%1%2").arg(c).arg(sex);
    counts << "Sex9";
    out.push_back({"VELKA_R_TCHPROF", V,
                   std::vector<Column>{text("BlkCd", 6, true), text("Ac_Year", 7, true),
                                       integer("Mgt"), integer("rururb"), integer("GrpId"),
                                       integer("SeqId")} +
                       namedCells(counts, count) + std::vector<Column>{text("DISTCD", 4)},
                   {"BlkCd", "Ac_Year", "Mgt", "rururb", "GrpId", "SeqId"}});
  }
  {
    QStringList counts{"VILLAGE", "HABITAT", "HAB_PR", "HAB_UPR"};
    for (const auto& [group, source] : summaryInstitutionGroups())
      counts << group + "_REC" << group + "_UNREC";
    for (const QString& group : summaryCentreGroups())
      counts << group << group + "_ENR_B" << group + "_ENR_G" << group + "_TCH_M"
             << group + "_TCH_F";
    for (const auto& [target, source] : summaryHouseholdCells()) counts << target;
    out.push_back({"VELKA_R_VILSUMMARY", V,
                   std::vector<Column>{text("AC_YEAR", 7, true), text("BLKCD", 6, true)} +
                       namedCells(counts, count) + std::vector<Column>{integer("CHECKBIT", "0")},
                   {"AC_YEAR", "BLKCD"}});
  }

  // The state's master code lists, one row per code; PreDefined is 1 on a
  // code the state added or saved by hand.
  for (const MasterList& list : masterLists())
    out.push_back({list.velka, V, masterListColumns(list.id), {list.id}});
}

}  // namespace velka::schema
