#pragma once
// How each engine expresses the statement texts the original server took
// and the engines here do not, and the one SQL scanner every engine uses to
// find words, literals and placeholders without being fooled by quotes and
// comments.
//
// The rewriting rules are shared; an engine differs only in its Dialect
// record. Rewriting is for Transaction::executeImmediate only: statements
// written for this system (Transaction::execute, selectInto, cursors) are
// sent as they are.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/db/connection.h"

namespace rt::db {

struct Dialect {
  const char* name;
  // Varchar2 -> Varchar, Number[(p[,s])] -> Numeric[(p[,s])] where they are
  // the type of a column in a Create Table or Alter Table text.
  bool oracleTypes;
  // "Create Public Synonym A For B": a view public.a over B in the
  // session's schema, or a refusal with `noPublicSynonym` as the reason.
  enum class Synonym { PublicView, Refuse } publicSynonym;
  // "Alter Table T Add (c1 ..., c2 ...)": one statement adding every column,
  // or one statement per column (run by the caller as one unit).
  enum class AddList { OneStatement, StatementPerColumn } addList;
  // "Alter Table T Modify (c type, ...)": Alter Column ... Type, or a
  // refusal with `noModify` as the reason.
  enum class Modify { AlterColumn, Refuse } modify;
  // "Truncate Table T" becomes "Delete From T" (engines without Truncate).
  bool truncateAsDelete;
  const char* noPublicSynonym;
  const char* noModify;
  // Statements every new session of this kind runs first (durability,
  // foreign keys); a session that cannot run them is not opened.
  std::vector<const char*> sessionSetup = {};
  // A column takes any value whatever its declared type (SQLite): the type
  // is kept by a CHECK constraint (typeCheck).
  bool untypedColumns = false;
  // Numeric(p) rounds a fraction (PostgreSQL): a whole number of p digits
  // is declared Numeric, and its check refuses a fraction.
  bool numericRounds = false;
  // One text naming the server, database and schema a session works on,
  // the same however the session was opened (native or ODBC, socket or
  // network, by any host name); null where the engine's sessions say it
  // otherwise (an SQLite file is named by the file itself).
  const char* identityQuery = nullptr;
  // A read-only transaction (Connection::beginReadOnly): what the session
  // runs before it begins, as its first statement, and after its rollback.
  // A dialect with neither of the first two has none.
  std::vector<const char*> readOnlyBefore = {};
  std::vector<const char*> readOnlyFirst = {};
  std::vector<const char*> readOnlyAfter = {};
  // The number of temporary tables and views of the session, which its
  // statements read before the database's own of the same names; null
  // where the engine cannot tell.
  const char* temporaryTablesQuery = nullptr;
  // A text naming who reads in the session beyond its identity: the role
  // whose rights (and row policies) judge what a selection sees, and the
  // schemas names are looked up in. Null where the engine has neither (a
  // database file).
  const char* readerQuery = nullptr;
};

// What a column holds, for the checks that keep its declared type.
enum class ValueKind { Text, Whole, Real, Date };
// The type `d` declares for a whole number of `digits` digits.
std::string wholeNumberType(const Dialect& d, int digits);
// The CHECK expression by which `d`'s engine refuses in `column` a value
// that does not fit `kind` and `width` (the characters of a text, the
// digits of a whole number; 0: none, a whole number then being an integer
// of PostgreSQL's range), as a typed column of the server would: empty
// where the declared type refuses it itself. On an engine of untyped
// columns, Create Table texts sent for immediate execution get these checks
// for their Varchar2(n), Number(p) and Number columns too.
std::string typeCheck(const Dialect& d, std::string_view column, ValueKind kind, int width);
// The dialect of an engine's own sessions (pass-through for ODBC).
const Dialect& dialectOf(Engine e);

// Sends every text as it is (an ODBC source of an unknown kind).
const Dialect& passThroughDialect();
// Each engine's record, defined in its folder.
namespace sqlite { const Dialect& dialect(); }
namespace postgres { const Dialect& dialect(); }

// Rewrites one text for `d`. Success (code 0) fills `out` with the
// statements to run, in order, as one unit (usually one). A text this
// dialect has no equivalent for gives -1 with the reason, `out` empty.
// `quotedSchema` names the session's schema as a quoted identifier; it is
// called only when a rewrite needs it.
Result rewriteStatement(const Dialect& d, std::string_view text,
                        const std::function<std::string()>& quotedSchema,
                        std::vector<std::string>& out);

// What a statement does to the transaction, by its first word.
enum class StatementKind {
  Read,        // Select, With, Values, Explain, Show, Pragma: never begins one
  Write,       // everything else: begins one when none is open
  Definition,  // Create, Drop, Alter, Truncate, Rename, Comment, Grant, Revoke
  Commit,      // Commit [Work], End
  Rollback,    // Rollback [Work] (not "Rollback To")
};
StatementKind classify(std::string_view sql);

// `?` placeholders renumbered as $1, $2, ... (quoted `?` left alone).
std::string dollarPlaceholders(std::string_view sql);

// Statement texts for bulk writers. checkWriteLayout refuses (-1, reason) a
// layout with an unsafe name, no columns, or an Upsert whose key is missing
// or not among the columns; the builders assume a checked layout.
Result checkWriteLayout(const WriteLayout& layout);
// INSERT INTO t (c, ...) VALUES (?, ...)
std::string insertStatement(const WriteLayout& layout);
// ON CONFLICT (key) DO UPDATE SET c = excluded.c for every column an
// existing row takes (DO NOTHING when there is none).
std::string conflictClause(const WriteLayout& layout);
// The insert followed by the conflict clause.
std::string upsertStatement(const WriteLayout& layout);
// "a, b, c"
std::string nameList(const std::vector<std::string>& names);
// UPDATE t SET c = ?, ... WHERE k = ? AND ... : values are the cells an
// existing row takes in column order, then the key cells in key order. When
// there is none it sets the first key to itself, so the row count still
// tells whether the row exists.
std::string updateByKeyStatement(const WriteLayout& layout);
// Whether an Upsert updates `column` of an existing row: neither key nor
// insert-only.
bool updatesExisting(const WriteLayout& layout, const std::string& column);
// Whether an Upsert leaves `column` of an existing row as it is (an
// insert-only column): the row it writes then holds another value there
// than the one it was given.
bool keepsExisting(const WriteLayout& layout, const std::string& column);
// Whether `layout` is an Upsert that updates no column of an existing row
// (whose one-statement form counts the rows it leaves alone as not written).
bool updatesNothing(const WriteLayout& layout);

// A table or column name a writer may put into a statement text: letters,
// digits, _ $ # and dots between parts, or one double-quoted name. Writers
// refuse any other name rather than build a statement from it.
bool isSafeName(std::string_view name);

// The scanner. Whitespace and comments are skipped; positions index `sql`.
struct Token {
  enum class Kind { Word, QuotedName, String, Number, Param, Punct };
  Kind kind;
  std::size_t pos;
  std::size_t len;
  std::string_view text(std::string_view sql) const { return sql.substr(pos, len); }
  std::size_t end() const { return pos + len; }
};
std::vector<Token> scan(std::string_view sql);

}  // namespace rt::db
