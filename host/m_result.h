#pragma once
// m_result: the host's output menu of the report windows. Its items trigger
// the window's user events (print, preview, sort, filter, save as, save as
// report file) or act on its report control dw_1 (zoom, opening a report
// file); the check marks of m_printpreview and of the zoom items are kept
// in step with the report each time a list opens. Zoom is offered while
// the report is previewed.

namespace rt {
class Menu;
class Window;
}  // namespace rt

namespace host {

rt::Menu* m_result(rt::Window* parent);
// m_resultdbinfo: the same output items for the stored-query grid (opening
// a report file is m_loadreport, save as is m_export), with sort and filter
// in its rows list m_rows; print, preview, zoom, the saves and the rows
// list start disabled, for the window to enable once it has rows.
rt::Menu* m_resultdbinfo(rt::Window* parent);
// Registers m_result and m_resultdbinfo with the application by name.
void registerMenus();

}  // namespace host
