#pragma once
// The editable DataWindow control: a grid bound to a DataWindow object
// (definition.h) and a transaction. It retrieves the object's rows with
// arguments, lets the operator change the cells the object opens to him,
// keeps the status of every row and column (buffer.h) and writes the
// changes back by the object's key.
//
// Row and column numbers start at 1. A column is named by its object name
// (without regard to case) or by its number.
//
// The operator's entry of a cell runs, in this order: the value is read
// by the column's type (a number column refuses text that is not a number;
// a drop-down column refuses a value its list does not hold; an edit
// column refuses more characters than its limit), the item-changed event
// (0 accept, 1 reject, 2 reject without an error), and, when the value was
// refused, the item-error event (0 reject with a message box, 1 reject
// silently, 2 accept after all, 3 reject silently). An accepted value is
// set into the buffer. setItem() is the script's own assignment: it runs
// no event and no check.

#include <functional>
#include <vector>

#include <QTableWidget>

#include "runtime/controls.h"
#include "runtime/datawindow/buffer.h"
#include "runtime/datawindow/definition.h"
#include "runtime/db/transaction.h"

namespace rt::dw {

class DataWindow : public QTableWidget {
  Q_OBJECT
 public:
  DataWindow(Window* win, const char* name, const Rect& r);
  void setFocus() { focus(this); }

  // Assigns the DataWindow object of that name: the grid is emptied and
  // shows its columns. An empty name clears the grid (no object). 1, or -1
  // for a name no object is registered under (grid unchanged).
  int setDataObject(const QString& name);
  // The object's name as assigned, empty for none.
  QString dataObject() const { return def_ ? def_->name : QString(); }
  const Definition* definition() const { return def_; }

  // Binds the grid to a transaction (not owned; must outlive the grid's
  // use of it).
  void setTransObject(db::Transaction* t) { trans_ = t; }

  // Replaces the rows by the object's rows for `arguments`, fills every
  // drop-down list from its child object, and runs the retrieve-end event.
  // Returns the rows read, or -1 (no object, no transaction, a count of
  // arguments unlike the object's, or the database's error; the last two
  // are held by the transaction, and the grid keeps its rows only in the
  // first three cases).
  int retrieve(const std::vector<db::Value>& arguments = {});

  int rowCount() const { return buffer_.rowCount(); }
  int deletedCount() const { return buffer_.deletedCount(); }
  int modifiedCount() const { return buffer_.modifiedCount(); }
  // Inserts an empty row before `before` (0: at the end); its number.
  int insertRow(int before);
  // 1, or -1 for a row that does not exist.
  int deleteRow(int row);
  // Drops the row from the grid and from what Update writes (the database
  // keeps it). 1, or -1 for a row that does not exist.
  int rowsDiscard(int row);

  db::Value getItem(int row, int column) const;
  db::Value getItem(int row, const QString& column) const;
  // The cell as text ("" for NULL).
  QString getItemString(int row, const QString& column) const;
  // The value read from the database (or last written), before the edits
  // since; NULL for an inserted row.
  db::Value getItemOriginal(int row, int column) const { return buffer_.originalItem(row, column); }
  int setItem(int row, int column, const db::Value& v);
  int setItem(int row, const QString& column, const db::Value& v);
  // column 0: the row's status.
  Status getItemStatus(int row, int column) const { return buffer_.status(row, column); }
  Status getItemStatus(int row, const QString& column) const;

  // The current row and column (0 when none). setRow/setColumn return 1,
  // or -1 out of range; scrollToRow also makes the row current.
  int getRow() const { return row_; }
  int getColumn() const { return column_; }
  QString getColumnName() const;
  int setRow(int row);
  int setColumn(int column);
  int setColumn(const QString& column);
  int scrollToRow(int row);
  // Shows a mark beside the current row.
  void setRowFocusIndicator(bool on);

  // A display-only grid lets the operator change no cell; scripts still
  // set values.
  void setDisplayOnly(bool on) { displayOnly_ = on; }
  bool isDisplayOnly() const { return displayOnly_; }
  // Whether the operator may change the cell (in the tab order, and open
  // on that row by its protect rule).
  bool isEditable(int row, int column) const;
  // The values and texts of a drop-down column's list (empty otherwise).
  QStringList listValues(int column) const;
  QStringList listTexts(int column) const;

  // Takes over the value being edited in the current cell, as the operator
  // leaving the cell would: 1 accepted (or nothing being edited), -1
  // refused (the editor stays on the cell).
  int acceptText();
  // As the operator would: makes the cell current and enters `text` (a
  // drop-down column takes the text shown or the value). The outcome as for
  // acceptText; -1 as well for a cell the operator cannot change.
  int enterText(int row, const QString& column, const QString& text);

  // Writes the changes through the bound transaction (Buffer::update),
  // after taking over the value being edited. 1 written; -1 refused, with
  // the refused rows in rowErrors() and the database-error event run for
  // each. Never commits or rolls back.
  int update(bool resetFlags = true);
  const std::vector<RowError>& rowErrors() const { return errors_; }
  void resetUpdate() { buffer_.resetUpdate(); refresh(); }
  // A save as one unit of work: update(false), then the transaction's
  // commit, and only then the rows' flags cleared. On failure everything is
  // rolled back and the rows keep their flags, so the next save writes them
  // again. 1 saved; -1 with *why (when given) holding the reason: a line per
  // refused row ("Row n : text", "Deleted row : text") or the commit's error.
  int updateAndCommit(QString* why = nullptr);

  // Events.
  void onRetrieveEnd(std::function<void(int rows)> h) { retrieveEnd_ = std::move(h); }
  void onItemChanged(std::function<int(int row, int column, const QString& data)> h) {
    itemChanged_ = std::move(h);
  }
  void onItemError(std::function<int(int row, int column, const QString& data)> h) {
    itemError_ = std::move(h);
  }
  void onDbError(std::function<void(const RowError&)> h) { dbError_ = std::move(h); }

  // Used by the grid's cell editors.
  int commitEdit(int row, int column, const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  friend class CellDelegate;
  int columnNumber(const QString& name) const;
  // The value `text` stands for in `column`; false (with the reason) when
  // the column refuses it.
  bool parse(int column, const QString& text, db::Value& v, QString& why) const;
  QString display(int column, const db::Value& v) const;
  void fillLists();
  void refresh();
  void refreshRow(int row);
  void showCurrent();
  // The next column after `column` in tab order that is editable on `row`.
  int nextTabColumn(int row, int column) const;

  const Definition* def_ = nullptr;
  db::Transaction* trans_ = nullptr;
  Buffer buffer_;
  struct List {
    QStringList values, texts;
  };
  std::vector<List> lists_;
  std::vector<RowError> errors_;
  int row_ = 0, column_ = 0;
  bool indicator_ = false;
  bool displayOnly_ = false;
  bool refreshing_ = false;
  QWidget* editor_ = nullptr;
  bool editRefused_ = false;
  std::function<void(int)> retrieveEnd_;
  std::function<int(int, int, const QString&)> itemChanged_, itemError_;
  std::function<void(const RowError&)> dbError_;
};

}  // namespace rt::dw
