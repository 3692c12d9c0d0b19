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
  };
  return d;
}

}  // namespace rt::db::postgres
