#pragma once
// The table definitions of the two databases, one definition per table from
// which every engine's Create Table statement is generated.
//
// TAVO tables are those of a district source (an export file or a source
// user); VELKA tables those of the state database. Names are unquoted
// identifiers: the spelling here is the one the system uses most, and every
// engine folds it the same way for lookups.
//
// What a VELKA table takes is the same on every engine: a value that does
// not fit its column is refused by the database (so by every writer, row by
// row or set-based), never stored as it came:
//   - a text longer than its width;
//   - a district code (4 characters), a school code (11) or the village
//     code of a village's data (9) of any other length; the block and
//     village code lists and the key table's block and village codes take
//     shorter codes too, because the code re-prefixing and the clean-up
//     before a compilation repair those in place;
//   - in a whole-number column (Integer, Numeric(n)) a text that is not a
//     number, a fraction (never rounded) or a number out of its range (n
//     digits; Integer that of PostgreSQL's integer);
//   - in a Real column a text that is not a number; in a Timestamp one a
//     value that is not a date;
//   - a NULL in a key that is one whole-number column (the master lists'
//     codes, VELKA_AUTH.ALEVEL, VELKA_DBINFO.DbInfo_Id,
//     VELKA_PROCESSLOG.Seq), never given the next free number in its place.
// PostgreSQL's own types refuse most of these; checks() gives, as named
// CHECK constraints, what each engine's types do not (on the embedded
// engine, whose columns take any value, all of them). A TAVO table takes
// what a district's source holds: it has no checks.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "runtime/db/transaction.h"

namespace velka::schema {

enum class Db { Tavo, Velka };

enum class Type {
  Varchar,    // Varchar(width)
  Char,       // Char(width), only where a statement of the system fixes it
  Integer,    // whole number
  Numeric,    // Numeric(width) whole number of that many digits
  Real,       // floating point
  Timestamp,  // date and time (ISO text on the embedded engine)
};

struct Column {
  QString name;
  Type type = Type::Varchar;
  int width = 0;
  bool notNull = false;
  QString defaultValue;  // SQL literal, empty for none
  bool exact = false;    // a code: exactly `width` characters
};

struct Table {
  QString name;
  Db db = Db::Velka;
  std::vector<Column> columns;
  QStringList key;  // primary key columns, empty for none
  // How full PostgreSQL fills each page on insert (its fillfactor), 100 for
  // full pages. Less leaves room in the page for a row that is updated in
  // place, as the report rows are when they are marked compiled; the other
  // engines have no such setting.
  int fillPercent = 100;

