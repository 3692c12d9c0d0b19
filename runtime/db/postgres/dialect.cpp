#include "runtime/db/postgres/connection.h"

namespace rt::db::postgres {

const Dialect& dialect() {
  static const Dialect d{
      "PostgreSQL",
      true,
      // A view in public stands in for the synonym: every schema's search
      // path ends with public, as every user saw a public synonym.
      Dialect::Synonym::PublicView,
      Dialect::AddList::OneStatement,
      Dialect::Modify::AlterColumn,
      false,
      "",
      "",
      {
          // Dates and times read back as ISO text (YYYY-MM-DD HH:MM:SS), as
          // the embedded engine stores them, whatever the server's default.
          "SET DateStyle TO ISO, YMD",
      },
      false,
      true,
  };
  return d;
}

}  // namespace rt::db::postgres
