/*
 * Rebuilds the district list table inside a source database and adds later columns to an older
 * source schema. The functions at the top only build SQL text; rebuildSourceDistList and
 * wf_alter_db send it through the shared tran_sorcl connection. A rebuild first makes sure that
 * the source is not the state database, then drops, creates, fills and publishes in that order.
 * The schema upgrade joins in through the `upgrade` callback, which runs while the table is filled
 * but not yet published.
 */
#include "import/source_distlist.h"

#include "import/w_map.h"
#include "runtime/app.h"
#include "runtime/controls.h"
#include "runtime/ui.h"
#include "shared/globals.h"
#include "shared/messages.h"

namespace dataload {

QString dropDistListStatement() { return "Drop Table Velka_Distlist"; }

// The variants differ in the column types (Char and Numeric against Varchar2 and Number) and in
// whether the Not Null rule has a name; the columns and the primary key are the same.
QString createDistListStatement(DistListVariant v) {
  if (v == DistListVariant::Map) {
    return QString("Create Table Velka_DistList ") + "(DistCd Char(4) , " +
           " Distname Char(35) Not Null, " +
           " Phase Numeric(1) , Constraint Pk_Velka_DistList_tavo Primary Key(DistCd))";
  }
  return QString("Create Table Velka_DistList ") + "(DistCd Char(4) , " +
         " Distname Varchar2(35) Constraint Nn_Velka_DistList_distname Not Null, " +
         " Phase Number(1) , Constraint Pk_Velka_DistList_tavo Primary Key(DistCd))";
}

QString synonymStatement() { return " Create Public Synonym Velka_DistList For Velka_DistList "; }

QString dropSynonymStatement() { return " Drop Public Synonym Velka_DistList "; }

QStringList alterDbStatements() {
  // Gives 2 x 12 x 2 = 48 columns, from C1BSC and C1GSC up to C12BST and C12GST, which go into a
  // single Add.
  QStringList caste;
  for (const char* group : {"SC", "ST"})
    for (int n = 1; n <= 12; ++n)
      for (const char* sex : {"B", "G"})
        caste << QString("C%1%2%3 Numeric(3) Default 0").arg(n).arg(sex).arg(group);
  QStringList codes;
  for (const char* c : {"SchMgt", "SchCat", "Caste", "Category", "QualAcad", "QualProf",
                        "ClsTaught", "MainTaught", "MathUpto", "EngUpto", "MainTaught1"})
    codes << QString("%1 Numeric(2)").arg(c);
  const QString minorities =
      "Min610b Numeric(6), Min610g Numeric(6), Min1113b Numeric(6), Min1113g Numeric(6)";
  return {
      " Alter Table Tavo2k_EnrolAge2_2k6 Add (" + caste.join(", ") + ")",
      " Alter Table Tavo2k_Teacher Add (WorkingSince Numeric(4))",
      " Alter Table Tavo2k_Teacher Modify (SlNo Numeric(3), " + codes.join(", ") + ")",
      " Alter Table Tavo2k_Dropout Add (" + minorities + ")",
      " Alter Table Tavo2k_NvrEnrolled Add (" + minorities + ")",
  };
}

namespace {

// The state database must never be the source: the rebuild would drop the
// state's own district list.
bool sourceIsVelka() {
  auto& g = velka::g();
  const rt::db::Transaction& s = *g.tran_sorcl;
  if (velka::isServerLoginOf(s, g.usr_name)) return true;
  const QString source = s.identity();
  // An empty identity never counts as a match, so two connections that both report none are not
  // taken for the same database.
  return !source.isEmpty() && g.tran_orcl && source == g.tran_orcl->identity();
}

}  // namespace

bool rebuildSourceDistList(DistListVariant v, rt::StaticText* st_mess,
                           const std::function<void()>& upgrade) {
  auto& g = velka::g();
  if (sourceIsVelka()) {
    velka::message("Source district list",
                   "The source connection is the VELKA database itself: its district list is "
                   "not rebuilt. Connect the district's own TAVO data.");
    return false;
  }
  rt::db::Transaction& sorcl = *g.tran_sorcl;
  // Where a view stands in for the public synonym, the table cannot be
  // dropped while the view depends on it: the synonym goes first (where
  // there is none, or the engine has none, the statement fails harmlessly).
  sorcl.executeImmediate(dropSynonymStatement());
  sorcl.executeImmediate(dropDistListStatement());
  st_mess->setText("Creating \"District List\" Table");
  sorcl.executeImmediate(createDistListStatement(v));
  // SQLCode still belongs to the create, the last statement sent; results of the two drops are not
  // looked at. After a failed create nothing is filled, upgraded or published.
  if (sorcl.SQLCode == 0) {
    rt::app().call("f_insert_distlist_tavotbl");
    rt::app().call("f_insert_distlist1_tavotbl");
    if (upgrade) upgrade();
    sorcl.executeImmediate(synonymStatement());
  } else {
    rt::messageBox("Not Created", "Not Created " + sorcl.SQLErrText);
  }
  return true;
}

void w_map::wf_alter_db() {
  rt::db::Transaction& sorcl = *velka::g().tran_sorcl;
  // SQLCode is not read between statements, so one that fails does not hold back the next.
  for (const QString& statement : alterDbStatements()) sorcl.executeImmediate(statement);
}

}  // namespace dataload
