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
  return "CREATE VIEW " + kEnrolmentView + " AS SELECT DISTINCT " + cols.join(", ") +
         " FROM VELKA_TOTENROLMENT e, VELKA_KEYVAR k WHERE k.SchCd = e.SchCd AND "
         "k.Ac_Year = e.Ac_Year AND k.DistCd IN (SELECT x.DistCd FROM VELKA_KEYVAR x WHERE "
         "x.Ac_Year = k.Ac_Year AND x.CheckBit = 0)";
}

}  // namespace

int dropEnrolmentView(rt::db::Transaction& t) { return t.execute("DROP VIEW " + kEnrolmentView); }

int recreateEnrolmentView(rt::db::Transaction& t) {
  dropEnrolmentView(t);
  return t.execute(createStatement());
}

}  // namespace rollup
