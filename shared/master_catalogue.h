#pragma once
// The thirteen master code lists, one row each, named by their item code.
// Both master-item windows, the host's list objects and its menu work from
// this table: a window is told the side (VELKA or TAVO) and reads the
// tables, columns and rules of that side here.
//
// A list table has the layout of schema::masterListColumns: the code (the
// key column), Item_Name, Sub_Category and PreDefined, on both sides.

#include <vector>

#include <QString>

namespace velka {

// A school-data column that holds a list's codes: a row whose column holds
// a code is a use of it, and deleting the code writes detachValue there.
struct CodeColumn {
  const char* column;
  int detachValue;
};

// Where one side's school data uses a list's codes.
struct CodeUse {
  const char* table = nullptr;  // null: the list is used by no school data
  const char* schoolColumn = nullptr;  // counted (SchCd, SchCode)
  std::vector<CodeColumn> columns = {};
};

struct MasterSide {
  const char* table;   // the list table (as schema::masterLists names it)
  const char* object;  // the list's DataWindow object
  CodeUse use;
};

struct MasterListDef {
  int itemCode;
  const char* ddlbText;  // "11 - School Category"
  const char* title;     // " [ School Category ]" (begins with a blank)
  const char* key;       // the code column, the same on both sides
  // Codes left out when the highest code is sought, and never proposed.
  std::vector<int> reserved;
  // Codes never proposed although they are ordinary codes of the list
  // (9 in the lists that reserve 98 and 99 for "not applicable"/"not given",
  // except Medium of Instruction, where 9 is a medium).
  std::vector<int> skipped;
  int highestCode;  // a proposal above it is refused; 0 for no limit
  MasterSide velka;
  MasterSide tavo;
};

enum class MasterSideKind { Velka, Tavo };

// The lists in the catalogue's order (11, 12, 13, 14, 21, 22, 23, 31, 32,
// 331, 332, 34, 35).
const std::vector<MasterListDef>& masterCatalogue();
// The list of that item code, or null for any other number.
const MasterListDef* masterList(int itemCode);
const MasterSide& sideOf(const MasterListDef& list, MasterSideKind side);

// Names of the list's DataWindow object columns.
inline constexpr const char* kItemNameColumn = "Item_Name";
inline constexpr const char* kSubCategoryColumn = "Sub_Category";
inline constexpr const char* kPreDefinedColumn = "PreDefined";

}  // namespace velka
