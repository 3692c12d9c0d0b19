#pragma once
// The DataWindow control of a report: it holds a definition (its DataWindow
// object, chosen by name), the rows retrieved for it and their layout, and
// shows them on the screen: as one continuous sheet, or in print preview as
// pages at a zoom. It prints, saves in every format of export.h and opens a
// report file again.
//
// The screen draws only what is in view: the page model lays out the pages
// shown when they are shown (page_model.h). A retrieve, sort, filter or
// save that takes long shows its progress in a dialog whose Cancel stops
// it (progress.h): the report, or the file saved to, stays as it was.
//
// Operations return as the platform's DataWindow did: 1 done, 0 cancelled by
// the operator, -1 failed (lastError() then says why, where a file was
// involved; a retrieve leaves the reason in its transaction object).

#include <memory>
#include <optional>

#include <QAbstractScrollArea>
#include <QDateTime>

#include "runtime/controls.h"
#include "runtime/db/transaction.h"
#include "runtime/report/definition.h"
#include "runtime/report/export.h"
#include "runtime/report/page_model.h"
#include "runtime/report/rows.h"

namespace rt {

class ReportDataWindow : public QAbstractScrollArea {
  Q_OBJECT
 public:
  ReportDataWindow(QWidget* parent, const char* name, const Rect& r);
  ~ReportDataWindow() override;

  // Takes the registered definition `name` as the DataWindow object: every
  // row is dropped, preview and zoom stay. 1, or -1 when no definition of
  // that name is registered (the control is then empty).
  int setDataObject(const QString& name);
  QString dataObject() const { return def_.name; }
  // The transaction retrieve() reads through; not owned.
  void setTransObject(db::Transaction* t) { tran_ = t; }

  // Replaces the rows with the definition's source run with `args`, in the
  // definition's own sort when it has one.
  // Returns the row count; -1 when the query failed (the transaction's
  // SQLCode, SQLErrText and SQLStatement say why, and no rows are left), or
  // when there is no data object or transaction, or `args` are not as many
  // as the definition's arguments (lastError() says which; nothing is run).
  long retrieve(const std::vector<db::Value>& args = {});
  long rowCount() const { return rows_.count(); }
  // A cell of the rows shown (1-based); null outside them.
  report::Datum item(long row, int column) const;
  // As the report shows it (code table, display format); "" outside.
  QString itemText(long row, int column) const;

  // Changes the report by the platform's property syntax, one or more
  // "name = value" pairs: DataWindow.Print.Preview = Yes|No,
  // DataWindow.Print.Preview.Zoom = <percent>, <item>.Text = '<text>',
  // <item>.Width = <hundredths>, <item>.Visible = 0|1. "" when every pair
  // was applied; else the reason the first one failed (those before it
  // stay applied).
  QString modify(const QString& syntax);
  // The value of DataWindow.Print.Preview ("yes"/"no"),
  // DataWindow.Print.Preview.Zoom, or <item>.Text; "!" for anything else.
  QString describe(const QString& property) const;
  bool isPreview() const { return preview_; }
  int zoom() const { return zoom_; }
  void setRedraw(bool on);

  // The sort and filter in force: a text states it (-1 with lastError()
  // when it cannot be used, and the one in force stays); nullopt asks the
  // operator in the sort or filter dialog (0 when cancelled). A filter the
  // operator writes that does not parse is shown in a message box saying
  // why, and the dialog comes back with it. sort() and filter() apply what
  // is stated, and lay the report out again (0 when the operator cancelled
  // them in their progress: the rows stay as they were).
  int setSort(const std::optional<QString>& order);
  int sort();
  int setFilter(const std::optional<QString>& expression);
  int filter();

  // Prints the pages through the print dialog.
  int print();
  // Save as: the file dialog asks for name and format (a failure is shown
  // in a message box).
  int saveAs();
  // Saves to `path` in format `f`. `headings` puts column headings first in
  // the row formats. A report file holds what the report shows beyond its
  // definition too: the time today() shows and the items Modify changed.
  int saveAs(const QString& path, report::FileFormat f, bool headings = true);
  // Opens a report file: its rows, laid out with the registered definition
  // of the name it carries when that definition has the same columns, else
  // with a plain table of its columns, and changed as the saved report was.
  // The dialog form shows a failure in a message box; on failure the
  // report shown stays as it was.
  int openReportFile();
  int openReportFile(const QString& path);

  const report::Definition& definition() const { return def_; }
  const report::Rows& rows() const { return rows_; }
  // The report laid out in pages (what print, preview and PDF show).
  const report::PageModel& pages();
  // The time today() shows; the time of the last retrieve or open.
  void setNow(const QDateTime& t);
  const QString& lastError() const { return error_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void relayout();
  // Sorts the rows by the sort in force, with its progress, without laying
  // them out; false when cancelled.
  bool sortRows();
  // A column typed by its values (ColumnDef::typedByValues) takes the type
  // the last retrieve found, and its heading and values their alignment.
  void takeTypesOfValues();
  // What a report file of `name` with `columns` is shown with.
  static report::Definition fileDefinition(const QString& name,
                                           const std::vector<report::ColumnDef>& columns);
  const report::PageModel& screen();
  double scale() const;
  void updateScrollBars();
  int fail(const QString& why);

  report::Definition def_;
  report::Rows rows_;
  db::Transaction* tran_ = nullptr;
  std::unique_ptr<report::PageModel> pages_, screen_;
  bool preview_ = false;
  int zoom_ = 100;
  QDateTime now_;
  QString error_;
};

}  // namespace rt
