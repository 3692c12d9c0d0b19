// f_importstatus(year): writes the import-status rows of the year for the
// district of the connected source (tran_sorcl) into VELKA_IMPORTSTATUS
// through tran_orcl, one per table its transfer status lists: the rows
// written and the rows of the source that did not arrive. It does not
// commit: the caller commits the rebuild as one unit of work.
// 0 done; 1 the source's district table cannot be read, or holds no
// district with a code (a source the district match has not seen); 2 the source's school master table cannot be read; -1 the
// VELKA side failed (tran_orcl says why).
#include "host/services.h"

#include "runtime/app.h"
#include "shared/globals.h"

namespace host {

int f_importstatus(const QString& year) {
  auto& g = velka::g();
  if (!g.tran_sorcl || !g.tran_sorcl->isConnected()) return 1;
  rt::db::Transaction& sorcl = *g.tran_sorcl;
  QString distcd;
  if (sorcl.selectInto("Select DistCd From Tavo2k_District", {}, {distcd}) != 0 ||
      distcd.trimmed().isEmpty())
    return 1;
  // Only whether the year's rows can be read matters: the probe fetches none.
  int readable = 0;
  if (sorcl.selectInto("Select 1 From Tavo2k_Master Where Ac_Year = ? And 1 = 0", {year}, {readable}) < 0)
    return 2;
  if (!g.tran_orcl) return -1;
  rt::db::Transaction& orcl = *g.tran_orcl;
  // Table names without their six-character prefix, as the reports show them.
  if (orcl.execute("Insert Into VELKA_IMPORTSTATUS (Ac_Year, Tbl_Name, Rows_Written, Rows_Absent) "
                   "Select Ac_Year, Substr(Upper(Tbl_Name), 7, 35), Coalesce(Rows_Written, 0), "
                   "Case When Coalesce(Tavo_Rows, 0) > Coalesce(Rows_Written, 0) "
                   "Then Coalesce(Tavo_Rows, 0) - Coalesce(Rows_Written, 0) Else 0 End "
                   "From VELKA_CHECK Where DistCd = ? And Ac_Year = ?",
                   {distcd.trimmed(), year}) != 0)
    return -1;
  return 0;
}

void registerImportStatus() {
  rt::app().registerFunction("f_importstatus", [](const std::vector<rt::Arg>& a) -> rt::Arg {
    return static_cast<long long>(f_importstatus(rt::argText(a, 0)));
  });
}

}  // namespace host
