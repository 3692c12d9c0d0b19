#include "compile/control/enrolment_view.h"

#include <QStringList>

namespace rollup {

const QString kEnrolmentView = "velk_vclsenrfil";

namespace {

// n(boys) + n(girls) of each class listed.
QString total(std::initializer_list<int> classes) {
  QStringList terms;
  for (int c : classes)
    terms << QString("Coalesce(e.c%1_totb, 0) + Coalesce(e.c%1_totg, 0)").arg(c);
  return terms.join(" + ");
}

QString createStatement() {
  QStringList cols{"e.SchCd AS SchCd",
                   "e.Ac_Year AS Ac_Year",
                   "Coalesce(k.SchCat, 9) AS SchCat",
                   "Coalesce(k.SchMgt, 9) AS SchMgt",
                   "Coalesce(k.RurUrb, 9) AS RurUrb",
                   "k.CluCd AS CluCd",
                   "k.SchType AS schtype",
                   "k.DistCd AS distcd",
                   "k.DistName AS distname"};
  for (int c = 1; c <= 8; ++c) cols << total({c}) + QString(" AS c%1tot").arg(c);
  cols << total({1, 2, 3, 4, 5}) + " AS c15tot" << total({6, 7, 8}) + " AS c68tot"
       << total({1, 2, 3, 4}) + " AS c14tot" << total({5, 6, 7}) + " AS c57tot"
       << total({1, 2, 3, 4, 5, 6, 7, 8}) + " AS c18tot" << total({1, 2, 3, 4, 5, 6, 7}) + " AS c17tot";
  // The districts to compile are joined as a set of their own: a sub-query
  // correlated by the year is run once per school on both engines, each a
  // scan of the key table, and a state's year would take minutes.
  return "CREATE VIEW " + kEnrolmentView + " AS SELECT DISTINCT " + cols.join(", ") +
         " FROM VELKA_TOTENROLMENT e, VELKA_KEYVAR k, (SELECT DISTINCT DistCd, Ac_Year FROM VELKA_KEYVAR "
         "WHERE CheckBit = 0) x WHERE k.SchCd = e.SchCd AND k.Ac_Year = e.Ac_Year AND x.DistCd = k.DistCd "
         "AND x.Ac_Year = k.Ac_Year";
}

}  // namespace

int dropEnrolmentView(rt::db::Transaction& t) { return t.execute("DROP VIEW " + kEnrolmentView); }

int recreateEnrolmentView(rt::db::Transaction& t) {
  dropEnrolmentView(t);
  return t.execute(createStatement());
}

}  // namespace rollup
