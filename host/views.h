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
// (through tran_orcl, with the same text on every engine) and never drops
// one, since another run may be reading it. It returns 0, or -1 after a
// message box naming the view that could not be created.

#include <QString>
#include <QStringList>

namespace host {

struct ConversionView {
  const char* builder;
  QString name;
  QString select;  // the view's query; its columns are SchCd, Ac_Year, then the cells
  QStringList cells;
};

// Every conversion view, in the order of the blocks.
const std::vector<ConversionView>& conversionViews();
const ConversionView* findConversionView(const QString& name);

// Creates the missing views of `builder`'s block.
int createViews(const QString& builder);

void registerViewBuilders();

}  // namespace host
