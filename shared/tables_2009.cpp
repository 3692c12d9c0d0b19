// The school tables of the 2009 data format: each source table of a
// district and the VELKA table its pipeline fills. Both have the same
// columns after the school and the year; the VELKA table's school code is
// the district code followed by the source's.
#include "shared/schema.h"

namespace velka::schema {

namespace {

// One 2009-format table: its source and destination names, the columns that
// tell a school's rows apart (after the school and the year) and the cells.
struct Pair {
  const char* tavo;
  const char* velka;
  std::vector<Column> rows;
  std::vector<Column> cells;
};

const std::vector<Pair>& pairs() {
  const Column n = integer("");
  static const std::vector<Pair> all = {
      // Mid-day meals: days served, pupils fed, whether the school has a
      // kitchen.
      {"Tavo2K_MDM", "VELKA_MDM", {}, namedCells({"MealDays", "MealPupils", "Kitchen"}, n)},
      // Enrolment by caste group (CasteId 1 to 4: the groups G, C, T and O of
      // the older format), classes 1 to 12, boys and girls.
      {"Tavo2K_Enrolment09",
       "VELKA_ENROLMENT09",
       {numeric("CasteId", 1)},
       namedCells(classCells(1, 12), n)},
      // Enrolment by age (one row per caste group and age; CasteId 0 holds the
      // school's whole enrolment of that age).
      {"Tavo2K_EnrAgeByCaste",
       "VELKA_ENRAGEBYCASTE",
       {numeric("CasteId", 1), integer("Age")},
       namedCells(classCells(1, 12), n)},
      // Average attendance by class.
      {"Tavo2K_Attendance09",
       "VELKA_ATTENDANCE09",
       {integer("ClassId")},
       namedCells({"AttB", "AttG"}, n)},
      // Children with special needs by kind of disability (DisabilityId 1 to
      // 6: visual, hearing, speech, locomotor, mental, other).
      {"Tavo2K_Disability09",
       "VELKA_DISABILITY09",
       {integer("DisabilityId")},
       namedCells(classCells(1, 12), n)},
      // Incentives by kind (IncentiveId 1 to 4: free text books, uniforms,
      // attendance scholarships, others) and caste group: the beneficiaries
      // of the primary and of the upper-primary level, boys and girls, and
      // those of each level's classes 9 to 12.
      {"Tavo2K_Incentives09",
       "VELKA_INCENTIVES09",
       {integer("IncentiveId"), numeric("CasteId", 1)},
       namedCells({"PrB", "PrG", "UprB", "UprG", "Pr912B", "Pr912G", "Upr912B", "Upr912G"}, n)},
      // Examination results of the terminal classes by caste group.
      {"Tavo2K_Examination09",
       "VELKA_EXAMINATION09",
       {numeric("CasteId", 1)},
       namedCells(examCells({5, 8, 10, 12}, ""), n)},
      {"Tavo2K_Repeaters",
       "VELKA_REPEATERS09",
       {numeric("CasteId", 1)},
       namedCells(classCells(1, 12), n)},
      // Enrolment by medium of instruction (an id of the media list).
      {"Tavo2K_EnrMedInstr",
       "VELKA_ENRMEDINSTR09",
       {integer("MedInstr")},
       namedCells(classCells(1, 12), n)},
      // Values of the state's supplementary variables, on the survey form and
      // on a page of their own.
      {"Tavo2K_SuppVar", "VELKA_SUPPVAR", {integer("VarId")}, {text("VarValue", 50)}},
      {"Tavo2K_SuppVarEntry", "VELKA_SUPPVARENTRY", {integer("EntityId")}, {text("ItemValue", 50)}},
      // Facilities for children with special needs.
      {"Tavo2K_CWSNFacility", "VELKA_CWSNFACILITY", {}, namedCells({"Ramp", "Toilet", "Aids"}, n)},
      // The school committee and special training of the right to education.
      {"Tavo2K_RTEInfo",
       "VELKA_RTEINFO",
       {},
       namedCells({"SmcYN", "SmcMeetings", "SpecialTraining"}, n)},
      // New admissions to class 1 by age.
      {"Tavo2K_NewAdmGrd1", "VELKA_NEWADMGRD1", {integer("Age")}, namedCells({"AdmB", "AdmG"}, n)},
      // Text books, teaching aids and sports items received (ItemId 1, 2, 3).
      {"Tavo2K_TxtBkTleSports", "VELKA_TXTBKTLESPORTS", {integer("ItemId")}, {integer("Received")}},
  };
  return all;
}

}  // namespace

QStringList classCells(int from, int to) {
  QStringList out;
  for (int c = from; c <= to; ++c)
    for (const char* sex : {"B", "G"}) out << QString("C%1%2").arg(c).arg(sex);
  return out;
}

void addYearFormatTables(std::vector<Table>& out) {
  for (const Pair& p : pairs()) {
    QStringList key{"SchCode", "Ac_Year"};
    for (const Column& c : p.rows) key << c.name;
    out.push_back(
        {p.tavo, Db::Tavo,
         std::vector<Column>{text("SchCode", 7, true), text("Ac_Year", 7, true)} + p.rows + p.cells,
         key});
    key[0] = "SchCd";
    out.push_back(
        {p.velka, Db::Velka,
         std::vector<Column>{text("SchCd", 11, true), text("Ac_Year", 7, true)} + p.rows + p.cells,
         key});
  }

  // The supplementary variables' entity tables and entities: the district's
  // own lists, of every year in the source; VELKA keeps them by district
  // and by the year of the transfer that brought them.
  out.push_back({"Tavo2K_EntityTableMaster",
                 Db::Tavo,
                 {integer("TableId"), text("TableName", 50)},
                 {"TableId"}});
  out.push_back({"Tavo2K_EntityMaster",
                 Db::Tavo,
                 {integer("EntityId"), integer("TableId"), text("EntityName", 50)},
                 {"EntityId"}});
  out.push_back({"VELKA_ENTITYTABLEMASTER",
                 Db::Velka,
                 {text("DistCd", 4, true), text("Ac_Year", 7, true), integer("TableId"),
                  text("TableName", 50)},
                 {"DistCd", "Ac_Year", "TableId"}});
  out.push_back({"VELKA_ENTITYMASTER",
                 Db::Velka,
                 {text("DistCd", 4, true), text("Ac_Year", 7, true), integer("EntityId"),
                  integer("TableId"), text("EntityName", 50)},
                 {"DistCd", "Ac_Year", "EntityId"}});

  // The school master of the year as the 2009 format keeps it, and its
  // building and equipment: both from the source's school master.
  const std::vector<Column> school{text("SchCd", 11, true), text("Ac_Year", 7, true)};
  out.push_back(
      {"VELKA_MASTER09",
       Db::Velka,
       school + std::vector<Column>{text("SchName", 35), integer("SchCat"), integer("SchMgt"),
                                    integer("RurUrb"), integer("SchType"), integer("WorkDays")},
       {"SchCd", "Ac_Year"}});
  out.push_back(
      {"VELKA_BLDEQP09",
       Db::Velka,
       school + std::vector<Column>{integer("ClRooms"), integer("ClMajor"), integer("BldStatus"),
                                    integer("BndryWall"), integer("Water")},
       {"SchCd", "Ac_Year"}});
}

}  // namespace velka::schema
