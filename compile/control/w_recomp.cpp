/*
 * Marks one year's school data as uncompiled and hands that year to w_compile. The posted
 * ue_postopen fills the year list and sets iac_year, the year that the counting, the marking and
 * the compile run all work on. With Selected Districts, entries move between lb_all and
 * lb_selected, and what lb_selected holds at the end is what mark() resets. Recompile then goes
 * through a fixed order: count, confirm, mark and commit, compile, close.
 */
#include "compile/control/w_recomp.h"

#include "compile/control/write_all.h"
#include "runtime/app.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace rollup {

using rt::db::Cursor;
using rt::db::Transaction;

namespace {
const QString kTitle = "R e p o r t s - School reports re-compilation";
}

w_recomp::w_recomp() : rt::Window("w_recomp", rt::WindowKind::Response) {
  setTitle("Recomplie Data");
  setControlMenu(false);
  setBackground(QColor(192, 192, 192));
  setUnitGeometry(0, 0, 1998, 1245);

  using rt::Rect;
  st_totalsel = new rt::StaticText(this, "st_totalsel", "", Rect{1150, 900, 760, 64});
  QPalette blue = st_totalsel->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
  blue.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 0, 255));
  st_totalsel->setPalette(blue);
  st_totalsel->setEnabled(false);
  cb_remove = new rt::CommandButton(this, "cb_remove", "Remove", Rect{885, 640, 230, 100});
  // The district lists and their two buttons start disabled, the same state that rb_all_clicked
  // restores.
  cb_remove->setEnabled(false);
  cb_selected = new rt::CommandButton(this, "cb_selected", "Select", Rect{885, 500, 230, 100});
  cb_selected->setEnabled(false);
  lb_selected = new rt::ListBox(this, "lb_selected", Rect{1150, 370, 760, 510});
  lb_selected->setEnabled(false);
  lb_all = new rt::ListBox(this, "lb_all", Rect{90, 370, 760, 580});
  lb_all->setEnabled(false);
  gb_3 = new rt::GroupBox(this, "gb_3", "Select Districts (Double Click)", Rect{55, 290, 1888, 700});
  cb_2 = new rt::CommandButton(this, "cb_2", "Exit", Rect{1600, 1040, 343, 100});
  cb_update = new rt::CommandButton(this, "cb_update", "Recompile", Rect{55, 1040, 343, 100});
  ddlb_year = new rt::DropDownListBox(this, "ddlb_year", Rect{100, 120, 700, 400});
  rb_all = new rt::RadioButton(this, "rb_all", "All Districts", Rect{960, 120, 440, 72}, true);
  rb_selected = new rt::RadioButton(this, "rb_selected", "Selected Districts", Rect{1420, 120, 500, 72});
  gb_2 = new rt::GroupBox(this, "gb_2", "Select Year", Rect{55, 40, 800, 220});
  gb_1 = new rt::GroupBox(this, "gb_1", "Select Option", Rect{905, 40, 1038, 220});
  // The group boxes are created after the controls they frame and would be stacked above them;
  // lowering them keeps those controls visible and clickable.
  for (QWidget* g : {static_cast<QWidget*>(gb_1), static_cast<QWidget*>(gb_2), static_cast<QWidget*>(gb_3)})
    g->lower();
  setTabStops({ddlb_year, rb_all, rb_selected, cb_selected, cb_remove, lb_all, lb_selected, cb_update,
               cb_2});

  declareEvent("ue_postopen", [this] { ue_postopen(); });
  ddlb_year->onSelectionChanged([this](int) { iac_year = ddlb_year->text(); });
  rb_all->onClicked([this] { rb_all_clicked(); });
  rb_selected->onClicked([this] { rb_selected_clicked(); });
  cb_selected->onClicked([this] { pick(); });
  lb_all->onDoubleClicked([this](int) { pick(); });
  cb_remove->onClicked([this] { putBack(); });
  lb_selected->onDoubleClicked([this](int) { putBack(); });
  cb_update->onClicked([this] { cb_update_clicked(); });
  cb_2->onClicked([this] { closeWindow(); });
}

void w_recomp::onOpen() {
  rt::app().call("f_center_screen", {static_cast<rt::Window*>(this)});
  postEvent("ue_postopen");
}

void w_recomp::ue_postopen() {
  auto& g = velka::g();
  if (!g.tran_orcl || !g.tran_orcl->isConnected()) return;
  Cursor years(*g.tran_orcl, "SELECT DISTINCT Ac_Year FROM VELKA_CYCLE ORDER BY Ac_Year");
  years.open();
  QString year;
  while (years.fetch({year}) == 0) ddlb_year->addItem(year);
  years.close();
  ddlb_year->selectItem(1);
  // Set here directly, so that the count below has its year without depending on selectItem to
  // raise the selection event.
  iac_year = ddlb_year->text();
  // Only 0 gets this message: on -1 schoolRows has already shown the database's reason.
  if (schoolRows(" - updating") == 0)
    velka::message(" - updating", "No School data  for the year - " + iac_year);
}

long w_recomp::schoolRows(const QString& operation) {
  auto& g = velka::g();
  long count = 0;
  if (g.tran_orcl->selectInto("SELECT Count(*) FROM VELKA_KEYVAR WHERE Ac_Year = ?", {iac_year},
                              {count}) != 0) {
    rt::messageBox(g.gmodname + operation,
                   "The school data of the year could not be counted: " + g.tran_orcl->SQLErrText,
                   rt::Icon::StopSign);
    return -1;
  }
  return count;
}

void w_recomp::showTotal() {
  st_totalsel->setText("Total selected Districts : " + QString::number(lb_selected->totalItems()));
}

