// The DataWindow objects of the district list window, as data.
#include "import/w_add_district.h"

#include "runtime/datawindow/definition.h"

namespace dataload {

using rt::dw::ColumnType;
using rt::dw::Definition;
using rt::dw::EditStyle;
using rt::dw::Protect;

namespace {

const std::vector<Definition>& objects() {
  static const std::vector<Definition> all = {
      // The state's districts: the rows whose code begins with the state
      // code. A district's code identifies it and is typed only on a new
      // row; the name and the group are open on every row.
      {.name = "dw_distlist",
       .select = "Select DistCd, DistName, Phase From VELKA_DISTLIST "
                 "Where Substr(DistCd, 1, 2) = Trim(?)",
       .arguments = 1,
       .columns = {{.name = "distcd", .header = "District code", .width = 400, .limit = 4,
                    .tabOrder = 30, .protect = Protect::Retrieved},
                   {.name = "distname", .header = "District name", .width = 1050, .limit = 35,
                    .tabOrder = 10},
                   {.name = "phase", .header = "Group", .width = 350, .type = ColumnType::Number,
                    .limit = 1, .edit = EditStyle::DropDownList, .child = "dw_phaseonly",
                    .tabOrder = 20}},
       .updateTable = "VELKA_DISTLIST",
       .keyColumns = {"DistCd"}},
      // The district groups.
      {.name = "dw_phase",
       .select = "Select Phase, description From VELKA_DISTPHASE",
       .columns = {{.name = "phase", .header = "Group", .width = 350, .type = ColumnType::Number,
                    .limit = 1, .tabOrder = 10},
                   {.name = "description", .header = "Desription", .width = 1400, .limit = 50,
                    .tabOrder = 20}},
       .updateTable = "VELKA_DISTPHASE",
       .keyColumns = {"Phase"}},
      // The drop-down list of groups: the group is both the value stored
      // and the value shown.
      {.name = "dw_phaseonly",
       .select = "Select Phase From VELKA_DISTPHASE",
       .columns = {{.name = "phase", .type = ColumnType::Number, .updatable = false}}},
  };
  return all;
}

}  // namespace

void registerDistrictObjects() {
  for (const Definition& d : objects()) rt::dw::registerObject(d);
}

}  // namespace dataload
