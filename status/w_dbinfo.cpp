/*
 * Shows who is logged in, a few figures of the database and a list of stored queries to run. The
 * constructor builds and wires the controls, onOpen fills in the login and posts ue_postopen, and
 * that event runs the statements dbinfoQueries gives for the connected engine. Its last step loads
 * the list. A selection there puts the query's id in iopt, which the Show button hands to
 * w_varqryrepo.
 */
#include "status/w_dbinfo.h"

#include <QApplication>
#include <QPalette>

#include "runtime/app.h"
#include "runtime/db/transaction.h"
#include "shared/globals.h"

namespace schemaview {

using rt::Rect;
using rt::db::Engine;

// The sets are function statics, so the returned reference stays valid for the whole run. An
// engine without a case gets the set of empty statements, and its figures show empty.
const DbInfoQueries& dbinfoQueries(Engine e) {
  // The statements stand in the field order of DbInfoQueries: tablespace, created, freeSpace,
  // memory, freeMemory; an empty one must keep its place. With 4096-byte pages, 10 free pages give
  // 40960 bytes.
  static const DbInfoQueries sqlite = {
      "Select 'main'", {},
      "Select p.page_size * f.freelist_count From pragma_page_size() p, pragma_freelist_count() f",
      // A negative cache size is in kibibytes, a positive one in pages.
      "Select Case When c.cache_size < 0 Then -c.cache_size * 1024 Else c.cache_size * "
      "p.page_size End From pragma_cache_size() c, pragma_page_size() p",
      {}};
  // shared_buffers counts blocks of 8192 bytes: a setting of 16384 gives 134217728 bytes, shown as
  // 128Mb.
  static const DbInfoQueries postgres = {
      "Select Coalesce(t.spcname, 'pg_default') From pg_database d Left Join pg_tablespace t On "
      "t.oid = d.dattablespace Where d.datname = current_database()",
      {}, {},
      "Select Cast(setting As bigint) * 8192 From pg_settings Where name = 'shared_buffers'", {}};
  static const DbInfoQueries none;
  switch (e) {
    case Engine::SQLite: return sqlite;
    case Engine::PostgreSQL: return postgres;
    default: return none;
  }
}

namespace {

// The one value of `sql` as text; empty when there is no statement or it
// gives no value.
QString figure(rt::db::Transaction& t, const QString& sql) {
  if (sql.isEmpty()) return {};
  rt::db::Value v;
  // A non-zero result covers a failed statement as well as one without a row, so neither raises a
  // message.
  if (t.selectInto(sql, {}, {v}) != 0 || v.isNull()) return {};
  return v.toQString();
}

// Bytes as megabytes (or kilobytes) with two decimals; empty stays empty.
QString scaled(const QString& bytes, double by) {
  // Empty text would convert to 0 and show as 0.00, which reads as a real figure.
  if (bytes.isEmpty()) return {};
  return QString::number(bytes.toDouble() / by, 'f', 2);
}

}  // namespace

w_dbinfo::w_dbinfo() : rt::Window("w_dbinfo", rt::WindowKind::Response) {
  setTitle("Database Infromation...");
  setControlMenu(false);
  setBackground(QApplication::palette().color(QPalette::Button));
  setUnitGeometry(622, 393, 1555, 1085);

  st_5 = new rt::StaticText(this, "st_5", "&Database information about", Rect{33, 45, 631, 65});
  ddlb_1 = new rt::DropDownListBox(this, "ddlb_1", Rect{33, 113, 1143, 873});
  st_5->setBuddy(ddlb_1);
  cb_1 = new rt::CommandButton(this, "cb_1", "&Show", Rect{1244, 117, 247, 109}, true);
  cb_ok = new rt::CommandButton(this, "cb_ok", "&Close", Rect{1244, 257, 247, 109});
  gb_1 = new rt::GroupBox(this, "gb_1", "Database Configuration", Rect{33, 381, 1459, 557});
  auto label = [this](const char* name, const char* text, Rect r) {
    return new rt::StaticText(this, name, text, r);
  };
  auto value = [this](const char* name, Rect r) {
    auto* t = new rt::StaticText(this, name, "", r);
    t->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return t;
  };
  st_1 = label("st_1", "User Name", Rect{74, 453, 540, 73});
  st_usrname = value("st_usrname", Rect{686, 453, 718, 73});
  st_mode = label("st_mode", "Db Alias/Connect String", Rect{74, 525, 540, 73});
  st_dbalias = value("st_dbalias", Rect{686, 525, 718, 73});
  st_conv_memory = label("st_conv_memory", "Created on Date", Rect{74, 597, 540, 73});
  st_crdate = value("st_crdate", Rect{686, 597, 718, 73});
  st_3 = label("st_3", "TableSpace Name", Rect{74, 669, 540, 73});
  st_tsname = value("st_tsname", Rect{686, 669, 718, 73});
  st_2 = label("st_2", "Oracle Memory", Rect{74, 749, 540, 65});
  st_omem = value("st_omem", Rect{686, 741, 718, 73});
  st_4 = label("st_4", "Free Space && Free Memory", Rect{74, 821, 595, 65});
  st_fspace = value("st_fspace", Rect{686, 813, 718, 73});
  // gb_1 goes to the bottom of the stack so that it cannot cover the controls it frames.
  gb_1->lower();
  for (QWidget* w : std::initializer_list<QWidget*>{st_5, ddlb_1, gb_1, st_1, st_usrname, st_mode,
                                                    st_dbalias, st_conv_memory, st_crdate, st_3,
                                                    st_tsname, st_2, st_omem, st_4, st_fspace})
    w->setStyleSheet("color: #0000ff;");

  setTabStops({ddlb_1, cb_1, cb_ok});

  declareEvent("ue_postopen", [this] { ue_postopen(); });
  // The handler's index counts from 1, the item data from 0: index 3 reads the data of item 2.
  // Until a choice is made iopt is 0.
  ddlb_1->onSelectionChanged([this](int index) {
    iopt = ddlb_1->itemData(index - 1).toInt();
  });
  cb_1->onClicked([this] { rt::app().open("w_varqryrepo", static_cast<double>(iopt)); });
  cb_ok->onClicked([this] { closeWindow(); });
}

void w_dbinfo::onOpen() {
  rt::app().call("f_center_screen", {static_cast<rt::Window*>(this)});
  st_usrname->setText(velka::g().usr_name);
  st_dbalias->setText(velka::g().cnt_string);
  ddlb_1->setFocus();
  postEvent("ue_postopen");
}

void w_dbinfo::ue_postopen() {
  rt::db::Transaction* t = velka::g().tran_orcl.get();
  if (!t || !t->isConnected()) return;
  const DbInfoQueries& q = dbinfoQueries(t->engine());
  st_tsname->setText(figure(*t, q.tablespace));
  st_crdate->setText(figure(*t, q.created));
  // The cast below drops the fraction: a cache of 2048000 bytes is 1.95 megabytes and shows as
  // 1Mb.
  const QString memory = figure(*t, q.memory);
  st_omem->setText(memory.isEmpty()
                       ? QString()
                       : QString::number(static_cast<long long>(memory.toDouble() / 1048576)) +
                             "Mb");
  const QString freeSpace = scaled(figure(*t, q.freeSpace), 1048576);
  const QString freeMemory = scaled(figure(*t, q.freeMemory), 1024);
  // Units are added to figures that exist, so a lone free space shows without a comma.
  QStringList free;
  if (!freeSpace.isEmpty()) free << freeSpace + "Mb";
  if (!freeMemory.isEmpty()) free << freeMemory + "Kb";
  st_fspace->setText(free.join(", "));

  // The stored queries, in the order the database gives them.
  rt::db::Cursor dbinfo_cur(*t, "Select DbInfo_Id, Db_Desc From VELKA_DBINFO");
  if (dbinfo_cur.open() != 0) return;
  long long tdb_id = 0;
  rt::db::Value tdb_desc;
  // A non-zero fetch ends the loop, be it the end of the rows or an error; the items added so far
  // stay.
  while (dbinfo_cur.fetch({tdb_id, tdb_desc}) == 0) {
    const int item = ddlb_1->addItem(QString::number(tdb_id) + " - " +
                                     tdb_desc.toQString());
    // addItem answers a position counted from 1, hence the minus one.
    ddlb_1->setItemData(item - 1, static_cast<int>(tdb_id));
  }
  dbinfo_cur.close();
}

}  // namespace schemaview
