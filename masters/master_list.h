#pragma once
// The frame both master-item windows share: one master code list of the
// catalogue (shared/master_catalogue.h) in the list control dw_initial, on
// one side (VELKA through tran_orcl, TAVO through tran_sorcl), with the
// host's menu m_master_items. w_masteritems and w_masteritems_tavo are this
// frame with their own controls and their own choice of list.
//
// Every write is one unit of work on the side's transaction, committed when
// it succeeded and rolled back, with the database's reason shown, when any
// statement of it failed:
//   Save    the list's new, changed and deleted rows. The row the window
//           appends for a new code is left out until the operator has
//           entered something in it; every row written must have its code,
//           name and "Sub-Category of", and no two rows may share a code.
//   Delete  the list row, and first, when school data uses the code, the
//           detach of the detach year's schools (their column goes back to
//           the list's "not recorded" code). A failed count, detach, delete
//           or commit leaves everything as it was, the row included.
//
// The next code is one more than the highest code stored, in the list or
// still carried by the side's school data of any year (reserved codes left
// out), stepping over every code the list reserves.
//
// The TAVO side works on the source connection that was current when the
// window opened, which the window keeps for as long as it is open: another
// district signed on elsewhere meanwhile is not this window's. When that
// connection has gone, every write says so and writes nothing.

#include <map>
#include <memory>
#include <optional>

#include <QMdiArea>
#include <QStatusBar>

#include "runtime/controls.h"
#include "runtime/datawindow/datawindow.h"
#include "runtime/menu.h"
#include "runtime/window.h"
#include "shared/master_catalogue.h"

namespace mastercodes {

// The next free code of `list` on `side` given the highest code among the
// window's rows (0 when none): nullopt with `error` when the database
// refused the query, or with `error` empty when the list has no free code
// left.
std::optional<long long> nextCode(rt::db::Transaction& t, const velka::MasterListDef& list,
                                  velka::MasterSideKind side, long long highestShown,
                                  QString& error);

// Whether `year` is an academic year as the school data stores it
// ("2008-09": the second year follows the first).
bool isAcademicYear(const QString& year);

class MasterListWindow : public rt::Window {
  Q_OBJECT
 public:
  enum class SaveOutcome { Saved, Declined, Refused };

  rt::dw::DataWindow* dw_initial = nullptr;
  rt::CommandButton* cb_save = nullptr;
  rt::StaticText* st_reccnt = nullptr;
  QMdiArea* mdi_1 = nullptr;
  QStatusBar* statusLine = nullptr;

  bool data_modified = false;
  // The number the opener passed (the Message object's), kept at each
  // set-up of the list.
  int iopt_no = 0;
  // The detach year of the last delete that detached schools.
  QString gyear;

  rt::Menu* menu() const { return menu_; }
  velka::MasterSideKind side() const { return side_; }
  // The list on show, or null.
  const velka::MasterListDef* list() const { return velka::masterList(itemCode()); }

  // User events. ue_postopen keeps the opener's number, disables the
  // list's menu items and assigns the list (the window's ue_dwassign).
  void ue_postopen();
  void ue_add();
  SaveOutcome ue_save();
  void ue_del();
  void ue_print();
  void ue_codegen() { dw_initial->setFocus(); }
  void wf_setmenu(int menuon);
  // Detaches the schools of `year` that use `code` (when `year` is given)
  // and deletes the list row of `code`, as one unit of work. 0 done; 1
  // failed (after its message, with everything rolled back).
  int wf_del_item(long long code, const std::optional<QString>& year);

  void cb_save_clicked();

 protected:
  MasterListWindow(const QString& className, velka::MasterSideKind side);
  ~MasterListWindow() override;
  // The item code of the list on show.
  virtual int itemCode() const = 0;
  // The transaction of a side: VELKA's (tran_orcl) or the TAVO source's
  // the window keeps (keepSource()); transaction() is the window's own
  // side's.
  rt::db::Transaction* transactionOf(velka::MasterSideKind side) const;
  rt::db::Transaction* transaction() const { return transactionOf(side_); }
  // Takes a share of the source connection now in tran_sorcl as the
  // window's TAVO side.
  void keepSource();
  // Whether the window's own side is connected, and the reason to show
  // when it is not.
  bool sideConnected() const;
  QString notConnected() const;
  // Takes over the value still being typed into dw_initial; false when the
  // list refuses it (the cell keeps the focus).
  bool takeTypedValue();
  // Before another list is shown: the value being typed is taken over, and
  // changes not saved are saved (Yes), dropped (No) or kept with the list on
  // show (Cancel) as the operator answers the question titled `title`.
  // False keeps the list on show.
  bool leaveList(const QString& title);
  // The frame's menu height in pixels.
  int menuHeight() const { return menu_ ? menu_->sizeHint().height() : 0; }
  // A control's designed place in the client area, below the menu.
  rt::Rect at(int x, int y, int w, int h) const;
  // Whether the list holds changes the operator made and did not save.
  bool hasUnsavedRows() const;
  // Wires the editing events of a list control to the frame.
  void watchList(rt::dw::DataWindow* dw, rt::StaticText* count);
  // Binds dw_initial to the list's object of this side and retrieves it;
  // the retrieve's result.
  int assignList(rt::dw::DataWindow* dw, velka::MasterSideKind side);
  // Forgets the rows the window appended (a new list is on show).
  void forgetProposals() { proposals_.clear(); }
  bool onCloseQuery() override;
  void onClose() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Appends a row for a new code holding `code` (null for none).
  void appendRow(const rt::db::Value& code);
  // The rows the window appended that the operator has not touched.
  std::vector<int> untouchedRows() const;
  void dropRow(int row);
  // The detach year: the working year when it is one, else the operator's
  // choice among the years of `use`'s table. Null when there is none.
  std::optional<QString> detachYear(const velka::CodeUse& use);
  // Checks the rows to be written; false after saying what is missing.
  bool rowsComplete();
  // Binds no list control to a transaction any more.
  void unbindLists();

  velka::MasterSideKind side_;
  // The window's share of its source connection (TAVO side only).
  std::shared_ptr<rt::db::Transaction> source_;
  rt::Menu* menu_ = nullptr;
  // Rows appended by ue_add, with the code the window proposed.
  std::map<int, rt::db::Value> proposals_;
};

}  // namespace mastercodes
