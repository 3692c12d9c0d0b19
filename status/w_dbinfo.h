#pragma once
// w_dbinfo, "Database Infromation...": a modal dialog with the VELKA
// login, its connect string and what the engine's own catalogue tells of
// the database behind tran_orcl, and the stored information queries of
// VELKA_DBINFO, one of which Show runs in w_varqryrepo.
//
// The figures, each engine's nearest equivalent (dbinfoQueries()):
//   tablespace   SQLite: the schema name "main"; PostgreSQL: the
//                database's tablespace
//   created on   none on either engine (neither keeps a login's creation
//                date): shown empty
//   free space   SQLite: the file's free pages; PostgreSQL: none
//   memory       SQLite: the page cache; PostgreSQL: shared buffers
//   free memory  none on either engine
// A figure an engine does not have, or whose statement fails, shows empty.
//
// Each list item keeps its query's id (Qt::UserRole); the selection sets
// iopt from it, and Show opens w_varqryrepo with iopt.

#include "runtime/controls.h"
#include "runtime/db/connection.h"
#include "runtime/window.h"

namespace schemaview {

// The catalogue statements of one engine; an empty statement is a figure
// the engine does not have. Each gives one row of one value; the free space
// and memory statements are in bytes.
struct DbInfoQueries {
  QString tablespace;
  QString created;
  QString freeSpace;
  QString memory;
  QString freeMemory;
};
const DbInfoQueries& dbinfoQueries(rt::db::Engine e);

class w_dbinfo : public rt::Window {
  Q_OBJECT
 public:
  w_dbinfo();

  rt::StaticText* st_5;
  rt::DropDownListBox* ddlb_1;
  rt::CommandButton* cb_1;
  rt::CommandButton* cb_ok;
  rt::GroupBox* gb_1;
  rt::StaticText* st_1;
  rt::StaticText* st_usrname;
  rt::StaticText* st_mode;
  rt::StaticText* st_dbalias;
  rt::StaticText* st_conv_memory;
  rt::StaticText* st_crdate;
  rt::StaticText* st_3;
  rt::StaticText* st_tsname;
  rt::StaticText* st_2;
  rt::StaticText* st_omem;
  rt::StaticText* st_4;
  rt::StaticText* st_fspace;

  int iopt = 0;

  void ue_postopen();

 protected:
  void onOpen() override;
};

}  // namespace schemaview
