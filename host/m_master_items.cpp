/*
 * Turns each list of the master catalogue into two DataWindow objects and builds the menu for the
 * windows that edit them. listObject() takes the key column from the list and the object and table
 * names from the side, so the VELKA and TAVO objects share one layout. The menu does no editing
 * itself: its scripts pass an event name to the parent window, which does the work.
 */
#include "host/m_master_items.h"

#include "runtime/app.h"
#include "runtime/datawindow/definition.h"
#include "runtime/menu.h"
#include "runtime/window.h"
#include "shared/master_catalogue.h"

namespace host {
namespace {

using rt::dw::ColumnType;
using rt::dw::Definition;
using rt::dw::Protect;

Definition listObject(const velka::MasterListDef& list, const velka::MasterSide& side) {
  // The key column's name differs from list to list and serves as selected column, sort order and
  // update key; the other three column names are common to the lists.
  const QString key = list.key;
  // The names in the Select are written out while the columns below use shared constants, so a
  // change to one has to be made in the other.
  return {.name = side.object,
          .select = "Select " + key + ", Item_Name, Sub_Category, PreDefined From " + side.table +
                    " Order By " + key,
          .columns = {{.name = key, .header = "Code", .width = 300, .type = ColumnType::Number,
                       .tabOrder = 10, .protect = Protect::Retrieved},
                      {.name = velka::kItemNameColumn, .header = "Name", .width = 1500, .limit = 50,
                       .tabOrder = 20},
                      {.name = velka::kSubCategoryColumn, .header = "Sub-Category of", .width = 500,
                       .type = ColumnType::Number, .tabOrder = 30},
                      {.name = velka::kPreDefinedColumn, .header = "Predefined", .width = 350,
                       .type = ColumnType::Number}},
          .updateTable = side.table,
          .keyColumns = {key}};
}

// Makes a script that raises the event on the menu's window, or does nothing when there is none.
// It holds the pointer only, so the event name has to be a literal or last as long.
std::function<void(rt::Menu&)> trigger(const char* event) {
  return [event](rt::Menu& m) {
    if (m.parentWindow()) m.parentWindow()->triggerEvent(event);
  };
}

rt::Menu* m_master_items(rt::Window* parent) {
  std::vector<rt::MenuItemDef> items = {
      {"m_rows", "", "&Rows", "", 0, {}},
      {"m_add", "m_rows", "&Add\tCtrl+N", "Adds a new item with the next free code", 334,
       trigger("ue_add")},
      {"m_delete", "m_rows", "&Delete", "Deletes the current item", 0, trigger("ue_del")},
      {"m_modify", "m_rows", "&Modify", "Puts the cursor into the list", 0, trigger("ue_codegen")},
      {"m_save", "m_rows", "&Save\tCtrl+S", "Saves the changes of the list", 339,
       trigger("ue_save")},
      {"m_sort", "m_rows", "S&ort", "", 0, {}},
      {"m_filter", "m_rows", "&Filter", "", 0, {}},
      {"m_print", "m_rows", "&Print...\tCtrl+P", "Prints the list", 336, trigger("ue_print")},
      {"m_window", "", "&Window", "", 0, {}},
      {"m_close", "m_window", "&Close", "Closes the window", 0,
       [](rt::Menu& m) {
         if (m.parentWindow()) m.parentWindow()->requestClose();
       }},
  };
  return new rt::Menu("m_master_items", items, parent);
}

}  // namespace

void registerMasterItems() {
  // A list added to the catalogue gets both of its objects here without further code.
  for (const velka::MasterListDef& list : velka::masterCatalogue()) {
    rt::dw::registerObject(listObject(list, list.velka));
    rt::dw::registerObject(listObject(list, list.tavo));
  }
  rt::app().registerMenu("m_master_items", m_master_items);
}

}  // namespace host
