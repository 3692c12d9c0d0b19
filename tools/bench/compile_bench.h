#pragma once
// velka-compile-bench: the aggregate builders of one year beside the same
// report rows computed by plain grouped queries, one statement per report
// table, on a generated state.

#include <string>
#include <vector>

#include <QString>
#include <QStringList>

namespace velka::bench::compile {

constexpr const char* kYear = "2008-09";

// A report table and its reference twin (REF_ in place of VELKA_), with the
// columns both are compared on.
struct ReportTable {
  QString table;
  QString reference;
  QStringList columns;
};
const std::vector<ReportTable>& reportTables();

// The INSERT ... SELECT of each reference table, in reportTables() order;
// `?` stands for the year, `placeholders` counts them per statement.
struct Reference {
  QString sql;
  int placeholders;
};
std::vector<Reference> referenceStatements();

}  // namespace velka::bench::compile
