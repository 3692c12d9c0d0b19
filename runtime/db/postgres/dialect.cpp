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
      // The server by its start time (which no two servers share) and
      // port, as the server itself tells them: the host names a client used
      // to reach it say nothing.
      "SELECT 'pg:' || extract(epoch FROM pg_postmaster_start_time())::text || ':' || "
      "current_setting('port') || '/' || current_database() || '/' || "
      "coalesce(current_schema(), '')",
      {},
      // The first statement of a transaction may make it read only
      // (BEGIN READ ONLY in one text): natively and through a driver that
      // begins transactions itself alike.
      {"SET TRANSACTION READ ONLY"},
      {},
      // pg_my_temp_schema() is 0 while the session has made none.
      "SELECT Count(*) FROM pg_class WHERE relnamespace = pg_my_temp_schema()",
      "SELECT current_user || ' ' || current_setting('search_path')",
  };
  return d;
}

}  // namespace rt::db::postgres
