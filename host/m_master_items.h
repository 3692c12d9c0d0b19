#pragma once
// The host's objects of the master-item windows: the menu m_master_items
// and the 26 list DataWindow objects (a VELKA and a TAVO object per list of
// the master catalogue).
//
// m_master_items: the submenu m_rows with m_add, m_delete, m_modify,
// m_save, m_sort, m_filter and m_print, which trigger the window's ue_add,
// ue_del, ue_codegen, ue_save and ue_print (sort and filter have no script
// of their own); and m_window with m_close, the operator's close (the
// window's close question first).
//
// A list object reads the list in code order: the code (a number, typed
// only on a new row), Item_Name, Sub_Category and PreDefined (set by the
// window, not typed), and writes the list table by its code.

namespace host {

void registerMasterItems();

}  // namespace host
