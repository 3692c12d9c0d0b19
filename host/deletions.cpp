// The host's deletion of a district's rows of a year, by family of tables:
// the report rows, the village data and the transferred school data. The
// families are read from the table definitions, so a table added to a
// family is deleted with it.
#include "host/services.h"

#include "runtime/app.h"
#include "shared/globals.h"
#include "shared/messages.h"
#include "shared/schema.h"

namespace host {
namespace {

using velka::schema::Table;

enum class Family { Report, Village, School };

// The tables' own records, never deleted with a district's data.
bool isControlTable(const QString& name) {
  for (const char* t : {"VELKA_CHECK", "VELKA_TRANSFERLOG", "VELKA_PROCESSLOG", "VELKA_R_PROCESS"})
    if (name.compare(t, Qt::CaseInsensitive) == 0) return true;
  return false;
}

Family familyOf(const Table& t) {
  if (t.name.startsWith("VELKA_VIL", Qt::CaseInsensitive) ||
      t.name.compare("VELKA_R_VILSUMMARY", Qt::CaseInsensitive) == 0)
    return Family::Village;
  if (t.name.startsWith("VELKA_R_", Qt::CaseInsensitive)) return Family::Report;
  return Family::School;
}

// The column whose first four characters are the district, or empty.
QString districtColumn(const Table& t) {
  for (const char* c : {"SchCd", "VilCd", "BVHCode", "BlkCd", "DistCd"})
    if (t.column(c)) return c;
  return {};
}

int deleteFamily(Family family, const QString& distcd, const QString& year) {
  auto& g = velka::g();
  if (!g.tran_orcl) return -1;
  rt::db::Transaction& orcl = *g.tran_orcl;
  for (const Table* t : velka::schema::tables(velka::schema::Db::Velka)) {
    if (isControlTable(t->name) || familyOf(*t) != family || !t->column("Ac_Year")) continue;
    const QString column = districtColumn(*t);
    // A table the database does not have yet holds none of the district's rows.
    if (column.isEmpty() || !velka::schema::exists(orcl, t->name)) continue;
    if (orcl.execute("Delete From " + t->name + " Where Substr(" + column +
                         ", 1, 4) = ? And Ac_Year = ?",
                     {distcd.trimmed(), year}) != 0) {
      const QString why = orcl.SQLErrText;
      orcl.rollback();
      velka::message("Delete rows", "Error in deleting the rows of " + t->name + " : " + why);
      return -1;
    }
  }
  if (orcl.commit() != 0) {
    const QString why = orcl.SQLErrText;
    orcl.rollback();
    velka::message("Delete rows", "Error in saving the deletion : " + why);
    return -1;
  }
  return 0;
}

}  // namespace

int f_delete_report(const QString& distcd, const QString& year) {
  return deleteFamily(Family::Report, distcd, year);
}
int f_delete_village(const QString& distcd, const QString& year) {
  return deleteFamily(Family::Village, distcd, year);
}
int f_delete_district_transfer(const QString& distcd, const QString& year) {
  return deleteFamily(Family::School, distcd, year);
}

void registerDeletions() {
  const std::pair<const char*, int (*)(const QString&, const QString&)> all[] = {
      {"f_delete_report", f_delete_report},
      {"f_delete_village", f_delete_village},
      {"f_delete_district_transfer", f_delete_district_transfer}};
  for (const auto& [name, f] : all)
    rt::app().registerFunction(name, [f](const std::vector<rt::Arg>& a) -> rt::Arg {
      return static_cast<long long>(f(rt::argText(a, 0), rt::argText(a, 1)));
    });
}

}  // namespace host
