#include "runtime/db/sqlite/connection.h"

namespace rt::db::sqlite {

const Dialect& dialect() {
  static const Dialect d{
      "SQLite",
      true,
      Dialect::Synonym::Refuse,
      // SQLite adds one column per statement.
      Dialect::AddList::StatementPerColumn,
      Dialect::Modify::Refuse,
      true,
      "public synonyms are not supported by the embedded engine",
      "the embedded engine cannot change a column's type",
      {
          // NORMAL is durable enough under WAL and much faster on bulk
          // loads. The journal mode is the file's own and stays as it is
          // (see open()).
          "PRAGMA synchronous=NORMAL",
          // The original server enforced references.
          "PRAGMA foreign_keys=ON",
      },
      true,
      false,
      nullptr,
      // A transaction cannot be made read only; the session can, for as
      // long as it runs: every write is then refused, to the temporary
      // database too.
      {"PRAGMA query_only=1"},
      {},
      {"PRAGMA query_only=0"},
      "Select Count(*) From temp.sqlite_master Where type In ('table', 'view')",
  };
  return d;
}

}  // namespace rt::db::sqlite
