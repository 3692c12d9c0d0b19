/*
 * Builds a fixed list of UPDATE statements with their bound values and runs them in order on the
 * shared transaction. normalise writes the text of the name updates, while the two code repairs
 * are spelled out in the list. Without an open connection the call does nothing.
 */
#include "compile/control/f_update.h"

#include "compile/builders/frame.h"
#include "shared/globals.h"

namespace rollup {
namespace {

// `column` without surrounding spaces, in upper case.
QString normalised(const QString& column) { return "Upper(LTrim(RTrim(" + column + ")))"; }

QString normalise(const QString& table, const QString& column, const QString& where) {
  // The comparison leaves out rows that are already clean, so a repeated run does not write them
  // again: " north " becomes "NORTH" once. A null name compares as unknown and stays null.
  return "UPDATE " + table + " SET " + column + " = " + normalised(column) + " WHERE " + column +
         " <> " + normalised(column) + " AND " + where;
}

}  // namespace

void f_update(const QString& tac_year) {
  auto& g = velka::g();
  if (!g.tran_orcl || !g.tran_orcl->isConnected()) return;
  rt::db::Transaction& t = *g.tran_orcl;
  // gstatcd has to be set before the call, since it is the prefix that limits the updates: 12
  // gives 12%.
  const rt::db::Value pattern(g.gstatcd + "%");
  const rt::db::Value year(tac_year);
  const rt::db::Value state(g.gstatcd);

  struct Update {
    QString sql;
    // Bound in the order of the question marks in sql.
    std::vector<rt::db::Value> values;
  };
  const std::vector<Update> updates{
      {normalise("VELKA_DISTRICT", "DistName", "DistCd LIKE ?"), {pattern}},
      {normalise("VELKA_DISTRICT", "StatName", "DistCd LIKE ?"), {pattern}},
      {normalise("VELKA_CYCLE", "StatName", "Ac_Year = ? AND StatCd = ?"), {year, state}},
      {normalise("VELKA_SCHOOL", "SchName", "SchCd LIKE ?"), {pattern}},
      {normalise("VELKA_KEYVAR", "DistName", "Ac_Year = ? AND SchCd LIKE ?"), {year, pattern}},
      {normalise("VELKA_KEYVAR", "SchName", "Ac_Year = ? AND SchCd LIKE ?"), {year, pattern}},
      {"UPDATE VELKA_KEYVAR SET BlkCd = Substr(SchCd, 1, 6) WHERE Length(LTrim(RTrim(BlkCd))) < 6 "
       "AND BlkCd LIKE ?",
       {pattern}},
      {"UPDATE VELKA_KEYVAR SET VilCd = Substr(SchCd, 1, 9) WHERE Length(LTrim(RTrim(VilCd))) < 9 "
       "AND VilCd LIKE ?",
       {pattern}},
  };
  // Inside a compilation run the run's transaction takes the updates.
  const bool own = !builders::RunTransaction::open();
  for (const Update& u : updates) {
    t.execute(u.sql, u.values);
    if (own) t.commit();
  }
}

}  // namespace rollup
