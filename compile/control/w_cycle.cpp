#include "compile/control/w_cycle.h"

#include "compile/control/write_all.h"
#include "runtime/app.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace rollup {

w_cycle::w_cycle() : rt::Window("w_cycle", rt::WindowKind::Response) {
  setTitle("State Education Cycle");
  setBackground(QColor(192, 192, 192));
  setUnitGeometry(600, 500, 1500, 700);

  using rt::Rect;
  gb_1 = new rt::GroupBox(this, "gb_1", "Select Education Cycle", Rect{55, 30, 1380, 400});
  st_1 = new rt::StaticText(this, "st_1", "Primary Education cycle", Rect{110, 120, 580, 64});
  st_2 = new rt::StaticText(this, "st_2", "Elementary Education cycle", Rect{790, 120, 580, 64});
  ddlb_pr = new rt::DropDownListBox(this, "ddlb_pr", Rect{110, 200, 560, 300});
  ddlb_upr = new rt::DropDownListBox(this, "ddlb_upr", Rect{790, 200, 560, 300});
  cb_ok = new rt::CommandButton(this, "cb_ok", "&Ok", Rect{250, 490, 343, 100});
  cb_cancel = new rt::CommandButton(this, "cb_cancel", "Cancel", Rect{850, 490, 343, 100});
  gb_1->lower();
  ddlb_pr->addItem("Four Year");
  ddlb_pr->addItem("Five Year");
  ddlb_upr->addItem("Seven Year");
  ddlb_upr->addItem("Eight Year");
  setTabStops({ddlb_pr, ddlb_upr, cb_ok, cb_cancel});
  // A cycle left as it is must not be compiled: every other way out is Cancel.
  setCancelButton(cb_cancel);

  cb_ok->onClicked([this] { cb_ok_clicked(); });
  cb_cancel->onClicked([this] { cb_cancel_clicked(); });
}

void w_cycle::onOpen() {
  // The cycle the state holds (that of its newest year), so that OK keeps
  // it unless the operator changes it; the first entries where none is stored.
  long long pr = 0, upr = 0;
  if (auto& t = velka::g().tran_orcl)
    t->selectInto("SELECT PrLimit, UprLimit FROM VELKA_CYCLE WHERE Ac_Year = "
                  "(SELECT Max(Ac_Year) FROM VELKA_CYCLE)",
                  {}, {pr, upr});
  ddlb_pr->selectItem(pr == 5 ? 2 : 1);
  ddlb_upr->selectItem(upr == 8 ? 2 : 1);
}

void w_cycle::cb_ok_clicked() {
  auto& g = velka::g();
  if (velka::question(" - State Education cycle", "Are you to update the Education Cycle of the state ?", 1) != 1)
    return;
  const int tprlimit = ddlb_pr->text().trimmed() == "Four Year" ? 4 : 5;
  const int tuprlimit = ddlb_upr->text().trimmed() == "Seven Year" ? 7 : 8;
  if (!g.tran_orcl) return;
  rt::db::Transaction& t = *g.tran_orcl;
  // Both tables hold the one cycle of the state: they change together.
  int rc = t.execute("UPDATE VELKA_CYCLE SET PrLimit = ?, UprLimit = ?", {tprlimit, tuprlimit});
  if (rc == 0) rc = t.execute("UPDATE VELKA_DISTRICT SET PrLimit = ?, UprLimit = ?", {tprlimit, tuprlimit});
  if (commitOrReport(t, rc, g.gmodname + " - State Education cycle",
                     "The education cycle could not be updated: ") == 0)
    closeWindow();
}

void w_cycle::cb_cancel_clicked() {
  if (rt::Window* compile = rt::app().window("w_compile")) compile->callFunction("wf_cancel");
  closeWindow();
}

}  // namespace rollup
