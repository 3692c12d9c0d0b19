#pragma once
// The conversion views of the derived-table transfer and their five
// builders, host functions reached by name with the academic year and the
// district code:
//   f_create_views_enrolment, f_create_views_cwsn, f_create_views_enrolage,
//   f_create_views_examresult, f_create_views_incentives
// Each view sums the 2009-format rows of every school and year into the
// cells of the older-format table its pipeline fills. A view's text holds no
// year and no district: one definition serves every run, and the counts and
// pipelines that read it restrict it by the year and district they bind.
// A builder creates the views of its block that the VELKA database lacks
// (through tran_orcl, in the text its engine is given) and never drops
// one, since another run may be reading it. It returns 0, or -1 after a
// message box naming the view that could not be created.

#include <QString>
#include <QStringList>

#include "runtime/db/connection.h"

namespace host {

struct ConversionView {
  const char* builder;
  QString name;
  // The view's query, grouping the rows of each school and year; its
  // columns are SchCd, Ac_Year, then the cells.
  QString select;
  QStringList cells;
  // The same rows by looking each cell's one row up on the key, where every
  // cell names one row of a school (else empty).
  QString lookup;

  // The text the view is made of on `engine`: the two give the same rows on
  // every engine, and each engine gets the faster of them there. SQLite
  // runs each grouped cell's Case through its byte code for every row,
  // several times the cost of the lookups; PostgreSQL groups in one pass
  // and goes through the index once per lookup, so its grouping is faster.
  const QString& textFor(rt::db::Engine engine) const {
    return engine == rt::db::Engine::SQLite && !lookup.isEmpty() ? lookup : select;
  }
};

// Every conversion view, in the order of the blocks.
const std::vector<ConversionView>& conversionViews();
const ConversionView* findConversionView(const QString& name);

// Creates the missing views of `builder`'s block.
int createViews(const QString& builder);

void registerViewBuilders();

}  // namespace host