void w_recomp::rb_all_clicked() {
  lb_all->setEnabled(false);
  lb_selected->setEnabled(false);
  cb_selected->setEnabled(false);
  cb_remove->setEnabled(false);
  cb_update->setEnabled(true);
  st_totalsel->setText(" ");
}

void w_recomp::rb_selected_clicked() {
  auto& g = velka::g();
  // Both lists must be empty before loading. A picked district leaves lb_all, so testing lb_all
  // alone would load every district again, as duplicates, once all had been picked.
  if (lb_all->totalItems() == 0 && lb_selected->totalItems() == 0) {
    const long count = schoolRows(" - updating");
    if (count == 0) {
      velka::message(" - updating", "All the districts are uncompiled for the year - " + iac_year);
    } else if (count > 0) {
      // Districts whose InitYear is later than the chosen year are left out.
      Cursor districts(*g.tran_orcl,
                       "SELECT DISTINCT DistCd, DistName FROM VELKA_DISTRICT WHERE InitYear <= ? "
                       "ORDER BY DistCd",
                       {iac_year});
      districts.open();
      // Each entry starts with the district code because mark() reads the code back from the
      // entry's text.
      QString code, name;
      while (districts.fetch({code, name}) == 0) lb_all->addItem(code + " - " + name);
      districts.close();
    }
  }
  lb_all->setEnabled(true);
  lb_selected->setEnabled(true);
  cb_selected->setEnabled(true);
  // Recompile waits for a pick: pick() enables it again.
  cb_update->setEnabled(false);
  showTotal();
}

void w_recomp::pick() {
  const int index = lb_all->selectedIndex();
  // List positions count from 1; 0 means that nothing is selected.
  if (index == 0) return;
  const QString text = lb_all->itemText(index);
  // A negative result means the entry is not yet among the picked ones. Only then is it moved, so
  // a district cannot be listed twice in lb_selected.
  if (lb_selected->findItem(text) < 0) {
    lb_selected->addItem(text);
    lb_all->deleteItem(index);
  }
  showTotal();
  cb_update->setEnabled(true);
  cb_selected->setEnabled(true);
  cb_remove->setEnabled(true);
}

void w_recomp::putBack() {
  // The text is read before the deletion below, since it is needed again for lb_all; it is empty
  // when nothing is selected.
  const QString text = lb_selected->selectedItem().trimmed();
  if (!text.isEmpty()) {
    lb_selected->deleteItem(lb_selected->selectedIndex());
    lb_all->addItem(text);
    // With the last pick gone Recompile is disabled, because mark() with an empty list would flag
    // the year's process rows without resetting a single key row.
    if (lb_selected->totalItems() == 0) {
      cb_remove->setEnabled(false);
      cb_update->setEnabled(false);
    }
  }
  showTotal();
}

// Sends the updates without committing between them; commitOrReport ends the transaction for
// success and failure alike.
int w_recomp::mark() {
  Transaction& t = *velka::g().tran_orcl;
  int rc = 0;
  if (rb_all->isChecked()) {
    rc = t.execute("UPDATE VELKA_KEYVAR SET CheckBit = 0 WHERE Ac_Year = ?", {iac_year});
  } else {
    for (const QString& item : lb_selected->items()) {
      const QString text = item.trimmed();
      if (text.isEmpty()) continue;
      // The first four characters are the district code: "0412 - Name" updates the rows with
      // DistCd "0412".
      rc = t.execute("UPDATE VELKA_KEYVAR SET CheckBit = 0 WHERE Ac_Year = ? AND DistCd = ?",
                     {iac_year, text.left(4)});
      // Stopping here keeps the failing code in rc. A later district's success would overwrite it
      // with 0, and a partial marking would be committed.
      if (rc != 0) break;
    }
  }
  if (rc == 0) rc = t.execute("UPDATE VELKA_R_PROCESS SET Data_Modified = 1 WHERE Ac_Year = ?", {iac_year});
  return commitOrReport(t, rc, velka::g().gmodname + " - School reports re-compilation",
                        "The year could not be marked for compilation: ");
}

// Each early return before mark() leaves the database unchanged.
void w_recomp::cb_update_clicked() {
  auto& g = velka::g();
  const long count = schoolRows(" - School reports re-compilation");
  if (count < 0) return;
  if (count == 0) {
    velka::message(" - School reports re-compilation", "No school data for the year - " + iac_year);
    return;
  }
  if (rt::messageBox(kTitle, "Are you sure to update the data to recompile  for year : '" + iac_year + "'  ?",
                     rt::Icon::Question, rt::Buttons::YesNo, 1) != 1) {
    rt::setPointer(rt::Pointer::Arrow);
    return;
  }
  rt::ArrowAtEnd arrow;
  rt::setPointer(rt::Pointer::HourGlass);
  rt::app().open("w_process");
  // Marking has to be committed before w_compile opens: the school run counts districts with
  // CheckBit 0 and, finding none, reports the year as already compiled.
  if (mark() != 0) {
    if (rt::Window* notice = rt::app().window("w_process")) notice->closeWindow();
    return;
  }
  if (!rb_all->isChecked()) {
    lb_selected->resetItems();
    cb_remove->setEnabled(false);
    cb_update->setEnabled(false);
  }
  // The compilation window compiles the year marked here.
  rt::app().message().StringParm = iac_year;
  // The number 1 starts the school run, and the year in StringParm must be set before this call
  // because the window consumes it. The call returns once w_compile has closed, so the notice
  // stays up until then. The run asks its own confirmation; answering No there leaves the year
  // marked.
  rt::app().open("w_compile", 1.0);
  if (rt::Window* notice = rt::app().window("w_process")) notice->closeWindow();
  g.tran_orcl->commit();
  st_totalsel->setText(" ");
  closeWindow();
}

}  // namespace rollup