  const Column* column(const QString& name) const;
  QStringList columnNames() const;
};

// Every table of the schema, TAVO and VELKA.
const std::vector<Table>& tables();
std::vector<const Table*> tables(Db db);
// The table of that name (without regard to case), or null.
const Table* find(const QString& name);

// The Create Table statement of `t` for `engine`, with its checks.
std::string createStatement(const Table& t, rt::db::Engine engine);
// The CHECK constraints of column `c` of `t` on `engine` (none for a TAVO
// table), named after the column and what they check
// ("SchName_at_most_35_characters", "SchCd_11_characters",
// "SchCat_whole_number", "SlNo_whole_number_of_3_digits", "Water_Id_given"):
// the name is what the database's refusal gives as its reason.
std::vector<rt::db::Check> checks(const Table& t, const Column& c, rt::db::Engine engine);

// Creates, through `tran`, every table of `db` (or only `only`, when given)
// that the database lacks, adds to the existing ones the columns and the
// checks of this version they lack (a database made by an earlier version
// keeps its rows), and commits. Returns 0, or -1 at the first failure with
// the transaction's error set. A table holding rows that do not fit its
// checks is left as it was, without them, and named in `unchecked` with the
// reason ("VELKA_KEYVAR: ..."); it gets them once its rows fit. On SQLite a
// table of an earlier version whose key is one whole-number column is made
// again with its rows (its key was the row id, which no added check can
// keep from taking a NULL); one that cannot be is left and named the same.
int create(rt::db::Transaction& tran, Db db, const QStringList& only = {},
           QStringList* unchecked = nullptr);
// Whether `table` exists in the database of `tran`.
bool exists(rt::db::Transaction& tran, const QString& table);
// The columns of `t` that its table in the database of `tran` lacks: none
// when it is complete, every column when the table does not exist.
QStringList missingColumns(rt::db::Transaction& tran, const Table& t);
// The names of the checks of `t` that its table lacks.
QStringList missingChecks(rt::db::Transaction& tran, const Table& t);

// Column makers for the definitions.
Column text(const QString& name, int width, bool notNull = false);
// A location code of a fixed structure: text of exactly `width` characters.
Column code(const QString& name, int width, bool notNull = true);
Column fixed(const QString& name, int width, bool notNull = false);
Column integer(const QString& name, const QString& defaultValue = {});
Column numeric(const QString& name, int digits, const QString& defaultValue = {});
Column real(const QString& name);
Column timestamp(const QString& name);
// Cells named by `pattern` with %1 replaced by each number from..to, in order
// ("C%1_SEC", 1, 8 -> C1_SEC ... C8_SEC).
std::vector<Column> cells(const QString& pattern, int from, int to, const Column& like);
// One cell like `like` per name, in order.
std::vector<Column> namedCells(const QStringList& names, const Column& like);
std::vector<Column> operator+(std::vector<Column> a, const std::vector<Column>& b);

// Cell names shared by the TAVO tables, the VELKA tables they fill and the
// pipelines between them. `sep` stands between the class and the rest: ""
// in the TAVO tables, "_" in the VELKA ones.
//
// Enrolment of classes from..to: per class the boys of the groups G, C, T
// and O, then the girls (C1GB, C1CB, C1TB, C1OB, C1GG ... with sep "").
QStringList enrolmentCells(int from, int to, const QString& sep);
// Examination results of the terminal classes: per class appeared and
// passed, boys and girls (C5APPB, C5APPG, C5PASSB, C5PASSG ...).
QStringList examCells(std::initializer_list<int> classes, const QString& sep);
// Population by level: the twenty counts (groups Tot, SC, ST, OBC, GEN;
// ages 6 to 10 and 11 to 13; boys before girls), and the four minority
// counts Min_610B ... Min_1113G.
QStringList populationCounts();
QStringList minorityCounts();
// Population and dropouts of the two age bands (Pop610B ... Drop1113G).
QStringList popDropCells();
// The village household survey: the survey flag, children in unrecognised
// institutions, never-enrolled and dropped-out children by age band.
QStringList householdCells();
// Institutions of a village: recognised and unrecognised of ten level groups.
QStringList institutionCells();
// A pre-primary facility or NFE centre: enrolled boys and girls, male and
// female teachers.
QStringList facilityCells();
// The village summary's institution columns and the village institution
// columns they sum, stage group by stage group: {"PR", "PRI"} stands for
// PR_REC from PRI_REC and PR_UNREC from PRI_UREC.
const std::vector<std::pair<QString, QString>>& summaryInstitutionGroups();
// The village summary's household columns and the household survey columns
// they sum: {"ENR_P_UNREC", "CHREC_PR"}, ...
const std::vector<std::pair<QString, QString>>& summaryHouseholdCells();
// The village summary's centre and facility groups, in column order.
QStringList summaryCentreGroups();
// Incentives of one level ("P" primary, "U" upper primary in the TAVO
// table, "" in the VELKA ones): per kind (free text books TXT, uniforms UNI,
// attendance scholarships ATT, others OTH) the beneficiaries of the groups
// G, C, T and O, boys then girls (PTXTGB ... with sep ""; TXT_GB with "_").
QStringList incentiveCells(const QString& level, const QString& sep);
// The same kinds for classes 9 to 12 or as a school's totals, boys then
// girls, without groups: `range` "912" gives PTXT912B / TXT912_B, "" the
// aggregates TXT_B.
QStringList incentiveTotals(const QString& level, const QString& range, const QString& sep);
// Children with disabilities by kind (visual VI, hearing HI, speech SI,
// locomotor OH, mental MR, other OT), boys then girls: VIB, VI912B in the
// TAVO table with sep "", VI_B, VI912_B in the VELKA one.
QStringList disabilityCells(const QString& range, const QString& sep);
// Pupils by class and age, boys then girls: classes 1 and 2 aged 6 to 10,
// class 3 from 7, class 4 from 8, class 5 aged 9 and 10 (the 38 cells
// C1_6B ... C5_10G), and classes 9 to 12 at the two ages of their year
// (C9_13B ... C12_17G); the same names in both databases.
QStringList ageCells(int fromClass, int toClass);
// Repeaters of classes from..to by kind (FAIL, ABS) and sex, class by
// class within a kind (C1_FAILB ... C8_FAILB, C1_FAILG ...), and with class
// 5 among them its READ cells.
QStringList repeaterCells(int from, int to, const QString& sep);
// Pupils of one medium of instruction by class, boys of every class then
// girls (C1_B ... C8_B, C1_G ... with sep "_").
QStringList mediumCells(int from, int to, const QString& sep);

// The thirteen master code lists, in the order the transfer moves them: the
// VELKA list, its id column (the code) and the TAVO list of the same item.
// Both sides have the same columns.
struct MasterList {
  const char* velka;
  const char* id;
  const char* tavo;
};
const std::vector<MasterList>& masterLists();
// The pipeline that moves a list into VELKA: p_velka_, the list's name after
// VELKA_ in lower case, and _2k6; from an export file the same with _Db.
QString masterListPipeline(const MasterList& list, bool exportFile);
// A list's columns: the code, Item_Name, Sub_Category and PreDefined.
std::vector<Column> masterListColumns(const QString& id);
// Classes from..to, boys and girls (C1B, C1G, C2B ...).
QStringList classCells(int from, int to);

}  // namespace velka::schema
